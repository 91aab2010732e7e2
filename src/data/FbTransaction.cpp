#include "FbTransaction.h"

#include "FbApi.h"
#include "FbConnection.h"
#include "FbError.h"

#include <QRegularExpression>
#include <utility>

using namespace Firebird;

FbTransaction::~FbTransaction()
{
    rollbackQuietly();
}

void FbTransaction::start()
{
    if (m_sharedRead) {
        if (m_handle && m_generation == m_db.generation() && m_readGeneration == m_db.readGeneration())
            return;
        m_handle = m_db.readTransaction();
        m_generation = m_db.generation();
        m_readGeneration = m_db.readGeneration();
        return;
    }
    if (m_handle)
        return;
    m_db.ensureOpen();
    // A row another workstation holds is waited for a few seconds, not for
    // as long as that workstation keeps it.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_write, isc_tpb_wait,
                                        isc_tpb_lock_timeout, 1, lockTimeoutSeconds};
    const auto begin = [&] {
        m_db.run([&] {
            FbApi::Status status;
            m_handle = m_db.attachment()->startTransaction(&status, sizeof tpb, tpb);
        });
    };
    try {
        begin();
    } catch (const DatabaseError& e) {
        // A connection that broke while idle (server restarted, attachment
        // ended by an administrator) is opened again: nothing was done in it
        // yet. A server that did not answer is not waited for twice.
        if (!e.isConnectionLost() || m_db.lastCallCutOff())
            throw;
        m_db.ensureOpen();
        begin();
    }
}

void FbTransaction::leaveSharedRead()
{
    if (!m_sharedRead)
        return;
    m_sharedRead = false;
    m_handle = nullptr;
}

void FbTransaction::commit()
{
    if (m_sharedRead)
        m_handle = nullptr;
    if (!m_handle)
        return;
    m_db.run([&] {
        FbApi::Status status;
        m_handle->commit(&status); // releases the handle on success
    });
    m_handle = nullptr;
}

void FbTransaction::rollback()
{
    if (m_sharedRead)
        m_handle = nullptr;
    if (!m_handle)
        return;
    ITransaction* h = std::exchange(m_handle, nullptr);
    try {
        m_db.run([&] {
            FbApi::Status status;
            h->rollback(&status);
        });
    } catch (...) {
        // Rolled back by the server when the connection went.
        h->release();
        throw;
    }
}

void FbTransaction::rollbackQuietly() noexcept
{
    if (!m_handle)
        return;
    try {
        rollback();
    } catch (const std::exception&) {
    }
}

void FbTransaction::execute(const QString& sql)
{
    static const QRegularExpression schemaChange(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (schemaChange.match(sql).hasMatch())
        m_db.releaseSchema();
    leaveSharedRead();
    start();
    m_db.run([&] {
        FbApi::Status status;
        const QByteArray text = sql.toUtf8();
        m_handle = m_db.attachment()->execute(&status, m_handle, unsigned(text.size()), text.constData(), 3,
                                              nullptr, nullptr, nullptr, nullptr);
    });
}
