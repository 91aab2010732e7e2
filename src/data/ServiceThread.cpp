#include "ServiceThread.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <signal.h>
#endif

struct ServiceThread::Task {
    std::function<void()> work;
    std::exception_ptr error;
    bool done = false;
    bool fromWindow = false; // the caller may wait in an event loop
    // Set and read on the window's thread only.
    QEventLoop* loop = nullptr;
};

namespace {

int windowWaits = 0;

// Window closes asked for while the window waits go through once it is
// done: closing a window may free what the waiting code still uses.
class HeldCloses : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWindowType())
            return false;
        held.emplace_back(static_cast<QWindow*>(watched));
        event->ignore();
        return true;
    }
    std::vector<QPointer<QWindow>> held;
};

HeldCloses* heldCloses = nullptr;
std::vector<std::function<void()>> heldWork;

// A quick answer (a local database, rows already fetched) is waited for
// without a loop of events.
constexpr auto quickAnswer = std::chrono::milliseconds(3);

} // namespace

ServiceThread::ServiceThread() : m_thread([this] { loop(); }) {}

ServiceThread::~ServiceThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool ServiceThread::windowWaiting()
{
    return windowWaits > 0;
}

void ServiceThread::whenWindowFree(const std::function<void()>& f)
{
    if (windowWaits > 0)
        heldWork.push_back(f);
    else
        f();
}

void ServiceThread::loop()
{
#ifdef Q_OS_UNIX
    // The quit signals go to the window's thread, where the program
    // handles them; a signal breaking into a call of the client library
    // here would only leave it an interrupted system call.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
#endif
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_tasks.empty(); });
        if (m_tasks.empty())
            return;
        std::shared_ptr<Task> task = m_tasks.front();
        m_tasks.pop_front();
        lock.unlock();
        try {
            task->work();
        } catch (...) {
            task->error = std::current_exception();
        }
        lock.lock();
        task->done = true;
        m_wake.notify_all();
        // The task lives on in the queued call: the caller may be gone by
        // the time it runs.
        if (QCoreApplication* app = QCoreApplication::instance(); app && task->fromWindow)
            QMetaObject::invokeMethod(app, [task] {
                if (task->loop)
                    task->loop->quit();
            }, Qt::QueuedConnection);
    }
}

void ServiceThread::run(const std::function<void()>& f)
{
    if (onServiceThread()) {
        f();
        return;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    const bool windowThread = app && QThread::currentThread() == app->thread() && qobject_cast<const QGuiApplication*>(app);
    auto task = std::make_shared<Task>();
    task->work = f;
    task->fromWindow = windowThread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(task);
    }
    m_wake.notify_all();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!windowThread)
            m_wake.wait(lock, [&] { return task->done; });
        else
            m_wake.wait_for(lock, quickAnswer, [&] { return task->done; });
    }
    if (windowThread) {
        bool done;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            done = task->done;
        }
        if (!done)
            waitOnWindowThread(*task);
    }
    if (task->error)
        std::rethrow_exception(task->error);
}

void ServiceThread::waitOnWindowThread(Task& task)
{
    QEventLoop loop;
    task.loop = &loop;
    ++windowWaits;
    const bool outermost = windowWaits == 1;
    if (outermost) {
        heldCloses = new HeldCloses;
        QCoreApplication::instance()->installEventFilter(heldCloses);
    }
    bool busyShown = false;
    QTimer busy;
    busy.setSingleShot(true);
    QObject::connect(&busy, &QTimer::timeout, [&] {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        busyShown = true;
    });
    busy.start(busyCursorDelayMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (task.done)
                break;
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    }
    task.loop = nullptr;
    busy.stop();
    if (busyShown)
        QGuiApplication::restoreOverrideCursor();
    --windowWaits;
    if (outermost) {
        std::vector<QPointer<QWindow>> closes = std::move(heldCloses->held);
        delete heldCloses;
        heldCloses = nullptr;
        for (const QPointer<QWindow>& w : closes)
            if (w)
                QMetaObject::invokeMethod(w, [w] { if (w) w->close(); }, Qt::QueuedConnection);
        for (std::function<void()>& f : std::exchange(heldWork, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [f = std::move(f)] { whenWindowFree(f); }, Qt::QueuedConnection);
    }
}
