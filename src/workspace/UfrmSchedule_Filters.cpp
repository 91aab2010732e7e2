/*
 * Keeps the form's schedule, position and day pickers in step with the workspace data, and opens
 * the chosen schedule. Opening sets CurrentScheduleID and the schedule's start and end.
 * FillDayFilter turns that span into one row per day, and LoadScheduleGrid then draws the day.
 * refreshReferenceLists rebuilds all three lists from the cached reference and keeps each current
 * choice. ClearScheduleView resets that open state to none.
 */
#include "UfrmSchedule.h"

#include "data/LocaleFormat.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/Planner.h"
#include "uikit/HourglassCursor.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <QCheckBox>
#include <QComboBox>
#include <QTimeEdit>
#include <cstdlib>

void TfrmSchedule::FillScheduleList()
{
    showScheduleList(WorkspaceData::schedules());
    UpdateFirstRunGuide();
    // The choice is cleared with the box's signals quiet.
    checkUpdatePending();
}

void TfrmSchedule::showScheduleList(const std::vector<WorkspaceData::ScheduleEntry>& schedules)
{
    ccboSchedules->clear();
    for (const WorkspaceData::ScheduleEntry& s : schedules) {
        const QString range = LocaleFormat::shortDate(s.start.date()) + QStringLiteral(" --> ") + LocaleFormat::shortDate(s.end.date());
        // The schedule's id rides along as the row's tag and is read back through currentTag and
        // tag(i).
        ccboSchedules->addRow(s.name, range, s.id);
    }
}

void TfrmSchedule::FillPositionFilter()
{
    showPositions(WorkspaceData::positions());
}

void TfrmSchedule::refreshReferenceLists()
{
    const WorkspaceData::Reference& r = WorkspaceData::cachedReference();
    // The lists keep what was chosen in them.
    const int employee = SelectedEmployeeID();
    EmployeesShown = r.employees;
    showEmployeeList();
    // The id saved before the refill is looked for again; 0 means nothing was selected, so no row
    // is chosen.
    for (int i = 0; i < lbEmps->count(); ++i)
        if (employee != 0 && lbEmps->item(i)->data(Qt::UserRole).toInt() == employee)
            lbEmps->setCurrentRow(i);
    // Positions are compared by id and name, in order. Only when all of them match is the combo
    // left untouched, so its current filter survives and just the colours are redrawn.
    bool samePositions = PositionsShown.size() == r.positions.size();
    for (size_t i = 0; samePositions && i < r.positions.size(); ++i)
        samePositions = PositionsShown[i].id == r.positions[i].id && PositionsShown[i].name == r.positions[i].name;
    if (samePositions) {
        PositionsShown = r.positions;
        showPositionList(); // the colours may have changed
    } else {
        // Index 0 is the "Show All Positions" row, which carries no data, so it maps to 0.
        const int position = cboPosition->currentIndex() > 0 ? cboPosition->currentData().toInt() : 0;
        showPositions(r.positions);
        // findData gives -1 for a position that is gone; the i > 0 test then leaves the "all" row
        // that showPositions chose.
        if (const int i = cboPosition->findData(position); position != 0 && i > 0)
            cboPosition->setCurrentIndex(i);
    }
    const int schedule = ccboSchedules->currentIndex() >= 0 ? ccboSchedules->currentTag() : 0;
    {
        // The box is refilled with its signals blocked, so clearing and reselecting emit no change
        // to listeners and the open schedule is not reopened.
        const QSignalBlocker quiet(ccboSchedules);
        showScheduleList(r.schedules);
        for (int i = 0; i < ccboSchedules->count(); ++i)
            if (schedule != 0 && ccboSchedules->tag(i) == schedule)
                ccboSchedules->setCurrentIndex(i);
    }
    // The guide gets the counts of positions, employees and schedules, in that order.
    showFirstRunGuide({int(r.positions.size()), int(r.employees.size()), int(r.schedules.size())});
}

void TfrmSchedule::showPositions(std::vector<WorkspaceData::PositionEntry> positions)
{
    PositionsShown = std::move(positions);
    cboPosition->clear();
    cboPosition->addItem(QStringLiteral("Show All Positions"));
    for (const WorkspaceData::PositionEntry& p : PositionsShown)
        cboPosition->addItem(p.name, p.id);
    // Row 0, "Show All Positions", is chosen, so a rebuilt list always starts unfiltered.
    cboPosition->setCurrentIndex(0);
    showPositionList();
}

void TfrmSchedule::FillDayFilter()
{
    ccboDay->clear();
    if (CurrentScheduleID == 0 || !CurrentScheduleStart.isValid())
        return;
    const QDate first = CurrentScheduleStart.date();
    // Whole days between start and end, the fraction dropped; a schedule
    // without an end date is taken as one day long.
    const qint64 n = CurrentScheduleEnd.isValid()
        ? std::llabs(CurrentScheduleStart.msecsTo(CurrentScheduleEnd)) / (24LL * 3600 * 1000)
        : 0;
    // The loop includes n. Example: a start at 9:00 on a Monday and an end at 21:00 the next
    // Sunday is 6.5 days, so n is 6 and seven rows, Monday through Sunday, are added.
    for (qint64 i = 0; i <= n; ++i) {
        const QDate d = first.addDays(i);
        // Column 1 holds the short date that SelectedFilterDate and ChooseShownDay read back as
        // text.
        ccboDay->addRow(LocaleFormat::weekdayName(d), LocaleFormat::shortDate(d), 0);
    }
    ccboDay->setCurrentIndex(0);
}

QDate TfrmSchedule::SelectedFilterDate() const
{
    // With no day row chosen, a null date is returned; otherwise the date is parsed from the row's
    // text in the same short format used to fill it.
    if (ccboDay->currentIndex() < 0)
        return QDate();
    return LocaleFormat::parseShortDate(ccboDay->currentColumnText(1));
}

QDate TfrmSchedule::shownDate() const
{
    return Planner->timeLineStart();
}

void TfrmSchedule::ChooseShownDay()
{
    const QString shown = LocaleFormat::shortDate(shownDate());
    // The planner's date is matched as text; if no row matches, the current day row stays as it
    // was.
    for (int i = 0; i < ccboDay->count(); ++i)
        if (ccboDay->text(i, 1) == shown)
            ccboDay->setCurrentIndex(i);
}

void TfrmSchedule::ReloadShownDay()
{
    ChooseShownDay();
    LoadScheduleGrid();
}

void TfrmSchedule::ClearScheduleView()
{
    // With the id at 0 and both ends null, FillDayFilter leaves the day list empty.
    CurrentScheduleID = 0;
    CurrentScheduleStart = QDateTime();
    CurrentScheduleEnd = QDateTime();
    forgetShownDay();
    FillDayFilter();
    Planner->removeAllItems();
    showEmptyDay();
    Planner->setTitle(QStringLiteral("Schedule"));
    clearStatsGrid();
}

void TfrmSchedule::OpenSelectedSchedule(bool SelectionChanged)
{
    if (SelectionChanged) {
        // Undo steps are dropped before the id changes to the newly chosen schedule.
        ClearUndo();
        CurrentScheduleID = ccboSchedules->currentTag();
        std::optional<WorkspaceData::ScheduleEntry> q = WorkspaceData::cachedSchedule(CurrentScheduleID);
        if (q) {
            // The day's statement reads the schedule's row as well: the
            // first day is read at once, and shown when the row is still
            // as the list has it.
            const int position = cboPosition->currentIndex() > 0 ? cboPosition->currentData().toInt() : 0;
            const WorkspaceData::DayRequest r = dayRequestFor(q->start.date(), position);
            WorkspaceData::DayData d;
            {
                HourglassCursor wait;
                d = WorkspaceData::loadDay(r);
            }
            const ScheduleData::ScheduleRows& row = d.labour.schedule;
            // If the loaded row differs from the cached entry in name, start or end, the loaded
            // day is not taken, and the schedule is read afresh instead.
            if (d.scheduleFound && row.name == q->name && row.start == q->start.date() && row.end == q->end.date())
                takeShownDay(std::move(d), r);
            else
                q = WorkspaceData::schedule(CurrentScheduleID);
        } else {
            q = WorkspaceData::schedule(CurrentScheduleID);
        }
        // When neither read finds the schedule, the dates and title are left alone, but the grid
        // is still reloaded below.
        if (q) {
            CurrentScheduleStart = q->start;
            CurrentScheduleEnd = q->end;
            FillDayFilter();
            // FillDayFilter made row 0 current, so both date pickers get the schedule's first day,
            // from 0:00 to 23:45.
            dtStartDate->setDate(SelectedFilterDate());
            dtEndDate->setDate(SelectedFilterDate());
            dtStart->setTime(QTime(0, 0));
            dtEnd->setTime(QTime(23, 45));
            Planner->setTitle(q->name + QStringLiteral(" From ")
                              + LocaleFormat::shortDate(CurrentScheduleStart.date()) + QStringLiteral(" through ")
                              + LocaleFormat::shortDate(CurrentScheduleEnd.date()));
            if (ccboDay->count() > 0)
                ccboDay->setCurrentIndex(0);
        }
    } else {
        // For the same schedule, the day list is rebuilt and the old row index kept if it still
        // exists; otherwise no row (-1) is chosen.
        const int day = ccboDay->currentIndex();
        FillDayFilter();
        ccboDay->setCurrentIndex(day < ccboDay->count() ? day : -1);
    }
    LoadScheduleGrid();
}

void TfrmSchedule::ccboSchedulesChange()
{
    OpenSelectedSchedule(true);
}

void TfrmSchedule::dtStartDateAcceptDate(QDate& ADate)
{
    // With no schedule open there is no range to keep the date in.
    if (CurrentScheduleID == 0 || !CurrentScheduleStart.isValid() || !CurrentScheduleEnd.isValid())
        return;
    // The date is clamped into the schedule by its wall-clock value, against the end first and
    // then the start. A date past the end becomes the end's date.
    if (LocaleFormat::wallClock(ADate) > CurrentScheduleEnd)
        ADate = CurrentScheduleEnd.date();
    if (LocaleFormat::wallClock(ADate) < CurrentScheduleStart)
        ADate = CurrentScheduleStart.date();
}

void TfrmSchedule::ckFitClick()
{
    // With "fit" checked, all four range editors are disabled; unchecking enables them again.
    const bool range = !ckFit->isChecked();
    dtStart->setEnabled(range);
    dtEnd->setEnabled(range);
    dtStartDate->setEnabled(range);
    dtEndDate->setEnabled(range);
}

void TfrmSchedule::lblUpdateClick()
{
    LoadScheduleGrid();
}
