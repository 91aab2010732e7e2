/*
 * Reads and writes the employee and position tables for the staff editors. Reads share one
 * pattern: a ScopedQuery on statement text built with SqlText, a walk over its rows to eof, then
 * close and return plain values, so that no result set outlives the call. Pick lists go through
 * choicesOf, which takes the shown text from column 0 and the id from column 1. Writes go through
 * dmMain->ExecuteSQL and so join an open TransactionScope when there is one. The RecordStatements
 * hold the SQL that the editing windows give their record sets.
 */
#include "StaffData.h"

#include "ScopedQuery.h"
#include "SqlText.h"

namespace StaffData {

namespace {

// Column 0 of the first row is read without an eof check, so the statement must return a row; the
// generator statements below select from RDB$Database, which has one row.
qint64 nextValue(const QString& statement)
{
    ScopedQuery q(statement);
    const qint64 value = q->field(0).asInteger();
    q.close();
    return value;
}

// Column names the shifts' use by column: ServerID or PositionID.
std::vector<ScheduleUse> shiftsNaming(const QString& column, qint64 id)
{
    std::vector<ScheduleUse> out;
    // The left join keeps shifts whose schedule row is gone: they group under a null name.
    // Grouping by the id as well keeps two schedules that share a name apart.
    ScopedQuery q(QStringLiteral("SELECT Scheduler.Scheduler_Name, COUNT(*) AS Shifts FROM Schedule LEFT JOIN Scheduler ON "
                                 "Scheduler.Scheduler_ID = Schedule.Scheduler_ID WHERE Schedule.%1 = %2 GROUP BY "
                                 "Schedule.Scheduler_ID, Scheduler.Scheduler_Name ORDER BY Scheduler.Scheduler_Name")
                      .arg(column, SqlText::integer(id)));
    for (; !q->eof(); q->next()) {
        const FbValue& name = q->fieldByName(QStringLiteral("Scheduler_Name"));
        // A missing schedule reads as empty text with scheduleOnFile false, so callers can tell it
        // from a schedule whose name is blank.
        out.push_back({name.isNull() ? QString() : name.asString(), !name.isNull(),
                       q->fieldByName(QStringLiteral("Shifts")).asInteger()});
    }
    q.close();
    return out;
}

} // namespace

const RecordStatements& employeeRecords()
{
    // Built once on the first call and shared by reference afterwards. Employees' update and
    // delete find the row by RDB$DB_KEY, so an edit may change SERVERID itself.
    static const RecordStatements statements{
        {
            QStringLiteral("SELECT SERVERID"),
            QStringLiteral("     , SERVERFIRST"),
            QStringLiteral("     , SERVERLAST"),
            QStringLiteral("     , ISACTIVE,"),
            QStringLiteral("     ServerNumber"),
            QStringLiteral("FROM SERVERS"),
        },
        {
            QStringLiteral("INSERT INTO SERVERS("),
            QStringLiteral("   SERVERID,"),
            QStringLiteral("   SERVERFIRST,"),
            QStringLiteral("   SERVERLAST,"),
            QStringLiteral("   ISACTIVE,"),
            QStringLiteral("   SERVERNUMBER)"),
            QStringLiteral("VALUES ("),
            QStringLiteral("   :SERVERID,"),
            QStringLiteral("   :SERVERFIRST,"),
            QStringLiteral("   :SERVERLAST,"),
            QStringLiteral("   :ISACTIVE,"),
            QStringLiteral("   :SERVERNUMBER)"),
        },
        {
            QStringLiteral("UPDATE SERVERS SET"),
            QStringLiteral("   SERVERID = :SERVERID,"),
            QStringLiteral("   SERVERFIRST = :SERVERFIRST,"),
            QStringLiteral("   SERVERLAST = :SERVERLAST,"),
            QStringLiteral("   ISACTIVE = :ISACTIVE,"),
            QStringLiteral("   SERVERNUMBER = :SERVERNUMBER"),
            QStringLiteral("WHERE"),
            QStringLiteral("RDB$DB_KEY = :DB_KEY"),
        },
        {
            QStringLiteral("DELETE FROM SERVERS"),
            QStringLiteral("WHERE"),
            QStringLiteral("RDB$DB_KEY = :DB_KEY"),
        },
    };
    return statements;
}

const RecordStatements& positionRecords()
{
    // Positions are found by the OLD_POSITIONID parameter, so an edit that changes the PositionID
    // still reaches the row it started from.
    static const RecordStatements statements{
        {
            QStringLiteral("SELECT POSITIONID"),
            QStringLiteral("     , POSITIONNAME"),
            QStringLiteral("     , POSITION_COLOR"),
            QStringLiteral("FROM POSITIONS"),
        },
        {
            QStringLiteral("INSERT INTO POSITIONS("),
            QStringLiteral("   POSITIONID, /*PK*/"),
            QStringLiteral("   POSITIONNAME,"),
            QStringLiteral("   POSITION_COLOR)"),
            QStringLiteral("VALUES ("),
            QStringLiteral("   :POSITIONID,"),
            QStringLiteral("   :POSITIONNAME,"),
            QStringLiteral("   :POSITION_COLOR)"),
        },
        {
            QStringLiteral("UPDATE POSITIONS SET"),
            QStringLiteral("   POSITIONID = :POSITIONID, /*PK*/"),
            QStringLiteral("   POSITIONNAME = :POSITIONNAME,"),
            QStringLiteral("   POSITION_COLOR = :POSITION_COLOR"),
            QStringLiteral("WHERE"),
            QStringLiteral("   POSITIONID = :OLD_POSITIONID"),
        },
        {
            QStringLiteral("DELETE FROM POSITIONS"),
            QStringLiteral("WHERE"),
            QStringLiteral("   POSITIONID = :OLD_POSITIONID"),
        },
    };
    return statements;
}

qint64 nextEmployeeNumber()
{
    // GEN_ID with step 1 advances the generator and returns the new value; the number is used up
    // even when the new record is never saved.
    return nextValue(QStringLiteral("SELECT GEN_ID(G_serversServerNumberGen33, 1) FROM RDB$Database"));
}

qint64 nextPositionId()
{
    return nextValue(QStringLiteral("SELECT GEN_ID(G_positionsPositionIDGen24, 1) FROM RDB$Database"));
}

Choices choicesOf(const QString& statement)
{
    Choices out;
    ScopedQuery q(statement);
    // The text comes from column 0 and the id from column 1, narrowed to qint32, whatever names
    // the statement gives them.
    for (; !q->eof(); q->next())
        out.push_back({q->field(0).asString(), qint32(q->field(1).asInteger())});
    q.close();
    return out;
}

Choices positionsOf(qint64 serverId)
{
    // There is no ORDER BY, so rows come in whatever order the server returns them.
    return choicesOf(QStringLiteral("SELECT PositionName, PositionID FROM CurrentPositions WHERE ServerID = ")
                     + SqlText::integer(serverId));
}

Choices positionsNotHeldBy(qint64 serverId)
{
    // The subquery leaves out the positions the employee holds; for an employee who holds none,
    // every position is listed.
    return choicesOf(QStringLiteral("SELECT PositionName, PositionID FROM Positions WHERE PositionID NOT IN "
                                    "(SELECT PositionID FROM CurrentPositions WHERE ServerID = ")
                     + SqlText::integer(serverId) + u')');
}

Choices positionsForShift(qint64 serverId)
{
    Choices out;
    // Columns are read by name, because this select lists the id first, the other way round from
    // what choicesOf expects.
    ScopedQuery q(QStringLiteral("SELECT CurrentPositions.PositionID, CURRENTPOSITIONS.POSITIONNAME FROM CURRENTPOSITIONS "
                                 "WHERE ServerID = ")
                  + SqlText::integer(serverId) + QStringLiteral(" ORDER BY CURRENTPOSITIONS.POSITIONNAME ;"));
    for (; !q->eof(); q->next())
        out.push_back({q->fieldByName(QStringLiteral("PositionName")).asString(),
                       qint32(q->fieldByName(QStringLiteral("PositionID")).asInteger())});
    q.close();
    return out;
}

Decimal4 payRate(qint64 serverId, qint64 positionId)
{
    ScopedQuery q(QStringLiteral("SELECT Rate FROM CurrentPositions WHERE ServerID = ") + SqlText::integer(serverId)
                  + QStringLiteral(" AND PositionID = ") + SqlText::integer(positionId) + QStringLiteral(";"));
    // No matching row, for example a position taken away meanwhile, gives a default-constructed
    // Decimal4.
    const Decimal4 rate = q->eof() ? Decimal4() : q->field(0).asMoney();
    q.close();
    return rate;
}

QString employeeName(qint64 serverId)
{
    // The same SqlText expression as the lists use, so the name here matches the one shown there;
    // the number shows when both name parts are blank.
    ScopedQuery q(QStringLiteral("SELECT ") + SqlText::employeeName() + QStringLiteral(" FROM Servers WHERE ServerID = ")
                  + SqlText::integer(serverId));
    const QString name = q->eof() ? QString() : q->field(0).asString();
    q.close();
    return name;
}

QHash<int, QString> positionNames()
{
    QHash<int, QString> out;
    // The hash is keyed by PositionID, so a repeated id would keep the name inserted last.
    for (const Choice& c : choicesOf(QStringLiteral("SELECT PositionName, PositionID FROM Positions")))
        out.insert(c.id, c.text);
    return out;
}

Choices employeesByName()
{
    return choicesOf(QStringLiteral("SELECT ") + SqlText::employeeName()
                     + QStringLiteral(" As Server, ServerID FROM Servers ORDER BY ServerFirst, ServerLast"));
}

Choices employeesOnSchedule(int schedulerId)
{
    // DISTINCT folds an employee's many shifts into one row. ORDER BY 1 sorts by the name
    // expression as text, so employees known only by number sort "10" before "9".
    return choicesOf(QStringLiteral("SELECT DISTINCT ") + SqlText::employeeName(QStringLiteral("SERVERS"))
                     + QStringLiteral(" AS EMPLOYEE, SERVERS.SERVERID FROM SERVERS "
                                      "INNER JOIN SCHEDULE ON SCHEDULE.SERVERID = SERVERS.SERVERID WHERE SCHEDULE.SCHEDULER_ID = ")
                     + SqlText::integer(schedulerId) + QStringLiteral(" ORDER BY 1"));
}

void givePosition(qint64 serverId, qint64 positionId, Decimal4 rate)
{
    // The name is read without an eof check, so positionId must exist; it is copied into
    // CurrentPositions beside the id.
    ScopedQuery q(QStringLiteral("SELECT PositionName FROM Positions WHERE PositionID = ") + SqlText::integer(positionId));
    const QString positionName = q->field(0).asString();
    q.close();
    // The rate goes in as plain decimal text and the name through SqlText::quoted, so an
    // apostrophe in a position name stays inside its literal.
    dmMain->ExecuteSQL(QStringLiteral("INSERT INTO CurrentPositions (ServerID, PositionID, PositionName, Rate) VALUES (")
                       + SqlText::integer(serverId) + QStringLiteral(", ") + SqlText::integer(positionId)
                       + QStringLiteral(", ") + SqlText::quoted(positionName) + QStringLiteral(", ")
                       + rate.formatPlain() + u')');
}

void takePosition(qint64 serverId, qint64 positionId)
{
    // Every CurrentPositions row that matches both ids is removed.
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM CurrentPositions WHERE PositionID = ") + SqlText::integer(positionId)
                       + QStringLiteral(" AND ServerID = ") + SqlText::integer(serverId));
}

std::vector<ScheduleUse> shiftsOfEmployee(qint64 serverId)
{
    // The column name is spliced into the statement text, so only these two fixed names ever reach
    // it.
    return shiftsNaming(QStringLiteral("ServerID"), serverId);
}

std::vector<ScheduleUse> shiftsOfPosition(qint64 positionId)
{
    return shiftsNaming(QStringLiteral("PositionID"), positionId);
}

} // namespace StaffData
