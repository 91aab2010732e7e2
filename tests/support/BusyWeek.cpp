/*
 * Builds the SQL inserts for the week that BusyWeek's fields describe, in an order where each
 * row's parents come first. That order is one position and one schedule spanning seven days from
 * monday; then, for each employee, a server row, that server's position and rate, one availability
 * row and sometimes a time-off row; and last the shifts. The statements run in the given order.
 */
#include "BusyWeek.h"

namespace {

// Dates are written month first, the same form the tests' literal date strings use.
QString day(QDate d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

QStringList BusyWeek::statements() const
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (%1, 'Busy Server', 0)")
               .arg(positionId);
    sql << QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                          "VALUES (%1, 'Busy', '%2', '%3')")
               .arg(schedulerId)
               .arg(day(monday), day(monday.addDays(6)));
    // Employee k gets id firstServerId + k and names built from that id, e.g. k = 0 gives 1001,
    // 'First1001', 'Last1001'.
    for (int k = 0; k < employees; ++k) {
        const int s = firstServerId + k;
        sql << QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                              "VALUES (%1, 'First%1', 'Last%1', 1, %1)")
                   .arg(s);
        sql << QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) "
                              "VALUES (%1, %2, 'Busy Server', %3)")
                   .arg(s)
                   .arg(positionId)
                   .arg(10 + k % 7);
        // Weekday k % 7 + 1 runs from 1 to 7, so the employees are spread over the seven weekdays;
        // minutes 1080 to 1440 span hour 18 to midnight.
        sql << QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND) "
                              "VALUES (%1, %2, 1080, 1440, 1)")
                   .arg(s)
                   .arg(k % 7 + 1);
        // True for k = 4, 9, 14 and so on: one employee in five, 12 of the default 60. For k = 4,
        // time off starts 4 days after monday and ends 5 days after.
        if (k % 5 == 4)
            sql << QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, REASON, STATE) "
                                  "VALUES (%1, '%2', '%3', 'Exams', 1)")
                       .arg(s)
                       .arg(day(monday.addDays(k % 7)), day(monday.addDays(k % 7 + 1)));
    }
    // Shift i falls on day i % 7 and goes to server i % employees in turn. With the defaults, 400
    // = 60 × 6 + 40, so the first 40 servers get 7 shifts and the rest get 6.
    for (int i = 0; i < shifts; ++i) {
        const QString d = day(monday.addDays(i % 7));
        // Start hours run from 6 to 17, e.g. i = 3 gives 6 + 15 % 12 = 9. The shift ends 6 hours
        // later, at 23 at the latest, so it stays on its date.
        const int hour = 6 + (i * 5) % 12;
        sql << QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                              "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, '%4 %5:00:00', "
                              "'%4 %6:00:00', '%4', 0, 11, 6)")
                   .arg(schedulerId)
                   .arg(firstServerId + i % employees)
                   .arg(positionId)
                   .arg(d)
                   .arg(hour, 2, 10, QLatin1Char('0'))
                   .arg(hour + 6, 2, 10, QLatin1Char('0'));
    }
    return sql;
}
