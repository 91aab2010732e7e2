#pragma once

#include <QString>
#include <QHash>
#include <functional>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
}
class ServiceThread;
struct FbPrepared;

// One attachment to a shop database: by path alone (embedded engine or the
// local server) or as host:path over TCP/IP.
class FbConnection {
public:
    struct Params {
        QString userName;
        QString password;
        QString server; // empty: this computer
        QString path;
        bool operator==(const Params&) const = default;
    };

    FbConnection();
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    void setParams(const Params& p);
    const Params& params() const { return m_params; }
    bool paramsApplied() const { return m_paramsApplied; }
    // "host:path" when a server is set, the path alone otherwise.
    QString address() const { return addressOf(m_params); }
    static QString addressOf(const Params& p);

    void open();
    void close() noexcept;
    bool isOpen() const { return m_attachment != nullptr; }
    // Statements on a closed connection try once to open it with the applied
    // parameters; the database's error reaches the caller if that fails.
    void ensureOpen();

    Firebird::IAttachment* attachment() const { return m_attachment; }

    // The transaction all reads share: read-only and read committed, so it
    // sees every commit and, started pre-committed by the server, holds
    // back no garbage collection. Started on first use; it ends with the
    // attachment.
    Firebird::ITransaction* readTransaction();

    // A prepared statement of this text for the caller's use, prepared in
    // tr when no idle one is kept; given back with releaseStatement. Kept
    // statements live as long as the attachment.
    FbPrepared* takeStatement(const QString& text, Firebird::ITransaction* tr);
    void releaseStatement(FbPrepared* p) noexcept;
    // Before a change of the schema: frees the kept statements no query
    // uses and ends the reading transaction, which hold the tables they read.
    void releaseSchema() noexcept;
    // Changes whenever the reading transaction ends.
    quint64 readGeneration() const { return m_readGeneration; }
    // Changes whenever the attachment goes: statements and transactions of
    // an earlier one are dead.
    quint64 generation() const { return m_generation; }

    // Runs f, which calls the client library on this attachment: its errors
    // become DatabaseError. A lost connection is dropped, so that the next
    // statement opens it again; a call the server does not answer within
    // answerTimeoutSeconds() is cut off on this side.
    void run(const std::function<void()>& f);
    // As run, for ways out that already carry an error: nothing is raised.
    void runQuietly(const std::function<void()>& f) noexcept;
    // Whether the last call that failed was cut off for want of an answer.
    bool lastCallCutOff() const { return m_cutOff; }

    // How long a connection attempt or a single call may wait for the server.
    static int answerTimeoutSeconds() { return s_answerTimeout; }
    static void setAnswerTimeoutSeconds(int seconds) { s_answerTimeout = seconds; }

    // Where a bare path is opened: through a server on this computer when
    // one runs, through the embedded engine otherwise.
    static const char* localProviders();

    // Keeps the client library from shutting its attachments down on
    // SIGINT or SIGTERM, so that the program alone answers them (it saves
    // and detaches in its own order). Once, before the first attachment.
    static void leaveQuitSignalsToTheProgram();

    // A new, empty database (UTF8) at p's address; left detached.
    static void createDatabase(const Params& p);
    // Drops the database this connection is attached to.
    void dropDatabase();

private:
    class Watchdog;
    // Runs f on the service thread that owns the attachment.
    void onService(const std::function<void()>& f);
    void runHere(const std::function<void()>& f);
    void forgetStatements() noexcept;
    void endReadTransaction() noexcept;
    void dropLost() noexcept;
    static QString noAnswerMessage();
    static void throughLocalServerFirst(const Params& p, const std::function<void(const char*)>& attach);

    static int s_answerTimeout;
    std::unique_ptr<Watchdog> m_watchdog;
    int m_runDepth = 0;
    bool m_cutOff = false;
    Params m_params;
    bool m_paramsApplied = false;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_readTransaction = nullptr;
    QHash<QString, FbPrepared*> m_statements; // owned; idle or in use
    std::vector<std::unique_ptr<FbPrepared>> m_loose; // prepared beside a busy kept one
    quint64 m_uses = 0;
    quint64 m_generation = 0;
    quint64 m_readGeneration = 0;
    std::unique_ptr<ServiceThread> m_service;
};
