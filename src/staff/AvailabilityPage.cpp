/*
 * Gives the employee editor's Availability page its week grid and the page around it. The grid
 * keeps a 7 by Slots array of cells and paints it with the timeline's shades. Mouse strokes and
 * keys change cells through paintCell, which raises m_changed; edited is emitted once per stroke
 * or key. The page turns each edit, valid-from or weekly-limit change, and time-off action into
 * store(), which rebuilds m_records from the controls, saves them in the shared transaction and
 * reloads the time off. m_showing keeps the page's own filling of the controls from being stored
 * back.
 */
#include "AvailabilityPage.h"

#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/FbTransaction.h"
#include "data/LocaleFormat.h"
#include "planning/Rules.h"
#include "widgets/LinkLabel.h"
#include "widgets/SlotPaint.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using Planning::Availability;
using Planning::TimeOff;

namespace {

// Pixel layout of the grid: a column of hour labels on the left, a row of day names on top, then
// cells 36 wide and 6 high.
constexpr int LabelWidth = 40;
constexpr int HeadHeight = 16;
constexpr int CellWidth = 36;
constexpr int CellHeight = 6;

} // namespace

TAvailabilityGrid::TAvailabilityGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
}

QSize TAvailabilityGrid::sizeHint() const
{
    // The +1 keeps the last grid lines, drawn at x = LabelWidth + 7 * CellWidth and y = HeadHeight
    // + Slots * CellHeight, inside the widget: 40 + 252 + 1 = 293 by 16 + 288 + 1 = 305.
    return {LabelWidth + 7 * CellWidth + 1, HeadHeight + Slots * CellHeight + 1};
}

QRect TAvailabilityGrid::cellRect(int weekdayIndex, int slot) const
{
    return {LabelWidth + weekdayIndex * CellWidth, HeadHeight + slot * CellHeight, CellWidth, CellHeight};
}

std::optional<QPoint> TAvailabilityGrid::cellAt(const QPoint& pos) const
{
    // Integer division truncates toward zero, so a point a few pixels left of the grid (x = 20
    // gives (20 - 40) / 36 = 0) would map to column 0; the explicit x and y checks below reject
    // it.
    const int day = (pos.x() - LabelWidth) / CellWidth;
    const int slot = (pos.y() - HeadHeight) / CellHeight;
    // day > 6 and slot >= Slots reject the one-pixel margin left for the closing lines, for
    // example x = 292 gives 252 / 36 = 7.
    if (pos.x() < LabelWidth || pos.y() < HeadHeight || day > 6 || slot >= Slots)
        return std::nullopt;
    return QPoint(day, slot);
}

QList<Availability> TAvailabilityGrid::spans(int serverId, QDate validFrom) const
{
    QList<Availability> out;
    for (int d = 0; d < 7; ++d) {
        // Run-length pass per day: e walks forward over slots equal to slot s, so each run of
        // equal cells becomes one stretch and s jumps to the run's end.
        for (int s = 0; s < Slots;) {
            const Cell c = m_cells[d][s];
            int e = s + 1;
            while (e < Slots && m_cells[d][e] == c)
                ++e;
            // Free runs give no stretch. For example Monday slots 16 to 19 Unavailable give
            // weekday 1, 480 to 600 minutes. Every stretch carries the same validFrom.
            if (c != Free)
                out.append({serverId, d + 1, s * SlotMinutes, e * SlotMinutes,
                            c == Prefers ? Availability::Prefers : Availability::Unavailable, validFrom});
            s = e;
        }
    }
    return out;
}

void TAvailabilityGrid::setSpans(const QList<Availability>& spans)
{
    // Every cell starts Free, so an empty list clears the grid and later stretches in the list
    // overwrite earlier ones where they overlap.
    m_cells = {};
    for (const Availability& a : spans) {
        if (a.weekday < 1 || a.weekday > 7)
            continue;
        // Start rounds down and end rounds up, so a stretch covers every slot it touches. For
        // example 550 to 580 minutes gives slots 18 to 19 (last = (580 + 29) / 30 = 20). Both are
        // clamped to 0..Slots, so out-of-range minutes cannot index past the array.
        const int first = qBound(0, a.startMinute / SlotMinutes, Slots);
        const int last = qBound(0, (a.endMinute + SlotMinutes - 1) / SlotMinutes, Slots);
        for (int s = first; s < last; ++s)
            m_cells[a.weekday - 1][s] = a.kind == Availability::Prefers ? Prefers : Unavailable;
    }
    update();
}

void TAvailabilityGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QLocale locale;
    p.setPen(palette().color(QPalette::Text));
    for (int d = 0; d < 7; ++d)
        p.drawText(QRect(LabelWidth + d * CellWidth, 0, CellWidth, HeadHeight), Qt::AlignCenter,
                   locale.dayName(d + 1, QLocale::ShortFormat));
    // A label every four slots, one per two hours, in a 12-pixel box starting 5 pixels above the
    // line so the text sits level with it. For example s = 4 gives "02:00".
    for (int s = 0; s < Slots; s += 4)
        p.drawText(QRect(0, HeadHeight + s * CellHeight - 5, LabelWidth - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1:00").arg(s * SlotMinutes / 60, 2, 10, QChar(u'0')));
    // The timeline's slots and shades, turned on their side.
    p.fillRect(QRect(cellRect(0, 0).topLeft(), cellRect(6, Slots - 1).bottomRight()), QColor(SlotPaint::ActiveSlotColor));
    for (int d = 0; d < 7; ++d)
        for (int s = 0; s < Slots; ++s)
            if (m_cells[d][s] != Free)
                SlotPaint::paintShade(p, cellRect(d, s),
                                      m_cells[d][s] == Prefers ? SlotPaint::Shade::Prefers : SlotPaint::Shade::Unavailable);
    // A horizontal line each hour (every second slot), in HourLineColor at every fourth slot and
    // SlotLineColor between.
    for (int s = 0; s <= Slots; s += 2) {
        p.setPen(QColor(s % 4 == 0 ? SlotPaint::HourLineColor : SlotPaint::SlotLineColor));
        p.drawLine(LabelWidth, HeadHeight + s * CellHeight, LabelWidth + 7 * CellWidth, HeadHeight + s * CellHeight);
    }
    p.setPen(QColor(SlotPaint::HourLineColor));
    for (int d = 0; d <= 7; ++d)
        p.drawLine(LabelWidth + d * CellWidth, HeadHeight, LabelWidth + d * CellWidth, HeadHeight + Slots * CellHeight);
    // The cursor frame is drawn last so grid lines do not cover it, and only while the grid has
    // focus.
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
        p.drawRect(cellRect(m_cursor.x(), m_cursor.y()).adjusted(1, 1, -1, -1));
    }
}

void TAvailabilityGrid::paintCell(const QPoint& c, Cell value)
{
    Cell& cell = m_cells[c.x()][c.y()];
    // Returning on an unchanged value keeps m_changed false when a stroke repaints cells it
    // already set, so edited is not emitted for nothing.
    if (cell == value)
        return;
    cell = value;
    m_changed = true;
    update(cellRect(c.x(), c.y()));
}

void TAvailabilityGrid::mousePressEvent(QMouseEvent* event)
{
    const auto c = cellAt(event->pos());
    if (event->button() != Qt::LeftButton || !c)
        return;
    // The stroke's value is fixed at the press and used for every cell the drag reaches, so one
    // drag either paints or clears throughout.
    m_cursor = *c;
    // A press on a slot that has the brush already clears instead.
    m_stroke = m_cells[c->x()][c->y()] == m_brush ? Free : m_brush;
    m_painting = true;
    // m_changed is reset per stroke; the release emits edited only if some cell really changed.
    m_changed = false;
    paintCell(*c, m_stroke);
    // A full repaint, not just the cell's, because the cursor frame moved from its old cell.
    update();
}

void TAvailabilityGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_painting)
        return;
    // Points outside the grid are skipped, but the stroke continues if the mouse comes back in
    // before release.
    if (const auto c = cellAt(event->pos())) {
        m_cursor = *c;
        paintCell(*c, m_stroke);
    }
}

void TAvailabilityGrid::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_painting)
        return;
    m_painting = false;
    if (m_changed)
        emit edited();
}

void TAvailabilityGrid::keyPressEvent(QKeyEvent* event)
{
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    // Space toggles the cursor's cell the same way a mouse press does: to Free if it already holds
    // the brush, otherwise to the brush.
    case Qt::Key_Space: {
        m_changed = false;
        const Cell now = m_cells[m_cursor.x()][m_cursor.y()];
        paintCell(m_cursor, now == m_brush ? Free : m_brush);
        if (m_changed)
            emit edited();
        return;
    }
    default:
        // Keys other than arrows and Space go to QWidget's handling.
        QWidget::keyPressEvent(event);
        return;
    }
    // The cursor is clamped to the grid, so at an edge next equals the cursor and Shift paints the
    // same cell twice, the second time with no effect.
    const QPoint next(qBound(0, m_cursor.x() + step.x(), 6), qBound(0, m_cursor.y() + step.y(), Slots - 1));
    if (event->modifiers() & Qt::ShiftModifier) {
        // Painting as the cursor goes: the slot left and the slot reached.
        m_changed = false;
        // Unlike Space, Shift with an arrow always paints with the brush and never clears.
        paintCell(m_cursor, m_brush);
        paintCell(next, m_brush);
        m_cursor = next;
        if (m_changed)
            emit edited();
    }
    m_cursor = next;
    update();
}

TAvailabilityPage::TAvailabilityPage(FbTransaction& trans, QWidget* parent) : QWidget(parent), m_trans(trans)
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* brushes = new QHBoxLayout;
    rbUnavailable = new QRadioButton(QStringLiteral("Unavailable"), this);
    rbPrefers = new QRadioButton(QStringLiteral("Prefers to work"), this);
    rbClear = new QRadioButton(QStringLiteral("Clear"), this);
    // The checked brush matches the grid's starting brush, Unavailable, since setBrush is only
    // called from the toggled handlers below.
    rbUnavailable->setChecked(true);
    for (QRadioButton* b : {rbUnavailable, rbPrefers, rbClear})
        brushes->addWidget(b);
    left->addLayout(brushes);
    grdWeek = new TAvailabilityGrid(this);
    left->addWidget(grdWeek);
    auto* valid = new QHBoxLayout;
    ckValidFrom = new QCheckBox(QStringLiteral("Valid from"), this);
    dpValidFrom = new QDateEdit(QDate::currentDate(), this);
    dpValidFrom->setCalendarPopup(true);
    dpValidFrom->setDisplayFormat(LocaleFormat::shortDateFormat());
    valid->addWidget(ckValidFrom);
    valid->addWidget(dpValidFrom);
    valid->addStretch();
    left->addLayout(valid);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* limit = new QHBoxLayout;
    ckWeeklyLimit = new QCheckBox(QStringLiteral("Own weekly limit"), this);
    seWeeklyLimit = new QDoubleSpinBox(this);
    seWeeklyLimit->setRange(0, 168);
    seWeeklyLimit->setDecimals(2);
    seWeeklyLimit->setSuffix(QStringLiteral(" h"));
    seWeeklyLimit->setValue(40);
    limit->addWidget(ckWeeklyLimit);
    limit->addWidget(seWeeklyLimit);
    limit->addStretch();
    right->addLayout(limit);
    right->addWidget(new QLabel(QStringLiteral("Time Off"), this));
    lvTimeOff = new QTreeWidget(this);
    lvTimeOff->setRootIsDecorated(false);
    lvTimeOff->setHeaderLabels({QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Reason"), QStringLiteral("State")});
    lvTimeOff->header()->setStretchLastSection(true);
    lvTimeOff->setColumnWidth(0, 92);
    lvTimeOff->setColumnWidth(1, 92);
    lvTimeOff->setColumnWidth(2, 60);
    right->addWidget(lvTimeOff);
    auto* entry = new QGridLayout;
    dtOffFrom = new QDateTimeEdit(LocaleFormat::wallClock(QDate::currentDate().addDays(1)), this);
    dtOffTo = new QDateTimeEdit(LocaleFormat::wallClock(QDate::currentDate().addDays(2)), this);
    for (QDateTimeEdit* e : {dtOffFrom, dtOffTo}) {
        // The edits use the UTC time spec; lblOffAddClick reads back only their date and time and
        // passes them to wallClock again.
        e->setTimeSpec(Qt::UTC);
        e->setCalendarPopup(true);
        e->setDisplayFormat(LocaleFormat::shortDateFormat() + QStringLiteral(" HH:mm"));
    }
    eOffReason = new QLineEdit(this);
    eOffReason->setMaxLength(250);
    entry->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    entry->addWidget(dtOffFrom, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    entry->addWidget(dtOffTo, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("Reason"), this), 2, 0);
    entry->addWidget(eOffReason, 2, 1);
    right->addLayout(entry);
    auto* links = new QHBoxLayout;
    lblOffAdd = new TLinkLabel(QStringLiteral("Add"), this);
    lblOffApprove = new TLinkLabel(QStringLiteral("Approve"), this);
    lblOffRefuse = new TLinkLabel(QStringLiteral("Refuse"), this);
    lblOffRemove = new TLinkLabel(QStringLiteral("Remove"), this);
    for (TLinkLabel* l : {lblOffAdd, lblOffApprove, lblOffRefuse, lblOffRemove})
        links->addWidget(l);
    links->addStretch();
    right->addLayout(links);
    layout->addLayout(right, 1);

    using ProgramErrors::guarded;
    // toggled fires for the button turning off as well as on; only the one turning on sets the
    // brush.
    connect(rbUnavailable, &QRadioButton::toggled, this, [this](bool on) { if (on) grdWeek->setBrush(TAvailabilityGrid::Unavailable); });
    connect(rbPrefers, &QRadioButton::toggled, this, [this](bool on) { if (on) grdWeek->setBrush(TAvailabilityGrid::Prefers); });
    connect(rbClear, &QRadioButton::toggled, this, [this](bool on) { if (on) grdWeek->setBrush(TAvailabilityGrid::Free); });
    connect(grdWeek, &TAvailabilityGrid::edited, this, guarded([this] { store(); }));
    connect(ckValidFrom, &QCheckBox::toggled, this, guarded([this] { store(); }));
    // The date is used only when the box is ticked, so changing it unticked writes nothing;
    // ticking the box stores it.
    connect(dpValidFrom, &QDateEdit::dateChanged, this, guarded([this] { if (ckValidFrom->isChecked()) store(); }));
    connect(ckWeeklyLimit, &QCheckBox::toggled, this, guarded([this] { store(); }));
    // editingFinished rather than valueChanged, so the limit is written once per finished edit,
    // not on every step.
    connect(seWeeklyLimit, &QDoubleSpinBox::editingFinished, this, guarded([this] { if (ckWeeklyLimit->isChecked()) store(); }));
    connect(lblOffAdd, &TLinkLabel::clicked, this, guarded([this] { lblOffAddClick(); }));
    connect(lblOffApprove, &TLinkLabel::clicked, this, guarded([this] { setSelectedState(TimeOff::Approved); }));
    connect(lblOffRefuse, &TLinkLabel::clicked, this, guarded([this] { setSelectedState(TimeOff::Refused); }));
    connect(lblOffRemove, &TLinkLabel::clicked, this, guarded([this] { lblOffRemoveClick(); }));
    // Disabled until setEmployee names an employee.
    setEnabled(false);
}

void TAvailabilityPage::setEmployee(std::optional<qint64> serverId)
{
    m_serverId = serverId;
    setEnabled(serverId.has_value());
    m_trans.start();
    // With no employee the page shows empty records, which clears the grid, unticks both boxes and
    // empties the list.
    show(serverId ? AvailabilityStore().load(m_trans, int(*serverId)) : Planning::StaffRecords());
}

void TAvailabilityPage::show(const Planning::StaffRecords& r)
{
    // The checkbox toggles and date change below fire handlers that call store(); m_showing makes
    // store() return so showing records never writes them back.
    m_showing = true;
    m_records = r;
    grdWeek->setSpans(r.availability);
    // The valid-from date is read from the first stretch only, since spans() gives every stretch
    // the same date. With no stretches the box is unticked and the date edit keeps whatever it
    // showed.
    const QDate validFrom = r.availability.isEmpty() ? QDate() : r.availability.front().validFrom;
    ckValidFrom->setChecked(validFrom.isValid());
    if (validFrom.isValid())
        dpValidFrom->setDate(validFrom);
    ckWeeklyLimit->setChecked(r.weeklyLimit.has_value());
    if (r.weeklyLimit)
        seWeeklyLimit->setValue(r.weeklyLimit->toDouble());
    fillTimeOff();
    m_showing = false;
}

void TAvailabilityPage::fillTimeOff()
{
    lvTimeOff->clear();
    const auto stamp = [](const QDateTime& t) {
        return LocaleFormat::shortDate(t.date()) + u' ' + t.time().toString(QStringLiteral("HH:mm"));
    };
    for (int i = 0; i < m_records.timeOff.size(); ++i) {
        const TimeOff& t = m_records.timeOff[i];
        auto* line = new QTreeWidgetItem(lvTimeOff, {stamp(t.start), stamp(t.end), t.reason, Planning::stateName(t.state)});
        // The line keeps its index in m_records.timeOff, so the list must be refilled after any
        // change to that list for the indexes to stay right.
        line->setData(0, Qt::UserRole, i);
    }
}

void TAvailabilityPage::store()
{
    // Nothing is written while records are being shown or when no employee is loaded.
    if (m_showing || !m_serverId)
        return;
    // The whole availability is rebuilt from the grid on every store, with no valid-from date when
    // the box is unticked.
    m_records.availability = grdWeek->spans(int(*m_serverId), ckValidFrom->isChecked() ? dpValidFrom->date() : QDate());
    m_records.weeklyLimit = ckWeeklyLimit->isChecked()
        ? std::optional<Decimal4>(Decimal4::fromDouble(seWeeklyLimit->value()))
        : std::nullopt;
    m_trans.start();
    AvailabilityStore store;
    store.save(m_trans, int(*m_serverId), m_records);
    // New time off gets its ids.
    m_records.timeOff = store.load(m_trans, int(*m_serverId)).timeOff;
    fillTimeOff();
}

void TAvailabilityPage::lblOffAddClick()
{
    if (!m_serverId)
        return;
    const QDateTime from = LocaleFormat::wallClock(dtOffFrom->date(), dtOffFrom->time());
    const QDateTime to = LocaleFormat::wallClock(dtOffTo->date(), dtOffTo->time());
    // A stretch that ends where it starts, or earlier, is refused before anything changes.
    if (to <= from) {
        Messages::error(QStringLiteral("Time off must end after it starts."));
        return;
    }
    m_records.timeOff.append({0, int(*m_serverId), from, to, eOffReason->text().trimmed(), TimeOff::Requested});
    store();
    // The reason is cleared only after store() returns.
    eOffReason->clear();
}

void TAvailabilityPage::setSelectedState(TimeOff::State state)
{
    const QTreeWidgetItem* line = lvTimeOff->currentItem();
    if (!line)
        return;
    // The line's stored index picks the entry; store() then writes the new state and refills the
    // list.
    m_records.timeOff[line->data(0, Qt::UserRole).toInt()].state = state;
    store();
}

void TAvailabilityPage::lblOffRemoveClick()
{
    const QTreeWidgetItem* line = lvTimeOff->currentItem();
    if (!line)
        return;
    // Removing shifts later entries down one; store() refills the list so the lines' indexes match
    // again.
    m_records.timeOff.removeAt(line->data(0, Qt::UserRole).toInt());
    store();
}
