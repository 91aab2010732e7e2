// Undo and redo of every kind of shift change made in the workspace, proven
// in the database: the shifts before, after, after the undo and after the
// redo. Keys, mouse and links as real events.

#include "ShiftTestSupport.h"
#include "dialogs/UfrmAddShift.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/StaffingStrip.h"
#include "workspace/UfrmSchedule.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QUndoStack>
#include <memory>

using namespace ShiftTest;
using PlannerGeometry::Hit;

namespace {

// Must match the SCHEDULER_ID of 2 that init inserts and that addShift and shifts write literally
// into their SQL, so changing it means changing those literals too.
constexpr int TestSchedule = 2;

// The five kinds of shift change that make performs through real input; each one has its own row
// in undoAndRedo_data.
enum class Change { Move, Stretch, Create, Edit, Delete };

} // namespace

// Registering Change with the meta-type system lets it be a QTest data column, read back by
// addColumn<Change> and QFETCH.
Q_DECLARE_METATYPE(Change)

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each *_data slot feeds the rows of the slot named after it, and QTest runs that slot once
    // per row.
    void undoAndRedo_data();
    void undoAndRedo();
    void keysAndLinks();
    void undoRefusedWhenChangedElsewhere_data();
    void undoRefusedWhenChangedElsewhere();
    void undoOfANewShiftChangedElsewhereIsRefused_data();
    void undoOfANewShiftChangedElsewhereIsRefused();
    void theStackIsClearedBy_data();
    void theStackIsClearedBy();

private:
    // Adds an open shift (close flag 0, rate 12.5) to the test schedule and returns its new id.
    qint64 addShift(int serverID, int positionID, const QString& start, const QString& end, const QString& hours);
    // Every shift of the test schedule, ids left out (an undone delete comes
    // back under a new one), in a stable order.
    QStringList shifts();
    void make(Change change);

    // Holds the INI settings for the whole run; db, messages and w are rebuilt for every test by
    // init and released by cleanup.
    QTemporaryDir settings;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
    // The first seeded shift, used to find its planner item and as the target of the
    // other-workstation UPDATE and DELETE.
    qint64 annHost = 0; // Ann Lee, Host, 9 AM to 5 PM on 7 March
};

qint64 TestUndo::addShift(int serverID, int positionID, const QString& start, const QString& end, const QString& hours)
{
    // The arguments are pasted into the SQL as text. The three-argument arg fills %3, %4 and %5 in
    // one pass, so a value that contains a percent sign is not substituted again.
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (2, %1, %2, '%3', '%4', '03/07/2026', 0, 12.5, %5)")
                 .arg(serverID).arg(positionID).arg(start, end, hours));
    // The id is read right after the insert, so nothing may insert into SCHEDULE between the two
    // calls.
    return lastScheduleID(*db);
}

QStringList TestUndo::shifts()
{
    QStringList out;
    // Rows are sorted by SERVERID, then SCHEDULESTART, so two equal lists mean equal shifts. Each
    // row becomes its columns joined with '|', with NULL written as "null", so a change to the
    // rate, hours or closing flag also counts.
    for (const auto& r : db->rows(QStringLiteral(
             "SELECT SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, POSITIONID, SERVERID, RATE, TOTALHOURS "
             "FROM SCHEDULE WHERE SCHEDULER_ID = 2 ORDER BY SERVERID, SCHEDULESTART"))) {
        QStringList fields;
        for (const FbValue& v : r)
            fields << (v.isNull() ? QStringLiteral("null") : v.asString());
        out << fields.join(u'|');
    }
    return out;
}

void TestUndo::initTestCase()
{
    // User-scope INI settings go to the temporary directory, so the workspace reads and writes no
    // real settings. This is set once, before any window exists.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

void TestUndo::init()
{
    // Every test starts from a fresh demo database with schedule 2 holding two 8-hour shifts:
    // server 1 at position 1 from 9:00 to 17:00, and server 2 at position 2 from 12:00 to 20:00.
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    annHost = addShift(1, 1, QStringLiteral("03/07/2026 09:00:00"), QStringLiteral("03/07/2026 17:00:00"), QStringLiteral("8"));
    addShift(2, 2, QStringLiteral("03/07/2026 12:00:00"), QStringLiteral("03/07/2026 20:00:00"), QStringLiteral("8"));
    // Created before the workspace, so queued modal handlers and recorded errors cover everything
    // that happens from opening onward.
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
    openSchedule(*w, TestSchedule);
}

void TestUndo::cleanup()
{
    // Teardown runs in reverse of init, with windows first and the database last.
    freeClosedWindows();
    delete frmAddShift;
    w.reset();
    messages.reset();
    db.reset();
}

// Each change as the user makes it.
void TestUndo::make(Change change)
{
    switch (change) {
    case Change::Move: {
        // Drags the centre of the first shift's item right by two DisplayScale steps.
        const QPoint from = w->Planner->itemRect(itemOf(*w, annHost)).center();
        drag(w->Planner, from, from + QPoint(2 * TPlanner::DisplayScale, 0));
        break;
    }
    case Change::Stretch:
        // Focus, Escape, Tab, then Shift+Right is the key sequence this test uses to stretch the
        // first shift. Its label, "stretch", is checked in keysAndLinks.
        w->Planner->setFocus();
        QTest::keyClick(w->Planner, Qt::Key_Escape);
        QTest::keyClick(w->Planner, Qt::Key_Tab);
        QTest::keyClick(w->Planner, Qt::Key_Right, Qt::ShiftModifier);
        break;
    case Change::Create:
        chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
        // The handler is queued before the action runs because the dialog is modal; it sets
        // position Server, 18:00 to 23:00, and clicks the add link.
        messages->modals.push_back([](QDialog& dialog) {
            auto& d = static_cast<TfrmAddShift&>(dialog);
            pickPosition(d, QStringLiteral("Server"));
            d.dpStart->setTime(QTime(18, 0));
            d.dpEnd->setTime(QTime(23, 0));
            QTest::mouseClick(d.lblAdd, Qt::LeftButton);
        });
        w->AddShiftforEmployee1->trigger();
        break;
    case Change::Edit:
        // A double-click on the shift opens the same dialog. The handler sets the end to 15:30 and
        // picks closing index 1.
        messages->modals.push_back([](QDialog& dialog) {
            auto& d = static_cast<TfrmAddShift&>(dialog);
            pickPosition(d, QStringLiteral("Server"));
            d.dpEnd->setTime(QTime(15, 30));
            d.cboClosing->setCurrentIndex(1);
            QTest::mouseClick(d.lblAdd, Qt::LeftButton);
        });
        QTest::mouseDClick(w->Planner, Qt::LeftButton, {}, w->Planner->itemRect(itemOf(*w, annHost)).center());
        break;
    case Change::Delete:
        w->Planner->setFocus();
        QTest::keyClick(w->Planner, Qt::Key_Escape);
        QTest::keyClick(w->Planner, Qt::Key_Tab);
        QTest::keyClick(w->Planner, Qt::Key_Delete);
        break;
    }
    // An unused handler means the expected dialog never opened. A failure here returns only from
    // make, but the test is already marked failed.
    QVERIFY(messages->modals.empty());
}

void TestUndo::undoAndRedo_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("named");
    // The second column is the text the links must show after "Undo " or "Redo ".
    QTest::newRow("move") << Change::Move << "move of Ann Lee's shift";
    QTest::newRow("stretch") << Change::Stretch << "stretch of Ann Lee's shift";
    QTest::newRow("create") << Change::Create << "new shift for Ann Lee";
    QTest::newRow("dialog edit") << Change::Edit << "edit of Ann Lee's shift";
    QTest::newRow("delete") << Change::Delete << "deletion of Ann Lee's shift";
}

void TestUndo::undoAndRedo()
{
    QFETCH(Change, change);
    QFETCH(QString, named);
    const QStringList before = shifts();
    make(change);
    const QStringList after = shifts();
    // Proves that the change reached the database before anything is undone.
    QVERIFY(after != before);
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    QCOMPARE(w->lblUndo->text(), QStringLiteral("Undo ") + named);
    // A fresh change leaves nothing to redo.
    QVERIFY(!w->lblRedo->isEnabled());

    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    QCOMPARE(shifts(), before);
    QCOMPARE(w->lblRedo->text(), QStringLiteral("Redo ") + named);
    // With only one entry on the stack, undoing it leaves nothing more to undo.
    QVERIFY(!w->lblUndo->isEnabled());
    QTest::mouseClick(w->lblRedo, Qt::LeftButton);
    QCOMPARE(shifts(), after);
    // and once more: a shift brought back under a new id is still followed
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    QCOMPARE(shifts(), before);
    QTest::mouseClick(w->lblRedo, Qt::LeftButton);
    QCOMPARE(shifts(), after);
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    // the timeline shows what the database holds
    QCOMPARE(int(w->Planner->items().size()), int(after.size()));
}

void TestUndo::keysAndLinks()
{
    // window shortcuts need the window active
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Trace: move, then stretch. Two Ctrl+Z presses step back to the start. Ctrl+Shift+Z and
    // Ctrl+Y both redo, one step each.
    const QStringList start = shifts();
    make(Change::Move);
    const QStringList moved = shifts();
    make(Change::Stretch);
    const QStringList stretched = shifts();
    QCOMPARE(w->lblUndo->text(), QStringLiteral("Undo stretch of Ann Lee's shift"));
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shifts(), moved);
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shifts(), start);
    QCOMPARE(w->lblRedo->text(), QStringLiteral("Redo move of Ann Lee's shift"));
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shifts(), moved);
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shifts(), stretched);
    // nothing left to redo: the key does nothing
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shifts(), stretched);
    // a new change after an undo drops what could be redone
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    // After one undo the stack holds the move plus the undone stretch. The delete drops the
    // stretch, so the count is 2: the move and the delete.
    make(Change::Delete);
    QVERIFY(!w->lblRedo->isEnabled());
    QCOMPARE(w->UndoStack->count(), 2);
}

void TestUndo::undoRefusedWhenChangedElsewhere_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("changed elsewhere") << false;
    QTest::newRow("deleted elsewhere") << true;
}

void TestUndo::undoRefusedWhenChangedElsewhere()
{
    QFETCH(bool, deleted);
    make(Change::Move);
    make(Change::Stretch);
    // Both entries exist before the other workstation touches the shift.
    QCOMPARE(w->UndoStack->count(), 2);
    // another workstation
    if (deleted)
        db->exec(QStringLiteral("DELETE FROM SCHEDULE WHERE SCHEDULEID = %1").arg(annHost));
    else
        db->exec(QStringLiteral("UPDATE SCHEDULE SET SCHEDULEEND = '03/07/2026 21:00:00' WHERE SCHEDULEID = %1").arg(annHost));
    // This snapshot is what every refused undo must leave untouched.
    const QStringList theirs = shifts();
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    QCOMPARE(messages->errors().size(), 1);
    // Only the start is checked; the rest of the message differs between the changed row and the
    // deleted row.
    QVERIFY(messages->errors().first().startsWith(QStringLiteral("Undo stretch of Ann Lee's shift was refused. Another workstation ")));
    QCOMPARE(shifts(), theirs);
    // the refused change left the stack; nothing is left to redo
    QCOMPARE(w->UndoStack->count(), 1);
    QVERIFY(!w->UndoStack->canRedo());
    // The move entry is now on top.
    QCOMPARE(w->lblUndo->text(), QStringLiteral("Undo move of Ann Lee's shift"));
    // the one before is refused too, and the stack ends empty and true
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    QCOMPARE(messages->errors().size(), 2);
    QCOMPARE(shifts(), theirs);
    // Both refusals removed their entries, leaving the stack empty.
    QCOMPARE(w->UndoStack->count(), 0);
    QVERIFY(!w->lblUndo->isEnabled());
}

void TestUndo::undoOfANewShiftChangedElsewhereIsRefused_data()
{
    QTest::addColumn<QString>("change");
    // Each row is a SET clause that is pasted into an UPDATE of the shift just created.
    QTest::newRow("times") << "SCHEDULEEND = '03/07/2026 23:30:00'";
    QTest::newRow("position") << "POSITIONID = 1";
    QTest::newRow("rate") << "RATE = 13.5";
    QTest::newRow("closing flag") << "SCHEDULECLOSE = 1";
}

// Undoing a new shift deletes it: not when another workstation has changed
// it since, whatever it changed.
void TestUndo::undoOfANewShiftChangedElsewhereIsRefused()
{
    QFETCH(QString, change);
    make(Change::Create);
    // No insert happens between make and this call, so the last id is the created shift's id.
    const qint64 id = lastScheduleID(*db);
    db->exec(QStringLiteral("UPDATE SCHEDULE SET %1 WHERE SCHEDULEID = %2").arg(change).arg(id));
    const QStringList theirs = shifts();
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    QCOMPARE(messages->errors().size(), 1);
    QVERIFY(messages->errors().first().startsWith(
        QStringLiteral("Undo new shift for Ann Lee was refused. Another workstation changed this shift")));
    QCOMPARE(shifts(), theirs);
    // The only entry was refused and removed.
    QCOMPARE(w->UndoStack->count(), 0);
}

void TestUndo::theStackIsClearedBy_data()
{
    QTest::addColumn<int>("way");
    // The way codes 0 to 4 pick the matching case in theStackIsClearedBy.
    QTest::newRow("opening another schedule") << 0;
    QTest::newRow("deleting the schedule") << 1;
    QTest::newRow("a reset") << 2;
    QTest::newRow("the positions editor") << 3;
    QTest::newRow("the employee editor") << 4;
}

void TestUndo::theStackIsClearedBy()
{
    QFETCH(int, way);
    make(Change::Move);
    QVERIFY(w->lblUndo->isEnabled());
    switch (way) {
    case 0:
        // Sets index 0 and also calls the change handler directly, so the test does not depend on
        // a signal to run it.
        w->ccboSchedules->setCurrentIndex(0);
        w->ccboSchedulesChange();
        break;
    case 1:
        QTest::mouseClick(w->lblDelete, Qt::LeftButton);
        break;
    case 2:
        // Row "a reset", clicked through Label8; case 3 clicks Label1 for the positions editor.
        QTest::mouseClick(w->Label8, Qt::LeftButton);
        break;
    case 3:
        QTest::mouseClick(w->Label1, Qt::LeftButton);
        break;
    case 4:
        // The employee editor link is clicked only after an employee is chosen.
        chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
        QTest::mouseClick(w->lblEditEmployee, Qt::LeftButton);
        break;
    }
    // A cleared stack shows the plain label "Undo", disabled.
    QCOMPARE(w->UndoStack->count(), 0);
    QCOMPARE(w->lblUndo->text(), QStringLiteral("Undo"));
    QVERIFY(!w->lblUndo->isEnabled());
    // Ways 1 and 2 leave no schedule open: CurrentScheduleID is 0 and every staff total is 0.
    if (way == 1 || way == 2) {
        // nothing open: no hours and no staff shown
        QCOMPARE(w->CurrentScheduleID, 0);
        for (const auto& slot : w->StaffStrip->staff())
            QCOMPARE(slot.total, 0);
    }
}

// The .moc include that follows is needed because TestUndo is declared with Q_OBJECT in this .cpp.
QUENDAL_TEST_MAIN(TestUndo)
#include "test_undo.moc"
