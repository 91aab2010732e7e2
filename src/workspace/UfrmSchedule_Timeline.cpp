#include "UfrmSchedule.h"

#include "data/ScopedQuery.h"
#include "TimelineRange.h"
#include "app/HourglassCursor.h"
#include "app/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "data/SqlText.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/Planner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimeEdit>
#include <exception>

namespace {

// The columns every shift caption is made from, up to the WHERE clause. Outer
// joins: a shift whose employee or position is gone still shows, so that it
// can be mended or deleted.
const QString ShiftSelect = QStringLiteral("SELECT ") + SqlText::employeeName(QStringLiteral("SERVERS")) + QStringLiteral(
    " AS EMPLOYEENAME, Schedule.TotalHours, Schedule.ScheduleID, SCHEDULE.SCHEDULESTART,  "
    "SCHEDULE.SCHEDULEEND, POSITIONS.PositionName, POSITIONS.POSITION_COLOR, SERVERS.SERVERID AS EMPLOYEE_ON_FILE, "
    "POSITIONS.POSITIONID AS POSITION_ON_FILE, SCHEDULE.SCHEDULER_ID AS SHIFT_SCHEDULER, SCHEDULE.SERVERID AS "
    "SHIFT_SERVER, SCHEDULE.POSITIONID AS SHIFT_POSITION, SCHEDULE.SCHEDULEDATE AS SHIFT_DAY, SCHEDULE.SCHEDULECLOSE "
    "AS SHIFT_CLOSING, SCHEDULE.RATE AS SHIFT_RATE, QS_SHIFT_NOTES.NOTE AS SHIFT_NOTE FROM SCHEDULE LEFT JOIN POSITIONS ON "
    "(POSITIONS.POSITIONID = SCHEDULE.POSITIONID) LEFT JOIN SERVERS ON (SCHEDULE.SERVERID = SERVERS.SERVERID) "
    "LEFT JOIN QS_SHIFT_NOTES ON (QS_SHIFT_NOTES.SCHEDULEID = SCHEDULE.SCHEDULEID) WHERE ");

// Where the columns of ShiftSelect lie, looked up once per result set.
struct ShiftColumns {
    explicit ShiftColumns(const FbQuery& q)
        : name(q.fieldIndex(QStringLiteral("EMPLOYEENAME"))),
          hours(q.fieldIndex(QStringLiteral("TotalHours"))), id(q.fieldIndex(QStringLiteral("ScheduleID"))),
          start(q.fieldIndex(QStringLiteral("SCHEDULESTART"))), end(q.fieldIndex(QStringLiteral("SCHEDULEEND"))),
          position(q.fieldIndex(QStringLiteral("PositionName"))), colour(q.fieldIndex(QStringLiteral("POSITION_COLOR"))),
          employeeOnFile(q.fieldIndex(QStringLiteral("EMPLOYEE_ON_FILE"))),
          positionOnFile(q.fieldIndex(QStringLiteral("POSITION_ON_FILE"))),
          scheduler(q.fieldIndex(QStringLiteral("SHIFT_SCHEDULER"))), server(q.fieldIndex(QStringLiteral("SHIFT_SERVER"))),
          positionId(q.fieldIndex(QStringLiteral("SHIFT_POSITION"))), day(q.fieldIndex(QStringLiteral("SHIFT_DAY"))),
          closing(q.fieldIndex(QStringLiteral("SHIFT_CLOSING"))), rate(q.fieldIndex(QStringLiteral("SHIFT_RATE"))),
          note(q.fieldIndex(QStringLiteral("SHIFT_NOTE")))
    {
    }
    int name, hours, id, start, end, position, colour, employeeOnFile, positionOnFile;
    int scheduler, server, positionId, day, closing, rate, note;
};

// The shift as the manager sees it on the timeline: what a delete of it
// expects to find.
ShiftStore::Shift shiftFromRow(const FbQuery& q, const ShiftColumns& c)
{
    ShiftStore::Shift s;
    s.id = int(q.field(c.id).asInteger());
    s.schedulerId = int(q.field(c.scheduler).asInteger());
    s.serverId = int(q.field(c.server).asInteger());
    s.positionId = int(q.field(c.positionId).asInteger());
    s.date = q.field(c.day).asDate();
    s.times = {q.field(c.start).asDateTime(), q.field(c.end).asDateTime()};
    s.closing = q.field(c.closing);
    s.rate = q.field(c.rate);
    s.hours = q.field(c.hours);
    s.note = q.field(c.note).asString();
    return s;
}

QString employeeName(const FbQuery& q, const ShiftColumns& c)
{
    if (q.field(c.employeeOnFile).isNull())
        return Timeline::employeeGone();
    return q.field(c.name).asString();
}

QString captionFromRow(const FbQuery& q, const ShiftColumns& c, const Timeline::ShiftCaptioner& caption)
{
    // In the bar caption's own brackets: "(position no longer on file)".
    const QString position =
        q.field(c.positionOnFile).isNull() ? Timeline::positionGone().mid(1).chopped(1) : q.field(c.position).asString();
    return caption(q.field(c.start).asDateTime().time(), q.field(c.end).asDateTime().time(), employeeName(q, c),
                   position, q.field(c.hours).asMoney());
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
// go in reverse order, so on every way out the result set is released
// first, then repainting resumes, then the cursor is restored.
struct LoadGuard {
    explicit LoadGuard(TPlanner* planner) : repaint(planner) {}
    HourglassCursor hourglass;
    RepaintSuspended repaint;
    ScopedQuery query;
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
    QString sql = ShiftSelect + QStringLiteral("(SCHEDULE.SCHEDULER_ID = ") + SqlText::integer(schedulerId)
        + QStringLiteral(") AND (ScheduleDate = ") + Timeline::sqlDay(day);
    // Both tables have a PositionID: the bare name is ambiguous to the server.
    if (positionId != 0)
        sql += QStringLiteral(") AND (SCHEDULE.PositionID = ") + SqlText::integer(positionId);
    return sql + QStringLiteral(") ") + QStringLiteral("ORDER BY Servers.ServerFirst, Servers.ServerLast");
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
    const QString Q = Timeline::sqlDay(day);

    const QDateTime RS = LocaleFormat::wallClock(dtStartDate->date(), QTime(dtStart->time().hour(), dtStart->time().minute()));
    const QDateTime RE = LocaleFormat::wallClock(dtEndDate->date(), QTime(dtEnd->time().hour(), dtEnd->time().minute()));

    QDateTime S = RS;
    QDateTime E = RE;
    boundTypedRange(S, E);
    if (ckFit->isChecked()) {
        ScopedQuery fit(QStringLiteral("SELECT Min(ScheduleStart) AS MinTime, MAX(ScheduleEnd) as MaxTime FROM Schedule WHERE Scheduler_ID = ")
                        + SqlText::integer(CurrentScheduleID) + QStringLiteral(" AND ScheduleDate = ") + Q);
        const FbValue& minTime = fit->fieldByName(QStringLiteral("MinTime"));
        const FbValue& maxTime = fit->fieldByName(QStringLiteral("MaxTime"));
        if (minTime.isNull() && maxTime.isNull()) {
            fit.close();
            // An empty day: no row keeps an earlier load's name, and the
            // figures are that day's.
            showEmptyDay();
            FillStatsGrid();
            return;
        }
        S = minTime.isNull() ? maxTime.asDateTime() : minTime.asDateTime();
        E = maxTime.isNull() ? S : maxTime.asDateTime();
        fit.close();
    }
    const Timeline::SlotRange range = Timeline::visibleRange(S, E, unit);
    Planner->setDisplayStart(range.first);
    Planner->setDisplayEnd(range.last);
    Planner->setActiveStart(range.first);
    Planner->setActiveEnd(range.last);

    {
        LoadGuard guard(Planner);
        Planner->setPositions(1);

        guard.query.open(ShiftQuerySql(CurrentScheduleID, day, cboPosition->currentIndex() > 0 ? cboPosition->currentData().toInt() : 0));
        if (guard.query->eof())
            showEmptyDay();

        const Timeline::ShiftCaptioner caption;
        const ShiftColumns col(*guard.query);
        for (int k = 0; !guard.query->eof(); guard.query->next(), ++k) {
            const FbQuery& row = *guard.query;
            TPlannerItem* item = Planner->createItem();
            if (k > 0)
                Planner->setPositions(Planner->positions() + 1);
            item->Tag = int(row.field(col.id).asInteger());
            Planner->setHeaderCaption(Planner->positions(), employeeName(row, col));
            item->Color = Timeline::colorFromStored(row.field(col.colour).asInteger());
            if (Timeline::needsWhiteCaption(item->Color))
                item->CaptionFontColor = QColor(0xFF, 0xFF, 0xFF);
            else
                item->FontColor = QColor(0x00, 0x00, 0x80);
            item->ItemStartTime = row.field(col.start).asDateTime();
            item->ItemEndTime = row.field(col.end).asDateTime();
            LoadedShifts.insert(item->Tag, shiftFromRow(row, col));
            item->CaptionText = captionFromRow(row, col, caption);
            item->ItemPos = Planner->positions() - 1;
        }
        guard.query.close();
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
    ScopedQuery q(ShiftSelect + QStringLiteral("SCHEDULE.ScheduleID = ") + SqlText::integer(Item->Tag));
    // A shift deleted meanwhile keeps the caption it had.
    if (!q->eof()) {
        Item->CaptionText = captionFromRow(*q, ShiftColumns(*q), Timeline::ShiftCaptioner());
        Planner->itemChanged(Item);
    }
    q.close();
}
