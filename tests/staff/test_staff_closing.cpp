// How the two staff editors close, one piece of code serving both: Escape
// drops the edit in progress, Close keeps it, a new record nobody named is
// not stored, a failing commit offers Retry and Discard changes, and
// deleting someone still on shifts says so. Real database files; the failing
// commit with a second attachment to the loopback server.

#include "data/FbDataSet.h"
#include "staff/UfrmEmployees.h"
#include "staff/UfrmPositions.h"
#include "support/ServerShop.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/DBAdvNavigator.h"
#include "widgets/DBControls.h"
#include "workspace/UfrmSchedule.h"

#include <QPointer>
#include <QToolButton>
#include <memory>

namespace {

// What the cases need of either editor.
struct Editor {
    // table, nameColumn and keyColumn are spliced into SQL by the cases. records, nameBox and
    // navigator cast the dialog to one concrete editor type, so they must get a dialog made by the
    // same Editor's make.
    QString table, nameColumn, keyColumn;
    std::function<TStaffEditor*()> make;
    std::function<FbDataSet&(QDialog&)> records;
    std::function<TDBEdit*(QDialog&)> nameBox;
    std::function<TDBAdvNavigator*(QDialog&)> navigator;
};

// Any name other than "employees", a misspelling included, yields the positions editor.
Editor editorNamed(const QString& which)
{
    if (which == QLatin1String("employees"))
        return {QStringLiteral("SERVERS"), QStringLiteral("SERVERFIRST"), QStringLiteral("SERVERID"),
                [] { return new TfrmEmployees; },
                [](QDialog& d) -> FbDataSet& { return static_cast<TfrmEmployees&>(d).qryMain; },
                [](QDialog& d) { return static_cast<TfrmEmployees&>(d).edbFName; },
                [](QDialog& d) { return static_cast<TfrmEmployees&>(d).DBAdvNavigator1; }};
    return {QStringLiteral("POSITIONS"), QStringLiteral("POSITIONNAME"), QStringLiteral("POSITIONID"),
            [] { return new TfrmPositions; },
            [](QDialog& d) -> FbDataSet& { return static_cast<TfrmPositions&>(d).qryMain; },
            [](QDialog& d) { return static_cast<TfrmPositions&>(d).edbPositionName; },
            [](QDialog& d) { return static_cast<TfrmPositions&>(d).DBAdvNavigator1; }};
}

// Publishes the schedule window in frmSchedule for the test's lifetime. The destructor body runs
// before member w is destroyed, so the pointer is cleared while the window still exists.
struct Workspace {
    std::unique_ptr<TfrmSchedule> w = std::make_unique<TfrmSchedule>();
    Workspace() { frmSchedule = w.get(); }
    ~Workspace() { frmSchedule = nullptr; }
};

// A real mouse click, so the button goes through the same signal path a user's click would.
void clickNav(TDBAdvNavigator* nav, TDBAdvNavigator::Button b)
{
    QTest::mouseClick(nav->button(b), Qt::LeftButton);
}

// Empties the box through key events, not setText, then types. Retyping "Zed" over "Ann" leaves
// "Zed", and an empty text leaves the box empty but edited.
void retype(TDBEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Opens the editor modally, drives it, and tells whether it closed.
bool run(const Editor& e, RecordingMessages& boxes, const std::function<void(QDialog&)>& drive)
{
    // The handler on boxes.modals receives the shown dialog. closed is judged there, right after
    // drive, while the dialog may still be up: a destroyed or hidden dialog counts as closed.
    bool closed = false;
    QPointer<QDialog> left;
    boxes.modals.push_back([&](QDialog& d) {
        QPointer<QDialog> alive(&d);
        drive(d);
        closed = !alive || !alive->isVisible();
        left = alive;
    });
    Messages::execModal(*e.make());
    // A dialog that still exists is deleted here; if it was already destroyed, left is null and
    // the delete does nothing.
    delete left.data();
    // Runs pending deleteLater calls so objects the editor scheduled for deletion are gone before
    // the caller's checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
}

} // namespace

// Each test slot takes its rows from the matching _data slot, one run per row.
class TestStaffClosing : public QObject {
    Q_OBJECT
private slots:
    void closing_data();
    void closing();
    void noBlankRecordByAnyRoad_data();
    void noBlankRecordByAnyRoad();
    void failingCommitRetryOrDiscard_data();
    void failingCommitRetryOrDiscard();
    void deletingSomeoneOnShifts_data();
    void deletingSomeoneOnShifts();
};

void TestStaffClosing::closing_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("steps"); // r: retype the first record's name, p: Post, n: new record, e: Escape, c: Close
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("firstName"); // the first record's name after the window closed
    QTest::addColumn<int>("added");         // records added
    // Every row is made once for each editor.
    for (const char* which : {"employees", "positions"}) {
        const QString w = QString::fromLatin1(which);
        // The name the key-1 row has in the demo database, for rows where that record must come
        // out unchanged.
        const QString first = w == QLatin1String("employees") ? QStringLiteral("Ann") : QStringLiteral("Host");
        QTest::newRow(qPrintable(w + QStringLiteral(": Close keeps the edit"))) << w << "rc" << "Zed" << "Zed" << 0;
        QTest::newRow(qPrintable(w + QStringLiteral(": Escape drops the edit"))) << w << "re" << "Zed" << first << 0;
        // Post stores "Zed", then the 'p' step retypes "Typed after", so Escape has an unposted
        // edit to drop and "Zed" must survive.
        QTest::newRow(qPrintable(w + QStringLiteral(": Escape keeps what was posted"))) << w << "rpe" << "Zed" << "Zed" << 0;
        QTest::newRow(qPrintable(w + QStringLiteral(": new record left untouched"))) << w << "nc" << "" << first << 0;
        // A name of blanks only counts as no name: nothing is stored and no box appears.
        QTest::newRow(qPrintable(w + QStringLiteral(": new record named only blanks"))) << w << "nrc" << "   " << first << 0;
        // The only row that adds a record; the first record keeps its demo name.
        QTest::newRow(qPrintable(w + QStringLiteral(": new record named"))) << w << "nrc" << "Zed" << first << 1;
        QTest::newRow(qPrintable(w + QStringLiteral(": new record, Escape"))) << w << "nre" << "Zed" << first << 0;
    }
}

void TestStaffClosing::closing()
{
    QFETCH(QString, editor);
    QFETCH(QString, steps);
    QFETCH(QString, typed);
    QFETCH(QString, firstName);
    QFETCH(int, added);
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    const Editor e = editorNamed(editor);
    const qint64 before = db.count(e.table);
    const bool closed = run(e, boxes, [&](QDialog& d) {
        for (QChar step : steps) {
            switch (step.unicode()) {
            case u'r': retype(e.nameBox(d), typed); break;
            // The retype after Post leaves a fresh unsaved edit for the steps that follow.
            case u'p': clickNav(e.navigator(d), TDBAdvNavigator::Post); retype(e.nameBox(d), QStringLiteral("Typed after")); break;
            case u'n': clickNav(e.navigator(d), TDBAdvNavigator::Insert); break;
            case u'e': QTest::keyClick(e.nameBox(d), Qt::Key_Escape); break;
            case u'c': d.close(); break;
            }
        }
    });
    QVERIFY(closed);
    // No row may raise a message box; on failure, the box texts are printed joined by '|'.
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(db.count(e.table), before + added);
    QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(e.nameColumn, e.table, e.keyColumn)).asString(),
             firstName);
    // TRIM(COALESCE(name, '')) = '' matches NULL, '' and '   ' alike, so no row may end up with a
    // blank name.
    QCOMPARE(db.count(e.table + QStringLiteral(" WHERE TRIM(COALESCE(%1, '')) = ''").arg(e.nameColumn)), 0);
}

void TestStaffClosing::noBlankRecordByAnyRoad_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("typedAndErased"); // a name typed into the new record, then taken out again
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("refused");        // "No Name Provided." said; otherwise the record is dropped silently
    const QList<std::pair<const char*, int>> roads = {
        {"Prior", TDBAdvNavigator::Prior}, {"Next", TDBAdvNavigator::Next}, {"First", TDBAdvNavigator::First},
        {"Last", TDBAdvNavigator::Last}, {"Insert", TDBAdvNavigator::Insert}, {"Refresh", TDBAdvNavigator::Refresh},
        {"Post", TDBAdvNavigator::Post}};
    for (const char* which : {"employees", "positions"}) {
        // An untouched new record is refused with a message only on Post and is otherwise dropped
        // silently. A typed-then-erased one is refused on every road: "new, Next" expects no box,
        // while "new, typed and erased, Next" expects "No Name Provided.".
        for (const auto& [name, road] : roads) {
            const bool post = road == TDBAdvNavigator::Post;
            QTest::newRow(qPrintable(QStringLiteral("%1: new, %2").arg(QLatin1String(which), QLatin1String(name))))
                << QString::fromLatin1(which) << false << road << post;
            QTest::newRow(qPrintable(QStringLiteral("%1: new, typed and erased, %2").arg(QLatin1String(which), QLatin1String(name))))
                << QString::fromLatin1(which) << true << road << true;
        }
    }
}

void TestStaffClosing::noBlankRecordByAnyRoad()
{
    QFETCH(QString, editor);
    QFETCH(bool, typedAndErased);
    QFETCH(int, road);
    QFETCH(bool, refused);
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    const Editor e = editorNamed(editor);
    const qint64 before = db.count(e.table);
    const bool closed = run(e, boxes, [&](QDialog& d) {
        clickNav(e.navigator(d), TDBAdvNavigator::Insert);
        if (typedAndErased) {
            retype(e.nameBox(d), QStringLiteral("x"));
            // Backspace removes the "x", leaving the box empty while the record stays edited.
            QTest::keyClick(e.nameBox(d), Qt::Key_Backspace);
        }
        // Converts the int from the data row back into the enum.
        clickNav(e.navigator(d), TDBAdvNavigator::Button(road));
        d.close();
    });
    QVERIFY(closed);
    QCOMPARE(boxes.texts(), refused ? QStringList{QStringLiteral("No Name Provided.")} : QStringList());
    // No row may add a record, whatever road was taken.
    QCOMPARE(db.count(e.table), before);
    QCOMPARE(db.count(e.table + QStringLiteral(" WHERE TRIM(COALESCE(%1, '')) = ''").arg(e.nameColumn)), 0);
}

void TestStaffClosing::failingCommitRetryOrDiscard_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("choice");    // in the box of the failed save: 0 Retry, 1 Discard changes, 2 Cancel
    QTest::addColumn<QString>("then");  // back in the window: "close" or "escape"
    QTest::addColumn<QString>("stored"); // the record's name afterwards
    for (const char* which : {"employees", "positions"}) {
        const QString w = QString::fromLatin1(which);
        // After Retry, the window shows the other workstation's row and the user's name. Closing
        // again saves "Mine", while Escape leaves "Theirs".
        QTest::newRow(qPrintable(w + QStringLiteral(": Retry shows theirs, Close saves mine"))) << w << 0 << "close" << "Mine";
        QTest::newRow(qPrintable(w + QStringLiteral(": Retry shows theirs, Escape keeps theirs"))) << w << 0 << "escape" << "Theirs";
        // After Discard changes the window closes by itself, so "then" is never used.
        QTest::newRow(qPrintable(w + QStringLiteral(": Discard changes"))) << w << 1 << "" << "Theirs";
        QTest::newRow(qPrintable(w + QStringLiteral(": Cancel, then Escape"))) << w << 2 << "escape" << "Theirs";
    }
}

void TestStaffClosing::failingCommitRetryOrDiscard()
{
    QFETCH(QString, editor);
    QFETCH(int, choice);
    QFETCH(QString, then);
    QFETCH(QString, stored);
    QUENDAL_REQUIRE_SERVER();
    // Holds the server shop for the whole test; OtherWorkstation connects through shop.params().
    const ServerShop shop;

    RecordingMessages boxes;
    Workspace ws;
    const Editor e = editorNamed(editor);
    // The one answer for the failed-save box; the check below requires it to have been used.
    boxes.choices = {choice};
    const bool closed = run(e, boxes, [&](QDialog& d) {
        // a change to another record, posted before the conflict, is kept whatever happens to this one
        clickNav(e.navigator(d), TDBAdvNavigator::Next);
        retype(e.nameBox(d), QStringLiteral("Second"));
        clickNav(e.navigator(d), TDBAdvNavigator::First);
        retype(e.nameBox(d), QStringLiteral("Mine"));
        // another workstation changes the same row and commits
        OtherWorkstation(shop.params())
            .exec(QStringLiteral("UPDATE %1 SET %2 = 'Theirs' WHERE %3 = 1").arg(e.table, e.nameColumn, e.keyColumn));
        // Closing commits "Mine" over a row another workstation has already changed, which makes
        // the commit fail.
        d.close();
        // Only Discard closes here, so there is nothing left to drive.
        if (!d.isVisible())
            return;
        // back in the window, nothing lost: the user's name is still there
        if (!qEnvironmentVariableIsEmpty("QUENDAL_SCREENSHOTS") && choice == 0 && then == QLatin1String("close"))
            d.grab().save(qEnvironmentVariable("QUENDAL_SCREENSHOTS") + QStringLiteral("/after-retry-%1.png").arg(editor));
        QCOMPARE(e.nameBox(d)->text(), QStringLiteral("Mine"));
        // The window stays on key 1, the conflicting record.
        QCOMPARE(e.records(d).fieldValue(e.keyColumn).asInteger(), 1);
        if (then == QLatin1String("close"))
            d.close();
        else
            QTest::keyClick(e.nameBox(d), Qt::Key_Escape);
    });
    QVERIFY(closed);
    QVERIFY(boxes.choices.empty());
    const QStringList texts = boxes.texts();
    // The first message is always the failed save, naming the update conflict.
    QVERIFY2(texts.front().startsWith(QLatin1String("The changes could not be saved")), qPrintable(texts.front()));
    QVERIFY2(texts.front().contains(QLatin1String("update conflicts")), qPrintable(texts.front()));
    // one failed save only: Retry reads the record again instead of failing on the old snapshot
    QCOMPARE(int(std::count_if(boxes.shown.begin(), boxes.shown.end(),
                               [](const Messages::Shown& s) { return s.kind == Messages::Kind::Choice; })),
             1);
    // Retry adds a second message quoting the other workstation's value.
    if (choice == 0) {
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[1].startsWith(QLatin1String("Another workstation has changed this record")), qPrintable(texts[1]));
        QVERIFY2(texts[1].contains(QLatin1String("\"Theirs\"")), qPrintable(texts[1]));
    }
    if (choice == 1)
        QVERIFY(texts.back().contains(QLatin1String("were not saved")));
    if (choice == 2)
        QCOMPARE(texts.size(), 1);
    QCOMPARE(ServerShop::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(e.nameColumn, e.table, e.keyColumn))
                 .asString(),
             stored);
    // The "Second" name posted to the next record stays in the database, except after Discard
    // changes, which leaves a count of 0.
    QCOMPARE(ServerShop::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'Second'").arg(e.table, e.nameColumn))
                 .asInteger(),
             choice == 1 ? 0 : 1);
    // After the window goes, neither editor's global pointer still refers to it.
    QCOMPARE(frmEmployees, nullptr);
    QCOMPARE(frmPositions, nullptr);
}

void TestStaffClosing::deletingSomeoneOnShifts_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("choice"); // employees: 0 Mark Not Active, 1 Delete, 2 Cancel; positions: 0 Yes, 2 No
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("active"); // employees: IsActive afterwards, -1 for positions
    QTest::newRow("employee marked not active") << "employees" << 0 << false << 0;
    QTest::newRow("employee deleted") << "employees" << 1 << true << -1;
    QTest::newRow("employee kept") << "employees" << 2 << false << 1;
    QTest::newRow("position deleted") << "positions" << 0 << true << -1;
    QTest::newRow("position kept") << "positions" << 2 << false << -1;
}

void TestStaffClosing::deletingSomeoneOnShifts()
{
    QFETCH(QString, editor);
    QFETCH(int, choice);
    QFETCH(bool, deleted);
    QFETCH(int, active);
    TestDatabase db(TestDatabase::Demo);
    // Emptying SCHEDULE first makes the three rows below the only shifts.
    db.exec(QStringLiteral("DELETE FROM SCHEDULE"));
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (2, 'Week Two', '03/07/2026', '03/09/2026')"));
    // Each string supplies SCHEDULER_ID and SCHEDULEDATE, all for server 1 and position 1. That is
    // two shifts in schedule 1 and one in schedule 2, so the message must read "3 shift(s) in 2
    // schedule(s)" with "(2)" and "Week Two (1)".
    for (const QString& shift : {QStringLiteral("1, '03/07/2026'"), QStringLiteral("1, '03/08/2026'"),
                                 QStringLiteral("2, '03/08/2026'")})
        db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SCHEDULEDATE, SERVERID, POSITIONID, RATE, TOTALHOURS) "
                               "VALUES (%1, 1, 1, 10, 8)")
                    .arg(shift));
    // The first schedule's name comes from the demo database, since this test does not set it.
    const QString first = db.scalar(QStringLiteral("SELECT SCHEDULER_NAME FROM SCHEDULER WHERE SCHEDULER_ID = 1")).asString();
    RecordingMessages boxes;
    Workspace ws;
    const Editor e = editorNamed(editor);
    // The employees editor asks a three-way choice and the positions editor a yes/no question, so
    // positions' choice 0 becomes yes and 2 becomes no.
    if (editor == QLatin1String("employees"))
        boxes.choices = {choice};
    else
        boxes.answers = {choice == 0};
    const bool closed = run(e, boxes, [&](QDialog& d) {
        // The window opens on key 1, the record the shifts use.
        QCOMPARE(e.records(d).fieldValue(e.keyColumn).asInteger(), 1);
        clickNav(e.navigator(d), TDBAdvNavigator::Delete);
        d.close();
    });
    QVERIFY(closed);
    // Exactly one box: the question about the shifts, with no further confirmation.
    QCOMPARE(boxes.shown.size(), size_t(1));
    const QString asked = boxes.shown.front().text;
    const QString who = editor == QLatin1String("employees") ? QStringLiteral("Ann Lee is on 3 shift(s) in 2 schedule(s): ")
                                                             : QStringLiteral("Host is used by 3 shift(s) in 2 schedule(s): ");
    QVERIFY2(asked.startsWith(who), qPrintable(asked));
    QVERIFY2(asked.contains(first + QStringLiteral(" (2)")) && asked.contains(QStringLiteral("Week Two (1)")), qPrintable(asked));
    QCOMPARE(db.count(e.table + QStringLiteral(" WHERE %1 = 1").arg(e.keyColumn)), deleted ? 0 : 1);
    // Only the employees rows have an IsActive value to check.
    if (active >= 0)
        QCOMPARE(db.scalar(QStringLiteral("SELECT ISACTIVE FROM SERVERS WHERE SERVERID = 1")).asInteger(), active);
    // the shifts themselves stay
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 3);
}

QUENDAL_TEST_MAIN(TestStaffClosing)
#include "test_staff_closing.moc"
