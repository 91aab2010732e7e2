#include "QuitSignals.h"

#include "UfrmMain.h"
#include "data/FbConnection.h"
#include "data/ServiceThread.h"
#include "workspace/UfrmSchedule.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the notifier reads it on the
// event loop (the self-pipe way).
int pipeEnds[2] = {-1, -1};

extern "C" void onQuitSignal(int sig)
{
    const char c = char(sig);
    [[maybe_unused]] const auto n = ::write(pipeEnds[0], &c, 1);
}

QSocketNotifier* notifier = nullptr;

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // One owner of these signals: the client library chains this handler
    // and would otherwise shut the attachments down under the quit.
    FbConnection::leaveQuitSignalsToTheProgram();
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;
    notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, SIG_DFL);
    notifier = nullptr;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::readSignal()
{
    char c;
    if (::read(pipeEnds[1], &c, 1) != 1)
        return;
    m_received = true;
    // Not in the middle of a wait for the database: the windows it would
    // close may not be there yet, or still be in use by the waiting code.
    ServiceThread::whenWindowFree([self = QPointer<QuitSignals>(this)] {
        if (self)
            emit self->quitRequested();
    });
}

#else

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::readSignal() {}

#endif

void QuitSignals::closeProgram()
{
    // One window at a time, each from the event loop: a dialog's own loop
    // must end before the window beneath it closes.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // One that stays open (a question of its own) is left to the user.
        if (modal->close())
            QTimer::singleShot(0, qApp, &QuitSignals::closeProgram);
        return;
    }
    if (frmSchedule)
        frmSchedule->close();
    else if (frmMain)
        frmMain->close();
}
