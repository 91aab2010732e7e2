#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The thread that owns a database attachment: every call to the client
// library runs here, one at a time, so that a slow server never stops the
// window's thread. A caller on the window's thread waits in a local event
// loop that keeps painting and running timers but holds back user input,
// socket notifiers and window closes until the answer is in; after a short
// while it shows the busy cursor. Any other caller simply blocks.
class ServiceThread {
public:
    ServiceThread();
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Runs f on the service thread and waits for it; f's exception reaches
    // the caller. Called from the service thread itself (a call inside a
    // call), f simply runs.
    void run(const std::function<void()>& f);

    bool onServiceThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // How long the window waits before it shows the busy cursor.
    static constexpr int busyCursorDelayMs = 150;
    // Whether the window's thread is waiting for an answer now.
    static bool windowWaiting();
    // Runs f on the window's thread now, or, while the window waits for an
    // answer, from the event loop once the outermost wait is over.
    static void whenWindowFree(const std::function<void()>& f);

private:
    struct Task;
    void loop();
    void waitOnWindowThread(Task& task);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Task>> m_tasks;
    bool m_quit = false;
    std::thread m_thread;
};
