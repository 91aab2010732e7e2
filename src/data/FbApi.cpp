/*
 * Holds process-wide handles to the Firebird client library and turns its failed status vectors
 * into DatabaseError. The gds codes kept in each error are what the classification helpers below
 * test to tell lock conflicts, lost connections, oversized values and busy files apart.
 */
#include "FbApi.h"

#include "FbError.h"

#include <algorithm>
#include <cerrno>

using namespace Firebird;

namespace FbApi {

IMaster* master()
{
    // Fetched once, on first use, and kept for the rest of the process; the dispatcher below is
    // cached the same way, while util is asked for on each call.
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    return master()->getUtilInterface();
}

IProvider* provider()
{
    // The dispatcher chooses the embedded engine for a bare path and the
    // remote provider for host:path.
    static IProvider* p = master()->getDispatcher();
    return p;
}

QString formatStatus(const IStatus* status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, const_cast<IStatus*>(status));
    return QString::fromUtf8(buffer).trimmed();
}

std::vector<long> statusCodes(const IStatus* status)
{
    std::vector<long> codes;
    const intptr_t* v = const_cast<IStatus*>(status)->getErrors();
    // Entries come as a kind followed by its value. A counted string takes two slots, so it is
    // stepped over once more to keep the walk aligned on kinds.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_cstring)
            ++v; // a length before the pointer
        else if (kind == isc_arg_gds)
            codes.push_back(long(*v));
        ++v;
    }
    return codes;
}

void clearStaleErrno()
{
    errno = 0;
}

void rethrow(const FbException& e)
{
    throw DatabaseError(formatStatus(e.getStatus()), statusCodes(e.getStatus()));
}

} // namespace FbApi

DatabaseError DatabaseError::explained(const QString& plain, const DatabaseError& e)
{
    // The combined text leads with the plain explanation, while databaseText stays the database's
    // own. Explaining an already explained error therefore does not nest the earlier explanation.
    DatabaseError out(plain + QStringLiteral("\n\n") + e.databaseText(), e.codes());
    out.m_databaseText = e.databaseText();
    return out;
}

bool DatabaseError::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool DatabaseError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock)
        || hasCode(isc_lock_timeout);
}

bool DatabaseError::isConnectionLost() const
{
    for (long c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection,
                   isc_att_shutdown, isc_shutdown})
        if (hasCode(c))
            return true;
    return false;
}

bool DatabaseError::isValueTooLarge() const
{
    return hasCode(isc_arith_except) || hasCode(isc_string_truncation) || hasCode(isc_numeric_out_of_range);
}

bool DatabaseError::isFileInUse() const
{
    return hasCode(isc_already_opened);
}
