#pragma once

#include "FbError.h"
#include "FbTransaction.h"

#include <QString>

// Runs body(tr) in one transaction of db and returns what it returns: the
// transaction is committed when keep(result) holds and rolled back otherwise
// and on every error. Given a busyMessage, a record locked by another
// workstation is told in its words, with the server's message kept below.
template <typename F, typename Keep>
auto inOneTransaction(FbConnection& db, F&& body, Keep keep, const QString& busyMessage = QString())
{
    FbTransaction tr(db); // rolled back on any way out without a commit
    try {
        auto result = body(tr);
        if (keep(result))
            tr.commit();
        else
            tr.rollback();
        return result;
    } catch (const DatabaseError& e) {
        if (!busyMessage.isEmpty() && e.isLockConflict())
            throw DatabaseError::explained(busyMessage, e);
        throw;
    }
}
