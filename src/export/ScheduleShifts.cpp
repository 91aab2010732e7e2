/*
 * Turns one schedule's database rows into plain ShiftRecord values and supplies the display text
 * and colours the exports print for them. load runs two queries in turn: first the schedule's name
 * and date range, then every shift joined to its employee, position and shift note, ordered by
 * date, start and id. It then attaches the schedule's day notes. When a joined row is absent, the
 * name helpers print a placeholder instead of empty text. days() widens the schedule's own range
 * so it covers any shift dated outside it. Position colours are packed with red in the low byte,
 * and color() and contrastTextColor unpack them into QColor.
 */
#include "ScheduleShifts.h"

#include "data/SqlText.h"
#include "staff/PositionColors.h"
#include "data/ScopedQuery.h"

// Flattens line breaks so a name or note stays on one line in a table or a .csv row. The CRLF pair
// is replaced first so it becomes one space rather than two; for example "A\r\nB" becomes "A B".
// Lone CR and LF characters are replaced after that.
QString oneLine(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// The text written in the Closing column of the exports.
QString closingText(bool closing)
{
    return closing ? QStringLiteral("Yes") : QStringLiteral("No");
}

// employeeOnFile is false when the outer join found no employee row, and then the placeholder is
// used whatever the name fields hold. A single space joins the two names only when both are
// present, so a missing first or last name leaves no stray space.
QString ShiftRecord::employeeName() const
{
    if (!employeeOnFile)
        return QStringLiteral("(employee no longer on file)");
    if (firstName.isEmpty())
        return oneLine(lastName);
    if (lastName.isEmpty())
        return oneLine(firstName);
    return oneLine(firstName + QLatin1Char(' ') + lastName);
}

QString ShiftRecord::positionName() const
{
    // The placeholder is returned when the position row is gone, even if a name was read.
    return positionOnFile ? oneLine(position) : QStringLiteral("(position no longer on file)");
}

// Starts from the schedule's own start and end and widens them to the earliest and latest shift
// date. For example, with a schedule of the 4th to the 10th and a shift on the 11th, last becomes
// the 11th. An invalid bound is replaced by the first shift's date; with no shifts, the bounds are
// returned as stored.
ScheduleShifts::Days ScheduleShifts::days() const
{
    Days d{start, end};
    for (const ShiftRecord& s : shifts) {
        if (!d.first.isValid() || s.date < d.first)
            d.first = s.date;
        if (!d.last.isValid() || s.date > d.last)
            d.last = s.date;
    }
    return d;
}

QString ScheduleShifts::dayNote(QDate day) const
{
    // A day with no note gives an empty QString.
    const auto it = dayNotes.find(day);
    return it == dayNotes.end() ? QString() : it->second;
}

QColor ShiftRecord::color() const
{
    // Red is in the low byte, green in the next and blue in the third, so 0x0000FF gives pure red.
    // The default 0xFFFFFF gives white.
    return QColor(int(positionColor & 0xFF), int((positionColor >> 8) & 0xFF), int((positionColor >> 16) & 0xFF));
}

QColor contrastTextColor(const QColor& background)
{
    // Packs the QColor into the same red-low layout that ContrastFontColor takes, then unpacks its
    // result the same way.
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
        // If no schedule row exists, name, start and end keep their defaults, and the shift query
        // still runs.
        if (!q->eof()) {
            out.name = q->fieldByName(QStringLiteral("SCHEDULER_NAME")).asString();
            out.start = q->fieldByName(QStringLiteral("SCHEDULER_START")).asDate();
            out.end = q->fieldByName(QStringLiteral("SCHEDULER_END")).asDate();
        }
        // The header query is closed, and its scope ends, before the shift query is opened.
        q.close();
    }
    // Outer joins: a shift whose employee or position is gone still counts
    // in the hours and cost, as in the statistics.
    ScopedQuery q(QStringLiteral("SELECT SCHEDULE.SCHEDULEID, SCHEDULE.SERVERID, SERVERS.SERVERFIRST, SERVERS.SERVERLAST, "
                                 "SERVERS.SERVERID AS EMPLOYEE_ON_FILE, SERVERS.SERVERNUMBER, "
                                 "SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, POSITIONS.POSITION_COLOR, "
                                 "POSITIONS.POSITIONID AS POSITION_ON_FILE, "
                                 "SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEEND, "
                                 "SCHEDULE.RATE, SCHEDULE.TOTALHOURS, SCHEDULE.SCHEDULECLOSE, QS_SHIFT_NOTES.NOTE "
                                 "FROM SCHEDULE LEFT JOIN SERVERS ON SERVERS.SERVERID = SCHEDULE.SERVERID "
                                 "LEFT JOIN QS_SHIFT_NOTES ON QS_SHIFT_NOTES.SCHEDULEID = SCHEDULE.SCHEDULEID "
                                 "LEFT JOIN POSITIONS ON POSITIONS.POSITIONID = SCHEDULE.POSITIONID "
                                 "WHERE SCHEDULE.SCHEDULER_ID = ")
                  + SqlText::integer(schedulerId)
                  + QStringLiteral(" ORDER BY SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEID"));
    // Rows arrive in the ORDER BY order, so shifts is sorted by date, start and id.
    for (; !q->eof(); q->next()) {
        ShiftRecord r;
        r.shiftId = q->fieldByName(QStringLiteral("SCHEDULEID")).asInteger();
        r.serverId = int(q->fieldByName(QStringLiteral("SERVERID")).asInteger());
        r.firstName = q->fieldByName(QStringLiteral("SERVERFIRST")).asString();
        r.lastName = q->fieldByName(QStringLiteral("SERVERLAST")).asString();
        // EMPLOYEE_ON_FILE is SERVERS.SERVERID under another name, so it is null only when the
        // outer join matched no employee. serverId still comes from SCHEDULE either way.
        r.employeeOnFile = !q->fieldByName(QStringLiteral("EMPLOYEE_ON_FILE")).isNull();
        // Left empty for an employee who is no longer on file.
        if (r.employeeOnFile)
            r.employeeNumber = q->fieldByName(QStringLiteral("SERVERNUMBER")).asString();
        r.positionId = int(q->fieldByName(QStringLiteral("POSITIONID")).asInteger());
        r.position = q->fieldByName(QStringLiteral("POSITIONNAME")).asString();
        r.positionOnFile = !q->fieldByName(QStringLiteral("POSITION_ON_FILE")).isNull();
        const FbValue& color = q->fieldByName(QStringLiteral("POSITION_COLOR"));
        // Without a position row or a colour, the record keeps its white default.
        if (!color.isNull())
            r.positionColor = quint32(color.asInteger());
        r.start = q->fieldByName(QStringLiteral("SCHEDULESTART")).asDateTime();
        r.end = q->fieldByName(QStringLiteral("SCHEDULEEND")).asDateTime();
        const FbValue& date = q->fieldByName(QStringLiteral("SCHEDULEDATE"));
        // A shift with no SCHEDULEDATE takes the calendar day of its start time.
        r.date = date.isNull() ? r.start.date() : date.asDate();
        const FbValue& rate = q->fieldByName(QStringLiteral("RATE"));
        const FbValue& hours = q->fieldByName(QStringLiteral("TOTALHOURS"));
        // The flags keep nulls apart from zero, so exports can leave a cell blank. The values
        // themselves default to zero.
        r.hasRate = !rate.isNull();
        r.hasHours = !hours.isNull();
        r.rate = r.hasRate ? rate.asMoney() : Decimal4();
        r.hours = r.hasHours ? hours.asMoney() : Decimal4();
        const FbValue& close = q->fieldByName(QStringLiteral("SCHEDULECLOSE"));
        // Only the value 1 marks a closing shift; null and every other value mean false.
        r.closing = !close.isNull() && close.asInteger() == 1;
        r.note = q->fieldByName(QStringLiteral("NOTE")).asString();
        out.shifts.push_back(std::move(r));
    }
    q.close();
    out.dayNotes = NoteStore::dayNotesOf(schedulerId);
    return out;
}
