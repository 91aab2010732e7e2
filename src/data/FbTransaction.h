#pragma once

#include <QString>
#include <QtGlobal>

class FbConnection;
namespace Firebird {
class ITransaction;
}

// A snapshot (concurrency) read-write transaction. What is not committed when
// it is destroyed is rolled back. A shared-read one reads in the
// connection's reading transaction instead, at no cost to start or end, and
// becomes a snapshot transaction of its own at its first write.
class FbTransaction {
public:
    // How long a statement waits for a row another transaction holds.
    static constexpr unsigned char lockTimeoutSeconds = 5;

    enum class Kind { Snapshot, SharedRead };
    explicit FbTransaction(FbConnection& db, Kind kind = Kind::Snapshot) : m_db(db), m_sharedRead(kind == Kind::SharedRead) {}
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    void start();
    void commit();
    void rollback();
    // Rolls back and swallows errors: for ways out that already carry one.
    void rollbackQuietly() noexcept;
    bool isActive() const { return m_handle != nullptr; }
    // Runs one statement that returns no rows, in this transaction (started
    // if need be), without keeping a prepared statement.
    void execute(const QString& sql);

    bool isSharedRead() const { return m_sharedRead; }
    // From here on a transaction of its own; nothing was written before.
    void leaveSharedRead();

    FbConnection& connection() const { return m_db; }
    Firebird::ITransaction* handle() const { return m_handle; }

private:
    FbConnection& m_db;
    Firebird::ITransaction* m_handle = nullptr;
    bool m_sharedRead = false;
    quint64 m_generation = 0; // of the connection, while shared
    quint64 m_readGeneration = 0;
};
