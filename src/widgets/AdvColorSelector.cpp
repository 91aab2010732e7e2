/*
 * Implements a colour drop-down button and a colour dialog wrapper. The button paints its selected
 * colour as a swatch beside an arrow. Pressing it builds a popup frame of full-width buttons and
 * grids of colour cells, built once per entry list. A click on any entry hides the popup, updates
 * the swatch when the entry has a colour, and emits select. Colours are kept as integers with red
 * in the low byte, green in the next and blue in the third; TColorDialog uses a replaceable runner
 * held in one static slot, or else Qt's colour dialog.
 */
#include "AdvColorSelector.h"

#include "uikit/ProgramErrors.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

namespace {

// One cell of the palette: a square of its colour.
class ColorCell : public QToolButton {
public:
    ColorCell(quint32 color, QWidget* parent) : QToolButton(parent), m_color(TAdvColorSelector::toQColor(color))
    {
        setFixedSize(18, 18);
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool hot = underMouse();
        // A hovered cell gets a light highlight and a navy frame.
        p.fillRect(rect(), hot ? QColor(0xFF, 0xEE, 0xC2) : palette().color(QPalette::Window));
        if (hot) {
            p.setPen(QColor(0x00, 0x00, 0x80));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        // In the 18-pixel cell the swatch runs from 3 to 13 each way, leaving room for the hover
        // frame.
        const QRect swatch = rect().adjusted(3, 3, -4, -4);
        p.fillRect(swatch, m_color);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(swatch);
    }

private:
    QColor m_color;
};

TColorDialog::Runner& runnerSlot()
{
    // A function-local static, so the slot exists before its first use by any caller.
    static TColorDialog::Runner r;
    return r;
}

} // namespace

QColor TAdvColorSelector::toQColor(quint32 c)
{
    // For example, 0x0000FF gives red 255 and 0xFF0000 gives blue 255; the top byte is ignored.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

quint32 TAdvColorSelector::fromQColor(const QColor& c)
{
    // This is the inverse of toQColor: QColor(255,128,0) gives 255 + 128*256 = 33023.
    return quint32(c.blue()) * 65536 + quint32(c.green()) * 256 + quint32(c.red());
}

QString TAdvColorSelector::rgbHint(quint32 color)
{
    const QColor c = toQColor(color);
    return QStringLiteral("RGB(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

TAdvColorSelector::TAdvColorSelector(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::pressed, this, ProgramErrors::guarded([this] { dropDown(); }));
}

void TAdvColorSelector::setEntries(std::vector<Entry> entries)
{
    m_entries = std::move(entries);
    // Deleting the old popup makes the next drop-down rebuild it from the new entries.
    delete m_popup;
    m_popup = nullptr;
}

void TAdvColorSelector::setSelectedColor(quint32 color)
{
    // The top byte is dropped, so only the three colour bytes are kept and painted.
    m_selected = color & 0xFFFFFF;
    update();
}

QFrame* TAdvColorSelector::palette()
{
    if (!m_popup)
        buildPalette();
    return m_popup;
}

void TAdvColorSelector::buildPalette()
{
    // Qt::Popup closes it on a click outside, and as a child of the selector it is deleted with
    // it.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::Box);
    m_popup->setStyleSheet(QStringLiteral(
        "QFrame { background: #F6F9FF; }"
        "QPushButton { border: 1px solid transparent; padding: 3px; background: transparent; }"
        "QPushButton:hover { background: #FFEEC2; border: 1px solid #000080; }"));
    auto* column = new QVBoxLayout(m_popup);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(2);
    QGridLayout* grid = nullptr;
    int cell = 0;
    // A full-width button ends the current grid, so the cells after it start a new grid at cell 0.
    // Cells fill rows of the set number of columns; if that number were 8, cell 10 would land in
    // row 1, column 2.
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry& e = m_entries[i];
        QAbstractButton* b = nullptr;
        if (e.type == Entry::FullWidthButton) {
            grid = nullptr;
            auto* pb = new QPushButton(e.caption, m_popup);
            pb->setFocusPolicy(Qt::NoFocus);
            pb->setToolTip(e.hint);
            column->addWidget(pb);
            b = pb;
        } else {
            if (!grid) {
                grid = new QGridLayout;
                grid->setSpacing(0);
                column->addLayout(grid);
                cell = 0;
            }
            auto* c = new ColorCell(e.color, m_popup);
            c->setToolTip(showRgbHint ? rgbHint(e.color) : e.hint);
            grid->addWidget(c, cell / columns, cell % columns);
            ++cell;
            b = c;
        }
        // Object names entry0, entry1 and so on follow the entry index, so a given entry's button
        // can be found by name.
        b->setObjectName(QStringLiteral("entry%1").arg(i));
        connect(b, &QAbstractButton::clicked, this, ProgramErrors::guarded([this, i] { pick(i); }));
    }
    m_popup->adjustSize();
}

void TAdvColorSelector::dropDown()
{
    QFrame* p = palette();
    // The popup is placed just under the button's bottom-left corner in screen coordinates, and
    // setDown(false) clears the pressed look while it is open.
    p->move(mapToGlobal(QPoint(0, height())));
    p->show();
    setDown(false);
}

void TAdvColorSelector::pick(int index)
{
    if (m_popup)
        m_popup->hide();
    // The entry is copied before emitting, so a handler that replaces the entries with setEntries
    // cannot leave e dangling.
    const Entry e = m_entries.at(index);
    if (e.hasColor)
        setSelectedColor(e.color);
    emit select(index, e);
}

void TAdvColorSelector::paintEvent(QPaintEvent* event)
{
    // The base button is painted first, then the swatch over it, with 12 pixels kept free on the
    // right for the arrow.
    QToolButton::paintEvent(event);
    QPainter p(this);
    const int arrowW = 12;
    const QRect swatch = rect().adjusted(4, 4, -4 - arrowW, -4);
    p.fillRect(swatch, toQColor(m_selected));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    // the drop-down arrow
    const int ax = width() - 4 - arrowW / 2 - 1, ay = height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
    p.drawPolygon(QPolygon({QPoint(ax - 3, ay - 1), QPoint(ax + 4, ay - 1), QPoint(ax, ay + 3)}));
}

void TColorDialog::setRunner(Runner runner)
{
    runnerSlot() = std::move(runner);
}

const TColorDialog::Runner& TColorDialog::runner()
{
    return runnerSlot();
}

bool TColorDialog::Execute()
{
    std::optional<QColor> chosen;
    // With a runner set, it gets the current colour and parent and its answer is used; otherwise
    // Qt's dialog runs, and the invalid colour it returns on cancel counts as no choice. Color
    // changes only when a colour is chosen, and the return value says whether one was.
    if (runnerSlot()) {
        chosen = runnerSlot()(Color, m_parent);
    } else {
        const QColor c = QColorDialog::getColor(Color, m_parent);
        if (c.isValid())
            chosen = c;
    }
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}
