/*
 * Holds the program's one FBDB connection and opens the query handles the windows use on it.
 * Connect reopens the connection with the stored host and path and records why it failed.
 * OpenQuery and OpenRead hand out FbQuery objects whose transactions are already started, and
 * CloseQuery commits them. ExecuteSQL runs one statement on its own or inside the innermost
 * TransactionScope; scopes chain through m_scope and each scope's m_outer.
 */
#include "UdmMain.h"

#include "FbError.h"
#include "FbLocalFiles.h"

TdmMain* dmMain = nullptr;

bool TdmMain::Connect()
{
    if (m_path.isEmpty())
        throw DatabaseError(QStringLiteral("Path and/or Host not set"));
    FBDB.close();
    FBDB.setParams({QStringLiteral("sysdba"), QStringLiteral("plumtiger"), m_host, m_path});
    // Both failure details are reset, so they describe only this attempt.
    m_fileInUse = false;
    m_localProblem.clear();
    try {
        FBDB.open();
        // Started with the connection, so that the first reads wait for
        // one round trip less; a failure here shows with the first read.
        try {
            FBDB.readTransaction();
        } catch (const DatabaseError&) {
        }
        return true;
    } catch (const DatabaseError& e) {
        m_fileInUse = e.isFileInUse();
    } catch (const std::exception&) {
    }
    // The local file is examined only for a path without a host, and only when the file was not
    // simply held by another process.
    if (m_host.isEmpty() && !m_fileInUse)
        m_localProblem = FbLocalFiles::accessProblem(m_path);
    return false;
}

void TdmMain::OpenQuery(const QString& sql, Query& q)
{
    open(sql, q, FbTransaction::Kind::Snapshot);
}

void TdmMain::OpenRead(const QString& sql, Query& q)
{
    open(sql, q, FbTransaction::Kind::SharedRead);
}

void TdmMain::open(const QString& sql, Query& q, FbTransaction::Kind kind)
{
    // Any earlier handle in q is replaced, which releases its query and transaction.
    q = std::make_unique<FbQuery>(FBDB, kind);
    try {
        q->transaction().start();
        if (!sql.isEmpty()) {
            q->setSql(sql);
            q->open();
        }
    } catch (...) {
        // A failed statement's transaction is rolled back and released now.
        q.reset();
        throw;
    }
}

void TdmMain::CloseQuery(Query& q)
{
    if (!q)
        return;
    // The handle is moved out first, so the caller's handle is empty even when close or commit
    // throws.
    Query held = std::move(q);
    held->close();
    held->transaction().commit();
}

void TdmMain::ExecuteSQL(const QString& sql)
{
    // Inside a scope nothing is committed here; the scope's commit or its destructor decides.
    if (m_scope) {
        m_scope->execute(sql);
        return;
    }
    FbTransaction tr(FBDB);
    tr.execute(sql);
    tr.commit();
}

TdmMain::TransactionScope::TransactionScope(TdmMain& dm)
    : m_dm(dm), m_tr(dm.FBDB), m_outer(dm.m_scope)
{
    m_tr.start();
    m_dm.m_scope = &m_tr;
}

TdmMain::TransactionScope::~TransactionScope()
{
    // The outer scope is restored first, so ExecuteSQL stops joining this transaction before the
    // rollback runs.
    m_dm.m_scope = m_outer;
    m_tr.rollbackQuietly();
}

void TdmMain::TransactionScope::commit()
{
    m_tr.commit();
    m_dm.m_scope = m_outer;
}
