#include "ScheduleShifts.h"

#include "data/SqlText.h"
#include "staff/PositionColors.h"
#include "data/ScopedQuery.h"

QString ShiftRecord::employeeName() const
{
    if (firstName.isEmpty())
        return lastName;
    if (lastName.isEmpty())
        return firstName;
    return firstName + QLatin1Char(' ') + lastName;
}

QColor ShiftRecord::color() const
{
    return QColor(int(positionColor & 0xFF), int((positionColor >> 8) & 0xFF), int((positionColor >> 16) & 0xFF));
}

QColor contrastTextColor(const QColor& background)
{
    const quint32 c = ContrastFontColor(quint32(background.red()) | quint32(background.green()) << 8
                                        | quint32(background.blue()) << 16);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

ScheduleShifts ScheduleShiftsQuery::load(int schedulerId)
{
    ScheduleShifts out;
    out.scheduleId = schedulerId;
    {
        ScopedQuery q(QStringLiteral("SELECT SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END FROM SCHEDULER "
                                     "WHERE SCHEDULER_ID = ")
                      + SqlText::integer(schedulerId));
        if (!q->eof()) {
            out.name = q->fieldByName(QStringLiteral("SCHEDULER_NAME")).asString();
            out.start = q->fieldByName(QStringLiteral("SCHEDULER_START")).asDate();
            out.end = q->fieldByName(QStringLiteral("SCHEDULER_END")).asDate();
        }
        q.close();
    }
    ScopedQuery q(QStringLiteral("SELECT SCHEDULE.SCHEDULEID, SCHEDULE.SERVERID, SERVERS.SERVERFIRST, SERVERS.SERVERLAST, "
                                 "SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, POSITIONS.POSITION_COLOR, "
                                 "SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEEND, "
                                 "SCHEDULE.RATE, SCHEDULE.TOTALHOURS, SCHEDULE.SCHEDULECLOSE "
                                 "FROM SCHEDULE INNER JOIN SERVERS ON SERVERS.SERVERID = SCHEDULE.SERVERID "
                                 "INNER JOIN POSITIONS ON POSITIONS.POSITIONID = SCHEDULE.POSITIONID "
                                 "WHERE SCHEDULE.SCHEDULER_ID = ")
                  + SqlText::integer(schedulerId)
                  + QStringLiteral(" ORDER BY SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEID"));
    for (; !q->eof(); q->next()) {
        ShiftRecord r;
        r.shiftId = q->fieldByName(QStringLiteral("SCHEDULEID")).asInteger();
        r.serverId = int(q->fieldByName(QStringLiteral("SERVERID")).asInteger());
        r.firstName = q->fieldByName(QStringLiteral("SERVERFIRST")).asString();
        r.lastName = q->fieldByName(QStringLiteral("SERVERLAST")).asString();
        r.positionId = int(q->fieldByName(QStringLiteral("POSITIONID")).asInteger());
        r.position = q->fieldByName(QStringLiteral("POSITIONNAME")).asString();
        const FbValue& color = q->fieldByName(QStringLiteral("POSITION_COLOR"));
        if (!color.isNull())
            r.positionColor = quint32(color.asInteger());
        r.start = q->fieldByName(QStringLiteral("SCHEDULESTART")).asDateTime();
        r.end = q->fieldByName(QStringLiteral("SCHEDULEEND")).asDateTime();
        const FbValue& date = q->fieldByName(QStringLiteral("SCHEDULEDATE"));
        r.date = date.isNull() ? r.start.date() : date.asDate();
        r.rate = q->fieldByName(QStringLiteral("RATE")).asMoney();
        r.hours = q->fieldByName(QStringLiteral("TOTALHOURS")).asMoney();
        const FbValue& close = q->fieldByName(QStringLiteral("SCHEDULECLOSE"));
        r.closing = !close.isNull() && close.asInteger() == 1;
        out.shifts.push_back(std::move(r));
    }
    q.close();
    return out;
}
