#include "ProgramMain.h"

#include "Application.h"
#include "uikit/ProgramErrors.h"
#include "QuitSignals.h"
#include "SingleInstance.h"
#include "UfrmMain.h"
#include "data/FbLocalFiles.h"
#include "data/UdmMain.h"
#include "workspace/UfrmSchedule.h"

#include <QFileInfo>
#include <QTimer>

namespace {

void bringToFront()
{
    QWidget* w = frmSchedule ? static_cast<QWidget*>(frmSchedule) : static_cast<QWidget*>(frmMain);
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

} // namespace

int runProgram(TApplication& app, const std::function<void()>& started)
{
    // Before anything calls the client library (the quit signals do).
    FbLocalFiles::useOwnLockFolderIfShared();
    // The program's title, and the name a running copy is known by.
    app.setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());

    SingleInstance instance(app.applicationName());
    if (instance.anotherCopyRunning())
        return 0;

    // Before the welcome window: its connection message already waits in a
    // loop of its own.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, &QuitSignals::closeProgram);

    int rc = 0;
    {
        TfrmMain welcome;
        frmMain = &welcome;
        QObject::connect(&instance, &SingleInstance::activationRequested, &welcome,
                         ProgramErrors::guarded([] { bringToFront(); }));
        if (!quitSignals.received()) {
            welcome.show();
            if (started)
                QTimer::singleShot(0, &welcome, started);
            rc = app.exec();
        }
        // The workspace and the data module go while the event loop no
        // longer runs and before the quit signals fall back to their
        // defaults: the attachment is detached last, from this thread.
        delete frmSchedule;
        frmMain = nullptr;
    }
    delete dmMain;
    dmMain = nullptr;
    return rc;
}
