/*
 * Manages one Firebird attachment; when a Qt application exists, its client calls go through a
 * service thread. open and ensureOpen attach through a local server or the embedded engine. run
 * wraps each call so its errors become explained DatabaseError values and a watchdog thread can
 * cut off a call that gets no answer. A lost or cut-off attachment is closed, so the next
 * ensureOpen attaches anew. Kept prepared statements and the shared read transaction belong to the
 * attachment: closing it frees them and bumps the generation counters that callers compare.
 */
#include "FbConnection.h"

#include "FbApi.h"
#include "FbError.h"
#include "FbPrepared.h"
#include "ServiceThread.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace Firebird;

namespace {

// Every buffer carries user, password, UTF8 as the connection charset and the connect timeout. The
// provider list goes in only for a bare path, and creation adds page size, database charset and
// dialect 3.
std::vector<unsigned char> buildDpb(const FbConnection::Params& p, bool forCreate,
                                    const char* providers = FbConnection::localProviders())
{
    FbApi::Status status;
    IXpbBuilder* dpb = FbApi::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, p.userName.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    // A server that takes the connection but does not answer is given up.
    dpb->insertInt(&status, isc_dpb_connect_timeout, FbConnection::answerTimeoutSeconds());
    if (p.server.isEmpty())
        dpb->insertString(&status, isc_dpb_config, providers);
    if (forCreate) {
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    }
    const unsigned char* b = dpb->getBuffer(&status);
    // The bytes are copied out because the builder that owns them is disposed next.
    std::vector<unsigned char> out(b, b + dpb->getBufferLength(&status));
    dpb->dispose();
    return out;
}

} // namespace

// Cuts off a call that the server leaves unanswered: the client library has
// no time limit of its own once a connection stands, and TCP keep-alive does
// not notice a server process that is alive but frozen.
class FbConnection::Watchdog {
public:
    // m_thread is the last member, so the mutex and the state the loop reads already exist when
    // the thread starts here.
    Watchdog() : m_thread([this] { loop(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // m_quit is set under the lock so the loop cannot miss it between its check and its
            // wait.
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Called around every fetch: the thread is woken only when it must
    // watch sooner than it already does, not for each call.
    void arm(IAttachment* att, int seconds)
    {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_target = att;
            m_fired = false;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            // m_waitingUntil starts at min, so an arm before the thread first runs wakes nobody;
            // the loop then finds m_target on its own. While the thread idles it waits until max,
            // so any arm wakes it.
            wake = m_deadline < m_waitingUntil;
        }
        if (wake)
            m_wake.notify_all();
    }

    // True when the call was cut off.
    bool disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target = nullptr;
        return m_fired;
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_quit) {
            if (!m_target) {
                m_waitingUntil = std::chrono::steady_clock::time_point::max();
                m_wake.wait(lock);
                continue;
            }
            // A later arm moves the deadline on; the loop then waits again.
            m_waitingUntil = m_deadline;
            // wait_until also returns on a notify from arm or spuriously, so the deadline is
            // checked again below rather than taken as passed.
            m_wake.wait_until(lock, m_waitingUntil);
            if (m_target && std::chrono::steady_clock::now() >= m_deadline) {
                // Closes this side of the connection; the waiting call then
                // ends with a network error.
                try {
                    FbApi::Status status;
                    m_target->cancelOperation(&status, fb_cancel_abort);
                } catch (const FbException&) {
                }
                // Clearing m_target prevents a second cancel on the next pass, and m_fired tells
                // disarm that this call was the one cut off.
                m_target = nullptr;
                m_fired = true;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    IAttachment* m_target = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::steady_clock::time_point m_waitingUntil = std::chrono::steady_clock::time_point::min();
    bool m_fired = false;
    bool m_quit = false;
    std::thread m_thread;
};

// In seconds; this is the value until setAnswerTimeoutSeconds changes it.
int FbConnection::s_answerTimeout = 15;

QString FbConnection::noAnswerMessage()
{
    return QStringLiteral("The database server did not answer within %1 seconds. "
                          "The program connects again with the next action.")
        .arg(s_answerTimeout);
}

const char* FbConnection::localProviders()
{
    // Loopback before the embedded engine: a server on this computer keeps
    // the file, and the embedded engine opens it only when no server answers.
    return "Providers = Remote, Loopback, Engine12";
}

// With no server named, a server on this computer is asked first; when none
// answers, or it may not open the file, the embedded engine opens it. The
// embedded engine's own answer tells whether the file is in use elsewhere.
void FbConnection::throughLocalServerFirst(const Params& p, const std::function<void(const char*)>& attach)
{
    try {
        attach(localProviders());
    } catch (const DatabaseError& e) {
        // The attempt moves on to the embedded engine alone only for a bare path that failed with
        // an I/O or network error, and only when the file was not reported in use.
        const bool noServerHere = e.hasCode(isc_io_error) || e.hasCode(isc_network_error);
        if (!p.server.isEmpty() || !noServerHere || e.isFileInUse())
            throw;
        try {
            attach("Providers = Engine12");
        } catch (const DatabaseError& engine) {
            // The engine's error is thrown when it reports the file in use, or when the first
            // attempt failed with a network error; otherwise the first attempt's error is kept.
            throw engine.isFileInUse() || e.hasCode(isc_network_error) ? engine : e;
        }
    }
}

namespace {

// The client library answers SIGINT and SIGTERM by shutting every
// attachment down from a thread of its own, under whatever the program is
// doing; a confirmation callback may decline that.
int declineSignalShutdown(const int reason, const int, void*)
{
    // Gives 1 only for a signal, so every other shutdown reason gets 0 and goes ahead.
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void FbConnection::leaveQuitSignalsToTheProgram()
{
    // The lambda runs only at the first call, so repeated calls register the callback once.
    static const bool registered = [] {
        ISC_STATUS_ARRAY status = {};
        return fb_shutdown_callback(status, declineSignalShutdown, fb_shut_confirmation, nullptr) == 0;
    }();
    (void)registered;
}

FbConnection::FbConnection() = default;

FbConnection::~FbConnection()
{
    // close goes through the service thread, so that thread is reset only after it.
    close();
    m_service.reset();
}

void FbConnection::setParams(const Params& p)
{
    m_params = p;
    m_paramsApplied = true;
}

QString FbConnection::addressOf(const Params& p)
{
    return p.server.isEmpty() ? p.path : p.server + u':' + p.path;
}

void FbConnection::open()
{
    onService([this] {
    if (m_attachment)
        return;
    const auto attach = [&](const char* providers) {
        FbApi::call([&] {
            FbApi::Status status;
            const auto dpb = buildDpb(m_params, false, providers);
            m_attachment = FbApi::provider()->attachDatabase(&status, address().toUtf8().constData(),
                                                             unsigned(dpb.size()), dpb.data());
        });
    };
    // Timed so that a frozen server can be told from a refusal. With the default 15 seconds, a
    // failure after 14.5 seconds or more counts as no answer.
    const auto started = std::chrono::steady_clock::now();
    try {
        throughLocalServerFirst(m_params, attach);
    } catch (const DatabaseError& e) {
        // A server that takes the connection and never answers ends in a
        // rejection once the time is up: it is the same frozen server as
        // the call before, and is told the same way.
        if (std::chrono::steady_clock::now() - started >= std::chrono::seconds(s_answerTimeout) - std::chrono::milliseconds(500)
            && (e.isConnectionLost() || e.hasCode(isc_connect_reject)))
            throw DatabaseError::explained(noAnswerMessage(), e);
        if (e.isConnectionLost() || e.hasCode(isc_connect_reject))
            throw DatabaseError::explained(QStringLiteral("The database server cannot be reached. "
                                                          "The program tries again with the next action."),
                                           e);
        throw;
    }
    });
}

void FbConnection::close() noexcept
{
    const auto detach = [this] {
        if (!m_attachment)
            return;
        forgetStatements();
        try {
            // errno is cleared by hand here because detach is not called through FbApi::call.
            FbApi::clearStaleErrno();
            FbApi::Status status;
            m_attachment->detach(&status);
        } catch (const FbException&) {
            // A detach that fails (lost server) still ends our use of the handle.
            m_attachment->release();
        }
        // The handle is given up on both paths, so isOpen turns false even after a failed detach.
        m_attachment = nullptr;
    };
    try {
        // Errors from reaching the service thread are dropped to keep close noexcept.
        onService(detach);
    } catch (...) {
    }
}

void FbConnection::forgetStatements() noexcept
{
    // Bumped on every call, so a caller holding an older value knows its statements and
    // transactions are dead.
    ++m_generation;
    const bool attached = m_attachment != nullptr;
    for (FbPrepared* p : std::as_const(m_statements)) {
        // free is told whether an attachment still stands. Each kept statement is deleted here,
        // and loose ones are destroyed when the vector is cleared.
        p->free(attached);
        delete p;
    }
    m_statements.clear();
    for (auto& p : m_loose)
        p->free(attached);
    m_loose.clear();
    endReadTransaction();
}

void FbConnection::endReadTransaction() noexcept
{
    ++m_readGeneration;
    if (ITransaction* tr = std::exchange(m_readTransaction, nullptr)) {
        try {
            FbApi::Status status;
            // With no attachment, the throw routes the transaction to the catch, so it is only
            // released and never committed.
            if (!m_attachment)
                throw std::exception();
            tr->commit(&status);
        } catch (...) {
            tr->release();
        }
    }
}

void FbConnection::onService(const std::function<void()>& f)
{
    // Without a Qt application instance, f runs on the calling thread and no service thread is
    // made.
    if (!QCoreApplication::instance()) {
        f();
        return;
    }
    if (!m_service)
        m_service = std::make_unique<ServiceThread>();
    m_service->run(f);
}

ITransaction* FbConnection::readTransaction()
{
    if (m_readTransaction)
        return m_readTransaction;
    ensureOpen();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_read};
    const auto begin = [&] {
        run([&] {
            FbApi::Status status;
            m_readTransaction = m_attachment->startTransaction(&status, sizeof tpb, tpb);
        });
    };
    try {
        begin();
    } catch (const DatabaseError& e) {
        // As for any transaction: a connection that broke while idle is
        // opened again, once.
        if (!e.isConnectionLost() || lastCallCutOff())
            throw;
        ensureOpen();
        begin();
    }
    return m_readTransaction;
}

FbPrepared* FbConnection::takeStatement(const QString& text, ITransaction* tr)
{
    // At most this many statements are kept by text. When all of them are in use, none is evicted
    // and the map grows past this number.
    constexpr int kept = 64;
    FbPrepared* found = m_statements.value(text);
    // An idle kept statement is reused. A busy one leaves found set, and the new statement then
    // goes to m_loose instead of the map.
    if (found && !found->inUse) {
        found->inUse = true;
        found->lastUse = ++m_uses;
        return found;
    }
    auto p = std::make_unique<FbPrepared>();
    // Relies on m_attachment being set; nothing here opens the connection.
    run([&] {
        FbApi::Status status;
        // 3 is the SQL dialect, matching the one createDatabase sets.
        p->stmt = m_attachment->prepare(&status, tr, 0, text.toUtf8().constData(), 3,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        p->type = p->stmt->getType(&status);
        p->outMeta = p->stmt->getOutputMetadata(&status);
        const unsigned n = p->outMeta->getCount(&status);
        for (unsigned i = 0; i < n; ++i) {
            FbQuery::Column c;
            c.name = QString::fromUtf8(p->outMeta->getAlias(&status, i));
            // The low bit of a Firebird type code marks a nullable column; it is masked off so
            // that each column type has one code.
            c.type = p->outMeta->getType(&status, i) & ~1u;
            c.scale = p->outMeta->getScale(&status, i);
            c.charset = p->outMeta->getCharSet(&status, i);
            c.length = p->outMeta->getLength(&status, i);
            c.offset = p->outMeta->getOffset(&status, i);
            c.nullOffset = p->outMeta->getNullOffset(&status, i);
            p->columns.push_back(c);
        }
        p->bufferLength = p->outMeta->getMessageLength(&status);
    });
    p->inUse = true;
    // m_uses only grows, so lastUse orders the statements by their latest take for the eviction
    // below.
    p->lastUse = ++m_uses;
    if (found) {
        m_loose.push_back(std::move(p));
        return m_loose.back().get();
    }
    if (m_statements.size() >= kept) {
        // The least recently used idle one makes room.
        QString oldest;
        // The all-ones start doubles as the sign that no idle candidate was found.
        quint64 oldestUse = ~quint64(0);
        for (auto it = m_statements.cbegin(); it != m_statements.cend(); ++it)
            if (!it.value()->inUse && it.value()->lastUse < oldestUse) {
                oldest = it.key();
                oldestUse = it.value()->lastUse;
            }
        if (oldestUse != ~quint64(0)) {
            FbPrepared* gone = m_statements.take(oldest);
            // Freed on the service thread that owns the attachment, then deleted on this thread.
            onService([&] { gone->free(true); });
            delete gone;
        }
    }
    FbPrepared* out = p.release();
    m_statements.insert(text, out);
    return out;
}

void FbConnection::releaseSchema() noexcept
{
    try {
        // The read transaction is ended first, on the service thread; its failures are dropped to
        // keep this noexcept, and the same holds for each free below.
        onService([this] { endReadTransaction(); });
    } catch (...) {
    }
    for (auto it = m_statements.begin(); it != m_statements.end();) {
        FbPrepared* p = it.value();
        if (p->inUse) {
            ++it;
            continue;
        }
        try {
            onService([&] { p->free(m_attachment != nullptr); });
        } catch (...) {
        }
        delete p;
        it = m_statements.erase(it);
    }
}

void FbConnection::releaseStatement(FbPrepared* p) noexcept
{
    // A loose statement is freed and destroyed when given back; a kept one only returns to idle
    // for reuse.
    for (auto it = m_loose.begin(); it != m_loose.end(); ++it)
        if (it->get() == p) {
            try {
                onService([&] { p->free(m_attachment != nullptr); });
            } catch (...) {
            }
            m_loose.erase(it);
            return;
        }
    p->inUse = false;
}

void FbConnection::dropLost() noexcept
{
    close();
}

void FbConnection::run(const std::function<void()>& f)
{
    onService([&] { runHere(f); });
}

void FbConnection::runHere(const std::function<void()>& f)
{
    // Only the outermost call on a standing attachment is watched.
    struct Watch {
        FbConnection& c;
        bool armed;
        // m_runDepth rises even when unarmed, so a run nested inside another run never re-arms the
        // watchdog.
        explicit Watch(FbConnection& x) : c(x), armed(x.m_attachment && x.m_runDepth == 0)
        {
            ++c.m_runDepth;
            if (!armed)
                return;
            if (!c.m_watchdog)
                c.m_watchdog = std::make_unique<Watchdog>();
            c.m_watchdog->arm(c.m_attachment, s_answerTimeout);
        }
        // exchange makes disarm act only once, whether it is reached from the catch below or from
        // the destructor.
        bool disarm() { return std::exchange(armed, false) && c.m_watchdog->disarm(); }
        ~Watch()
        {
            disarm();
            --c.m_runDepth;
        }
    } watch(*this);
    try {
        FbApi::call(f);
    } catch (const DatabaseError& e) {
        // Disarmed before the error is handled, so the watchdog cannot cancel during dropLost; the
        // result tells whether this failure was a cut-off.
        m_cutOff = watch.disarm();
        if (m_cutOff) {
            // Both a cut-off and a lost connection close the attachment, so the next ensureOpen
            // attaches again.
            dropLost();
            throw DatabaseError::explained(noAnswerMessage(), e);
        }
        if (e.isConnectionLost()) {
            dropLost();
            throw DatabaseError::explained(QStringLiteral("The connection to the database was lost. "
                                                          "The program connects again with the next action."),
                                           e);
        }
        // Lock conflicts and oversized values leave the attachment standing; only the message is
        // explained.
        if (e.isLockConflict())
            throw DatabaseError::explained(QStringLiteral("Another workstation is changing the same data. "
                                                          "Try again in a moment."),
                                           e);
        if (e.isValueTooLarge())
            throw DatabaseError::explained(QStringLiteral("A text is too long, or a number too large, for the database "
                                                          "to keep. This change was not stored."),
                                           e);
        throw;
    }
}

void FbConnection::runQuietly(const std::function<void()>& f) noexcept
{
    try {
        run(f);
    } catch (const std::exception&) {
    }
}

void FbConnection::ensureOpen()
{
    if (m_attachment)
        return;
    if (!m_paramsApplied)
        throw DatabaseError(QStringLiteral("Database not connected: no database path has been set"));
    open();
}

void FbConnection::createDatabase(const Params& p)
{
    // Static and not routed through the service thread. The new database is detached at once, so
    // it is left closed.
    throughLocalServerFirst(p, [&](const char* providers) {
        FbApi::call([&] {
            FbApi::Status status;
            const auto dpb = buildDpb(p, true, providers);
            IAttachment* att = FbApi::provider()->createDatabase(&status, addressOf(p).toUtf8().constData(),
                                                                unsigned(dpb.size()), dpb.data());
            att->detach(&status);
        });
    });
}

void FbConnection::dropDatabase()
{
    ensureOpen();
    // Statements and the read transaction are freed first; m_attachment is cleared only after a
    // drop that did not throw.
    onService([this] {
        forgetStatements();
        FbApi::call([&] {
            FbApi::Status status;
            m_attachment->dropDatabase(&status);
        });
        m_attachment = nullptr;
    });
}
