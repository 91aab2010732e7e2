/*
 * Writes lists of shifts as one unit through ShiftStore's single-row writes, and reads a date
 * range of shifts and the current pay rates. add, change and remove each give eachRow a lambda
 * that does one ShiftStore write for row i. eachRow runs those writes inside ShiftStore::transact
 * and stops at the first row whose outcome is not Saved. It returns that outcome from the body, so
 * the transaction is not committed, and reports the row's index. The two reads each open a
 * shared-read transaction, copy the rows out and commit.
 */
#include "ShiftBatch.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "UdmMain.h"

// m_db is a reference, so the program's connection must outlive this batch.
ShiftBatch::ShiftBatch() : m_db(dmMain->FBDB) {}

template <typename F>
std::optional<ShiftBatch::Refusal> ShiftBatch::eachRow(int rows, F write)
{
    // Filled only when a row stops the loop; it is returned only when the whole transaction's
    // outcome is not Saved.
    Refusal refusal;
    const ShiftStore::Outcome o = ShiftStore(m_db).transact([&](FbTransaction& tr) {
        for (int i = 0; i < rows; ++i) {
            const ShiftStore::Outcome one = write(tr, i);
            // Returning the refused outcome ends the body, and transact commits only on Saved. For
            // example, rows 0 and 1 Saved and row 2 EmployeeGone give {2, EmployeeGone}, and rows
            // 0 and 1 are not kept.
            if (one != ShiftStore::Outcome::Saved) {
                refusal = {i, one};
                return one;
            }
        }
        return ShiftStore::Outcome::Saved;
    });
    if (o == ShiftStore::Outcome::Saved)
        return std::nullopt;
    return refusal;
}

std::optional<ShiftBatch::Refusal> ShiftBatch::add(QList<ShiftStore::Shift>& rows)
{
    // insertIn sets each id on the copy. rows takes those ids only when every row went in, so a
    // refused batch leaves the caller's list exactly as it was.
    QList<ShiftStore::Shift> written = rows;
    const auto refused = eachRow(int(written.size()), [&](FbTransaction& tr, int i) {
        return ShiftStore::insertIn(tr, written[i]);
    });
    if (!refused)
        rows = written;
    return refused;
}

std::optional<ShiftBatch::Refusal> ShiftBatch::change(const QList<ShiftStore::Shift>& loaded,
                                                      const QList<ShiftStore::Shift>& now)
{
    // loaded[i] and now[i] pair by index; Q_ASSERT checks this in debug builds only.
    Q_ASSERT(loaded.size() == now.size());
    return eachRow(int(loaded.size()), [&](FbTransaction& tr, int i) {
        return ShiftStore::updateIn(tr, loaded[i], now[i]);
    });
}

std::optional<ShiftBatch::Refusal> ShiftBatch::remove(const QList<ShiftStore::Shift>& loaded)
{
    return eachRow(int(loaded.size()), [&](FbTransaction& tr, int i) { return ShiftStore::removeIn(tr, loaded[i]); });
}

QList<ShiftStore::Shift> ShiftBatch::shiftsBetween(QDate first, QDate last, int schedulerId)
{
    FbTransaction tr(m_db, FbTransaction::Kind::SharedRead);
    FbQuery q(tr);
    QString where = QStringLiteral("WHERE ScheduleDate BETWEEN :FIRST AND :LAST");
    // schedulerId 0 means every schedule, so the clause and its SCHEDULER parameter are added
    // together or not at all.
    if (schedulerId != 0)
        where += QStringLiteral(" AND Scheduler_ID = :SCHEDULER");
    // SelectColumns ends in a space, so where can follow it directly.
    q.setSql(ShiftStore::SelectColumns + where + QStringLiteral(" ORDER BY ScheduleDate, ScheduleStart, ScheduleID"));
    q.setParam(QStringLiteral("FIRST"), first);
    q.setParam(QStringLiteral("LAST"), last);
    if (schedulerId != 0)
        q.setParam(QStringLiteral("SCHEDULER"), schedulerId);
    q.open();
    QList<ShiftStore::Shift> out;
    for (; !q.eof(); q.next())
        out << ShiftStore::fromRow(q);
    q.close();
    tr.commit();
    return out;
}

QHash<qint64, Decimal4> ShiftBatch::rates()
{
    FbTransaction tr(m_db, FbTransaction::Kind::SharedRead);
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ServerID, PositionID, Rate FROM CurrentPositions"));
    q.open();
    QHash<qint64, Decimal4> out;
    for (; !q.eof(); q.next())
        out.insert(rateKey(int(q.field(0).asInteger()), int(q.field(1).asInteger())), q.field(2).asMoney());
    q.close();
    tr.commit();
    return out;
}

QString ShiftBatch::message(const Refusal& r, const QString& shiftText)
{
    // The refusal's row index is not used here; the caller describes the refused shift in
    // shiftText.
    return QStringLiteral("Nothing was saved: the shift %1 was refused. ").arg(shiftText)
        + ShiftStore::message(r.outcome);
}
