// The real program, driven into the state a quit-signal case needs, then
// left to run on as the program does; "ready" on standard output once there.
//   welcome    the welcome window, its database open
//   workspace  the workspace
//   editor     the employee editor on a new employee whose first name
//              (the second argument) is typed but not posted

#include "app/Application.h"
#include "app/ProgramMain.h"
#include "app/UfrmMain.h"
#include "data/ServiceThread.h"
#include "staff/UfrmEmployees.h"
#include "widgets/DBControls.h"
#include "workspace/UfrmSchedule.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

void ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    const QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString name = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    return runProgram(app, [state, name] {
        if (state == QLatin1String("welcome")) {
            ready();
            return;
        }
        frmMain->Button1->click();
        if (state == QLatin1String("workspace")) {
            ready();
            return;
        }
        // Runs inside the editor's own loop: a wait for the database while
        // the editor opens runs timers too, but holds the user's typing.
        QTimer::singleShot(0, [name] {
            ServiceThread::whenWindowFree([name] {
                QTest::keyClicks(frmEmployees->edbFName, name);
                ready();
            });
        });
        frmSchedule->lblNewEmployeeClick();
    });
}
