// The workspace's load of a busy day: the shift query alone against the
// whole load (query, items, one paint, statistics, overlap marks, hours and
// the staffing strip), and the statistics and the planning figures alone.
//   build/bin/quendal-bench workspace

#include "BenchRegistry.h"
#include "support/TestDatabase.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

QUENDAL_BENCH("workspace")
{
    // Every shift falls on one day, so the whole load happens at once.
    constexpr int Shifts = 300;
    constexpr int Runs = 25;
    TestDatabase db;
    const QDate day(2026, 3, 9);
    for (int p = 1; p <= 5; ++p)
        db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (%1, 'Position %1', %2)")
                    .arg(p).arg(p * 0x203040));
    for (int s = 1; s <= 60; ++s)
        db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                               "VALUES (%1, 'First%1', 'Last%1', 1, %1)").arg(s));
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (1, 'Busy', '03/09/2026', '03/15/2026')"));
    {
        TdmMain::TransactionScope scope(*dmMain);
        // Start hours cycle 0 to 15 and each shift ends 8.5 hours later at half past (15:00 to
        // 23:30), matching TOTALHOURS; 60 employees get five shifts each, and employee 1's shifts
        // i = 0 and i = 240 both run 00:00 to 08:30, so overlaps are certain.
        for (int i = 0; i < Shifts; ++i) {
            const int startHour = i % 16;
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                                              "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (1, %1, %2, "
                                              "'03/09/2026 %3:00:00', '03/09/2026 %4:30:00', '03/09/2026', 0, 12.5, 8.5)")
                                   .arg(i % 60 + 1).arg(i % 5 + 1).arg(startHour, 2, 10, QLatin1Char('0'))
                                   .arg(startHour + 8, 2, 10, QLatin1Char('0')));
        }
        scope.commit();
    }

    RecordingMessages messages;
    auto w = std::make_unique<TfrmSchedule>();
    // Delete-on-close is turned off so only the unique_ptr deletes the window.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(936, 524);
    w->show();
    w->ccboSchedules->setCurrentIndex(0);
    w->ccboSchedulesChange();
    QCoreApplication::processEvents();
    // Stops early when the planner did not get one bar per shift, as every figure below would then
    // be measured on the wrong load.
    if (w->Planner->items().size() != size_t(Shifts)) {
        std::printf("expected %d items, got %zu\n", Shifts, w->Planner->items().size());
        return;
    }

    // The same query the workspace runs, timed alone; every row is read through so the fetch is
    // counted as well as the open.
    const QString sql = TfrmSchedule::ShiftQuerySql(w->CurrentScheduleID, w->SelectedFilterDate(), 0);
    const double query = Bench::bestMs(Runs, [&] {
        TdmMain::Query q;
        dmMain->OpenQuery(sql, q);
        int rows = 0;
        for (; !q->eof(); q->next())
            ++rows;
        dmMain->CloseQuery(q);
        if (rows != Shifts)
            std::printf("query gave %d rows\n", rows);
    });
    // The load includes one repaint; statistics, paint and planning figures are then timed on
    // their own, and the lines below subtract them from the load to show what each one costs
    // within it.
    const double load = Bench::bestMs(Runs, [&] {
        w->LoadScheduleGrid();
        w->Planner->repaint();
    });
    const double stats = Bench::bestMs(Runs, [&] { w->FillStatsGrid(); });
    const double paint = Bench::bestMs(Runs, [&] { w->Planner->repaint(); });
    const double planning = Bench::bestMs(Runs, [&] { w->ShowPlanningFigures(); });
    // The marks are counted after the last runs have set them.
    int marked = 0;
    for (const auto& item : w->Planner->items())
        marked += item->Marked ? 1 : 0;

    std::printf("%d shifts on one day, best of %d runs\n", Shifts, Runs);
    std::printf("  %-44s %8.2f ms\n", "shift query alone (open, fetch, close)", query);
    std::printf("  %-44s %8.2f ms  %5.2fx query\n", "LoadScheduleGrid + repaint (with statistics)", load, load / query);
    std::printf("  %-44s %8.2f ms  %5.2fx query\n", "  of which FillStatsGrid", stats, stats / query);
    std::printf("  %-44s %8.2f ms  %5.2fx query\n", "  of which one repaint of the timeline", paint, paint / query);
    std::printf("  %-44s %8.2f ms  %5.2fx query\n", "  of which overlaps, hours and strip", planning, planning / query);
    std::printf("  %-44s %8.2f ms  %5.2fx query\n", "load without statistics", load - stats, (load - stats) / query);
    std::printf("  %-44s %8.2f ms  %5.2fx query\n", "load without overlaps, hours and strip", load - planning,
                (load - planning) / query);
    std::printf("  %d of %d bars marked double booked\n", marked, Shifts);
}
