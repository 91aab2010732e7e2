/*
 * A hand-painted planner of position rows against the time slots of one day, with item bars that
 * can be selected, moved, stretched, banded and dropped on. Setters only mark the layout dirty;
 * ensureLayout() lazily computes the header width, the title, axis, header and body rectangles and
 * the scroll bars, and geometry queries call it first. Times become pixels through PlannerGeometry
 * with a TimeScale built from the display settings. Items are owned in m_items, painted in list
 * order and hit-tested in reverse. Each mouse gesture runs in one DragSession or StretchDrag, with
 * a timer scrolling at the edges.
 */
#include "Planner.h"

#include "LockMark.h"
#include "SlotPaint.h"
#include "PositionList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVarLengthArray>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using PlannerGeometry::Hit;
using PlannerGeometry::ItemBar;
using PlannerGeometry::Visibility;

namespace {

using SlotPaint::ActiveSlotColor;
using SlotPaint::HourLineColor;
using SlotPaint::InactiveSlotColor;
using SlotPaint::SlotLineColor;
constexpr QRgb TitleColorFrom = 0x5684D5;
constexpr QRgb TitleColorTo = 0x073C94;
constexpr QRgb RowLineColor = 0xE4D49A;
constexpr QRgb OutsideColor = 0xF0F0F0; // beyond the last row or slot
constexpr QRgb HeaderColor = 0xF2F2F2;
constexpr QRgb HeaderLineColor = 0xC4C4C4;
constexpr QRgb SelectedRowColor = 0xCFE0F8;
constexpr QRgb AxisColorFrom = 0xFCFCFC;
constexpr QRgb AxisColorTo = 0xE2E2E2;
constexpr QRgb AxisTextColor = 0x202020;
constexpr QRgb SelectedBorderColor = 0x101010;
// The header column's width is the widest caption plus 16, clamped between these two.
constexpr int MinHeaderWidth = 90;
constexpr int MaxHeaderWidth = 220;
// How long a balloon stays up, in milliseconds, passed to QToolTip::showText.
constexpr int TooltipMs = 4000;
constexpr double BarRadius = 4.0;

QFont makeFont(const QString& family, int points, bool bold = false)
{
    QFont f(family, points, bold ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// Vertical gradient from the top to the bottom of r, used for the title, the corner and the axis.
void fillShade(QPainter& p, const QRect& r, QRgb from, QRgb to)
{
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, QColor(from));
    shade.setColorAt(1, QColor(to));
    p.fillRect(r, shade);
}

// Integer division rounding toward minus infinity where C++ rounds toward zero: floorDiv(-30, 60)
// is -1 and floorDiv(90, 60) is 1; b must be positive.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TPlanner::TPlanner(QWidget* parent) : QWidget(parent)
{
    // Index 0 is the caption over the header column, index r + 1 that of row r.
    m_captions = QStringList{QString(), QString()};

    m_titleFont = makeFont(QStringLiteral("Tahoma"), 9, true);
    m_axisFont = makeFont(QStringLiteral("Tahoma"), 9, true);
    m_axisSmallFont = makeFont(QStringLiteral("Tahoma"), 7);
    m_headerFont = makeFont(QStringLiteral("Tahoma"), 8);
    m_captionFont = makeFont(QStringLiteral("MS Sans Serif"), 8);

    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar->hide();
    m_vbar->hide();
    // A scroll-bar arrow click moves one slot across or one row down; wheelEvent scrolls by these
    // steps too.
    m_hbar->setSingleStep(DisplayScale);
    m_vbar->setSingleStep(RowHeight);
    // Painting reads the bars' values directly, so a scroll needs nothing more than a repaint.
    connect(m_hbar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_vbar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(AutoScrollMs);
    connect(m_autoScroll, &QTimer::timeout, this, &TPlanner::autoScrollTick);
    m_band = new QRubberBand(QRubberBand::Rectangle, this);
    m_band->hide();

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // paintEvent fills every part of the widget itself, including the strips beside the scroll
    // bars, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPlanner::~TPlanner() = default;

QSize TPlanner::sizeHint() const
{
    return QSize(640, 320);
}

QSize TPlanner::minimumSizeHint() const
{
    // Room for the narrowest header, four slots, the title, the axis and two rows.
    return QSize(MinHeaderWidth + 4 * DisplayScale, TitleHeight + AxisHeight + 2 * RowHeight);
}

void TPlanner::layoutChanged()
{
    // Between beginUpdate and endUpdate the repaint waits; endUpdate marks the layout dirty
    // anyway.
    m_layoutDirty = true;
    if (!isUpdating())
        update();
}

void TPlanner::itemsChanged()
{
    if (!isUpdating())
        update();
}

void TPlanner::setDisplayUnit(int minutes)
{
    // From one minute up to a whole day per slot.
    m_displayUnit = qBound(1, minutes, 24 * 60);
    layoutChanged();
}

void TPlanner::setDisplayStart(int slot)
{
    // Negative slots become 0; an end before the start is handled by timeScale().
    m_displayStart = qMax(0, slot);
    layoutChanged();
}

void TPlanner::setDisplayEnd(int slot)
{
    m_displayEnd = qMax(0, slot);
    layoutChanged();
}

void TPlanner::setActiveStart(int slot)
{
    // Not clamped: the active range may reach past the displayed slots, and paintBody compares
    // each displayed slot against it.
    m_activeStart = slot;
    layoutChanged();
}

void TPlanner::setActiveEnd(int slot)
{
    m_activeEnd = slot;
    layoutChanged();
}

void TPlanner::setTimeLineStart(QDate day)
{
    m_day = day;
    layoutChanged();
}

void TPlanner::setPositions(int rows)
{
    // At least one row; the caption list is padded so that every row has an entry after the corner
    // caption.
    m_positions = qMax(1, rows);
    while (m_captions.size() < m_positions + 1)
        m_captions << QString();
    layoutChanged();
}

void TPlanner::setHeaderCaption(int index, const QString& text)
{
    if (index < 0)
        return;
    // Padding with empty captions lets any non-negative index be set, even before setPositions.
    while (m_captions.size() <= index)
        m_captions << QString();
    m_captions[index] = text;
    layoutChanged();
}

void TPlanner::setTitle(const QString& title)
{
    m_title = title;
    layoutChanged();
}

TPlannerItem* TPlanner::createItem()
{
    // The new item starts as a copy of m_defaultItem; m_items owns it and the caller gets a plain
    // pointer.
    auto item = std::make_unique<TPlannerItem>(m_defaultItem);
    item->m_planner = this;
    m_items.push_back(std::move(item));
    itemsChanged();
    return m_items.back().get();
}

void TPlanner::setRowShades(QList<RowShade> shades)
{
    m_shades = std::move(shades);
    update();
}

void TPlanner::removeAllItems()
{
    // A drag in progress would otherwise hold on to a freed item.
    m_drag = DragSession();
    // m_selected, m_selection and the drag all hold plain pointers into m_items, so they are
    // emptied before the items are freed.
    m_selected = nullptr;
    m_selection.clear();
    m_band->hide();
    m_items.clear();
    m_shades.clear(); // they belong to the rows of those items
    itemsChanged();
}

void TPlanner::itemChanged(TPlannerItem*)
{
    itemsChanged();
}

void TPlanner::beginUpdate()
{
    // Calls nest; only the endUpdate that brings the depth back to 0 relayouts and repaints, and
    // one without a matching beginUpdate does nothing.
    ++m_updateDepth;
}

void TPlanner::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        m_layoutDirty = true;
        update();
    }
}

void TPlanner::setSelectedItem(TPlannerItem* item)
{
    // Replaces the whole selection with item alone, or with nothing for null; m_lastRow keeps its
    // row for the menu key on empty space.
    m_selected = item;
    m_selection.clear();
    if (item) {
        m_selection << item;
        m_lastRow = item->ItemPos;
    }
    itemsChanged();
}

QList<TPlannerItem*> TPlanner::selectedItems() const
{
    QList<TPlannerItem*> out;
    // In the order readingOrder gives for all items, not the order of selecting.
    for (TPlannerItem* item : readingOrder(m_items))
        if (m_selection.contains(item))
            out << item;
    return out;
}

void TPlanner::setSelectedItems(const QList<TPlannerItem*>& items)
{
    m_selection.clear();
    // Nulls and duplicates are skipped; the current item stays if it is still selected, or else
    // the last one given becomes current.
    for (TPlannerItem* item : items)
        if (item && !m_selection.contains(item))
            m_selection << item;
    if (!m_selection.contains(m_selected))
        m_selected = m_selection.isEmpty() ? nullptr : m_selection.back();
    itemsChanged();
}

std::optional<TPlanner::Spot> TPlanner::spotAt(const QPoint& pos) const
{
    // Widget point to row and slot start, as a UTC time on the timeline's day.
    ensureLayout();
    if (!m_bodyRect.contains(pos))
        return std::nullopt;
    // From widget to content coordinates: less the body's corner, plus the scroll.
    const QPoint content = pos - m_bodyRect.topLeft() + scrollOffset();
    const int row = content.y() / RowHeight;
    if (row < 0 || row >= m_positions)
        return std::nullopt;
    const auto scale = timeScale();
    // The start of the slot under the mouse.
    const double minutes = PlannerGeometry::xToMinutes(scale, content.x());
    // floor, so a negative minute count goes to the slot before: with 30-minute slots, 100 gives
    // 90 (01:30) and -10 gives -30, which the bound below lifts to 0.
    const int slotStart = int(std::floor(minutes / scale.unit)) * scale.unit;
    const QDateTime midnight(m_day, QTime(0, 0), Qt::UTC);
    return Spot{row, midnight.addSecs(qint64(qBound(0, slotStart, 24 * 60 - 1)) * 60)};
}

void TPlanner::forgetSpotWhenClosed(QMenu* menu)
{
    if (!menu)
        return;
    // The reset waits for the next turn of the event loop, so that an action handled after the
    // menu starts to hide can still read pasteSpot().
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] { m_menuSpot.reset(); });
    });
}

std::optional<TPlanner::Spot> TPlanner::pasteSpot() const
{
    // The spot saved when a menu opened comes first; otherwise the one under the cursor, only
    // while the mouse is over the widget.
    if (m_menuSpot)
        return m_menuSpot;
    if (!underMouse())
        return std::nullopt;
    return spotAt(mapFromGlobal(QCursor::pos()));
}

void TPlanner::setEmptyPopupMenu(QMenu* menu)
{
    // Its hiding also drops the stretch highlighted for it.
    m_emptyMenu = menu;
    forgetSpotWhenClosed(menu);
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, [this] {
            m_stretchShown = false;
            update();
        });
}

TPlanner::Stretch TPlanner::stretchOf(int row, const PlannerGeometry::MinuteRange& r) const
{
    // Minutes since midnight become times: the range 90 to 150 gives 01:30 to 02:30 on m_day.
    if (r.isEmpty())
        return {};
    const QDateTime midnight(m_day, QTime(0, 0), Qt::UTC);
    return {row, midnight.addSecs(qRound64(r.start * 60)), midnight.addSecs(qRound64(r.end * 60))};
}

TPlanner::Stretch TPlanner::freeStretch(int row, const std::optional<QDateTime>& t) const
{
    if (row < 0 || row >= m_positions)
        return {};
    // The busy minute ranges of every item in the row go to freeStretchAt, with t, if given, as
    // minutes since midnight.
    const auto scale = timeScale();
    QList<PlannerGeometry::MinuteRange> busy;
    for (const auto& item : m_items)
        if (item->ItemPos == row)
            busy.append({PlannerGeometry::minutesFromMidnight(m_day, item->ItemStartTime),
                         PlannerGeometry::minutesFromMidnight(m_day, item->ItemEndTime)});
    std::optional<double> at;
    if (t)
        at = PlannerGeometry::minutesFromMidnight(m_day, *t);
    return stretchOf(row, PlannerGeometry::freeStretchAt(scale, busy, at));
}

double TPlanner::minutesAt(const QPoint& pos) const
{
    // Not clamped to the body or the day, so a drag past an edge gives minutes outside the
    // displayed slots.
    return PlannerGeometry::xToMinutes(timeScale(), pos.x() - m_bodyRect.left() + scrollOffset().x());
}

int TPlanner::rowAt(const QPoint& pos) const
{
    const int y = pos.y() - m_bodyRect.top() + scrollOffset().y();
    // -1 above the body; a point below the last row gives m_positions or more, which callers
    // check.
    return y < 0 ? -1 : y / RowHeight;
}

void TPlanner::showStretchMenu(const Stretch& stretch, const QPoint& globalPos)
{
    // The stretch is highlighted only when valid; callers come here only with m_emptyMenu set.
    m_menuStretch = stretch;
    m_stretchShown = stretch.isValid();
    update();
    m_emptyMenu->popup(globalPos);
}

// ---------------------------------------------------------------- layout

PlannerGeometry::TimeScale TPlanner::timeScale() const
{
    PlannerGeometry::TimeScale scale;
    scale.day = m_day;
    scale.unit = m_displayUnit;
    scale.firstSlot = m_displayStart;
    // An end before the start leaves the scale at its start slot.
    scale.lastSlot = qMax(m_displayStart, m_displayEnd);
    return scale;
}

void TPlanner::ensureLayout() const
{
    // const, but fills the mutable rectangles and bars on first use after a change.
    if (!m_layoutDirty)
        return;
    m_layoutDirty = false;

    const QFontMetrics fm(m_headerFont);
    int widest = captionWidth(fm, m_captions.value(0));
    // The corner caption and the captions of rows that exist; captions past the last row are not
    // measured.
    const int last = qMin<int>(m_positions, m_captions.size() - 1);
    for (int i = 1; i <= last; ++i)
        widest = qMax(widest, captionWidth(fm, m_captions[i]));
    // Widest 120 gives 136; widest 300 is held to 220.
    m_headerWidth = qBound(MinHeaderWidth, widest + 16, MaxHeaderWidth);

    const int contentW = int(timeScale().width());
    const int contentH = m_positions * RowHeight;
    const int top = TitleHeight + AxisHeight;
    const int availW = qMax(0, width() - m_headerWidth);
    const int availH = qMax(0, height() - top);
    const int barH = m_hbar->sizeHint().height();
    const int barW = m_vbar->sizeHint().width();
    // Each bar eats room from the other direction: a horizontal bar can make a vertical one
    // needed, which in turn can make a horizontal one needed, so needH is worked out again once
    // needV is known.
    bool needH = contentW > availW;
    const bool needV = contentH > availH - (needH ? barH : 0);
    needH = contentW > availW - (needV ? barW : 0);

    const int bodyW = qMax(0, availW - (needV ? barW : 0));
    const int bodyH = qMax(0, availH - (needH ? barH : 0));
    m_titleRect = QRect(0, 0, width(), TitleHeight);
    m_cornerRect = QRect(0, TitleHeight, m_headerWidth, AxisHeight);
    m_axisRect = QRect(m_headerWidth, TitleHeight, bodyW, AxisHeight);
    m_headerRect = QRect(0, top, m_headerWidth, bodyH);
    m_bodyRect = QRect(m_headerWidth, top, bodyW, bodyH);

    m_hbar->setGeometry(m_headerWidth, top + bodyH, bodyW, barH);
    // The range is how far the content overhangs the body, 0 when it fits; the page step is the
    // body's size.
    m_hbar->setRange(0, qMax(0, contentW - bodyW));
    m_hbar->setPageStep(qMax(1, bodyW));
    m_hbar->setVisible(needH);
    m_vbar->setGeometry(m_headerWidth + bodyW, top, barW, bodyH);
    m_vbar->setRange(0, qMax(0, contentH - bodyH));
    m_vbar->setPageStep(qMax(1, bodyH));
    m_vbar->setVisible(needV);
}

int TPlanner::captionWidth(const QFontMetrics& fm, const QString& text) const
{
    // Cached by text alone, as ensureLayout always measures with m_headerFont; past 4096 entries
    // the cache is cleared outright to keep it bounded.
    if (const auto it = m_captionWidths.constFind(text); it != m_captionWidths.cend())
        return *it;
    if (m_captionWidths.size() > 4096)
        m_captionWidths.clear();
    const int w = fm.horizontalAdvance(text);
    m_captionWidths.insert(text, w);
    return w;
}

QRect TPlanner::bodyRect() const
{
    ensureLayout();
    return m_bodyRect;
}

QPoint TPlanner::scrollOffset() const
{
    return QPoint(m_hbar->value(), m_vbar->value());
}

int TPlanner::firstVisibleRow() const
{
    // Clamped to existing rows even when the view reaches past the last one; lastVisibleRow also
    // takes a partly shown bottom row.
    return qBound(0, scrollOffset().y() / RowHeight, m_positions - 1);
}

int TPlanner::lastVisibleRow() const
{
    return qBound(0, (scrollOffset().y() + m_bodyRect.height()) / RowHeight, m_positions - 1);
}

QRect TPlanner::itemRect(const TPlannerItem* item) const
{
    // Empty for no item, a row outside the planner or a bar outside the displayed slots; otherwise
    // in widget coordinates.
    ensureLayout();
    if (!item || item->ItemPos < 0 || item->ItemPos >= m_positions)
        return QRect();
    const ItemBar bar = PlannerGeometry::itemBar(timeScale(), item->ItemStartTime, item->ItemEndTime, item->ItemPos, RowHeight);
    if (!bar.visible())
        return QRect();
    return bar.rect.translated(m_bodyRect.topLeft() - scrollOffset()).toAlignedRect();
}

TPlanner::HitResult TPlanner::hitTest(const QPoint& pos) const
{
    ensureLayout();
    HitResult result;
    if (!m_bodyRect.contains(pos))
        return result;
    // Half a pixel in, so the test is at the pixel's centre rather than its corner.
    const QPointF content = QPointF(pos - m_bodyRect.topLeft() + scrollOffset()) + QPointF(0.5, 0.5);
    const int row = int(content.y()) / RowHeight;
    if (row < 0 || row >= m_positions)
        return result;
    const auto scale = timeScale();
    // The last item drawn lies on top.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        // Only bars in the row under the point; the first hit from the end wins, as later items
        // are painted over earlier ones.
        const TPlannerItem& item = **it;
        if (item.ItemPos != row)
            continue;
        const ItemBar bar = PlannerGeometry::itemBar(scale, item.ItemStartTime, item.ItemEndTime, row, RowHeight);
        const Hit hit = PlannerGeometry::hitTest(bar, content);
        if (hit != Hit::None) {
            result.item = it->get();
            result.hit = hit;
            return result;
        }
    }
    return result;
}

void TPlanner::resizeEvent(QResizeEvent* event)
{
    // Relayout at once so the scroll bars are in place before the next paint.
    m_layoutDirty = true;
    ensureLayout();
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- painting

void TPlanner::paintEvent(QPaintEvent* event)
{
    ensureLayout();
    QPainter p(this);
    // Only areas meeting the dirty rectangle are painted again.
    const QRect dirty = event->rect();
    if (dirty.intersects(m_titleRect))
        paintTitle(p);
    if (dirty.intersects(m_cornerRect))
        paintCorner(p);
    if (dirty.intersects(m_axisRect))
        paintAxis(p);
    if (dirty.intersects(m_headerRect))
        paintHeader(p);
    if (dirty.intersects(m_bodyRect))
        paintBody(p);
    // What the scroll bars leave free.
    const QRect below(0, m_bodyRect.bottom() + 1, width(), height() - m_bodyRect.bottom() - 1);
    // These strips hold the scroll bar areas and the corner between them; isValid skips a strip of
    // no width or height.
    const QRect right(m_bodyRect.right() + 1, TitleHeight, width() - m_bodyRect.right() - 1, height() - TitleHeight);
    for (const QRect& r : {below, right})
        if (r.isValid() && dirty.intersects(r))
            p.fillRect(r, palette().window());
}

void TPlanner::paintTitle(QPainter& p) const
{
    fillShade(p, m_titleRect, TitleColorFrom, TitleColorTo);
    p.setPen(Qt::white);
    p.setFont(m_titleFont);
    p.drawText(m_titleRect.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

void TPlanner::paintCorner(QPainter& p) const
{
    fillShade(p, m_cornerRect, AxisColorFrom, AxisColorTo);
    p.setPen(QColor(HeaderLineColor));
    p.drawLine(m_cornerRect.bottomLeft(), m_cornerRect.bottomRight());
    p.drawLine(m_cornerRect.topRight(), m_cornerRect.bottomRight());
    p.setPen(QColor(AxisTextColor));
    p.setFont(m_headerFont);
    p.drawText(m_cornerRect.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextSingleLine, m_captions.value(0));
}

void TPlanner::paintAxis(QPainter& p) const
{
    p.save();
    p.setClipRect(m_axisRect);
    fillShade(p, m_axisRect, AxisColorFrom, AxisColorTo);

    const auto scale = timeScale();
    const int hOff = scrollOffset().x();
    const int slotCount = scale.slotCount();
    // The first and last slot under the axis, clamped to existing slots.
    const int k0 = qBound(0, hOff / DisplayScale, slotCount - 1);
    const int k1 = qBound(0, (hOff + m_axisRect.width()) / DisplayScale, slotCount - 1);
    const int contentW = int(scale.width());
    // Content coordinates from here on: slot k starts at x = k * DisplayScale.
    p.translate(m_axisRect.left() - hOff, m_axisRect.top());
    const int h = AxisHeight;
    constexpr int split = 20; // hour labels above, slot ticks below

    QVarLengthArray<QLine, 256> hourLines;
    QVarLengthArray<QLine, 256> slotLines;
    const QColor textColor(AxisTextColor);
    if (scale.unit >= 60) {
        // Slots of an hour or more: the hour over its AM/PM, one per slot.
        for (int k = k0; k <= k1; ++k) {
            // Each slot is labelled with its hour and, in the small font, its AM/PM.
            const int minutes = (scale.firstSlot + k) * scale.unit;
            const int x = k * DisplayScale;
            hourLines.append(QLine(x, 0, x, h));
            p.setPen(textColor);
            p.setFont(m_axisFont);
            p.drawText(QRect(x, 2, DisplayScale, split - 2), Qt::AlignCenter, PlannerGeometry::hourNumber(minutes));
            p.setFont(m_axisSmallFont);
            p.drawText(QRect(x, split, DisplayScale, h - split - 2), Qt::AlignCenter, PlannerGeometry::amPm(minutes));
        }
    } else {
        // An hour spans several slots: "9 AM" over the hour, minutes under each slot.
        const int firstHour = floorDiv(int(PlannerGeometry::xToMinutes(scale, hOff)), 60);
        // Hours from the one at the left edge of the view to the one at its right edge, by
        // floorDiv.
        const int lastHour = floorDiv(int(PlannerGeometry::xToMinutes(scale, hOff + m_axisRect.width())), 60);
        p.setFont(m_axisFont);
        p.setPen(textColor);
        for (int hour = firstHour; hour <= lastHour; ++hour) {
            const int x0 = int(PlannerGeometry::minutesToX(scale, hour * 60.0));
            const int x1 = int(PlannerGeometry::minutesToX(scale, (hour + 1) * 60.0));
            // The label is centred on the part of the hour inside the content, so an hour that
            // begins before the first displayed slot still gets its label over the part shown.
            const int left = qMax(0, x0);
            const int right = qMin(contentW, x1);
            if (right <= left)
                continue;
            // No line where the hour began before the content's left end.
            if (x0 >= 0)
                hourLines.append(QLine(x0, 0, x0, h));
            p.drawText(QRect(left, 2, right - left, split - 2), Qt::AlignCenter | Qt::TextSingleLine,
                       PlannerGeometry::hourLabel(hour * 60));
        }
        p.setFont(m_axisSmallFont);
        for (int k = k0; k <= k1; ++k) {
            const int minutes = (scale.firstSlot + k) * scale.unit;
            const int x = k * DisplayScale;
            // Ticks only on slots inside an hour; slots starting an hour get the hour line. Each
            // slot shows its minutes, "00" at 9:00 and "30" at 9:30.
            if (minutes % 60 != 0)
                slotLines.append(QLine(x, split + 2, x, h));
            p.drawText(QRect(x, split, DisplayScale, h - split - 1), Qt::AlignCenter,
                       QString::number(minutes % 60).rightJustified(2, QLatin1Char('0')));
        }
    }
    // A closing line at the content's right end.
    hourLines.append(QLine(contentW, 0, contentW, h));
    p.setPen(QColor(0xB8B8B8));
    p.drawLines(slotLines.constData(), int(slotLines.size()));
    p.setPen(QColor(0x9A9A9A));
    p.drawLines(hourLines.constData(), int(hourLines.size()));
    p.setPen(QColor(HeaderLineColor));
    // The bottom border, across just the visible width.
    p.drawLine(hOff, h - 1, hOff + m_axisRect.width(), h - 1);
    p.restore();
}

void TPlanner::paintHeader(QPainter& p) const
{
    p.save();
    p.setClipRect(m_headerRect);
    p.fillRect(m_headerRect, QColor(HeaderColor));
    const int vOff = scrollOffset().y();
    const int r0 = firstVisibleRow();
    const int r1 = lastVisibleRow();
    p.translate(0, m_headerRect.top() - vOff);
    const int w = m_headerRect.width();
    // Selected rows are tinted before the captions are drawn over them.
    for (const TPlannerItem* item : m_selection)
        if (item->ItemPos >= r0 && item->ItemPos <= r1)
            p.fillRect(QRect(0, item->ItemPos * RowHeight, w, RowHeight), QColor(SelectedRowColor));
    p.setFont(m_headerFont);
    p.setPen(QColor(AxisTextColor));
    // Row r shows caption r + 1.
    for (int r = r0; r <= r1; ++r)
        p.drawText(QRect(6, r * RowHeight, w - 10, RowHeight), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   m_captions.value(r + 1));
    QVarLengthArray<QLine, 128> lines;
    for (int r = r0; r <= r1; ++r)
        lines.append(QLine(0, (r + 1) * RowHeight - 1, w - 1, (r + 1) * RowHeight - 1));
    // The right border, in scrolled coordinates, so vOff is added.
    lines.append(QLine(w - 1, vOff, w - 1, vOff + m_headerRect.height()));
    p.setPen(QColor(HeaderLineColor));
    p.drawLines(lines.constData(), int(lines.size()));
    p.restore();
}

void TPlanner::paintBody(QPainter& p) const
{
    // Layers, bottom to top: slot backgrounds, outside fill, grid lines, row shades, stretch, bars
    // with their marks, and the drag readout.
    p.save();
    p.setClipRect(m_bodyRect);
    const QPoint off = scrollOffset();
    // Content coordinates from here on; visible is the part of the content in view.
    p.translate(m_bodyRect.topLeft() - off);
    const QRect visible(off, m_bodyRect.size());
    const auto scale = timeScale();
    const int slotCount = scale.slotCount();
    const int contentW = int(scale.width());
    const int contentH = m_positions * RowHeight;
    const int k0 = qBound(0, visible.left() / DisplayScale, slotCount - 1);
    const int k1 = qBound(0, visible.right() / DisplayScale, slotCount - 1);
    const int r0 = firstVisibleRow();
    const int r1 = lastVisibleRow();
    // Slots and their lines stop at the last row, not at the bottom of the view.
    const int rowsBottom = qMin(visible.bottom() + 1, contentH);

    // Slots, active or not, then what lies past the last slot or row.
    for (int k = k0; k <= k1; ++k) {
        const int slot = scale.firstSlot + k;
        // Both ends of the active range are inclusive.
        const bool active = slot >= m_activeStart && slot <= m_activeEnd;
        p.fillRect(QRect(k * DisplayScale, visible.top(), DisplayScale, rowsBottom - visible.top()),
                   QColor(active ? ActiveSlotColor : InactiveSlotColor));
    }
    // Grey past the last slot and below the last row.
    if (visible.right() >= contentW)
        p.fillRect(QRect(QPoint(contentW, visible.top()), visible.bottomRight()), QColor(OutsideColor));
    if (visible.bottom() >= contentH)
        p.fillRect(QRect(QPoint(visible.left(), contentH), visible.bottomRight()), QColor(OutsideColor));

    QVarLengthArray<QLine, 256> slotLines;
    QVarLengthArray<QLine, 256> hourLines;
    // One past k1 closes the last visible slot. Each line sits on the last pixel of the slot
    // before it, and a line at a whole hour goes with the hour lines.
    for (int k = k0; k <= k1 + 1; ++k) {
        const int x = k * DisplayScale - (k > 0 ? 1 : 0);
        const int minutes = (scale.firstSlot + k) * scale.unit;
        (minutes % 60 == 0 ? hourLines : slotLines).append(QLine(x, visible.top(), x, rowsBottom - 1));
    }
    QVarLengthArray<QLine, 128> rowLines;
    const int lineRight = qMin(visible.right(), contentW - 1);
    for (int r = r0; r <= r1; ++r)
        rowLines.append(QLine(visible.left(), (r + 1) * RowHeight - 1, lineRight, (r + 1) * RowHeight - 1));
    // Hour lines are drawn last, so they lie over the row lines where they cross.
    p.setPen(QColor(SlotLineColor));
    p.drawLines(slotLines.constData(), int(slotLines.size()));
    p.setPen(QColor(RowLineColor));
    p.drawLines(rowLines.constData(), int(rowLines.size()));
    p.setPen(QColor(HourLineColor));
    p.drawLines(hourLines.constData(), int(hourLines.size()));

    for (const RowShade& s : m_shades) {
        if (s.row < r0 || s.row > r1)
            continue;
        // Shades are clamped to the content and skipped when nothing is left of them.
        const double x0 = qBound(0.0, PlannerGeometry::timeToX(scale, s.start), double(contentW));
        const double x1 = qBound(0.0, PlannerGeometry::timeToX(scale, s.end), double(contentW));
        if (x1 <= x0)
            continue;
        SlotPaint::paintShade(p, QRectF(x0, s.row * RowHeight, x1 - x0, RowHeight - 1),
                              s.timeOff ? SlotPaint::Shade::TimeOff : SlotPaint::Shade::Unavailable);
    }
    // Shades and the stretch lie under the bars.
    paintStretch(p);

    // Antialiasing only from here, for the rounded bars and marks, after the grid lines.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(m_captionFont);
    const QRectF visibleF(visible);
    for (const auto& ptr : m_items) {
        const TPlannerItem& item = *ptr;
        if (item.ItemPos < r0 || item.ItemPos > r1)
            continue;
        const ItemBar bar = PlannerGeometry::itemBar(scale, item.ItemStartTime, item.ItemEndTime, item.ItemPos, RowHeight);
        // A bar wholly outside the displayed slots is shown as an arrow at that end.
        if (!bar.visible())
            paintOutsideMark(p, item, bar.visibility);
        else if (bar.rect.intersects(visibleF))
            paintBar(p, item, bar, visible);
    }
    // The time readout is painted over all bars.
    if (m_drag.state == DragState::Dragging)
        paintDragReadout(p, visible);
    p.restore();
}

void TPlanner::paintBar(QPainter& p, const TPlannerItem& item, const ItemBar& bar, const QRect& visible) const
{
    // Half a pixel in, so a one-pixel outline falls on whole pixels.
    const QRectF r = bar.rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    // The bar's own colour holds over its top, so that positions stay told apart.
    shade.setColorAt(0, item.Color);
    shade.setColorAt(0.3, item.Color);
    shade.setColorAt(1, item.ColorTo);
    const bool selected = isSelected(&item);
    // Selected bars get a 2-pixel dark outline, open unselected ones a 2-pixel outline in their
    // own colour darkened; a proposed bar's outline is dashed either way.
    QPen outline = selected ? QPen(QColor(SelectedBorderColor), 2) : QPen(item.Color.darker(160), 1);
    if (item.Open && !selected)
        outline = QPen(item.Color.darker(130), 2);
    if (item.Proposed)
        outline.setStyle(Qt::DashLine);
    p.setPen(outline);
    if (item.Open) {
        // Nobody on it: the colour only as an outline and hatching, so that
        // it never reads as a staffed shift.
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        // White base, then hatching one pixel inside it, then the outline again over the
        // hatching's edge.
        p.drawRoundedRect(r, BarRadius, BarRadius);
        // Faint, so that the caption stays readable on any colour.
        QColor hatch = item.Color;
        hatch.setAlpha(110);
        p.setBrush(QBrush(hatch, Qt::BDiagPattern));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), BarRadius, BarRadius);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, BarRadius, BarRadius);
    } else {
        p.setBrush(shade);
        // A selected bar is drawn half a pixel further in, so its 2-pixel pen stays inside the
        // bar.
        p.drawRoundedRect(selected ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r, BarRadius, BarRadius);
    }
    // Marks go over the fill in this order: proposed tag, lock, overlap, rule block.
    if (item.Proposed)
        paintProposedMark(p, r);
    if (item.Locked)
        LockMark::paint(p, r, 11);
    if (item.Marked)
        paintOverlapMark(p, r);
    if (item.RuleMarked) {
        // An orange block at the top left, at most 7 pixels and a third of a narrow bar's width.
        const double s = qMin(7.0, r.width() / 3);
        p.fillRect(QRectF(r.left() + 1, r.top() + 1, s, s), QColor(0xF0, 0xA0, 0x00));
    }

    // A cut-off end points the way the item goes on.
    double textLeft = r.left() + 4;
    // Each cut-off end gets an arrow in the caption colour and takes 8 pixels from the caption's
    // room.
    double textRight = r.right() - 4;
    const double mid = r.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(item.CaptionFontColor);
    if (bar.clippedLeft) {
        const QPointF tip(r.left() + 3, mid);
        const QPointF arrow[] = {tip, tip + QPointF(5, -4), tip + QPointF(5, 4)};
        p.drawPolygon(arrow, 3);
        textLeft += 8;
    }
    if (bar.clippedRight) {
        const QPointF tip(r.right() - 3, mid);
        const QPointF arrow[] = {tip, tip + QPointF(-5, -4), tip + QPointF(-5, 4)};
        p.drawPolygon(arrow, 3);
        textRight -= 8;
    }
    // Keep the caption in view while the start of a long bar is scrolled away.
    textLeft = qMax(textLeft, double(visible.left()) + 4);
    // With a bar starting at x 100 and the view scrolled to 400, the caption starts at 404. Less
    // than 4 pixels of room, or no caption, and nothing more is drawn.
    if (textRight - textLeft < 4 || item.CaptionText.isEmpty())
        return;
    p.setPen(item.CaptionFontColor);
    p.drawText(QRectF(textLeft, r.top(), textRight - textLeft, r.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               item.CaptionText);
}

void TPlanner::paintProposedMark(QPainter& p, const QRectF& r) const
{
    // A small tag at the top right: "proposed", or "P" on a narrow bar.
    const QFontMetrics fm(m_axisSmallFont);
    // The full word only on a bar wider than four times the word.
    const QString text = r.width() > 4 * fm.horizontalAdvance(QStringLiteral("proposed")) ? QStringLiteral("proposed")
                                                                                              : QStringLiteral("P");
    // At most half the bar's height, flush with its top right corner.
    QRectF tag(0, 0, fm.horizontalAdvance(text) + 6, qMin(double(fm.height()), r.height() / 2));
    tag.moveTopRight(QPointF(r.right() - 1, r.top() + 1));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x60, 0xC0));
    p.drawRect(tag);
    p.setFont(m_axisSmallFont);
    p.setPen(Qt::white);
    p.drawText(tag, Qt::AlignCenter, text);
    p.restore();
}

void TPlanner::paintStretch(QPainter& p) const
{
    const auto scale = timeScale();
    PlannerGeometry::MinuteRange r;
    int row = 0;
    // A right-button drag in progress wins over the stretch of an open menu.
    if (m_stretchDrag.dragged) {
        r = PlannerGeometry::slotsBetween(scale, m_stretchDrag.from, m_stretchDrag.to);
        row = m_stretchDrag.row;
    } else if (m_stretchShown && m_menuStretch.isValid()) {
        r = {PlannerGeometry::minutesFromMidnight(m_day, m_menuStretch.start),
             PlannerGeometry::minutesFromMidnight(m_day, m_menuStretch.end)};
        row = m_menuStretch.row;
    }
    if (r.isEmpty())
        return;
    const double x0 = PlannerGeometry::minutesToX(scale, r.start);
    const double x1 = PlannerGeometry::minutesToX(scale, r.end);
    // Inset within the row so the dashed edge stays off the row lines.
    const QRectF band(x0 + 0.5, row * RowHeight + 1.5, x1 - x0 - 1, RowHeight - 3);
    p.setPen(QPen(QColor(0x31, 0x6A, 0xC5), 1, Qt::DashLine));
    p.setBrush(QColor(0x31, 0x6A, 0xC5, 48));
    p.drawRect(band);
}

void TPlanner::paintOverlapMark(QPainter& p, const QRectF& r) const
{
    // A red band along the bottom and a red block at the top right: seen on
    // any position colour, and cheap (no antialiased paths) on a day full
    // of them.
    const QColor red(0xD0, 0x10, 0x10);
    // The bottom band stops BarRadius short of each end, clear of the rounded corners.
    p.fillRect(QRectF(r.left() + BarRadius, r.bottom() - 3, r.width() - 2 * BarRadius, 3), red);
    const double s = qMin(7.0, r.width() / 3);
    p.fillRect(QRectF(r.right() - s - 1, r.top() + 1, s, s), red);
}

void TPlanner::paintOutsideMark(QPainter& p, const TPlannerItem& item, Visibility where) const
{
    // Centred on the row and drawn in content coordinates, so it shows only when that end of the
    // content is in view.
    const double mid = item.ItemPos * RowHeight + RowHeight / 2.0;
    const double contentW = timeScale().width();
    const bool before = where == Visibility::Before;
    // Before the displayed slots the tip is 2 pixels from the left end and points left; after
    // them, 2 pixels from the right end, pointing right.
    const QPointF tip(before ? 2.0 : contentW - 2.0, mid);
    const double dir = before ? 1.0 : -1.0;
    const QPointF arrow[] = {tip, tip + QPointF(8 * dir, -6), tip + QPointF(8 * dir, 6)};
    p.setPen(QPen(item.Color.darker(200), 1));
    p.setBrush(item.Color);
    p.drawPolygon(arrow, 3);
}

void TPlanner::paintDragReadout(QPainter& p, const QRect& visible) const
{
    if (!m_drag.item)
        return;
    // itemRect is in widget coordinates; this brings it back to content ones.
    const QRect bar = itemRect(m_drag.item).translated(scrollOffset() - m_bodyRect.topLeft());
    if (bar.isEmpty())
        return;
    const auto scale = timeScale();
    // Whole minutes since midnight of the dragged times, formatted by timeLabel.
    const int s = int(std::floor(PlannerGeometry::minutesFromMidnight(scale.day, m_drag.item->ItemStartTime)));
    const int e = int(std::floor(PlannerGeometry::minutesFromMidnight(scale.day, m_drag.item->ItemEndTime)));
    const QString text = PlannerGeometry::timeLabel(s) + QStringLiteral(" - ") + PlannerGeometry::timeLabel(e);
    const QFontMetrics fm(m_captionFont);
    QRect box(0, 0, fm.horizontalAdvance(text) + 10, fm.height() + 4);
    // Above the bar, or below it in the first row; always in view.
    box.moveBottomLeft(QPoint(bar.left(), bar.top() - 2));
    // No room above within the view: below the bar instead.
    if (box.top() < visible.top())
        box.moveTopLeft(QPoint(bar.left(), bar.bottom() + 3));
    // Kept 2 pixels inside the view across; the qMax lets the left limit win when the box is wider
    // than the view.
    box.moveLeft(qBound(visible.left() + 2, box.left(), qMax(visible.left() + 2, visible.right() - box.width() - 2)));
    p.setPen(QColor(0x404040));
    p.setBrush(QColor(0xFFFFE1));
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

// ---------------------------------------------------------------- interaction

void TPlanner::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const HitResult hit = hitTest(pos);
    if (event->button() == Qt::LeftButton) {
        // Each left press starts from a fresh session.
        m_drag = DragSession();
        if (hit.item) {
            pressItem(event, hit.item, hit.hit);
            return;
        }
        if (!m_bodyRect.contains(pos))
            return;
        // Empty space: a rubber band; with Ctrl it adds to the selection.
        const bool adding = event->modifiers() & Qt::ControlModifier;
        // Remembers where and at what scroll the band began, and with Ctrl the current selection
        // as the base it adds to.
        m_drag.state = DragState::Banding;
        m_drag.origin = pos;
        m_drag.originScroll = scrollOffset();
        m_drag.bandBase = adding ? m_selection : QList<TPlannerItem*>();
        if (!adding)
            setSelectedItem(nullptr);
        return;
    }
    if (event->button() == Qt::RightButton && !hit.item && m_emptyMenu && m_bodyRect.contains(pos)
        && rowAt(pos) >= 0 && rowAt(pos) < m_positions) {
        // Empty space: its menu comes on the release, for the free stretch
        // around the press or the slots dragged over.
        cancelDrag();
        // from and to both start at the press; a move past the drag distance turns it into a range
        // of slots.
        m_menuSpot = spotAt(pos);
        m_stretchDrag = StretchDrag{true, false, rowAt(pos), pos, minutesAt(pos), minutesAt(pos)};
        return;
    }
    if (event->button() == Qt::RightButton) {
        cancelDrag();
        if (hit.item) {
            // Select first, so that the menu acts on the item under the
            // mouse; a click on one of several selected keeps them all.
            if (isSelected(hit.item)) {
                // Already selected: made current without dropping the others.
                m_selected = hit.item;
                itemsChanged();
            } else {
                setSelectedItem(hit.item);
            }
            if (m_itemMenu) {
                // Saved so pasteSpot() answers with the clicked spot while the menu is open.
                m_menuSpot = spotAt(pos);
                m_itemMenu->popup(event->globalPosition().toPoint());
            }
            return;
        }
    }
    // Anything else, such as a middle press, goes to QWidget.
    QWidget::mousePressEvent(event);
}

void TPlanner::pressItem(QMouseEvent* event, TPlannerItem* item, Hit hit)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl toggles the item in the selection and starts no drag.
    if (mods & Qt::ControlModifier) {
        if (isSelected(item)) {
            m_selection.removeAll(item);
            // Removing the current item makes the last remaining one current.
            if (m_selected == item)
                m_selected = m_selection.isEmpty() ? nullptr : m_selection.back();
        } else {
            m_selection << item;
            m_selected = item;
        }
        itemsChanged();
        return;
    }
    // Shift adds every item from the current one to the clicked one in reading order, both ends
    // included.
    if (mods & Qt::ShiftModifier && m_selected) {
        const auto order = readingOrder(m_items);
        auto a = std::find(order.begin(), order.end(), m_selected);
        auto b = std::find(order.begin(), order.end(), item);
        // Swapped so that a comes first whichever way the click went.
        if (a > b)
            std::swap(a, b);
        for (auto it = a; it != order.end() && it <= b; ++it)
            if (!m_selection.contains(*it))
                m_selection << *it;
        m_selected = item;
        itemsChanged();
        return;
    }
    // A move of one of several selected takes them all along; a stretch is
    // of the one item.
    const bool group = m_selection.size() > 1 && isSelected(item) && hit == Hit::Move;
    if (group) {
        m_selected = item;
        itemsChanged();
    } else {
        setSelectedItem(item);
    }
    // Only a press so far; mouseMoveEvent turns it into a drag after startDragDistance.
    m_drag.state = DragState::Pressed;
    m_drag.item = item;
    m_drag.hit = hit;
    m_drag.origin = event->position().toPoint();
    m_drag.originScroll = scrollOffset();
    m_drag.start = item->ItemStartTime;
    m_drag.end = item->ItemEndTime;
    m_drag.row = item->ItemPos;
    // Lets finishDrag narrow the selection to this item if no drag follows.
    m_drag.clickedInSelection = group;
    // The others' original times, so every drag step starts from them and Escape can put them
    // back.
    if (group)
        for (TPlannerItem* other : m_selection)
            if (other != item)
                m_drag.along.append({other, other->ItemStartTime, other->ItemEndTime});
}

void TPlanner::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A right-button stretch drag takes every move while it is active.
    if (m_stretchDrag.active) {
        m_stretchDrag.to = minutesAt(pos);
        // Once past the start drag distance it stays a drag even if the mouse comes back.
        m_stretchDrag.dragged =
            m_stretchDrag.dragged || (pos - m_stretchDrag.origin).manhattanLength() >= QApplication::startDragDistance();
        update();
        return;
    }
    switch (m_drag.state) {
    case DragState::Idle:
        // No button held: only the cursor follows what is under the mouse.
        updateHoverCursor(pos);
        return;
    case DragState::Banding:
        bandTo(pos);
        autoScrollAt(pos);
        return;
    case DragState::Pressed:
        // Under startDragDistance, measured as a Manhattan length, the press stays a click.
        if ((pos - m_drag.origin).manhattanLength() < QApplication::startDragDistance())
            return;
        m_drag.state = DragState::Dragging;
        setCursor(m_drag.hit == Hit::Move ? Qt::SizeAllCursor : Qt::SizeHorCursor);
        QToolTip::hideText();
        [[fallthrough]];
    case DragState::Dragging:
        dragTo(pos);
        autoScrollAt(pos);
        return;
    }
}

void TPlanner::dragTo(const QPoint& pos)
{
    TPlannerItem* item = m_drag.item;
    // Measured in content coordinates: the scroll since the press counts as movement, so the bar
    // follows the content while edge scrolling runs.
    const QPoint moved = pos + scrollOffset() - m_drag.origin - m_drag.originScroll;
    const auto delta = PlannerGeometry::dragDelta(timeScale(), m_drag.hit, m_drag.start, m_drag.end, moved.x());
    // Each step begins from the original times, so shifts never add up from step to step.
    if (!m_drag.along.isEmpty()) {
        // The whole selection goes as far as the least free of it may.
        QList<TPlannerItem*> all{item};
        item->ItemStartTime = m_drag.start;
        item->ItemEndTime = m_drag.end;
        for (const DragSession::Along& a : std::as_const(m_drag.along)) {
            a.item->ItemStartTime = a.start;
            a.item->ItemEndTime = a.end;
            all << a.item;
        }
        // Every item moves by the same number of seconds, keeping their spacing; group moves never
        // change rows.
        const qint64 shift = groupShift(all, delta.start);
        for (TPlannerItem* i : all) {
            i->ItemStartTime = i->ItemStartTime.addSecs(shift);
            i->ItemEndTime = i->ItemEndTime.addSecs(shift);
        }
        update();
        return;
    }
    item->ItemStartTime = m_drag.start.addSecs(delta.start);
    item->ItemEndTime = m_drag.end.addSecs(delta.end);
    // Only a move changes the row, and not for an item with FixedPosition; rows round to nearest,
    // so 1.6 rows of movement is 2 rows, clamped to the planner's rows.
    if (m_drag.hit == Hit::Move && !item->FixedPosition) {
        const int rows = qRound(double(moved.y()) / RowHeight);
        item->ItemPos = qBound(0, m_drag.row + rows, m_positions - 1);
    }
    update();
}

void TPlanner::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_stretchDrag.active) {
        // Copied and reset before the menu opens, so the menu sees no drag in progress.
        const StretchDrag drag = m_stretchDrag;
        m_stretchDrag = StretchDrag();
        // A drag gives the slots dragged over; a click gives the free stretch around the minute
        // pressed.
        const Stretch stretch = drag.dragged
            ? stretchOf(drag.row, PlannerGeometry::slotsBetween(timeScale(), drag.from, drag.to))
            : freeStretch(drag.row, stretchOf(drag.row, {drag.from, drag.from + 1}).start);
        showStretchMenu(stretch, event->globalPosition().toPoint());
        return;
    }
    // Only a left release ends a drag or band.
    if (event->button() != Qt::LeftButton || m_drag.state == DragState::Idle) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    finishDrag();
    updateHoverCursor(event->position().toPoint());
}

void TPlanner::finishDrag()
{
    // Copied and cleared first, so handlers of the signals below find the planner idle.
    const DragSession drag = m_drag;
    m_drag = DragSession();
    stopAutoScroll();
    update();
    if (drag.state == DragState::Banding) {
        m_band->hide();
        return;
    }
    if (drag.state == DragState::Pressed && drag.clickedInSelection) {
        // A plain click on one of several selected, without a drag, selects it alone.
        setSelectedItem(drag.item);
        return;
    }
    // A plain press without a move, outside a group, changes nothing further.
    if (drag.state != DragState::Dragging)
        return;
    TPlannerItem* item = drag.item;
    // A drag that comes back where it began emits nothing.
    const bool changed = item->ItemStartTime != drag.start || item->ItemEndTime != drag.end || item->ItemPos != drag.row;
    if (!changed)
        return;
    if (!drag.along.isEmpty()) {
        // The handler may reload the timeline and free the items.
        emit selectionMoved(selectedItems());
        return;
    }
    // The handler may reload the timeline and free the item: nothing after this.
    if (drag.hit == Hit::Move)
        emit itemMoved(item);
    else
        emit itemSized(item);
}

void TPlanner::cancelDrag()
{
    if (m_drag.state == DragState::Dragging) {
        // Back to the times and row from the press; others in a group get their times back, their
        // rows having never changed.
        m_drag.item->ItemStartTime = m_drag.start;
        m_drag.item->ItemEndTime = m_drag.end;
        m_drag.item->ItemPos = m_drag.row;
        for (const DragSession::Along& a : std::as_const(m_drag.along)) {
            a.item->ItemStartTime = a.start;
            a.item->ItemEndTime = a.end;
        }
    }
    if (m_drag.state == DragState::Banding) {
        m_band->hide();
        // The selection goes back to what it was before the band.
        setSelectedItems(m_drag.bandBase);
    }
    m_drag = DragSession();
    stopAutoScroll();
    update();
}

void TPlanner::keyPressEvent(QKeyEvent* event)
{
    // Escape first ends a stretch drag, then an item drag or band, before anything else sees it.
    if (event->key() == Qt::Key_Escape && m_stretchDrag.active) {
        m_stretchDrag = StretchDrag();
        update();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && m_drag.state != DragState::Idle) {
        cancelDrag();
        unsetCursor();
        event->accept();
        return;
    }
    // Keys that editingKey handles are accepted and go no further.
    if (editingKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The other key for a menu, as the menu key opens it.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint()));
        // Sent as a keyboard context menu, so it opens at the selected bar or the free stretch
        // rather than at a mouse point.
        contextMenuEvent(&menu);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const HitResult hit = hitTest(event->position().toPoint());
    if (!hit.item)
        return;
    // The press of the double click may have started a drag session; it is dropped.
    m_drag = DragSession();
    setSelectedItem(hit.item);
    emit itemDblClicked(hit.item);
}

void TPlanner::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse right click was handled on the press; the menu key opens the
    // menu of the selected item.
    if (event->reason() == QContextMenuEvent::Keyboard && m_selected && m_itemMenu) {
        // The item's menu at its bar's centre, or at the body's top left corner when itemRect is
        // empty.
        const QRect bar = itemRect(m_selected);
        const QPoint at = bar.isEmpty() ? m_bodyRect.topLeft() : bar.center();
        m_itemMenu->popup(mapToGlobal(at));
    } else if (event->reason() == QContextMenuEvent::Keyboard && !m_selected && m_emptyMenu) {
        // Nothing selected: the free stretch in the last row used, with the menu at the middle of
        // its first slot.
        const Stretch stretch = freeStretch(qBound(0, m_lastRow, m_positions - 1));
        if (stretch.isValid()) {
            const auto scale = timeScale();
            const double x = PlannerGeometry::timeToX(scale, stretch.start);
            const QPoint at(int(x) + DisplayScale / 2, stretch.row * RowHeight + RowHeight / 2);
            // The stretch's start is kept as the paste spot while the menu is open.
            m_menuSpot = Spot{stretch.row, stretch.start};
            showStretchMenu(stretch, mapToGlobal(at + m_bodyRect.topLeft() - scrollOffset()));
        }
    }
    // Accepted in every case, so the event goes no further up.
    event->accept();
}

void TPlanner::updateHoverCursor(const QPoint& pos)
{
    switch (hitTest(pos).hit) {
    case Hit::ExtendLeft:
    case Hit::ExtendRight:
        setCursor(Qt::SizeHorCursor);
        break;
    case Hit::Move:
        setCursor(Qt::SizeAllCursor);
        break;
    case Hit::None:
        unsetCursor();
        break;
    }
}

void TPlanner::leaveEvent(QEvent* event)
{
    // During a drag the drag cursor stays even outside the widget.
    if (m_drag.state == DragState::Idle)
        unsetCursor();
    QWidget::leaveEvent(event);
}

void TPlanner::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Shift, or a mostly sideways wheel, scrolls across.
    const bool sideways = event->modifiers() & Qt::ShiftModifier || std::abs(delta.x()) > std::abs(delta.y());
    QScrollBar* bar = sideways ? m_hbar : m_vbar;
    // 40 angle units per step, so a common notch of 120 scrolls 3 rows or slots and smaller deltas
    // do nothing; wheeling down gives a negative delta, which raises the value.
    const int steps = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 40;
    bar->setValue(bar->value() - steps * bar->singleStep());
    event->accept();
}

bool TPlanner::event(QEvent* event)
{
    // Tooltip events are answered here and true returned, so QWidget shows no tooltip of its own.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        showBalloon(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void TPlanner::showBalloon(const QPoint& pos, const QPoint& globalPos)
{
    const HitResult hit = hitTest(pos);
    // No balloon away from a bar, without a text callback, or during a drag.
    if (!hit.item || !m_balloonText || m_drag.state == DragState::Dragging) {
        QToolTip::hideText();
        return;
    }
    const QString body = m_balloonText(hit.item);
    // The caption in bold over the callback's text, both escaped, with its line breaks turned into
    // <br>.
    QString html = QStringLiteral("<b>%1</b><br>%2").arg(hit.item->CaptionText.toHtmlEscaped(), body.toHtmlEscaped());
    html.replace(u'\n', QStringLiteral("<br>"));
    // itemRect bounds the balloon, which hides when the mouse leaves the bar.
    QToolTip::showText(globalPos, html, this, itemRect(hit.item), TooltipMs);
}

bool TPlanner::dropAllowed() const
{
    // A drop needs a callback that agrees.
    return m_dragOver && m_dragOver();
}

void TPlanner::dragEnterEvent(QDragEnterEvent* event)
{
    // The same checks on entering as on moving.
    dragMoveEvent(event);
}

void TPlanner::dragMoveEvent(QDragMoveEvent* event)
{
    // Edge scrolling runs during outside drags too.
    autoScrollAt(event->position().toPoint());
    // A position starts its open shift at the slot under the mouse: only over the rows.
    const bool placed = !TPositionList::positionIn(event->mimeData()) || spotAt(event->position().toPoint());
    if (placed && dropAllowed())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPlanner::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    // Edge scrolling stops at the drop, accepted or not.
    if (!dropAllowed()) {
        event->ignore();
        return;
    }
    // A position from the list becomes an open shift at the slot under the drop; off the rows the
    // drop is ignored.
    if (const std::optional<int> position = TPositionList::positionIn(event->mimeData())) {
        const std::optional<Spot> spot = spotAt(event->position().toPoint());
        if (!spot) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        emit positionDropped(*position, spot->time);
        return;
    }
    event->acceptProposedAction();
    // Any other drop: m_dropTime is the slot start under the drop in the body, or stays invalid
    // outside it, and dropped() is emitted.
    m_dropTime = QDateTime();
    ensureLayout();
    const QPoint at = event->position().toPoint();
    if (m_bodyRect.contains(at)) {
        const PlannerGeometry::TimeScale scale = timeScale();
        const double x = at.x() - m_bodyRect.left() + scrollOffset().x();
        // Truncating integer division gives the slot's start: with 30-minute slots, minute 100
        // gives 90.
        const int minutes = int(PlannerGeometry::xToMinutes(scale, x)) / scale.unit * scale.unit;
        m_dropTime = QDateTime(scale.day, QTime(0, 0), Qt::UTC).addSecs(qint64(minutes) * 60);
    }
    emit dropped();
}

// ---------------------------------------------------------------- edge scrolling

void TPlanner::dragLeaveEvent(QDragLeaveEvent* event)
{
    stopAutoScroll();
    QWidget::dragLeaveEvent(event);
}

QPoint TPlanner::autoScrollStep(const QPoint& pos) const
{
    // The scroll per tick for a point within AutoScrollZone of a body edge or past it, zero
    // elsewhere.
    ensureLayout();
    const QRect body = m_bodyRect;
    // A body of no size never scrolls.
    if (body.isEmpty())
        return {};
    // From 2 pixels a tick at the inner side of the zone up to a slot and more past the edge.
    const auto speed = [](int depth) { return qMin(4 * DisplayScale, 2 + depth / 2); };
    // Speed grows with depth into the zone: 10 pixels deep gives 7 pixels a tick, capped at four
    // slot widths.
    QPoint step;
    if (pos.x() < body.left() + AutoScrollZone)
        step.setX(-speed(body.left() + AutoScrollZone - pos.x()));
    else if (pos.x() > body.right() - AutoScrollZone)
        step.setX(speed(pos.x() - body.right() + AutoScrollZone));
    if (pos.y() < body.top() + AutoScrollZone)
        step.setY(-speed(body.top() + AutoScrollZone - pos.y()));
    else if (pos.y() > body.bottom() - AutoScrollZone)
        step.setY(speed(pos.y() - body.bottom() + AutoScrollZone));
    // Only where there is somewhere to go.
    if ((step.x() < 0 && m_hbar->value() == m_hbar->minimum()) || (step.x() > 0 && m_hbar->value() == m_hbar->maximum()))
        step.setX(0);
    // At the end of a bar's range that direction stops, so the timer stops once it can go no
    // further.
    if ((step.y() < 0 && m_vbar->value() == m_vbar->minimum()) || (step.y() > 0 && m_vbar->value() == m_vbar->maximum()))
        step.setY(0);
    return step;
}

void TPlanner::autoScrollAt(const QPoint& pos)
{
    // Kept for the timer ticks, since the mouse may stay still while scrolling goes on.
    m_autoScrollPos = pos;
    if (autoScrollStep(pos).isNull())
        m_autoScroll->stop();
    else if (!m_autoScroll->isActive())
        m_autoScroll->start();
}

void TPlanner::autoScrollTick()
{
    // On each timer tick, scrolls by the step for the last mouse position.
    const QPoint step = autoScrollStep(m_autoScrollPos);
    if (step.isNull()) {
        m_autoScroll->stop();
        return;
    }
    // setValue keeps each bar within its range.
    m_hbar->setValue(m_hbar->value() + step.x());
    m_vbar->setValue(m_vbar->value() + step.y());
    // The bar under the mouse goes along with the content.
    if (m_drag.state == DragState::Dragging)
        dragTo(m_autoScrollPos);
    else if (m_drag.state == DragState::Banding)
        bandTo(m_autoScrollPos);
}

void TPlanner::stopAutoScroll()
{
    m_autoScroll->stop();
}

bool TPlanner::isAutoScrolling() const
{
    return m_autoScroll->isActive();
}

// ---------------------------------------------------------------- several at once

void TPlanner::bandTo(const QPoint& pos)
{
    // Measured on the content, so that the band keeps its corner while the
    // rows scroll under it.
    const QPoint origin = m_drag.origin - (scrollOffset() - m_drag.originScroll);
    // From the content-adjusted corner to the mouse, normalized for dragging up or left.
    const QRect band = QRect(origin, pos).normalized();
    // The band widget is clipped to the body; the selection uses the whole band.
    m_band->setGeometry(band.intersected(m_bodyRect));
    m_band->show();
    // The base selection plus every bar the band touches, each once.
    QList<TPlannerItem*> chosen = m_drag.bandBase;
    for (const auto& item : m_items) {
        const QRect r = itemRect(item.get());
        if (!r.isEmpty() && r.intersects(band) && !chosen.contains(item.get()))
            chosen << item.get();
    }
    m_selection = chosen;
    // The last item chosen becomes current.
    m_selected = chosen.isEmpty() ? nullptr : chosen.back();
    update();
}

qint64 TPlanner::groupShift(const QList<TPlannerItem*>& items, qint64 wanted) const
{
    // Each bar's own limits, as a drag of it alone would have them; the
    // nearest to no move holds for all.
    const auto scale = timeScale();
    // The wanted shift in seconds as pixels: with 30-minute slots, 3600 seconds is two slots, 2 *
    // SlotWidth.
    const double dx = double(wanted) / (double(scale.unit) * 60) * PlannerGeometry::SlotWidth;
    qint64 shift = wanted;
    for (const TPlannerItem* i : items) {
        const qint64 d = PlannerGeometry::dragDelta(scale, Hit::Move, i->ItemStartTime, i->ItemEndTime, dx).start;
        // The smallest shift in size wins, so one item that cannot move at all holds the whole
        // group still.
        if (std::abs(d) < std::abs(shift))
            shift = d;
    }
    return shift;
}
