#include "UfrmSchedule.h"

#include "data/LocaleFormat.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/Planner.h"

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
        ccboSchedules->addRow(s.name, range, s.id);
    }
}

void TfrmSchedule::FillPositionFilter()
{
    showPositions(WorkspaceData::positions());
}

void TfrmSchedule::showPositions(std::vector<WorkspaceData::PositionEntry> positions)
{
    PositionsShown = std::move(positions);
    cboPosition->clear();
    cboPosition->addItem(QStringLiteral("Show All Positions"));
    for (const WorkspaceData::PositionEntry& p : PositionsShown)
        cboPosition->addItem(p.name, p.id);
    cboPosition->setCurrentIndex(0);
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
    for (qint64 i = 0; i <= n; ++i) {
        const QDate d = first.addDays(i);
        ccboDay->addRow(LocaleFormat::weekdayName(d), LocaleFormat::shortDate(d), 0);
    }
    ccboDay->setCurrentIndex(0);
}

QDate TfrmSchedule::SelectedFilterDate() const
{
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
        ClearUndo();
        CurrentScheduleID = ccboSchedules->currentTag();
        if (const std::optional<WorkspaceData::ScheduleEntry> q = WorkspaceData::schedule(CurrentScheduleID)) {
            CurrentScheduleStart = q->start;
            CurrentScheduleEnd = q->end;
            FillDayFilter();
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
    if (LocaleFormat::wallClock(ADate) > CurrentScheduleEnd)
        ADate = CurrentScheduleEnd.date();
    if (LocaleFormat::wallClock(ADate) < CurrentScheduleStart)
        ADate = CurrentScheduleStart.date();
}

void TfrmSchedule::ckFitClick()
{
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
