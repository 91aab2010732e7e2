// The data module's query operations and connection against real database
// files made from db/, and a Firebird server on loopback when ./test runs one.

#include "data/FbError.h"
#include "data/ShopDatabase.h"
#include "data/UdmMain.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

// Each test builds its own TestDatabase. The Demo kind comes with the demo rows. The plain kind
// starts with empty tables, so a single insert leaves a count of 1.
class TestData : public QObject {
    Q_OBJECT
private slots:
    void scriptSplitting();
    void demoDatabase();
    void readsColumnsByNameAndPosition();
    void snapshotIsolation();
    void severalResultSetsAtOnce();
    void emptyStatementThenReopened();
    void failingExecuteRaisesAndKeepsEarlierChanges();
    void failingOpenQueryReleasesItsTransaction();
    void valueTooLargeIsToldPlainlyFirst_data();
    void valueTooLargeIsToldPlainlyFirst();
    void transactionScopeIsAllOrNothing();
    void namedParametersAndRowKey();
    void connectEmptyPathRaises_data();
    void connectEmptyPathRaises();
    void connectWrongPathReturnsFalse();
    void closedConnectionRetriesForEachStatement();
    void connectOverTcpIp();
};

// Semicolons inside a line comment, a quoted string or a block comment do not split a statement. A
// last statement with no semicolon is kept. The pieces come out without their comments or
// surrounding spaces, which gives three statements.
void TestData::scriptSplitting()
{
    const QStringList s = ShopDatabase::splitScript(QStringLiteral(
        "-- a comment; with a semicolon\nCREATE TABLE A (X INT);\n"
        "INSERT INTO A VALUES (';'); /* block; comment */ SELECT 1 FROM RDB$DATABASE"));
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[1], QStringLiteral("INSERT INTO A VALUES (';')"));
    QCOMPARE(s[2], QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
}

void TestData::demoDatabase()
{
    TestDatabase db(TestDatabase::Demo);
    QCOMPARE(db.count(QStringLiteral("SERVERS")), 10);
    QCOMPARE(db.count(QStringLiteral("SERVERS WHERE ISACTIVE = 0")), 1);
    QCOMPARE(db.count(QStringLiteral("POSITIONS")), 5);
    // Two demo shifts end more than a day after their schedule date.
    QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE SCHEDULEEND > SCHEDULEDATE + 1")), 2);
    QVERIFY(db.count(QStringLiteral("SCHEDULE")) >= 30);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE TOTALHOURS IS NULL")), 0);
    const QDate start = db.scalar(QStringLiteral("SELECT SCHEDULER_START FROM SCHEDULER")).asDate();
    // The scheduler start is a Monday no more than six days ago, which is the Monday of the
    // current week.
    QCOMPARE(start.dayOfWeek(), 1);
    QVERIFY(start.daysTo(QDate::currentDate()) >= 0 && start.daysTo(QDate::currentDate()) < 7);
    // the keys the program takes next come after the demo's own
    QCOMPARE(db.scalar(QStringLiteral("SELECT GEN_ID(G_serversServerNumberGen33, 1) FROM RDB$Database")).asInteger(), 11);
    QCOMPARE(db.scalar(QStringLiteral("SELECT GEN_ID(GEN_SCHEDULER_ID,1) FROM RDB$Database;")).asInteger(), 2);
}

void TestData::readsColumnsByNameAndPosition()
{
    TestDatabase db;
    // The dates are written month first, so '03/08/2026' is 8 March 2026. The shift runs from
    // 22:00 to 06:30 the next morning.
    db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, "
                           "RATE, TOTALHOURS) VALUES (7, 3, '03/08/2026 22:00:00', '03/09/2026 06:30:00', "
                           "'03/08/2026', 12.5, 8.5)"));
    TdmMain::Query q;
    dmMain->OpenQuery(QStringLiteral("SELECT ScheduleStart, ScheduleEnd, Rate, TotalHours, PositionID, "
                                     "Scheduler_ID FROM Schedule"), q);
    QVERIFY(!q->eof());
    // 8 March 2026 is the night the clocks change in New York: still 8.5 hours
    const QDateTime start = q->fieldByName(QStringLiteral("schedulestart")).asDateTime();
    const QDateTime end = q->field(1).asDateTime();
    QCOMPARE(start, QDateTime(QDate(2026, 3, 8), QTime(22, 0), Qt::UTC));
    // From 22:00 to 06:30 is 8 h 30 min, which is 30600 s. The times are read as UTC, so no local
    // clock change alters the difference.
    QCOMPARE(start.secsTo(end), 8 * 3600 + 1800);
    QCOMPARE(q->fieldByName(QStringLiteral("RATE")).asMoney().format2(), QStringLiteral("12.50"));
    QCOMPARE(q->fieldByName(QStringLiteral("TotalHours")).asString(), QStringLiteral("8.5"));
    QVERIFY(q->fieldByName(QStringLiteral("PositionID")).isNull());
    // A null integer column reads as 0 through asInteger, while isNull still reports it as null.
    QCOMPARE(q->fieldByName(QStringLiteral("PositionID")).asInteger(), 0);
    QCOMPARE(q->field(5).asInteger(), 7);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q->fieldByName(QStringLiteral("NoSuchColumn")));
    q->next();
    QVERIFY(q->eof());
    dmMain->CloseQuery(q);
    // CloseQuery releases the query and leaves q null.
    QVERIFY(!q);
}

// OpenQuery starts a transaction whose snapshot sees one position. ExecuteSQL commits the second
// position in its own transaction. After CloseQuery ends the query's transaction, the separate
// count sees both positions.
void TestData::snapshotIsolation()
{
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME) VALUES (1, 'Host')"));
    TdmMain::Query q;
    dmMain->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM POSITIONS"), q);
    QCOMPARE(q->field(0).asInteger(), 1);
    dmMain->ExecuteSQL(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME) VALUES (2, 'Cook')"));
    // the same result set, closed, given new text and reopened: still its snapshot
    q->close();
    q->setSql(QStringLiteral("SELECT COUNT(*), MAX(POSITIONID) FROM POSITIONS"));
    q->open();
    QCOMPARE(q->field(0).asInteger(), 1);
    QCOMPARE(q->field(1).asInteger(), 1);
    dmMain->CloseQuery(q);
    QCOMPARE(db.count(QStringLiteral("POSITIONS")), 2);
}

// Two result sets stay open together, each with its own cursor, and are read in turns until both
// are exhausted. They are closed in the reverse order of opening.
void TestData::severalResultSetsAtOnce()
{
    TestDatabase db(TestDatabase::Demo);
    TdmMain::Query a, b;
    dmMain->OpenQuery(QStringLiteral("SELECT ServerID FROM Servers ORDER BY ServerID"), a);
    dmMain->OpenQuery(QStringLiteral("SELECT PositionID FROM Positions ORDER BY PositionID"), b);
    int servers = 0, positions = 0;
    while (!a->eof() || !b->eof()) {
        if (!a->eof()) { ++servers; a->next(); }
        if (!b->eof()) { ++positions; b->next(); }
    }
    QCOMPARE(servers, 10);
    QCOMPARE(positions, 5);
    dmMain->CloseQuery(b);
    dmMain->CloseQuery(a);
}

// An empty statement gives a query that is not open but already has an active transaction, so it
// can take new text and be opened several times. CloseQuery releases it even if it was never
// opened.
void TestData::emptyStatementThenReopened()
{
    TestDatabase db(TestDatabase::Demo);
    TdmMain::Query q;
    dmMain->OpenQuery(QString(), q);
    QVERIFY(q);
    QVERIFY(!q->isOpen());
    QVERIFY(q->transaction().isActive());
    for (int id : {1, 3, 5}) {
        q->setSql(QStringLiteral("SELECT PositionName FROM Positions WHERE PositionID = %1").arg(id));
        q->open();
        QVERIFY(!q->eof());
        QVERIFY(!q->field(0).asString().isEmpty());
        q->close();
    }
    dmMain->CloseQuery(q);
    QVERIFY(!q);

    TdmMain::Query never;
    dmMain->OpenQuery(QString(), never);
    dmMain->CloseQuery(never);
    QVERIFY(!never);
}

// Each ExecuteSQL commits on its own, so the first insert stays stored after the later failures.
// The duplicate key error names the constraint PK_POSITIONS, and an unknown table raises as well.
void TestData::failingExecuteRaisesAndKeepsEarlierChanges()
{
    TestDatabase db;
    dmMain->ExecuteSQL(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME) VALUES (1, 'Host')"));
    try {
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME) VALUES (1, 'Again')"));
        QFAIL("a duplicate key must raise");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QLatin1String("PK_POSITIONS")), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dmMain->ExecuteSQL(QStringLiteral("INSERT INTO NOWHERE VALUES (1)")));
    QCOMPARE(db.count(QStringLiteral("POSITIONS")), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT POSITIONNAME FROM POSITIONS")).asString(), QStringLiteral("Host"));
}

void TestData::valueTooLargeIsToldPlainlyFirst_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("name longer than its column")
        << QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME) VALUES (2, '%1')").arg(QString(251, u'x'));
    QTest::newRow("rate out of range")
        << QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) "
                          "VALUES (1, 1, 'Host', 99999999999999999)");
}

void TestData::valueTooLargeIsToldPlainlyFirst()
{
    QFETCH(QString, sql);
    TestDatabase db;
    try {
        dmMain->ExecuteSQL(sql);
        QFAIL("a value too large must raise");
    } catch (const DatabaseError& e) {
        // The message is expected to begin with a plain sentence and a blank line, and to contain
        // the database's own text afterwards. That database text must not be empty.
        QVERIFY2(e.message().startsWith(QLatin1String("A text is too long, or a number too large, for the database to "
                                                      "keep. This change was not stored.\n\n")),
                 qPrintable(e.message()));
        // the database's own words follow, for whoever has to look further
        QVERIFY2(e.message().contains(e.databaseText()) && !e.databaseText().isEmpty(), qPrintable(e.message()));
    }
}

void TestData::failingOpenQueryReleasesItsTransaction()
{
    TestDatabase db;
    TdmMain::Query q;
    // When preparing the query fails, q is left null and its transaction is released.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dmMain->OpenQuery(QStringLiteral("SELECT nonsense FROM Servers"), q));
    QVERIFY(!q);
    // nothing of it holds a lock: a metadata change goes through
    dmMain->ExecuteSQL(QStringLiteral("ALTER TABLE SERVERS ADD NOTE VARCHAR(10)"));
}

// Inside a TransactionScope, ExecuteSQL statements share one transaction. If the scope ends
// without commit, every change made inside it is undone, including inserts that succeeded before
// the one that failed. The counts come from a separate connection, so they see nothing until the
// commit.
void TestData::transactionScopeIsAllOrNothing()
{
    TestDatabase db;
    {
        TdmMain::TransactionScope scope(*dmMain);
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME) VALUES (1, 'A')"));
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID) VALUES (1)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID) VALUES (1)")));
        // left without commit
    }
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 0);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 0);
    {
        TdmMain::TransactionScope scope(*dmMain);
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME) VALUES (1, 'A')"));
        dmMain->ExecuteSQL(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID) VALUES (1)"));
        QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 0); // not yet visible outside
        scope.commit();
    }
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 1);
    // after the scope, ExecuteSQL commits on its own again
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM SCHEDULE"));
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 0);
}

void TestData::namedParametersAndRowKey()
{
    TestDatabase db(TestDatabase::Demo);
    FbTransaction tr(dmMain->FBDB);
    tr.start();
    FbQuery sel(tr);
    sel.setSql(QStringLiteral("SELECT RDB$DB_KEY AS DB_KEY, SERVERID FROM SERVERS WHERE SERVERID = :SERVERID"));
    // paramNames lists the :NAME markers in the statement. setParam finds a parameter by name in
    // any letter case, as "serverid" shows.
    QCOMPARE(sel.paramNames(), QStringList{QStringLiteral("SERVERID")});
    sel.setParam(QStringLiteral("serverid"), FbValue(4));
    sel.open();
    const QByteArray key = sel.fieldByName(QStringLiteral("DB_KEY")).asBytes();
    // The row's RDB$DB_KEY arrives as 8 bytes and is later passed back as a parameter to update
    // that same row.
    QCOMPARE(key.size(), 8);
    sel.close();

    FbQuery upd(tr);
    upd.setSql(QStringLiteral("UPDATE SERVERS SET SERVERFIRST = :SERVERFIRST, ISACTIVE = :ISACTIVE\n"
                              "WHERE\nRDB$DB_KEY = :DB_KEY"));
    // Passed as a parameter, the accented letter and the single quotes are stored without
    // escaping. The check further down has to double the quotes inside its SQL literal.
    upd.setParam(QStringLiteral("SERVERFIRST"), FbValue(QStringLiteral("Dévi 'D'")));
    // FbValue() with no argument is a null value.
    upd.setParam(QStringLiteral("ISACTIVE"), FbValue());
    upd.execute();
    // an integer beside a text parameter, each in a slot of its own size
    upd.setParam(QStringLiteral("ISACTIVE"), FbValue(0));
    upd.setParam(QStringLiteral("DB_KEY"), FbValue(key));
    upd.execute();
    tr.commit();
    QCOMPARE(db.scalar(QStringLiteral("SELECT SERVERFIRST FROM SERVERS WHERE SERVERID = 4")).asString(),
             QStringLiteral("Dévi 'D'"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT ISACTIVE FROM SERVERS WHERE SERVERID = 4")).asInteger(), 0);
    QCOMPARE(db.count(QStringLiteral("SERVERS WHERE SERVERFIRST = 'Dévi ''D'''")), 1);
}

void TestData::connectEmptyPathRaises_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("no host") << QString();
    QTest::newRow("a host") << QStringLiteral("127.0.0.1");
}

// With or without a host, an empty path makes Connect throw this exact message instead of
// returning false.
void TestData::connectEmptyPathRaises()
{
    QFETCH(QString, host);
    TdmMain dm;
    dm.SetHost(host);
    dm.SetDatabasePath(QString());
    try {
        dm.Connect();
        QFAIL("Connect must raise for an empty path");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), QStringLiteral("Path and/or Host not set"));
    }
}

// A path that cannot be opened makes Connect return false without throwing. The connection stays
// closed, but its address still shows the path.
void TestData::connectWrongPathReturnsFalse()
{
    TdmMain dm;
    dm.SetDatabasePath(QStringLiteral("/nonexistent/folder/vallorin.gdb"));
    QCOMPARE(dm.Connect(), false);
    QVERIFY(!dm.FBDB.isOpen());
    QCOMPARE(dm.FBDB.address(), QStringLiteral("/nonexistent/folder/vallorin.gdb"));
}

// Once Connect has failed, each later OpenQuery or ExecuteSQL tries to connect again and throws,
// because the path still does not exist. The DELETE therefore never reaches the demo file, which
// keeps its 10 servers.
void TestData::closedConnectionRetriesForEachStatement()
{
    TestDatabase db(TestDatabase::Demo);
    TdmMain dm;
    dm.SetDatabasePath(db.path() + QStringLiteral(".missing"));
    QCOMPARE(dm.Connect(), false);
    TdmMain::Query q;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.OpenQuery(QStringLiteral("SELECT * FROM Servers"), q));
    QVERIFY(!q);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.ExecuteSQL(QStringLiteral("DELETE FROM Servers")));
    QCOMPARE(db.count(QStringLiteral("SERVERS")), 10);
}

// Over a host, the address becomes host, colon, path. The monitoring table reports this
// attachment's protocol as TCPv4, trimmed because the column is padded with spaces.
void TestData::connectOverTcpIp()
{
    QUENDAL_REQUIRE_SERVER();
    const ServerDatabase server(QStringLiteral("tcp"));
    const QString host = server.params().server;
    const QString path = server.params().path;
    const QString folder = qEnvironmentVariable("QUENDAL_TEST_FB_FOLDER");

    TdmMain dm;
    dm.SetHost(host);
    dm.SetDatabasePath(path);
    QVERIFY(dm.Connect());
    QCOMPARE(dm.FBDB.address(), host + u':' + path);
    TdmMain::Query q;
    dm.OpenQuery(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                                "CURRENT_CONNECTION"), q);
    QCOMPARE(q->field(0).asString().trimmed(), QStringLiteral("TCPv4"));
    dm.CloseQuery(q);
    dm.ExecuteSQL(QStringLiteral("DELETE FROM SCHEDULE"));
    dm.OpenQuery(QStringLiteral("SELECT COUNT(*) FROM Schedule"), q);
    QCOMPARE(q->field(0).asInteger(), 0);
    dm.CloseQuery(q);
    dm.FBDB.close();

    // A file that does not exist in the server's folder makes Connect return false rather than
    // throw.
    TdmMain wrongPassword;
    wrongPassword.SetHost(host);
    wrongPassword.SetDatabasePath(folder + QStringLiteral("/no-such.fdb"));
    QCOMPARE(wrongPassword.Connect(), false);
}

QUENDAL_TEST_MAIN(TestData)
#include "test_data.moc"
