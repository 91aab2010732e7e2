// Exports of a 3,000-shift schedule: .xlsx and .ics against .csv (the
// floor, the same rows written as text), and the week overview of that
// schedule from the database to a painted view.

#include "BenchRegistry.h"
#include "data/SqlText.h"
#include "data/UdmMain.h"
#include "export/ScheduleExport.h"
#include "planning/WeekModel.h"
#include "support/TestDatabase.h"
#include "widgets/WeekView.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <cstdio>

namespace {

// 3,000 shifts of 40 employees over four weeks.
ScheduleShifts bigSchedule()
{
    // Day i*28/3000 spreads the 3,000 shifts evenly over days 0 to 27 (i = 2999 gives 27), so the
    // 27 days added to start cover every shift, about 107 a day; employee, position and start time
    // cycle by 40, 5 and 14.
    ScheduleShifts s;
    s.scheduleId = 1;
    // The quotes, comma and accented letter here, and the apostrophe and comma in each last name,
    // give the writers text that has to be quoted or escaped.
    s.name = QStringLiteral("Quarter \"Q1\", Caf\u00e9");
    s.start = QDate(2026, 1, 5);
    s.end = s.start.addDays(27);
    for (int i = 0; i < 3000; ++i) {
        ShiftRecord r;
        r.shiftId = i + 1;
        r.serverId = 1 + i % 40;
        r.firstName = QStringLiteral("First%1").arg(r.serverId);
        r.lastName = QStringLiteral("O'Last, %1").arg(r.serverId);
        r.positionId = 1 + i % 5;
        r.position = QStringLiteral("Position %1").arg(r.positionId);
        r.positionColor = 0x00FFFF;
        r.date = s.start.addDays(i * 28 / 3000);
        // Start hours run from 6 to 19 and minutes step 0, 15, 30, 45, so with 8-hour shifts the
        // late ones pass midnight: i = 13 starts at 19:15 and ends at 03:15 on the next day.
        r.start = QDateTime(r.date, QTime(6 + i % 14, (i % 4) * 15), Qt::UTC);
        r.end = r.start.addSecs(8 * 3600);
        // Raw 125000 and 80000 are the same rate and hours that the week-overview bench writes as
        // 12.5 and 8.
        r.rate = Decimal4::fromRaw(125000);
        r.hours = Decimal4::fromRaw(80000);
        r.closing = i % 3 == 0;
        s.shifts.push_back(r);
    }
    return s;
}

} // namespace

// The .csv is the floor: the last column divides each format's best time by the .csv's best time,
// so .csv always shows 1.0.
QUENDAL_BENCH("export: 3,000 shifts to .csv, .xlsx and .ics")
{
    const ScheduleShifts s = bigSchedule();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("s.xlsx"));
    // The calendars go to a subfolder of their own, which must exist before calendarFiles builds
    // paths in it.
    QDir(dir.path()).mkdir(QStringLiteral("ics"));
    const QString ics = dir.filePath(QStringLiteral("ics"));
    const double csvMs = Bench::bestMs(5, [&] { ScheduleExport::writeCsv(s, csv); });
    const double xlsxMs = Bench::bestMs(5, [&] { ScheduleExport::writeXlsx(s, xlsx); });
    QStringList files;
    // files is reassigned on every run, so the sizes summed below are those of the files written
    // by the last run.
    const double icsMs = Bench::bestMs(5, [&] { files = ScheduleExport::writeCalendars(s, ScheduleExport::calendarFiles(s, ics, QStringLiteral("s"))); });
    qint64 icsBytes = 0;
    for (const QString& f : files)
        icsBytes += QFileInfo(f).size();
    // Sizes are read from disk after the timed runs and shown in KiB.
    std::printf("%-28s %9s %9s %8s\n", "format", "ms", "KiB", "x csv");
    std::printf("%-28s %9.1f %9.0f %8.1f\n", ".csv (floor)", csvMs, QFileInfo(csv).size() / 1024.0, 1.0);
    std::printf("%-28s %9.1f %9.0f %8.1f\n", ".xlsx (shifts + week)", xlsxMs, QFileInfo(xlsx).size() / 1024.0,
                xlsxMs / csvMs);
    std::printf("%-28s %9.1f %9.0f %8.1f\n", qPrintable(QStringLiteral(".ics (%1 files)").arg(files.size())), icsMs,
                icsBytes / 1024.0, icsMs / csvMs);
}

QUENDAL_BENCH("week overview: 3,000 shifts from the database to a painted view")
{
    TestDatabase db;
    const ScheduleShifts s = bigSchedule();
    {
        // All the rows go in under one transaction scope and are committed once, so the 3,000
        // shift inserts do not each commit.
        TdmMain::TransactionScope scope(*dmMain);
        for (int i = 1; i <= 40; ++i)
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, "
                                              "SERVERNUMBER) VALUES (%1, 'First%1', 'Last%1', 1, %1)")
                                   .arg(i));
        for (int i = 1; i <= 5; ++i)
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) "
                                              "VALUES (%1, 'Position %1', 65535)")
                                   .arg(i));
        // Schedule 1 gets the same start and end as the generated schedule, so shiftsOf(1) below
        // covers every inserted shift.
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, "
                                          "SCHEDULER_END) VALUES (1, 'Four weeks', %1, %2)")
                               .arg(SqlText::quotedDate(s.start), SqlText::quotedDate(s.end)));
        for (const ShiftRecord& r : s.shifts)
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, "
                                              "SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES "
                                              "(1, %1, %2, %3, %4, %5, %6, 12.5, 8)")
                                   .arg(r.serverId)
                                   .arg(r.positionId)
                                   .arg(SqlText::quotedDateTime(r.start), SqlText::quotedDateTime(r.end),
                                        SqlText::quotedDate(r.date))
                                   .arg(r.closing ? 1 : 0));
        scope.commit();
    }
    TWeekView view;
    // Sized and shown so that grab() lays out and paints the view as on screen.
    view.resize(1400, 800);
    view.show();
    double loadMs = 0;
    // The inner timer covers only the database read; loadMs keeps the read time of the last run,
    // while ms is the best of the three whole runs.
    const double ms = Bench::bestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        ScheduleShifts loaded(ScheduleData::shiftsOf(1));
        loadMs = t.nsecsElapsed() / 1e6;
        view.weekModel()->setOverview(WeekOverview(std::move(loaded)));
        view.grab(); // laid out and painted
    });
    // The counts come back from the model, so they show what was loaded and laid out.
    std::printf("%d shifts, %d employees x %d days: %.0f ms (query %.0f ms; limit well under 1000 ms)\n",
                int(view.weekModel()->overview().shifts().size()), int(view.weekModel()->overview().rows().size()),
                int(view.weekModel()->overview().days().size()), ms, loadMs);
}
