/*
 * Keeps the projected day sales of schedules in QS_DAY_SALES and reads shifts and weekly hour
 * limits, building each statement as text with its values inlined through SqlText. Reads go
 * through Read, which opens a dmMain query and closes it on every way out. Writes go through
 * dmMain->ExecuteSQL, either inside the TransactionScope that enterSales opens or inside the scope
 * the caller of writeSales already holds.
 */
#include "LabourStore.h"

#include "FbError.h"
#include "SqlText.h"
#include "UdmMain.h"

namespace LabourStore {

namespace {

// A result set of dmMain given back on every way out.
class Read {
public:
    explicit Read(const QString& sql) { dmMain->OpenQuery(sql, m_q); }
    // Closes only while m_q is still set and swallows errors, because it may run while an
    // exception is already leaving the scope; close() lets an error from closing reach the caller.
    ~Read()
    {
        try {
            if (m_q)
                dmMain->CloseQuery(m_q);
        } catch (...) {
        }
    }
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;
    FbQuery* operator->() const { return m_q.get(); }
    void close() { dmMain->CloseQuery(m_q); }

private:
    TdmMain::Query m_q;
};

// UPDATE OR INSERT ... MATCHING overwrites the amount of an existing (schedule, day) row or
// inserts one, so entering a day twice keeps only the later figure.
QString upsertSql(int schedulerId, QDate day, Decimal4 amount)
{
    return QStringLiteral("UPDATE OR INSERT INTO QS_DAY_SALES (SCHEDULER_ID, SALES_DATE, AMOUNT) VALUES (")
        + SqlText::integer(schedulerId) + QStringLiteral(", ") + SqlText::quotedDate(day) + QStringLiteral(", ")
        + amount.formatPlain() + QStringLiteral(") MATCHING (SCHEDULER_ID, SALES_DATE)");
}

} // namespace

DaySales salesOf(int schedulerId)
{
    DaySales out;
    Read q(QStringLiteral("SELECT SALES_DATE, AMOUNT FROM QS_DAY_SALES WHERE SCHEDULER_ID = ")
           + SqlText::integer(schedulerId));
    for (; !q->eof(); q->next())
        out[q->field(0).asDate()] = q->field(1).asMoney();
    q.close();
    return out;
}

void enterSales(int schedulerId, const SalesEntries& days)
{
    TdmMain::TransactionScope scope(*dmMain);
    {
        // Figures for a schedule deleted elsewhere meanwhile would be kept for nothing.
        FbQuery q(scope.transaction());
        // The check runs in the same transaction as the writes below, and its query is closed and
        // destroyed in this block before any write runs.
        q.setSql(QStringLiteral("SELECT 1 FROM SCHEDULER WHERE SCHEDULER_ID = ") + SqlText::integer(schedulerId));
        q.open();
        const bool gone = q.eof();
        q.close();
        if (gone)
            throw DatabaseError(QStringLiteral("The schedule has been deleted on another workstation."));
    }
    for (const auto& [day, amount] : days) {
        if (amount)
            dmMain->ExecuteSQL(upsertSql(schedulerId, day, *amount));
        else
            dmMain->ExecuteSQL(deleteSalesSql(schedulerId) + QStringLiteral(" AND SALES_DATE = ")
                               + SqlText::quotedDate(day));
    }
    scope.commit();
}

DaySales copiedSales(const DaySales& sales, QDate templateStart, QDate templateEnd,
                                  QDate newStart, Decimal4 percent)
{
    DaySales out;
    // percent.raw() / 100 is percent / 100 in the same raw form, so 100 gives a factor of 1 and
    // 110 gives 1.1; integer division drops raw units below 100.
    const Decimal4 factor = Decimal4::fromRaw(percent.raw() / 100);
    for (const auto& [day, amount] : sales) {
        if (day < templateStart || day > templateEnd)
            continue;
        // Each day keeps its distance from the template's start: a day two days after
        // templateStart lands two days after newStart. Both ends of the range are included.
        out[newStart.addDays(templateStart.daysTo(day))] = amount * factor;
    }
    return out;
}

void writeSales(int schedulerId, const DaySales& sales)
{
    for (const auto& [day, amount] : sales)
        dmMain->ExecuteSQL(upsertSql(schedulerId, day, amount));
}

QString deleteSalesSql(int schedulerId)
{
    const QString all = QStringLiteral("DELETE FROM QS_DAY_SALES");
    // 0 drops the figures of every schedule; any other id limits the statement to that schedule,
    // and enterSales appends a day condition to it.
    return schedulerId == 0 ? all : all + QStringLiteral(" WHERE SCHEDULER_ID = ") + SqlText::integer(schedulerId);
}

std::vector<PaidShift> shiftsBetween(QDate first, QDate last)
{
    std::vector<PaidShift> out;
    Read q(QStringLiteral("SELECT ScheduleID, ServerID, Scheduler_ID, ScheduleDate, ScheduleStart, TotalHours, Rate "
                          "FROM Schedule WHERE ScheduleDate BETWEEN ")
           + SqlText::quotedDate(first) + QStringLiteral(" AND ") + SqlText::quotedDate(last));
    for (; !q->eof(); q->next()) {
        PaidShift s;
        s.id = q->field(0).asInteger();
        s.serverId = int(q->field(1).asInteger());
        s.schedulerId = int(q->field(2).asInteger());
        s.date = q->field(3).asDate();
        s.start = q->field(4).asDateTime();
        s.hours = q->field(5).asMoney();
        s.rate = q->field(6).asMoney();
        out.push_back(std::move(s));
    }
    q.close();
    return out;
}

QHash<int, Decimal4> weeklyLimits()
{
    QHash<int, Decimal4> out;
    Read q(QStringLiteral("SELECT SERVERID, WEEKLY_HOURS FROM QS_EMPLOYEE_RULES WHERE WEEKLY_HOURS IS NOT NULL"));
    // A server listed twice keeps the limit of the row read last, since QHash::insert replaces.
    for (; !q->eof(); q->next())
        out.insert(int(q->field(0).asInteger()), q->field(1).asMoney());
    q.close();
    return out;
}

} // namespace LabourStore
