// Start-up: settings, connection and its message, Continue, the program-wide
// error handler and the single running copy.

#include "uikit/ProgramErrors.h"
#include "app/SingleInstance.h"
#include "app/UfrmMain.h"
#include "data/FbError.h"
#include "data/FbQuery.h"
#include "data/ShopDatabase.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/LinkLabel.h"
#include "workspace/UfrmSchedule.h"

#include <QLocalSocket>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <memory>
#include <unistd.h>
#include <QPushButton>

namespace {

// Writes the text, UTF-8 encoded, as tolvane.INI in the folder and replaces any earlier file
// there. The tests then build the welcome window on that same folder, so it reads these settings.
void writeIni(const QString& folder, const QString& text)
{
    QFile f(folder + QStringLiteral("/tolvane.INI"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

// QtTest runs each private slot as a test and runs cleanup after every one of them. A slot ending
// in _data supplies the rows for the slot of the same name without that suffix.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void noSettingsConnectsToDemoBesideProgram();
    void settingsChooseTheDatabase_data();
    void settingsChooseTheDatabase();
    void emptyPathIsReportedByTheErrorHandler();
    void failedConnectionStillContinues();
    void uncaughtErrorIsShownAndTheProgramGoesOn();
    void welcomeWindowLook();
    void secondCopyLeavesOneRunning();
    void fileHeldElsewhereIsSaid();
    void unreadableFileIsSaid();
    void quitSignalsCloseTheProgram_data();
    void quitSignalsCloseTheProgram();
    void quitSignalsWithADatabaseOpen_data();
    void quitSignalsWithADatabaseOpen();
};

// Deletes the workspace window and the data module that a welcome window built. dmMain is set back
// to null so the next test's window starts without a module. Deleting either pointer while it is
// null does nothing.
void TestStartup::cleanup()
{
    delete frmSchedule;
    delete dmMain;
    dmMain = nullptr;
}

// With no settings file, the window opens vallorin.gdb in the folder it was given, using its
// absolute path, and shows no message. The file is created with the flag set to true, and the 10
// Servers rows expected here match the demo count in test_data.
void TestStartup::noSettingsConnectsToDemoBesideProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vallorin.gdb"));
    // The braced values are user name, password, server and path, in the order that
    // quitSignalsWithADatabaseOpen fills FbConnection::Params. An empty server means the file is
    // opened directly rather than through a host.
    ShopDatabase::create({QStringLiteral("sysdba"), QStringLiteral("plumtiger"), QString(), path}, true);
    RecordingMessages messages;
    // The window connects while it is being constructed. RecordingMessages is created first so
    // that it captures any message shown during construction.
    TfrmMain w(dir.path());
    QVERIFY(messages.shown.empty());
    QVERIFY(dmMain);
    QVERIFY(dmMain->FBDB.isOpen());
    QCOMPARE(dmMain->FBDB.address(), QDir(dir.path()).absoluteFilePath(QStringLiteral("vallorin.gdb")));
    TdmMain::Query q;
    dmMain->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM Servers"), q);
    QCOMPARE(q->field(0).asInteger(), 10);
    dmMain->CloseQuery(q);
}

// Row one shows that section and key names match in any letter case, and that an empty Server
// means a local file. Row two yields the address "pos-host.example:/srv/shop.gdb". Row three has
// no keys and falls back to vallorin.gdb with no server.
void TestStartup::settingsChooseTheDatabase_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("pathSuffix"); // after the folder, or the whole path
    QTest::newRow("keys in another case")
        << "[system]\ndatabasepath=%1/other.gdb\nSERVER=\n" << "" << "/other.gdb";
    QTest::newRow("server set: host and path")
        << "[System]\nDatabasePath=/srv/shop.gdb\nServer=pos-host.example\n" << "pos-host.example" << "/srv/shop.gdb";
    QTest::newRow("missing keys: defaults") << "[System]\n" << "" << "/vallorin.gdb";
}

// The user name and password stay sysdba and plumtiger whatever the settings say. The address is
// the path alone when the server is empty; otherwise it is server, then a colon, then the path.
void TestStartup::settingsChooseTheDatabase()
{
    QFETCH(QString, ini);
    QFETCH(QString, server);
    QFETCH(QString, pathSuffix);
    QTemporaryDir dir;
    // Only the first row contains %1, which becomes the temporary folder. The other rows contain
    // no placeholder, so arg returns them unchanged.
    writeIni(dir.path(), ini.arg(dir.path()));
    RecordingMessages messages;
    TfrmMain w(dir.path());
    // none of these files exist: the connection fails, and says so once
    QCOMPARE(messages.texts(), QStringList{TfrmMain::connectionFailedMessage});
    QCOMPARE(dmMain->FBDB.params().server, server);
    QCOMPARE(dmMain->FBDB.params().userName, QStringLiteral("sysdba"));
    QCOMPARE(dmMain->FBDB.params().password, QStringLiteral("plumtiger"));
    const QString path = dmMain->FBDB.params().path;
    QVERIFY2(path.endsWith(pathSuffix), qPrintable(path));
    QCOMPARE(dmMain->FBDB.address(), server.isEmpty() ? path : server + u':' + path);
}

// An empty DatabasePath makes Connect throw "Path and/or Host not set", as test_data shows. Here
// that text reaches the user as the only message, and the window is still built with its Continue
// button.
void TestStartup::emptyPathIsReportedByTheErrorHandler()
{
    QTemporaryDir dir;
    writeIni(dir.path(), QStringLiteral("[System]\nDatabasePath=\n"));
    RecordingMessages messages;
    TfrmMain w(dir.path());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Path and/or Host not set")});
    QVERIFY(w.Button1);
}

void TestStartup::failedConnectionStillContinues()
{
    QTemporaryDir dir;
    RecordingMessages messages;
    TfrmMain w(dir.path());
    // Pointing frmMain at this stack window lets code that reaches the welcome window through
    // frmMain find w. It is set back to null at the end, before w is destroyed.
    frmMain = &w;
    w.show();
    QCOMPARE(messages.texts(), QStringList{TfrmMain::connectionFailedMessage});
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(frmSchedule);
    QVERIFY(frmSchedule->isVisible());
    QVERIFY(!w.isVisible());
    QCOMPARE(frmSchedule->windowTitle(), QStringLiteral("Quendal Employee Scheduling"));
    QVERIFY(!QApplication::overrideCursor());
    // closing the workspace closes the welcome window, which ends the program
    frmSchedule->close();
    // QTRY_VERIFY keeps the event loop running until frmSchedule reads null, which happens only
    // once the workspace has been destroyed after the close.
    QTRY_VERIFY(!frmSchedule);
    QVERIFY(!w.isVisible());
    frmMain = nullptr;
}

// guarded wraps the slot so that a DatabaseError thrown inside it is shown as an error message
// instead of leaving the slot. The counting slot is connected after it and still runs on every
// click, so two clicks record two errors and after reaches 2.
void TestStartup::uncaughtErrorIsShownAndTheProgramGoesOn()
{
    RecordingMessages messages;
    QPushButton button;
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, ProgramErrors::guarded([] {
        throw DatabaseError(QStringLiteral("lock conflict on no wait transaction"));
    }));
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
    button.click();
    button.click();
    QCOMPARE(messages.errors(), (QStringList{QStringLiteral("lock conflict on no wait transaction"),
                                             QStringLiteral("lock conflict on no wait transaction")}));
    QCOMPARE(after, 2);
}

void TestStartup::welcomeWindowLook()
{
    QTemporaryDir dir;
    RecordingMessages messages;
    TfrmMain w(dir.path());
    QCOMPARE(w.windowTitle(), QStringLiteral("Quendal Scheduler"));
    // The fixed window size and the missing title-bar buttons and system menu are part of the
    // expected welcome look.
    QCOMPARE(w.size(), QSize(550, 527));
    const Qt::WindowFlags f = w.windowFlags();
    QVERIFY(!(f & Qt::WindowCloseButtonHint));
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(f & Qt::WindowSystemMenuHint));
    QCOMPARE(w.Button1->text(), QStringLiteral("Continue"));
    QCOMPARE(w.Button1->size(), QSize(75, 25));
    QVERIFY(w.Label1->text().endsWith(QLatin1String(".example")));
    QCOMPARE(w.Label1->font().pixelSize(), 19);
    QVERIFY(w.Label1->font().underline());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Label1->textColor(), QColor(0x00, 0x00, 0x80));
    // A synthetic enter event at point (2, 2) inside the label stands in for the pointer entering
    // it. The colour should then switch from navy to red, and back to navy when the leave event is
    // sent.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w.Label1, &enter);
    QCOMPARE(w.Label1->textColor(), QColor(0xFF, 0x00, 0x00));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.Label1, &leave);
    QCOMPARE(w.Label1->textColor(), QColor(0x00, 0x00, 0x80));
    // When QUENDAL_SCREENSHOTS names a folder, a grab of the window is saved there as welcome.png.
    if (!qEnvironmentVariableIsEmpty("QUENDAL_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("QUENDAL_SCREENSHOTS") + QStringLiteral("/welcome.png"));
}

// Starts a copy of the program under a name of its own in dir, so that no
// real running copy is disturbed and no database is opened, and waits until
// it answers as the running copy; its path, or empty when it did not start.
static QString startCopy(const QTemporaryDir& dir, const QString& baseName, QProcess& p, QProcessEnvironment& env)
{
    // Adding this process id to the name keeps separate test runs apart, and
    // SingleInstance::socketName uses this same name. For example, base "QuendalSchedulerSig" with
    // pid 4242 gives "QuendalSchedulerSig4242".
    const QString name = baseName + QString::number(QCoreApplication::applicationPid());
    const QString exe = dir.filePath(name);
    if (!QFile::copy(QStringLiteral(QUENDAL_PROGRAM), exe))
        return {};
    // env is returned to the caller, so a second copy can start with the same offscreen platform.
    // It also gets the same FIREBIRD_LOCK folder, which keeps the engine's lock files inside dir.
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir.path());
    p.setProcessEnvironment(env);
    p.start(exe);
    if (!p.waitForStarted())
        return {};
    QLocalSocket probe;
    QElapsedTimer clock;
    clock.start();
    // The comma expression starts a connection attempt and then waits up to 200 ms for it. Failed
    // attempts repeat every 50 ms until the copy's socket listens, and the function gives up after
    // 20 s.
    while (!(probe.connectToServer(SingleInstance::socketName(name)), probe.waitForConnected(200))) {
        if (clock.elapsed() > 20000)
            return {};
        QTest::qWait(50);
    }
    probe.disconnectFromServer();
    return exe;
}

// The second copy has the same name and environment, so it finds the first one running and exits
// normally with code 0 while the first keeps running. The first copy is then killed and reaped.
void TestStartup::secondCopyLeavesOneRunning()
{
    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess first;
    const QString exe = startCopy(dir, QStringLiteral("QuendalSchedulerCopy"), first, env);
    QVERIFY(!exe.isEmpty());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(exe);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

void TestStartup::fileHeldElsewhereIsSaid()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vallorin.gdb"));
    ShopDatabase::create({QStringLiteral("sysdba"), QStringLiteral("plumtiger"), QString(), path}, true);
    // Another program holds the file through an embedded engine of its own,
    // in a folder no server here may open.
    QTemporaryDir otherLock;
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), otherLock.path());
    other.setProcessEnvironment(env);
    // isql-fb is started with only a user name and the file path. A query is sent on its standard
    // input, and its answer on standard output shows that the file is attached.
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("sysdba"), path});
    QVERIFY(other.waitForStarted());
    other.write("SELECT 'held' FROM RDB$DATABASE;\n");
    QByteArray answer;
    // Output is gathered as it arrives, in pieces, for up to 10 s. Once "held" has been seen, the
    // file is surely held before the window tries to open it.
    QTRY_VERIFY_WITH_TIMEOUT((answer += other.readAllStandardOutput()).contains("held"), 10000);

    RecordingMessages messages;
    TfrmMain w(dir.path());
    // Closing isql's input lets it end. If it has not finished within 5 s, it is killed.
    other.closeWriteChannel();
    if (!other.waitForFinished(5000))
        other.kill();
    QCOMPARE(messages.texts(), (QStringList{TfrmMain::connectionFailedMessage, TfrmMain::fileInUseMessage}));
}

// A database file closed to this user: the connection message is followed
// by one that says so and what to do. Root may read any file, so as root the
// check runs in a copy of this test program as user nobody.
void TestStartup::unreadableFileIsSaid()
{
    // An effective user id of 0 means the test runs as root. The test program then reruns itself
    // under setpriv as nobody, naming only this test function. The check passes only if that run
    // exits with code 0 and prints this test's PASS line.
    if (::geteuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is needed to run the check as user nobody");
        QProcess copy;
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                    QCoreApplication::applicationFilePath(), QStringLiteral("unreadableFileIsSaid")});
        QVERIFY(copy.waitForFinished(60000));
        const QByteArray out = copy.readAll();
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, out.constData());
        QVERIFY2(out.contains("PASS   : TestStartup::unreadableFileIsSaid"), out.constData());
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vallorin.gdb"));
    ShopDatabase::create({QStringLiteral("sysdba"), QStringLiteral("plumtiger"), QString(), path}, false);
    // An empty permission set removes every read and write permission from the file.
    QVERIFY(QFile::setPermissions(path, {}));
    RecordingMessages messages;
    TfrmMain w(dir.path());
    const QStringList texts = messages.texts();
    // Exactly two messages are expected: the connection message first, then one that names the
    // file's path.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.front(), TfrmMain::connectionFailedMessage);
    QVERIFY2(texts.back().contains(QStringLiteral("may not read and write the database file ") + path), qPrintable(texts.back()));
}

namespace {

// Whether process pid has a handler for sig, from the SigCgt mask in /proc.
bool catchesSignal(qint64 pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt is a hexadecimal mask in which bit sig-1 stands for signal sig; for example, SIGINT
    // is 2, so it is bit 1. The call mid(7) skips the seven characters of "SigCgt:". If the file
    // cannot be read or has no such line, the result is false.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

// Sends sig to the program once it catches it; whether it then ended within
// 10 s (it is killed otherwise).
bool endsOnSignal(QProcess& program, int sig)
{
    // Signalled before it catches the signal, the program would just die:
    // wait until the kernel says it catches it (a fixed wait loses on a busy
    // machine).
    if (!QTest::qWaitFor([&] { return catchesSignal(program.processId(), sig); }, 10000))
        return false;
    ::kill(pid_t(program.processId()), sig);
    // When the program has not finished within 10 s, it is killed and reaped, so no copy outlives
    // the test. The function still returns false in that case.
    const bool ended = program.waitForFinished(10000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    return ended;
}

} // namespace

void TestStartup::quitSignalsCloseTheProgram_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// NormalExit with code 0 shows that the copy handled the signal and quit. A process ended by a
// signal's default action would report CrashExit instead.
void TestStartup::quitSignalsCloseTheProgram()
{
    QFETCH(int, sig);
    // With no database beside it, the copy waits at its connection message.
    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess program;
    QVERIFY(!startCopy(dir, QStringLiteral("QuendalSchedulerSig"), program, env).isEmpty());
    QVERIFY(endsOnSignal(program, sig));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Each engine gets three signals in the welcome and editor states, plus the workspace with SIGTERM
// only, so seven rows per engine and fourteen in all. An example row name is "embedded, employee
// editor, SIGINT".
void TestStartup::quitSignalsWithADatabaseOpen_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("state"); // welcome, workspace, editor (a typed, unposted name)
    QTest::addColumn<int>("sig");
    const QList<std::pair<const char*, int>> quits = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const bool server : {false, true}) {
        const char* engine = server ? "server" : "embedded";
        for (const auto& [name, sig] : quits) {
            QTest::addRow("%s, welcome window, %s", engine, name) << server << "welcome" << sig;
            QTest::addRow("%s, employee editor, %s", engine, name) << server << "editor" << sig;
        }
        QTest::addRow("%s, workspace, SIGTERM", engine) << server << "workspace" << int(SIGTERM);
    }
}

// Prepares either a served database named "quit" or an embedded demo file, and starts a copy of
// quit_child in the chosen state. It sends the signal, then reopens the database itself. It checks
// whether "Signal Saved", the name typed in the editor state, was stored.
void TestStartup::quitSignalsWithADatabaseOpen()
{
    QFETCH(bool, server);
    QFETCH(QString, state);
    QFETCH(int, sig);
    if (server)
        QUENDAL_REQUIRE_SERVER();
    QTemporaryDir dir;
    std::unique_ptr<ServerDatabase> served;
    FbConnection::Params p;
    if (server) {
        served = std::make_unique<ServerDatabase>(QStringLiteral("quit"));
        p = served->params();
        // In server mode, the settings file carries the path and host. The embedded branch writes
        // no settings, so the copy opens vallorin.gdb beside it, as
        // noSettingsConnectsToDemoBesideProgram shows.
        writeIni(dir.path(), QStringLiteral("[System]\nDatabasePath=%1\nServer=%2\n").arg(p.path, p.server));
    } else {
        p = {QStringLiteral("sysdba"), QStringLiteral("plumtiger"), QString(), dir.filePath(QStringLiteral("vallorin.gdb"))};
        ShopDatabase::create(p, true);
    }
    // A copy under a name of its own, reading the settings beside it.
    const QString exe = dir.filePath(QStringLiteral("QuendalQuit%1").arg(QCoreApplication::applicationPid()));
    // The quit_child program is copied under a name that holds this process id, inside the folder
    // that holds the settings or the database.
    QVERIFY(QFile::copy(QStringLiteral(QUENDAL_QUIT_CHILD), exe));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir.path());
    program.setProcessEnvironment(env);
    // The child's standard error is passed through to this test, while standard output is kept for
    // reading "ready".
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The first argument is the state to reach, and the second is the first name that the editor
    // state types.
    program.start(exe, {state, QStringLiteral("Signal Saved")});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    // Output is gathered for up to 30 s until "ready" appears. Only then has the copy reached its
    // state, so the signal is not sent too early.
    QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains("ready"), 30000);
    QVERIFY2(endsOnSignal(program, sig), "the program still ran 10 s after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // Detached: the file opens here, and the editor's name was saved.
    FbConnection check;
    check.setParams(p);
    check.open();
    FbQuery q(check);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM SERVERS WHERE SERVERFIRST = 'Signal Saved'"));
    q.open();
    // Only the editor state typed a name, and quitting from there is expected to store it. The
    // welcome and workspace states must leave no such row.
    QCOMPARE(q.field(0).asInteger(), state == QLatin1String("editor") ? 1 : 0);
    q.close();
    // Committing ends the reading transaction before the connection is closed.
    q.transaction().commit();
    check.close();
}

QUENDAL_TEST_MAIN(TestStartup)
#include "test_startup.moc"
