/*
 * Shows a row of tabs whose panels slide out of the bar, each TAdvToolPanel living inside one
 * frame widget that clips it. While unlocked, the frame is moved into the bar's parent and placed
 * just above the bar, and its height is the "slide" property that a QPropertyAnimation runs
 * between 0 and PanelHeight. While locked, the bar itself grows by PanelHeight and the frame sits
 * inside it above the tab row. Clicks and Enter or Space go through activateTab, which opens or
 * closes a panel, and leaving both the bar and the frame closes an unlocked one. placePanel alone
 * computes the frame's geometry, and it is rerun on every slide step, resize and move.
 */
#include "AdvToolPanelTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {
const QColor BarFrom(0xE3, 0xEF, 0xFF);
const QColor BarTo(0xA9, 0xC4, 0xEE);
const QColor PanelFrom(0xF5, 0xF9, 0xFF);
const QColor PanelTo(0xCF, 0xDE, 0xF5);
const QColor TabBorder(0x6F, 0x8F, 0xC7);
const QColor TabHover(0xFF, 0xE7, 0xA2);
const QColor TabOpenFrom(0xFF, 0xD8, 0x8A);
const QColor TabOpenTo(0xFF, 0xBD, 0x5A);
constexpr int TabGap = 2;
constexpr int TabPadding = 14;
constexpr int SlideMs = 150;
}

// Starts without a parent; addPanel moves it into the frame at once, and because the constructor
// is private, panels come only from addPanel.
TAdvToolPanel::TAdvToolPanel(const QString& caption, TAdvToolPanelTab* bar) : QWidget(nullptr), m_caption(caption), m_bar(bar)
{
    // The caption is also the object name, so findChild can look a panel up by its caption.
    setObjectName(caption);
}

void TAdvToolPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, PanelFrom);
    g.setColorAt(1, PanelTo);
    p.fillRect(rect(), g);
    p.setPen(TabBorder);
    // Shrinking by one pixel keeps the right and bottom border lines of a one-pixel pen inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The frame starts as a child of the bar, and the animation writes the "slide" property, which
// goes through setSlide.
TAdvToolPanelTab::TAdvToolPanelTab(QWidget* parent)
    : QWidget(parent), m_frame(new QWidget(this)), m_lock(new QToolButton(this)), m_anim(new QPropertyAnimation(this, "slide", this))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // 23 pixels while unlocked; setLocked switches between this and 23 + 128 = 151.
    setFixedHeight(TabHeight);
    setFocusPolicy(Qt::StrongFocus);
    m_frame->hide();
    // leaveEvent only sees the bar, and the frame may have another parent, so leaving the frame is
    // caught here instead.
    m_frame->installEventFilter(this);
    m_lock->setCheckable(true);
    m_lock->setAutoRaise(true);
    m_lock->setFocusPolicy(Qt::NoFocus);
    // 19 by 19 pixels, leaving two pixels free in the 23-pixel row; resizeEvent places it.
    m_lock->setFixedSize(TabHeight - 4, TabHeight - 4);
    connect(m_lock, &QToolButton::toggled, this, [this](bool on) { setLocked(on); });
    m_anim->setDuration(SlideMs);
    // Only a closing slide does anything here; an opening one just ends with slide at PanelHeight.
    // The panel is hidden and panelClosed is sent only after the slide has reached 0.
    connect(m_anim, &QPropertyAnimation::finished, this, [this] {
        if (m_closing) {
            m_closing = false;
            m_frame->hide();
            if (m_open)
                m_open->hide();
            m_open = nullptr;
            update();
            emit panelClosed();
        }
    });
    // Sets the starting unlocked icon and tooltip.
    updateLockButton();
}

// m_frame is a QPointer, so if the host has already deleted the frame, data() is null and the
// delete does nothing.
TAdvToolPanelTab::~TAdvToolPanelTab()
{
    // The frame may live in the host while unlocked; it takes the panels with it.
    delete m_frame.data();
}

TAdvToolPanel* TAdvToolPanelTab::addPanel(const QString& caption)
{
    auto* p = new TAdvToolPanel(caption, this);
    // Inside the frame, a panel is clipped to the frame's current height during a slide and
    // follows the frame when it is reparented.
    p->setParent(m_frame);
    p->hide();
    // A tab's index is its panel's place in m_panels, that is, the order in which panels were
    // added.
    m_panels.push_back(p);
    update();
    return p;
}

int TAdvToolPanelTab::indexOf(const TAdvToolPanel* panel) const
{
    // Gives -1 for null or for a panel that belongs to another bar.
    for (int i = 0; i < panelCount(); ++i)
        if (m_panels[i] == panel)
            return i;
    return -1;
}

QRect TAdvToolPanelTab::tabRect(int index) const
{
    const QFontMetrics fm(font());
    int x = 4;
    // The tab row is always the bottom TabHeight pixels, so while the bar is locked at 151 pixels
    // the tabs sit at y = 128, under the panel.
    const int y = height() - TabHeight;
    for (int i = 0; i < panelCount(); ++i) {
        // Each tab is its caption's width plus 14 on both sides, and tabs are 2 apart starting at
        // x = 4. With captions of 40 and 60 pixels, tab 0 is at x = 4 with width 68 and tab 1 is
        // at x = 74 with width 88. An index out of range gives an empty QRect.
        const int w = fm.horizontalAdvance(m_panels[i]->caption()) + 2 * TabPadding;
        if (i == index)
            return QRect(x, y, w, TabHeight - 2);
        x += w + TabGap;
    }
    return QRect();
}

int TAdvToolPanelTab::tabAt(QPoint pos) const
{
    for (int i = 0; i < panelCount(); ++i)
        if (tabRect(i).contains(pos))
            return i;
    return -1;
}

QSize TAdvToolPanelTab::sizeHint() const
{
    // The widths are fixed hints; the height is whatever fixed height the lock state has set.
    return QSize(400, height());
}

QSize TAdvToolPanelTab::minimumSizeHint() const
{
    return QSize(100, height());
}

void TAdvToolPanelTab::setSlide(int pixels)
{
    // Clamped to 0..128 whether the value comes from the animation or from code.
    m_slide = qBound(0, pixels, int(PanelHeight));
    placePanel();
}

void TAdvToolPanelTab::placePanel()
{
    // The frame is gone once its host has deleted it.
    if (!m_frame)
        return;
    if (!m_open) {
        m_frame->hide();
        return;
    }
    // The panel always keeps its full size; the frame's height decides how much of it shows.
    m_open->setGeometry(0, 0, width(), PanelHeight);
    m_open->show();
    // Locked: the frame goes back into the bar and fills the top 128 pixels, above the tab row.
    if (m_locked) {
        if (m_frame->parentWidget() != this)
            m_frame->setParent(this);
        m_frame->setGeometry(0, 0, width(), PanelHeight);
    } else {
        // Unlocked: the frame moves into the bar's parent so it can lie outside the bar's own
        // rectangle; a bar without a parent keeps the frame.
        QWidget* host = parentWidget() ? parentWidget() : this;
        if (m_frame->parentWidget() != host)
            m_frame->setParent(host);
        // Slides up out of the tab row, over whatever lies above the bar.
        const QPoint top = host == this ? QPoint(0, 0) : geometry().topLeft();
        // The frame's bottom edge stays on the bar's top edge while its height grows upward. With
        // the bar at y = 300 and slide 64, the frame spans y 236 to 300 and shows the panel's top
        // 64 rows.
        m_frame->setGeometry(top.x(), top.y() - m_slide, width(), m_slide);
        m_open->move(0, 0);
    }
    m_frame->show();
    // Raised so it draws over the host's other children.
    m_frame->raise();
}

void TAdvToolPanelTab::openPanel(TAdvToolPanel* panel, bool animated)
{
    // Null and foreign panels are ignored.
    if (!panel || indexOf(panel) < 0)
        return;
    // Stops any slide still running. Clearing m_closing keeps a later finished signal from hiding
    // the panel that is opening now.
    m_anim->stop();
    m_closing = false;
    if (m_open && m_open != panel)
        m_open->hide();
    const bool wasOpen = m_open != nullptr;
    m_open = panel;
    // The keyboard focus ring follows the opened tab.
    m_focusTab = indexOf(panel);
    // Only opening from the closed state slides, and only while unlocked; switching between panels
    // or opening with animated false shows the panel at full height at once.
    if (m_locked || !animated || wasOpen) {
        setSlide(PanelHeight);
    } else {
        // Starts from 0 so the first frame drawn is not full height.
        setSlide(0);
        m_anim->setStartValue(0);
        m_anim->setEndValue(int(PanelHeight));
        m_anim->start();
    }
    update();
    emit panelOpened(panel);
}

void TAdvToolPanelTab::closePanel(bool animated)
{
    // A locked panel cannot be closed, and with nothing open this does nothing.
    if (!m_open || m_locked)
        return;
    m_anim->stop();
    // The immediate path sends panelClosed before returning; the animated path sends it later from
    // the finished handler.
    if (!animated) {
        m_closing = false;
        m_frame->hide();
        m_open->hide();
        m_open = nullptr;
        m_slide = 0;
        update();
        emit panelClosed();
        return;
    }
    m_closing = true;
    // Runs from the current slide, so closing midway through an opening reverses from there. For
    // example, it goes from 70 to 0 over the full 150 ms.
    m_anim->setStartValue(m_slide);
    m_anim->setEndValue(0);
    m_anim->start();
}

void TAdvToolPanelTab::setLocked(bool locked)
{
    // A repeated value only brings the button back in step.
    if (m_locked == locked) {
        updateLockButton();
        return;
    }
    m_locked = locked;
    m_anim->stop();
    m_closing = false;
    // Locking with nothing open shows the first panel; with no panels m_open stays null and the
    // frame stays hidden.
    if (locked && !m_open && !m_panels.empty())
        m_open = m_panels.front();
    // The new height causes a resize, and through it placePanel.
    setFixedHeight(locked ? TabHeight + PanelHeight : TabHeight);
    // Puts the panel fully out and reparents the frame for the new mode; unlocking leaves the open
    // panel open above the bar.
    if (m_open)
        setSlide(PanelHeight);
    updateLockButton();
    update();
    emit lockedChanged(locked);
}

void TAdvToolPanelTab::updateLockButton()
{
    // Blocks toggled so that setChecked here does not call setLocked again.
    const QSignalBlocker block(m_lock);
    m_lock->setChecked(m_locked);
    m_lock->setToolTip(m_locked ? QStringLiteral("Unlock panel") : QStringLiteral("Lock panel"));
    // A pin: upright when locked, lying when free.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x6E), 1.5));
    if (m_locked) {
        p.drawRect(QRectF(4.5, 1.5, 5, 6));
        p.drawLine(QPointF(2.5, 7.5), QPointF(11.5, 7.5));
        p.drawLine(QPointF(7, 7.5), QPointF(7, 13));
    } else {
        p.drawRect(QRectF(6.5, 4.5, 6, 5));
        p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 11.5));
        p.drawLine(QPointF(1, 7), QPointF(6.5, 7));
    }
    p.end();
    m_lock->setIcon(QIcon(pm));
}

void TAdvToolPanelTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the bottom row is painted here; while locked, the area above it belongs to the frame.
    const QRect row(0, height() - TabHeight, width(), TabHeight);
    QLinearGradient g(row.topLeft(), row.bottomLeft());
    g.setColorAt(0, BarFrom);
    g.setColorAt(1, BarTo);
    p.fillRect(row, g);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < panelCount(); ++i) {
        // The half-pixel inset puts one-pixel lines on pixel centres under antialiasing.
        const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 0, -0.5, -0.5);
        QPainterPath path;
        // The path covers the sides and the bottom with 3-pixel rounded corners and leaves the top
        // edge undrawn.
        path.moveTo(r.topLeft());
        path.lineTo(r.left(), r.bottom() - 3);
        path.quadTo(r.left(), r.bottom(), r.left() + 3, r.bottom());
        path.lineTo(r.right() - 3, r.bottom());
        path.quadTo(r.right(), r.bottom(), r.right(), r.bottom() - 3);
        path.lineTo(r.topRight());
        // Fill order: the open tab first, then the hovered tab, then the plain fill.
        const bool open = m_panels[i] == m_open;
        if (open) {
            QLinearGradient tg(r.topLeft(), r.bottomLeft());
            tg.setColorAt(0, TabOpenFrom);
            tg.setColorAt(1, TabOpenTo);
            p.fillPath(path, tg);
        } else if (i == m_hoverTab) {
            p.fillPath(path, TabHover);
        } else {
            p.fillPath(path, PanelFrom);
        }
        p.setPen(TabBorder);
        p.drawPath(path);
        QFont f = font();
        f.setBold(open);
        p.setFont(f);
        p.setPen(QColor(0x15, 0x42, 0x8B));
        p.drawText(r, Qt::AlignCenter, m_panels[i]->caption());
    }
    paintFocusTab(p);
}

void TAdvToolPanelTab::paintFocusTab(QPainter& p) const
{
    // The focus ring shows only while the bar has focus and m_focusTab is a valid index.
    if (!hasFocus() || m_focusTab < 0 || m_focusTab >= panelCount())
        return;
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = tabRect(m_focusTab).adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
}

void TAdvToolPanelTab::activateTab(int index)
{
    if (index < 0 || index >= panelCount())
        return;
    m_focusTab = index;
    // Activating the open tab closes it unless the bar is locked. When locked, openPanel runs
    // again, shows the panel at full height and sends panelOpened once more.
    if (m_panels[index] == m_open && !m_locked)
        closePanel();
    else
        openPanel(m_panels[index]);
}

void TAdvToolPanelTab::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (panelCount() > 0) {
            const int step = event->key() == Qt::Key_Left ? -1 : 1;
            // Wraps around. With 3 tabs, Left from tab 0 gives (0 - 1 + 3) % 3 = 2. This only
            // moves the ring and opens nothing.
            m_focusTab = (m_focusTab + step + panelCount()) % panelCount();
            update();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activateTab(m_focusTab);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TAdvToolPanelTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A click outside every tab gives -1, which activateTab ignores.
    const int i = tabAt(event->position().toPoint());
    activateTab(i);
}

void TAdvToolPanelTab::mouseMoveEvent(QMouseEvent* event)
{
    const int i = tabAt(event->position().toPoint());
    // Repaints and changes the cursor only when the pointer crosses into another tab or out of all
    // tabs.
    if (i != m_hoverTab) {
        m_hoverTab = i;
        setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TAdvToolPanelTab::leaveEvent(QEvent* event)
{
    m_hoverTab = -1;
    update();
    // Leaving the bar closes the panel unless the pointer is now over the frame.
    closeIfMouseAway();
    QWidget::leaveEvent(event);
}

void TAdvToolPanelTab::closeIfMouseAway()
{
    // Nothing happens while any popup is active or while a close is already running.
    if (!m_open || m_locked || m_closing || QApplication::activePopupWidget())
        return;
    const QPoint g = QCursor::pos();
    // Compared in global coordinates because the frame and the bar can have different parents.
    const QRect barRect(mapToGlobal(QPoint(0, 0)), size());
    const QRect frameRect(m_frame->mapToGlobal(QPoint(0, 0)), m_frame->size());
    if (!barRect.contains(g) && !frameRect.contains(g))
        closePanel();
}

bool TAdvToolPanelTab::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts only to the frame's Leave events and still passes every event on.
    if (watched == m_frame && event->type() == QEvent::Leave)
        closeIfMouseAway();
    return QWidget::eventFilter(watched, event);
}

void TAdvToolPanelTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the lock button 4 pixels from the right edge and 2 below the top of the tab row,
    // wherever that row lies.
    m_lock->move(width() - m_lock->width() - 4, height() - TabHeight + 2);
    placePanel();
}

void TAdvToolPanelTab::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // While unlocked, the frame is placed from this widget's geometry in the host, so it must
    // follow when the bar moves.
    placePanel();
}
