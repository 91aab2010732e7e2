#pragma once

#include "ShiftStore.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <optional>

// Several shifts written together: one transaction, every row checked as a
// single write of ShiftStore checks it, and nothing kept when one row is
// refused. A paste, a copied day or week, a move or a delete of a selection.
class ShiftBatch {
public:
    // The row (index into the list given) that stopped the write, and why.
    struct Refusal {
        int row = -1;
        ShiftStore::Outcome outcome = ShiftStore::Outcome::Saved;
    };

    ShiftBatch();
    explicit ShiftBatch(FbConnection& db) : m_db(db) {}

    // "add these shifts": each row's id is set when all went in; untouched
    // when one was refused.
    std::optional<Refusal> add(QList<ShiftStore::Shift>& rows);
    // "change these shifts": now[i] over loaded[i], when each still holds
    // what was loaded (times, employee, position, closing flag, rate).
    std::optional<Refusal> change(const QList<ShiftStore::Shift>& loaded, const QList<ShiftStore::Shift>& now);
    // "delete these shifts", each only while it still holds what was loaded.
    std::optional<Refusal> remove(const QList<ShiftStore::Shift>& loaded);

    // The shifts belonging to the days first..last, of one schedule or
    // (schedulerId 0) of every schedule; by day, then start.
    QList<ShiftStore::Shift> shiftsBetween(QDate first, QDate last, int schedulerId = 0);

    // Each employee's pay rate at each position they hold, keyed by
    // rateKey(serverId, positionId).
    QHash<qint64, Decimal4> rates();
    static qint64 rateKey(int serverId, int positionId) { return (qint64(serverId) << 32) | quint32(positionId); }

    // "The shift of Ann Lee on Sat 3/7/2026 was not written: ..." style
    // text for a refusal; employee names the row's employee.
    static QString message(const Refusal& r, const QString& shiftText);

private:
    template <typename F>
    std::optional<Refusal> eachRow(int rows, F write);

    FbConnection& m_db;
};
