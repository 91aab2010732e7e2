// Double bookings marked on the bars, hours on the employee list and the
// staff per slot under the timeline: all read once per load or change.

#include "UfrmSchedule.h"

#include "TimelineRange.h"
#include "uikit/MessageBoxes.h"
#include "data/LocaleFormat.h"
#include "dialogs/UfrmFill.h"
#include "dialogs/UfrmPreferences.h"
#include "planning/PlanningQueries.h"
#include "planning/WhoCanTake.h"
#include "planning/Preferences.h"
#include "planning/Rules.h"
#include "planning/WorkHours.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/StaffingStrip.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Item data roles shared by ShowEmployeeHours, which writes them for each entry, and
// HoursDelegate, which reads them. They sit above Qt::UserRole because that role already holds the
// employee id read back in ShowEmployeeHours.
constexpr int HoursTextRole = Qt::UserRole + 1;
constexpr int OverLimitRole = Qt::UserRole + 2;

// The list's entries keep their own text; the hours are drawn at the right.
class HoursDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The entry is painted the usual way first, in red when it is over a limit. The "schedule |
    // week" text is then drawn over its right end. An entry with no hours text keeps only the base
    // painting.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool over = index.data(OverLimitRole).toBool();
        // The option arrives const, so a copy carries the red text colour for this one paint.
        QStyleOptionViewItem o = option;
        if (over)
            o.palette.setColor(QPalette::Text, QColor(0xC0, 0x00, 0x00));
        QStyledItemDelegate::paint(p, o, index);
        const QString hours = index.data(HoursTextRole).toString();
        if (hours.isEmpty())
            return;
        // save and restore keep the bold font and pen set here from reaching later painting with
        // the same painter.
        p->save();
        QFont f = option.font;
        f.setBold(over);
        p->setFont(f);
        // A selected row uses the palette's highlighted text colour, so the hours stay readable on
        // the selection background in either state.
        const bool selected = option.state & QStyle::State_Selected;
        p->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                           : over ? QColor(0xC0, 0x00, 0x00) : QColor(0x40, 0x40, 0x40));
        p->drawText(option.rect.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, hours);
        p->restore();
    }
};

} // namespace

void TfrmSchedule::ShowPlanningFigures()
{
    // LimitsShown is read before anything else because tally, ruleMarks and ShowEmployeeHours all
    // judge against it.
    LimitsShown = Preferences::limits();
    const QDate day = shownDate();
    QHash<int, QColor> colors;
    QList<Planning::StaffedShift> staffed;
    OverlapsShown.clear();
    // ruleMarks only inserts into RuleBreaksShown, so without this clear, breaks from an earlier
    // day or a deleted shift would stay marked.
    RuleBreaksShown.clear();
    QList<TPlanner::RowShade> shades;
    // With no schedule open or no valid date, the overlap and rule sets stay empty, so the loop
    // below unmarks every bar and the strip gets no staff.
    if (CurrentScheduleID == 0 || !day.isValid()) {
        EmployeeHoursShown.clear();
    } else {
        const WorkspaceData::DayData& data = shownDay();
        const Planning::ShiftWindow window = shiftWindowOf(data);
        // The pointers point into window.spans, which lives to the end of this block; byId is not
        // used outside it.
        QHash<int, const Planning::ShiftSpan*> byId;
        for (const Planning::ShiftSpan& s : window.spans)
            byId.insert(s.id, &s);
        // The bars shown, at the times they show (a bar just dragged is
        // already written, so they agree with the rows).
        QList<Planning::ShiftSpan> shown;
        for (const auto& item : Planner->items()) {
            if (isOpenBar(item.get())) {
                // Wanted, not on: the strip shows it apart.
                const OpenShiftStore::OpenShift open = LoadedOpenShifts.value(-item->Tag);
                staffed.append({0, open.positionId, item->ItemStartTime, item->ItemEndTime, true});
                continue;
            }
            // A bar whose Tag is not among the window's spans counts neither for overlaps nor for
            // staffing.
            const Planning::ShiftSpan* row = byId.value(item->Tag);
            if (!row)
                continue;
            shown.append(*row);
            staffed.append({row->serverId, row->positionId, item->ItemStartTime, item->ItemEndTime});
            // A bar's colour is its position's.
            colors.insert(row->positionId, item->Color);
        }
        // Only the shown bars are checked, but against every span of the window, so a clash with a
        // shift of another schedule or day is also found.
        OverlapsShown = Planning::overlapsOf(shown, window.spans);
        EmployeeHoursShown = Planning::tally(window.hours, window.scheduleTotals, day, LimitsShown);
        // Runs after the bar loop so that colours taken from bars win. addStillOnFromBefore only
        // fills positions still without one.
        addStillOnFromBefore(staffed, colors, window.spans, day);
        // Besides returning the row shades, ruleMarks fills RuleBreaksShown for the marking loop
        // below.
        shades = ruleMarks(shown, window.spans, data.records);
    }
    // Every item is set, not only changed ones, so marks left from a previous pass are cleared
    // too.
    for (const auto& item : Planner->items()) {
        item->Marked = OverlapsShown.contains(item->Tag);
        item->RuleMarked = RuleBreaksShown.contains(item->Tag);
    }
    Planner->setRowShades(shades);
    Planner->update();
    // The slot count is inclusive of both ends: a display running from slot 0 to slot 47 gives 48
    // slots.
    StaffStrip->setStaff(Planning::staffing(Planner->timeLineStart(), Planner->displayUnit(), Planner->displayStart(),
                                            Planner->displayEnd() - Planner->displayStart() + 1, staffed),
                         colors);
    ShowEmployeeHours();
    RefreshWeekIfShown();
}

// A shift qualifies only when it starts before the shown day's midnight and ends after it. For
// example, 22:00 the day before to 02:00 counts, while one ending exactly at 00:00 does not.
void TfrmSchedule::addStillOnFromBefore(QList<Planning::StaffedShift>& staffed, QHash<int, QColor>& colors,
                                        const QList<Planning::ShiftSpan>& spans, QDate day)
{
    // Shifts of the open schedule that began on an earlier day and are
    // still on after midnight: no bar of the day, but people on the floor.
    const QDateTime midnight = LocaleFormat::wallClock(day);
    // m_shownFilters.position is an index into cboPosition. Index 0 means no filter; any other
    // index gives its position id through the item data.
    const int shownPosition = m_shownFilters.position > 0 ? cboPosition->itemData(m_shownFilters.position).toInt() : 0;
    bool colorMissing = false;
    for (const Planning::ShiftSpan& s : spans) {
        if (s.schedulerId != CurrentScheduleID || s.start >= midnight || s.end <= midnight
            || (shownPosition != 0 && s.positionId != shownPosition))
            continue;
        staffed.append({s.serverId, s.positionId, s.start, s.end});
        colorMissing = colorMissing || !colors.contains(s.positionId);
    }
    // If every appended position already has a colour, the PositionsShown scan is skipped.
    if (!colorMissing)
        return;
    QHash<int, qint64> stored;
    for (const WorkspaceData::PositionEntry& p : PositionsShown)
        if (!p.color.isNull())
            stored.insert(p.id, p.color.asInteger());
    // Positions that have no stored colour stay out of colors.
    for (const Planning::StaffedShift& s : staffed)
        if (!colors.contains(s.positionId) && stored.contains(s.positionId))
            colors.insert(s.positionId, Timeline::colorFromStored(stored.value(s.positionId)));
}

Planning::ShiftWindow TfrmSchedule::shiftWindowOf(const WorkspaceData::DayData& data)
{
    // Spans and hours come from the day's surrounding rows. Only the schedule totals are taken
    // from the day data itself.
    Planning::ShiftWindow w = Planning::windowOf(data.around);
    w.scheduleTotals = data.scheduleHours;
    return w;
}

// Returns shading for each bar's row over the employee's blocked times. As a side effect it
// records, per shown shift id, the rules its shift breaks in RuleBreaksShown.
QList<TPlanner::RowShade> TfrmSchedule::ruleMarks(const QList<Planning::ShiftSpan>& shown,
                                                  const QList<Planning::ShiftSpan>& around,
                                                  const QHash<int, Planning::StaffRecords>& records)
{
    if (shown.isEmpty())
        return {};
    QHash<int, const Planning::ShiftSpan*> byId;
    for (const Planning::ShiftSpan& s : shown)
        byId.insert(s.id, &s);
    // Each employee's shifts once, not a pass over every shift per bar.
    QHash<int, QList<Planning::ShiftSpan>> aroundByServer;
    // One grouping pass, so each bar then looks up its employee's shifts by hash instead of
    // scanning every span.
    for (const Planning::ShiftSpan& a : around)
        aroundByServer[a.serverId].append(a);
    const QDate day = shownDate();
    const QDateTime midnight = LocaleFormat::wallClock(day);
    QList<TPlanner::RowShade> shades;
    for (const auto& item : Planner->items()) {
        const Planning::ShiftSpan* s = byId.value(item->Tag);
        if (!s)
            continue;
        // The caption at ItemPos + 1 is taken as the row's employee name, the same offset
        // ChangeNotice uses.
        const QString name = Planner->headerCaptions().value(item->ItemPos + 1);
        const Planning::EmployeeFacts facts =
            Planning::factsOf(s->serverId, name, true, aroundByServer.value(s->serverId), records.value(s->serverId));
        // blockedOn gives minutes from midnight. For example, start 540 and end 1020 shade 09:00
        // to 17:00 of the shown day.
        for (const Planning::MinuteSpan& b : Planning::blockedOn(day, facts))
            shades.append({item->ItemPos, midnight.addSecs(b.start * 60), midnight.addSecs(b.end * 60), b.timeOff});
        QList<Planning::Verdict> broken =
            Planning::check({s->id, s->serverId, s->start, s->end, s->hours}, facts, LimitsShown);
        // AlreadyOn verdicts are not kept as rule breaks; double bookings are marked through
        // OverlapsShown instead.
        broken.removeIf([](const Planning::Verdict& v) { return v.reason == Planning::Reason::AlreadyOn; });
        if (!broken.isEmpty())
            RuleBreaksShown.insert(s->id, broken);
    }
    return shades;
}

// The around rows already hold the new hours, so the week and day totals computed here are
// "after". "Before" is got by subtracting the change. For example, hours going from 6 to 10 with a
// week of 42 give 38 to 42, and a notice is made only if limitBroken accepts that pair.
std::optional<QString> TfrmSchedule::LimitNoticeAfterChange(int serverId, const QString& name, Decimal4 hoursBefore,
                                                           Decimal4 hoursAfter)
{
    const QDate day = shownDate();
    const QDate first = Planning::weekStartOf(day, LimitsShown.weekStart);
    // The days around the shown day hold its whole week.
    QList<Planning::HoursRow> rows;
    Decimal4 dayAfter;
    for (const WorkspaceData::AroundShift& a : shownDay().around) {
        // Only this employee's rows dated from the week's first day through first + 6, seven days
        // inclusive, are summed.
        if (a.serverId != serverId || a.date < first || a.date > first.addDays(6))
            continue;
        rows.append({a.serverId, a.date, a.hours});
        if (a.date == day)
            dayAfter += a.hours;
    }
    // Schedule totals are passed empty because only the week figure is read from the tally.
    const Decimal4 weekAfter = Planning::tally(rows, {}, day, LimitsShown).value(serverId).week;
    const Decimal4 change = hoursAfter - hoursBefore;
    if (!Planning::limitBroken(weekAfter - change, weekAfter, dayAfter - change, dayAfter, LimitsShown))
        return std::nullopt;
    return Planning::limitNotice(name, day, weekAfter - change, weekAfter, dayAfter - change, dayAfter, LimitsShown);
}

// The closure captures this, so it must not be called after the form is gone. Limits are read
// fresh on each call rather than taken from LimitsShown.
std::function<QStringList(int, QDate, const QDateTime&, const QDateTime&, Decimal4, int)> TfrmSchedule::questionsFromShownDay()
{
    return [this](int serverId, QDate day, const QDateTime& start, const QDateTime& end, Decimal4 hours, int replacing) {
        const Planning::Limits limits = Preferences::limits();
        // The shown day holds the employee's shifts around it, and the
        // availability and time off of those with a bar on it.
        const bool held = m_shownDayLoaded && *m_shownDayLoaded == dayRequestFor(day, m_shownDayLoaded->positionId)
            && std::any_of(ShownDay.shifts.cbegin(), ShownDay.shifts.cend(),
                           [serverId](const WorkspaceData::DayShift& d) { return d.shift.serverId == serverId; });
        if (!held)
            return Planning::questionsBeforeSave(serverId, day, start, end, hours, replacing, limits);
        const Planning::EmployeeFacts facts = Planning::factsOf(serverId, shownEmployeeName(serverId), true,
                                                                shiftWindowOf(ShownDay).spans, ShownDay.records.value(serverId));
        return Planning::questionsBeforeSave({replacing, serverId, start, end, hours}, facts, limits,
                                             [](QList<Planning::ShiftSpan>& spans) {
                                                 const WorkspaceData::Reference& r = WorkspaceData::cachedReference();
                                                 for (Planning::ShiftSpan& s : spans) {
                                                     for (const WorkspaceData::PositionEntry& p : r.positions)
                                                         if (p.id == s.positionId)
                                                             s.positionName = p.name;
                                                     for (const WorkspaceData::ScheduleEntry& e : r.schedules)
                                                         if (e.id == s.schedulerId)
                                                             s.scheduleName = e.name;
                                                 }
                                             });
    };
}

// Joins the double-booking sentence and each rule-break sentence with spaces, ending each with a
// full stop. The result is empty when the item has neither.
QString TfrmSchedule::ChangeNotice(const TPlannerItem* Item)
{
    if (!Item)
        return QString();
    QStringList parts;
    if (Item->Marked)
        parts << Planner->headerCaptions().value(Item->ItemPos + 1) + QStringLiteral(" is now double booked: ")
                + OverlapText(Item) + u'.';
    for (const Planning::Verdict& v : RuleBreaksShown.value(Item->Tag))
        parts << (v.sentence.endsWith(u'.') ? v.sentence : v.sentence + u'.');
    return parts.join(u' ');
}

QString TfrmSchedule::OverlapText(const TPlannerItem* Item)
{
    if (!Item || !Item->Marked)
        return QString();
    // A copy, so nameSpans can fill in names without changing OverlapsShown.
    QList<Planning::ShiftSpan> others = OverlapsShown.value(Item->Tag);
    Planning::nameSpans(others);
    QStringList parts;
    for (const Planning::ShiftSpan& o : others)
        parts << Planning::describe(o);
    // Gives, for example, "also on <first shift>; <second shift>".
    return QStringLiteral("also on ") + parts.join(QStringLiteral("; "));
}

void TfrmSchedule::ShowEmployeeHours()
{
    // The delegate is installed only once; the dynamic_cast check stops a new one being made on
    // every refresh.
    if (!dynamic_cast<HoursDelegate*>(lbEmps->itemDelegate()))
        lbEmps->setItemDelegate(new HoursDelegate(lbEmps));
    const QString weekOf = LocaleFormat::shortDate(Planning::weekStartOf(shownDate(), LimitsShown.weekStart));
    lblHoursKey->setText(CurrentScheduleID == 0 ? QString() : QStringLiteral("Hours: schedule | week of ") + weekOf);
    for (int i = 0; i < lbEmps->count(); ++i) {
        QListWidgetItem* entry = lbEmps->item(i);
        const auto h = EmployeeHoursShown.constFind(entry->data(Qt::UserRole).toInt());
        // Entries with no tally, or any entry while no schedule is open, lose their hours, red
        // mark and tooltip.
        if (h == EmployeeHoursShown.cend() || CurrentScheduleID == 0) {
            entry->setData(HoursTextRole, QVariant());
            entry->setData(OverLimitRole, false);
            entry->setToolTip(QString());
            continue;
        }
        entry->setData(HoursTextRole, h->schedule.format2() + QStringLiteral(" | ") + h->week.format2());
        entry->setData(OverLimitRole, h->over());
        QString tip = QStringLiteral("Hours in this schedule: ") + h->schedule.format2()
            + QStringLiteral("\nHours in the week of ") + weekOf + QStringLiteral(": ") + h->week.format2();
        if (h->overWeek)
            tip += QStringLiteral("\nOver the weekly limit of ") + LimitsShown.weekly.format2() + QStringLiteral(" hours");
        if (h->overDay)
            tip += QStringLiteral("\nOver the daily limit of ") + LimitsShown.daily->format2()
                + QStringLiteral(" hours on a day of that week");
        // An employee missing from OvertimeShown gets a default ShiftPay, and only a positive raw
        // overtime adds the line.
        const Planning::ShiftPay pay = OvertimeShown.value(entry->data(Qt::UserRole).toInt());
        if (pay.overtimeHours.raw() > 0)
            tip += QStringLiteral("\nOvertime in the week of ") + weekOf + QStringLiteral(": ")
                + pay.overtimeHours.format2() + QStringLiteral(" hours, costing ") + pay.overtimeCost.format2();
        entry->setToolTip(tip);
    }
}

void TfrmSchedule::ShowNotice(const QString& text)
{
    lblNotice->setText(text);
    // Empty text hides the panel, so ShowNotice(QString()) clears the notice.
    pnlNotice->setVisible(!text.isEmpty());
}

QString TfrmSchedule::NoticeText() const
{
    // While the panel is hidden this returns empty, even though the label may still hold old text.
    return pnlNotice->isVisible() ? lblNotice->text() : QString();
}

void TfrmSchedule::lblFillOpenShiftsClick()
{
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("Open a schedule first."));
        return;
    }
    auto* fill = new TfrmFill(CurrentScheduleID, UndoStack, &UndoRefusal, this);
    // Each write the fill dialog makes reloads the day at once, so the timeline behind it stays
    // current.
    connect(fill, &TfrmFill::written, this, [this] { ReloadShownDay(); });
    // The proposal is marked on the timeline behind the window while it is shown.
    connect(fill, &TfrmFill::proposalChanged, this,
            [this](const QList<Planning::ProposedShift>& p) { ShowPricedProposal(p); });
    Messages::execModal(*fill);
    // The proposal marks go whatever the dialog's result. The reload after them also picks up open
    // shifts made in the window.
    ClearProposal();
    // Open shifts made in the window show too.
    ReloadShownDay();
}

void TfrmSchedule::lblPreferencesClick()
{
    // Figures are refreshed only on accept; ShowPlanningFigures then reads the new limits from
    // Preferences.
    if (Messages::execModal(*new TfrmPreferences()) == QDialog::Accepted) {
        ShowLabourFigures();
        ShowPlanningFigures();
    }
}
