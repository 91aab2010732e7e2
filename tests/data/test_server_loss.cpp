// The program's connection when its Firebird server goes away, comes back,
// or freezes. Each case runs a server of its own (PrivateServer), never the
// shared one.

#include "data/FbError.h"
#include "data/ShopDatabase.h"
#include "data/UdmMain.h"
#include "support/PrivateServer.h"
#include "support/ServerShop.h"
#include "support/TestMain.h"

#include <QElapsedTimer>

namespace {

// dmMain on a new shop database of server; released at the end.
struct Program {
    explicit Program(const PrivateServer& server)
    {
        const FbConnection::Params p = server.params(QStringLiteral("shop.fdb"));
        ShopDatabase::create(p, true);
        delete dmMain;
        dmMain = new TdmMain;
        dmMain->SetHost(p.server);
        dmMain->SetDatabasePath(p.path);
    }
    ~Program()
    {
        delete dmMain;
        dmMain = nullptr;
    }
};

qint64 employees()
{
    TdmMain::Query q;
    dmMain->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM Servers"), q);
    const qint64 n = q->field(0).asInteger();
    dmMain->CloseQuery(q);
    return n;
}

// The message of the action's error, and how long the action took.
QString failingAction(qint64& ms)
{
    QElapsedTimer clock;
    clock.start();
    try {
        employees();
    } catch (const DatabaseError& e) {
        ms = clock.elapsed();
        return e.message();
    }
    ms = clock.elapsed();
    return QString();
}

} // namespace

class TestServerLoss : public QObject {
    Q_OBJECT
private slots:
    void restartedServerIsReconnected();
    void frozenServerIsGivenUp();
};

void TestServerLoss::restartedServerIsReconnected()
{
    QUENDAL_REQUIRE_SERVER();
    PrivateServer server;
    server.start();
    Program program(server);
    QVERIFY(dmMain->Connect());
    QCOMPARE(employees(), 10);

    server.stop();
    qint64 ms = 0;
    const QString message = failingAction(ms);
    QVERIFY2(!message.isEmpty(), "an action succeeded without a server");
    qInfo("without a server, the action ended after %lld ms: %s", ms, qPrintable(message.section(u'\n', 0, 0)));
    QVERIFY(ms < 5000);

    server.start();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(employees(), 10);
    qInfo("after the restart, the next action reconnected in %lld ms", clock.elapsed());
}

void TestServerLoss::frozenServerIsGivenUp()
{
    QUENDAL_REQUIRE_SERVER();
    PrivateServer server;
    server.start();
    Program program(server);
    const int bound = FbConnection::answerTimeoutSeconds();
    FbConnection::setAnswerTimeoutSeconds(2);
    struct Restore {
        int s;
        ~Restore() { FbConnection::setAnswerTimeoutSeconds(s); }
    } restore{bound};
    QVERIFY(dmMain->Connect());
    QCOMPARE(employees(), 10);

    server.freeze();
    qint64 ms = 0;
    QString message = failingAction(ms);
    qInfo("frozen server, open connection: given up after %lld ms", ms);
    QVERIFY2(message.startsWith(QStringLiteral("The database server did not answer within 2 seconds.")),
             qPrintable(message));
    QVERIFY(ms >= 1900 && ms < 4000);

    // Connecting to it again is bounded as well, and told the same way.
    for (int action = 0; action < 2; ++action) {
        message = failingAction(ms);
        qInfo("frozen server, new connection: given up after %lld ms", ms);
        QVERIFY2(message.startsWith(QStringLiteral("The database server did not answer within 2 seconds.")),
                 qPrintable(message));
        QVERIFY(ms < 4000);
    }

    server.resume();
    QCOMPARE(employees(), 10);
}

QUENDAL_TEST_MAIN(TestServerLoss)
#include "test_server_loss.moc"
