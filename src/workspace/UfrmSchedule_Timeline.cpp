#include "UfrmSchedule.h"

#include "TimelineRange.h"
#include "uikit/HourglassCursor.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "planning/PlanningQueries.h"
#include "planning/Preferences.h"
#include "planning/WhoCanTake.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/Planner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimeEdit>
#include <algorithm>
#include <exception>

namespace {

QString employeeName(const WorkspaceData::DayShift& d)
{
    return d.employeeOnFile ? d.employeeName : Timeline::employeeGone();
}

QString captionOf(const WorkspaceData::DayShift& d, const Timeline::ShiftCaptioner& caption)
{
    // In the bar caption's own brackets: "(position no longer on file)".
    const QString position = d.positionOnFile ? d.positionName : Timeline::positionGone().mid(1).chopped(1);
    return caption(d.shift.times.start.time(), d.shift.times.end.time(), employeeName(d), position, d.shift.hours.asMoney());
}

// Repainting of the timeline suspended while this lives.
class RepaintSuspended {
public:
    explicit RepaintSuspended(TPlanner* planner) : m_planner(planner) { m_planner->beginUpdate(); }
    ~RepaintSuspended() { m_planner->endUpdate(); }
    RepaintSuspended(const RepaintSuspended&) = delete;
    RepaintSuspended& operator=(const RepaintSuspended&) = delete;

private:
    TPlanner* m_planner;
};

// While items are made: the hourglass shown, repainting suspended. Members
// go in reverse order, so on every way out repainting resumes, then the
// cursor is restored.
struct LoadGuard {
    explicit LoadGuard(TPlanner* planner) : repaint(planner) {}
    HourglassCursor hourglass;
    RepaintSuspended repaint;
};

// On every way out of a load but an error, the overlap marks, the hours and
// the staffing strip follow what the load left on the timeline: at once
// before the timeline is drawn, or on the way out of an early stop.
class PlanningFollows {
public:
    explicit PlanningFollows(TfrmSchedule& w) : m_w(w), m_errors(std::uncaught_exceptions()) {}
    ~PlanningFollows()
    {
        if (!m_done && std::uncaught_exceptions() == m_errors)
            ProgramErrors::run([this] { m_w.ShowPlanningFigures(); });
    }
    void now()
    {
        m_done = true;
        m_w.ShowPlanningFigures();
    }
    PlanningFollows(const PlanningFollows&) = delete;
    PlanningFollows& operator=(const PlanningFollows&) = delete;

private:
    TfrmSchedule& m_w;
    int m_errors;
    bool m_done = false;
};

} // namespace

QString TfrmSchedule::ShiftQuerySql(int schedulerId, QDate day, int positionId)
{
    return WorkspaceData::dayShiftSql(schedulerId, day, positionId);
}

WorkspaceData::DayRequest TfrmSchedule::dayRequestFor(QDate day, int positionId) const
{
    WorkspaceData::DayRequest r;
    r.schedulerId = CurrentScheduleID;
    r.day = day;
    r.positionId = positionId;
    const Planning::Limits limits = Preferences::limits();
    r.weekStart = limits.weekStart;
    if (CurrentScheduleID != 0 && r.day.isValid()) {
        // The days of the overlaps and hours, and those the rules look at.
        const Planning::DayRange days = Planning::daysAround(r.day, limits.weekStart);
        const Planning::DaySpan ruled = Planning::daysForRules(r.day, limits);
        r.aroundFirst = std::min(days.first, ruled.first);
        r.aroundLast = std::max(days.last, ruled.last);
    }
    return r;
}

WorkspaceData::DayRequest TfrmSchedule::shownDayRequest() const
{
    return dayRequestFor(shownDate(), m_shownPositionId);
}

void TfrmSchedule::takeShownDay(WorkspaceData::DayData&& d, const WorkspaceData::DayRequest& r)
{
    ShownDay = std::move(d);
    m_shownDayLoaded = r;
    m_dayFresh = true;
    if (ShownDay.referenceChanged)
        refreshReferenceLists();
}

std::unique_ptr<WorkspaceData::FollowDay> TfrmSchedule::followShownDay()
{
    const WorkspaceData::DayRequest r = shownDayRequest();
    return std::make_unique<WorkspaceData::FollowDay>(r, [this, r](WorkspaceData::DayData&& d) {
        takeShownDay(std::move(d), r);
    });
}

const WorkspaceData::DayData& TfrmSchedule::shownDay()
{
    const WorkspaceData::DayRequest r = shownDayRequest();
    if (!m_shownDayLoaded || !(*m_shownDayLoaded == r)) {
        forgetShownDay();
        ShownDay = WorkspaceData::loadDay(r);
        m_shownDayLoaded = r;
        if (ShownDay.referenceChanged)
            refreshReferenceLists();
    }
    return ShownDay;
}

QString TfrmSchedule::shownEmployeeName(int serverId) const
{
    for (const WorkspaceData::EmployeeEntry& e : EmployeesShown)
        if (e.id == serverId)
            return e.name;
    return QString();
}

void TfrmSchedule::LoadScheduleGrid()
{
    if (ccboSchedules->currentIndex() < 0)
        return;
    rememberShownFilters();
    PlanningFollows follows(*this);

    Planner->setDisplayUnit(Timeline::displayUnitForInterval(cboInterval->currentIndex()));
    const int unit = Planner->displayUnit();

    const QDate day = SelectedFilterDate();
    Planner->setTimeLineStart(day);
    Planner->removeAllItems();
    LoadedShifts.clear();
    m_shownPositionId = cboPosition->currentIndex() > 0 ? cboPosition->currentData().toInt() : 0;
    // A day just read (by a write, or as the schedule opened) is shown as
    // read, when it is the day asked for; any other load reads it again.
    if (!m_dayFresh)
        forgetShownDay();
    m_dayFresh = false;
    const WorkspaceData::DayData* data = nullptr;
    {
        HourglassCursor wait;
        data = &shownDay();
    }

    const QList<OpenShiftStore::OpenShift> open = OpenShiftsShown(*data, day);

    const QDateTime RS = LocaleFormat::wallClock(dtStartDate->date(), QTime(dtStart->time().hour(), dtStart->time().minute()));
    const QDateTime RE = LocaleFormat::wallClock(dtEndDate->date(), QTime(dtEnd->time().hour(), dtEnd->time().minute()));

    QDateTime S = RS;
    QDateTime E = RE;
    boundTypedRange(S, E);
    if (ckFit->isChecked()) {
        const FbValue& minTime = data->fit.minStart;
        const FbValue& maxTime = data->fit.maxEnd;
        if (minTime.isNull() && maxTime.isNull() && open.isEmpty()) {
            // An empty day: no row keeps an earlier load's name, and the
            // figures are that day's.
            showEmptyDay();
            FillStatsGrid();
            return;
        }
        if (minTime.isNull() && maxTime.isNull()) {
            S = open.first().start;
            E = open.first().end;
        } else {
            S = minTime.isNull() ? maxTime.asDateTime() : minTime.asDateTime();
            E = maxTime.isNull() ? S : maxTime.asDateTime();
        }
        // The open shifts of the day are fitted too.
        for (const OpenShiftStore::OpenShift& s : open) {
            S = std::min(S, s.start);
            E = std::max(E, s.end);
        }
    }
    const Timeline::SlotRange range = Timeline::visibleRange(S, E, unit);
    Planner->setDisplayStart(range.first);
    Planner->setDisplayEnd(range.last);
    Planner->setActiveStart(range.first);
    Planner->setActiveEnd(range.last);

    {
        LoadGuard guard(Planner);
        Planner->setPositions(1);
        if (data->shifts.empty())
            showEmptyDay();

        const Timeline::ShiftCaptioner caption;
        int k = 0;
        for (const WorkspaceData::DayShift& row : data->shifts) {
            TPlannerItem* item = Planner->createItem();
            if (k++ > 0)
                Planner->setPositions(Planner->positions() + 1);
            item->Tag = row.shift.id;
            Planner->setHeaderCaption(Planner->positions(), employeeName(row));
            item->Color = Timeline::colorFromStored(row.color);
            if (Timeline::needsWhiteCaption(item->Color))
                item->CaptionFontColor = QColor(0xFF, 0xFF, 0xFF);
            else
                item->FontColor = QColor(0x00, 0x00, 0x80);
            item->ItemStartTime = row.shift.times.start;
            item->ItemEndTime = row.shift.times.end;
            LoadedShifts.insert(item->Tag, row.shift);
            item->Locked = data->labour.locked.contains(row.shift.id);
            item->CaptionText = captionOf(row, caption);
            item->ItemPos = Planner->positions() - 1;
            markProposed(item);
        }
        AddOpenShiftRow(open);
    }

    follows.now();
    // Let the finished timeline be drawn before the figures are summed.
    QCoreApplication::processEvents();
    FillStatsGrid();
}

void TfrmSchedule::showEmptyDay()
{
    Planner->setPositions(1);
    Planner->setHeaderCaption(1, QString());
}

void TfrmSchedule::UpdateShiftItem(TPlannerItem* Item)
{
    if (!Item)
        return;
    // A shift deleted meanwhile keeps the caption it had.
    if (const std::optional<WorkspaceData::DayShift> row = WorkspaceData::dayShift(Item->Tag)) {
        Item->CaptionText = captionOf(*row, Timeline::ShiftCaptioner());
        Planner->itemChanged(Item);
    }
}

void TfrmSchedule::ShowShiftCaption(TPlannerItem* Item)
{
    if (!Item)
        return;
    for (const WorkspaceData::DayShift& d : ShownDay.shifts)
        if (d.shift.id == Item->Tag) {
            Item->CaptionText = captionOf(d, Timeline::ShiftCaptioner());
            Planner->itemChanged(Item);
        }
}
