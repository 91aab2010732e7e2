// "Who can take this shift" for a shop of 60 employees who all hold the
// position, with a week of 400 shifts, availability and time off: the time
// of the whole list (read and ranking) and the statements it sends.
//   build/bin/quendal-bench who-can-take

#include "BenchRegistry.h"
#include "data/AvailabilityStore.h"
#include "planning/WhoCanTake.h"
#include "support/TestDatabase.h"

#include <cstdio>

QUENDAL_BENCH("who-can-take")
{
    constexpr int Employees = 60;
    constexpr int Shifts = 400;
    constexpr int Runs = 25;
    TestDatabase db;
    const QDate monday(2026, 3, 9);
    {
        TdmMain::TransactionScope scope(*dmMain);
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (1, 'Server', 0)"));
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                                          "VALUES (1, 'Busy', '03/09/2026', '03/15/2026')"));
        for (int s = 1; s <= Employees; ++s) {
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                                              "VALUES (%1, 'First%1', 'Last%1', 1, %1)").arg(s));
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) "
                                              "VALUES (%1, 1, 'Server', %2)").arg(s).arg(10 + s % 7));
            // Every employee unavailable one evening; every fifth off one day.
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND) "
                                              "VALUES (%1, %2, 1080, 1440, 1)").arg(s).arg(s % 7 + 1));
            if (s % 5 == 0)
                dmMain->ExecuteSQL(QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, STATE) VALUES (%1, '%2', '%3', 1)")
                                       .arg(s)
                                       .arg(monday.addDays(s % 7).toString(QStringLiteral("MM/dd/yyyy")),
                                            monday.addDays(s % 7 + 1).toString(QStringLiteral("MM/dd/yyyy"))));
        }
        for (int i = 0; i < Shifts; ++i) {
            const QString day = monday.addDays(i % 7).toString(QStringLiteral("MM/dd/yyyy"));
            const int hour = 6 + (i * 5) % 12;
            dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                                              "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (1, %1, 1, '%2 %3:00:00', "
                                              "'%2 %4:00:00', '%2', 0, 11, 6)")
                                   .arg(i % Employees + 1).arg(day).arg(hour, 2, 10, QLatin1Char('0')).arg(hour + 6, 2, 10, QLatin1Char('0')));
        }
        scope.commit();
    }

    const Planning::OpenShift shift{0, 1, QDateTime(monday.addDays(3), QTime(17, 0), Qt::UTC),
                                    QDateTime(monday.addDays(3), QTime(23, 0), Qt::UTC), Decimal4::fromDouble(6)};
    const Planning::Limits limits;
    qint64 statements = 0;
    int offers = 0;
    int free = 0;
    const double list = Bench::bestMs(Runs, [&] {
        const qint64 before = AvailabilityStore::statementsRun();
        const QList<Planning::Offer> o = Planning::whoCanTake(shift, limits, Planning::OfferOrder::FewestHours);
        statements = AvailabilityStore::statementsRun() - before;
        offers = int(o.size());
        free = int(std::count_if(o.begin(), o.end(), [](const Planning::Offer& x) { return x.reasons.isEmpty(); }));
    });
    const Planning::DaySpan days = Planning::daysForRules(shift.start.date(), limits);
    AvailabilityStore::PositionWeek week;
    const double read = Bench::bestMs(Runs, [&] { week = AvailabilityStore().positionWeek(1, days.first, days.last); });
    const double rank = Bench::bestMs(Runs, [&] {
        Planning::rankOffers(shift, week, limits, Planning::OfferOrder::FewestHours);
    });

    std::printf("%d employees holding the position, %d shifts in the week, best of %d runs\n", Employees, Shifts, Runs);
    std::printf("  %-44s %8.2f ms  (%d listed, %d with nothing against)\n", "who can take: read and rank", list, offers, free);
    std::printf("  %-44s %8.2f ms\n", "  the read alone (one snapshot)", read);
    std::printf("  %-44s %8.2f ms\n", "  ranking in memory alone", rank);
    std::printf("  %-44s %8lld\n", "statements sent, in one snapshot transaction", static_cast<long long>(statements));
}
