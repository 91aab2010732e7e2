// The shift dialog against real database files made from db/: what it
// offers, what it looks up, and the one statement it writes.

#include "ShiftTestSupport.h"
#include "dialogs/UfrmAddShift.h"

#include <QLineEdit>
#include "dialogs/UfrmWhoCanTake.h"
#include "support/TestMain.h"
#include "widgets/LinkLabel.h"
#include "widgets/MoneyEdit.h"
#include "workspace/UfrmSchedule.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimeEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace ShiftTest;

// Drives the add-and-edit shift dialog against a fresh demo database, checking its widgets, the
// rate it looks up, the SCHEDULE row it writes, and the messages it gives. init builds the
// database, a message recorder and a workspace that the global frmSchedule points to, and cleanup
// frees closed windows and any leftover dialog before dropping them. newShiftDialog sets a dialog
// up for one employee and day and fills its positions, then run queues a handler on messages and
// shows the dialog modally through Messages::execModal, so the handler acts as the user while the
// dialog is open. Each test then compares the returned result code, the recorded errors, and the
// row fields read back through row() and lastScheduleID.
class TestShiftDialog : public QObject {
    Q_OBJECT
private slots:
    void whoCanTakeGivesTheNewShift();
    void init();
    void cleanup();

    void initialState();
    void positionsOfTheEmployee();
    void rateLookedUpOnlyWhenTheUserPicks();
    void nullOrMissingRate_data();
    void nullOrMissingRate();
    void addWritesOneShift_data();
    void addWritesOneShift();
    void editChangesOnlyItsFields();
    void endNotAfterStartIsRefused_data();
    void endNotAfterStartIsRefused();
    void emptyRateKeepsTheDialogOpen_data();
    void emptyRateKeepsTheDialogOpen();
    void missingEmployeeCancels();
    void missingPositionCancels_data();
    void missingPositionCancels();
    void cancelWritesNothing();
    void failedSaveStaysOpenAndSavesTheSameAgain();

private:
    // Shows the dialog as the workspace does and lets drive act as the user.
    int run(TfrmAddShift* dialog, std::function<void(TfrmAddShift&)> drive);
    // Sets the fields the dialog reads for schedule 1, the employee and the day, with start and
    // end both at midnight UTC; FillPositions comes last so the list holds that employee's
    // positions.
    TfrmAddShift* newShiftDialog(int serverID, QDate day);

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> workspace;
};

namespace {

const QDate Day(2025, 11, 2); // New York's clocks go back that night
constexpr int Ann = 1;   // Host 12.50, Server 11.00
constexpr int Carla = 3; // Cook 16.75
// The schedule that added shifts must be written to.
constexpr int Schedule = 1;

// Clearing and then typing key by key puts the text through the rate box's own input rules, unlike
// the setText in failedSaveStaysOpenAndSavesTheSameAgain.
void typeRate(TfrmAddShift& d, const QString& text)
{
    d.meRate->clear();
    QTest::keyClicks(d.meRate, text);
}

// Saves by clicking the Save Changes label, as a user would.
void save(TfrmAddShift& d)
{
    QTest::mouseClick(d.lblAdd, Qt::LeftButton);
}

} // namespace

void TestShiftDialog::init()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    messages = std::make_unique<RecordingMessages>();
    workspace = std::make_unique<TfrmSchedule>();
    // Points the global frmSchedule at this workspace, the same one the tests pass to
    // chooseEmployee.
    frmSchedule = workspace.get();
}

void TestShiftDialog::cleanup()
{
    freeClosedWindows();
    // frmAddShift is null when the test already freed its dialog, and deleting null does nothing.
    delete frmAddShift;
    workspace.reset();
    messages.reset();
    db.reset();
}

int TestShiftDialog::run(TfrmAddShift* dialog, std::function<void(TfrmAddShift&)> drive)
{
    // The handler must be queued before execModal, which does not return until the dialog closes;
    // the return value is the dialog's result code.
    messages->modals.push_back([drive](QDialog& d) { drive(static_cast<TfrmAddShift&>(d)); });
    return Messages::execModal(*dialog);
}

TfrmAddShift* TestShiftDialog::newShiftDialog(int serverID, QDate day)
{
    auto* d = new TfrmAddShift;
    d->setWindowTitle(QStringLiteral("Add Shift for someone"));
    d->ShiftSchedulerID = Schedule;
    d->ShiftServerID = serverID;
    // The times picked in the dialog are added to this day; for an overnight shift the end moves
    // to the next day, as the addWritesOneShift rows show.
    d->ShiftEndDate = QDateTime(day, QTime(0, 0), Qt::UTC);
    d->ShiftStartDate = d->ShiftEndDate;
    d->FillPositions();
    return d;
}

void TestShiftDialog::initialState()
{
    auto* d = newShiftDialog(Ann, Day);
    // Constructing the dialog sets the global frmAddShift to it, and deleting it at the end must
    // clear the global again.
    QCOMPARE(frmAddShift, d);
    // The size is fixed, with minimum equal to maximum, and there is no close, minimise, maximise
    // or system-menu button; the dialog deletes itself when closed.
    QCOMPARE(d->size(), QSize(332, 240)); // with the note field under the closing flag
    QCOMPARE(d->eNote->text(), QString());
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(!(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(d->AdvToolPanel1->geometry(), d->rect());
    QCOMPARE(d->cboPositions->currentIndex(), -1);
    QCOMPARE(d->meRate->text(), QStringLiteral("0"));
    // Both times start at noon, so saving without touching them is refused, as in the "noon
    // defaults" row of endNotAfterStartIsRefused.
    QCOMPARE(d->dpStart->text(), QStringLiteral("12:00:00 PM"));
    QCOMPARE(d->dpEnd->text(), QStringLiteral("12:00:00 PM"));
    QCOMPARE(d->dpStart->time(), QTime(12, 0));
    QCOMPARE(d->cboClosing->count(), 2);
    QCOMPARE(d->cboClosing->currentText(), QStringLiteral("No"));
    QCOMPARE(d->cboClosing->itemText(1), QStringLiteral("Yes"));
    QCOMPARE(d->lblAdd->text(), QStringLiteral("Save Changes"));
    QCOMPARE(d->lblCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->cboPositions->toolTip(), QStringLiteral("Position employee will use during shift"));
    QCOMPARE(d->meRate->toolTip(), QStringLiteral("Enter Employee's Pay Rate Here"));
    QCOMPARE(d->dpStart->toolTip(), QStringLiteral("Shift Start Time"));
    QCOMPARE(d->dpEnd->toolTip(), QStringLiteral("Shift End Time"));
    const QStringList captions{"Position:", "Rate:", "Shift Start:", "Shift End:", "Closing?"};
    const QLabel* labels[] = {d->Label1, d->Label2, d->Label3, d->Label4, d->Label5};
    // All five captions share bold 8-point Arial in navy (0, 0, 0x80), the same colour as the
    // position list's text.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(labels[i]->text(), captions[i]);
        QVERIFY(labels[i]->font().bold());
        QCOMPARE(labels[i]->font().family(), QStringLiteral("Arial"));
        QCOMPARE(labels[i]->font().pointSize(), 8);
        QCOMPARE(labels[i]->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    }
    QCOMPARE(d->cboPositions->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    QVERIFY(!d->cboPositions->isEditable());
    delete d;
    QCOMPARE(frmAddShift, nullptr);
}

void TestShiftDialog::positionsOfTheEmployee()
{
    // Gives Ann a third position so the order can be checked: the names are sorted, and each item
    // carries its PositionID, 5, 1 and 2; filling selects nothing and leaves the rate at 0.
    db->exec(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) VALUES (1, 5, 'Dishwasher', 9)"));
    std::unique_ptr<TfrmAddShift> d(newShiftDialog(Ann, Day));
    QCOMPARE(d->cboPositions->count(), 3);
    // by name, each carrying its PositionID
    QCOMPARE(d->cboPositions->itemText(0), QStringLiteral("Dishwasher"));
    QCOMPARE(d->cboPositions->itemData(0).toInt(), 5);
    QCOMPARE(d->cboPositions->itemText(1), QStringLiteral("Host"));
    QCOMPARE(d->cboPositions->itemData(1).toInt(), 1);
    QCOMPARE(d->cboPositions->itemText(2), QStringLiteral("Server"));
    QCOMPARE(d->cboPositions->itemData(2).toInt(), 2);
    QCOMPARE(d->meRate->text(), QStringLiteral("0"));
    // a second fill replaces the first
    d->ShiftServerID = Carla;
    d->FillPositions();
    QCOMPARE(d->cboPositions->count(), 1);
    QCOMPARE(d->cboPositions->itemText(0), QStringLiteral("Cook"));
    QCOMPARE(d->cboPositions->currentIndex(), -1);
}

void TestShiftDialog::rateLookedUpOnlyWhenTheUserPicks()
{
    auto* dialog = newShiftDialog(Ann, Day);
    const int result = run(dialog, [](TfrmAddShift& d) {
        // chosen from code, as the edit path does: no look-up
        d.cboPositions->setCurrentIndex(0);
        QCOMPARE(d.meRate->text(), QStringLiteral("0"));
        d.cboPositions->setCurrentIndex(-1);
        pickPosition(d, QStringLiteral("Host"));
        QCOMPARE(d.meRate->text(), QStringLiteral("12.50"));
        // a typed rate gives way to the next pick
        typeRate(d, QStringLiteral("20"));
        pickPosition(d, QStringLiteral("Server"));
        QCOMPARE(d.meRate->text(), QStringLiteral("11.00"));
        // Cancelling gives Rejected, and an empty shown list means no message appeared along the
        // way.
        d.lblCancelClick();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(messages->shown.empty());
}

void TestShiftDialog::nullOrMissingRate_data()
{
    QTest::addColumn<QString>("arrange");
    QTest::addColumn<QString>("rate");
    // A NULL rate and a missing row both show 0.00, and 9.995 is rounded to two decimals, giving
    // 10.00.
    QTest::newRow("null rate") << "UPDATE CURRENTPOSITIONS SET RATE = NULL WHERE SERVERID = 3" << "0.00";
    QTest::newRow("row gone") << "DELETE FROM CURRENTPOSITIONS WHERE SERVERID = 3" << "0.00";
    QTest::newRow("rounded") << "UPDATE CURRENTPOSITIONS SET RATE = 9.995 WHERE SERVERID = 3" << "10.00";
}

void TestShiftDialog::nullOrMissingRate()
{
    QFETCH(QString, arrange);
    QFETCH(QString, rate);
    auto* dialog = newShiftDialog(Carla, Day);
    // The change is made after the list was filled, so Cook can still be picked while the look-up
    // finds NULL or nothing.
    db->exec(arrange); // after the list was filled
    QString shown;
    run(dialog, [&](TfrmAddShift& d) {
        typeRate(d, QStringLiteral("5"));
        pickPosition(d, QStringLiteral("Cook"));
        shown = d.meRate->text();
        d.lblCancelClick();
    });
    QCOMPARE(shown, rate);
    QVERIFY(messages->shown.empty());
}

void TestShiftDialog::addWritesOneShift_data()
{
    QTest::addColumn<QTime>("startTime");
    QTest::addColumn<QTime>("endTime");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("storedRate");
    QTest::addColumn<QString>("hours");

    // The end moves to the next day only when its hour and minute fall before the start's: 22:00
    // to 06:00 and 10:01 to 10:00 cross midnight, while 10:00:10 to 10:00:30 stays on the day.
    // Hours are rounded to four places, so 20 seconds is 0.0056, 23 h 59 m is 23.9833 and 7 h 44 m
    // is 7.7333. The typed rates "12." and ".75" are stored as 12 and 0.75.
    QTest::newRow("overnight") << QTime(22, 0) << QTime(6, 0) << true << "12.5"
                               << "11/02/2025 22:00:00" << "11/03/2025 06:00:00" << "12.5" << "8";
    QTest::newRow("seconds after the start") << QTime(10, 0, 10) << QTime(10, 0, 30) << false << "11"
                                             << "11/02/2025 10:00:10" << "11/02/2025 10:00:30" << "11" << "0.0056";
    QTest::newRow("a minute earlier: overnight") << QTime(10, 1) << QTime(10, 0) << false << "11"
                                                 << "11/02/2025 10:01:00" << "11/03/2025 10:00:00" << "11" << "23.9833";
    QTest::newRow("half hours, point last") << QTime(9, 0) << QTime(17, 30) << false << "12."
                                            << "11/02/2025 09:00:00" << "11/02/2025 17:30:00" << "12" << "8.5";
    QTest::newRow("point first") << QTime(16, 15) << QTime(23, 59) << true << ".75"
                                 << "11/02/2025 16:15:00" << "11/02/2025 23:59:00" << "0.75" << "7.7333";
}

void TestShiftDialog::addWritesOneShift()
{
    QFETCH(QTime, startTime);
    QFETCH(QTime, endTime);
    QFETCH(bool, closing);
    QFETCH(QString, rate);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, storedRate);
    QFETCH(QString, hours);

    // An employee must be chosen in the workspace list before a new shift is saved; the QPointer
    // turns null once the dialog, which deletes itself when closed, is freed.
    chooseEmployee(*workspace, Ann, QStringLiteral("Ann Lee"));
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    QPointer<TfrmAddShift> dialog = newShiftDialog(Ann, Day);
    const int result = run(dialog, [&](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Server"));
        typeRate(d, rate);
        d.dpStart->setTime(startTime);
        d.dpEnd->setTime(endTime);
        if (closing) {
            // Down on the focused closing list moves it from No to Yes, as a keyboard user would.
            d.cboClosing->setFocus();
            QTest::keyClick(d.cboClosing, Qt::Key_Down);
        }
        save(d);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(messages->shown.empty());
    // Freeing closed windows carries out the dialog's own deletion, after which both the QPointer
    // and frmAddShift must be null.
    freeClosedWindows();
    QVERIFY(!dialog);
    QCOMPARE(frmAddShift, nullptr);

    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before + 1);
    // Start and end are compared as stored text, and the shift's date stays the dialog's day even
    // when the end is on the next day.
    const Row r = row(*db, lastScheduleID(*db));
    QCOMPARE(r.start, start);
    QCOMPARE(r.end, end);
    QCOMPARE(r.date, QStringLiteral("11/02/2025"));
    QCOMPARE(r.close, closing ? 1 : 0);
    QCOMPARE(r.positionID, 2);
    QCOMPARE(r.schedulerID, Schedule);
    QCOMPARE(r.serverID, Ann);
    QCOMPARE(r.rate, storedRate);
    QCOMPARE(r.hours, hours);
}

void TestShiftDialog::editChangesOnlyItsFields()
{
    // The existing shift belongs to schedule 7 and is dated 10/30, so the checks below can tell
    // which fields the edit rewrites.
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (7, 1, 1, '10/30/2025 09:00:00', "
                            "'10/30/2025 17:00:00', '10/30/2025', 0, 12.5, 8)"));
    const qint64 id = lastScheduleID(*db);
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    // no employee chosen in the list: editing does not need one
    auto* dialog = newShiftDialog(Ann, Day);
    dialog->IsEditing = true;
    dialog->ShiftScheduleID = int(id);
    // Editing reads neither ShiftSchedulerID nor the chosen employee, so 99 must not reach the
    // row.
    dialog->ShiftSchedulerID = 99; // read only when adding
    const int result = run(dialog, [](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Server"));
        d.dpStart->setTime(QTime(23, 30));
        d.dpEnd->setTime(QTime(7, 45));
        d.cboClosing->setCurrentIndex(1);
        typeRate(d, QStringLiteral("14.25"));
        save(d);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(messages->shown.empty());
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before);
    const Row r = row(*db, id);
    // Start and end take the dialog's day, 11/02, with 23:30 to 07:45 crossing midnight for 8.25
    // hours, while SCHEDULEDATE stays 10/30.
    QCOMPARE(r.start, QStringLiteral("11/02/2025 23:30:00"));
    QCOMPARE(r.end, QStringLiteral("11/03/2025 07:45:00"));
    QCOMPARE(r.hours, QStringLiteral("8.25"));
    QCOMPARE(r.close, 1);
    QCOMPARE(r.positionID, 2);
    QCOMPARE(r.rate, QStringLiteral("14.25"));
    // the schedule, the employee and the shift's date stay
    QCOMPARE(r.schedulerID, 7);
    QCOMPARE(r.serverID, Ann);
    QCOMPARE(r.date, QStringLiteral("10/30/2025"));
}

void TestShiftDialog::endNotAfterStartIsRefused_data()
{
    QTest::addColumn<QTime>("startTime");
    QTest::addColumn<QTime>("endTime");
    QTest::newRow("noon defaults") << QTime(12, 0) << QTime(12, 0);
    QTest::newRow("same second") << QTime(10, 0, 30) << QTime(10, 0, 30);
    QTest::newRow("seconds before the start") << QTime(10, 0, 30) << QTime(10, 0, 10);
}

// Same hour and minute keep the end on the shift's day, so an end at or
// before the start would be a shift of no or negative length.
void TestShiftDialog::endNotAfterStartIsRefused()
{
    QFETCH(QTime, startTime);
    QFETCH(QTime, endTime);
    chooseEmployee(*workspace, Ann, QStringLiteral("Ann Lee"));
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    bool stayed = false;
    // Saves twice in one showing: the first save must be refused while the dialog stays visible
    // with result 0 and every input kept, and the second, with the end at 18:00, must write the
    // row.
    run(newShiftDialog(Ann, Day), [&](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Server"));
        typeRate(d, QStringLiteral("11.5"));
        d.dpStart->setTime(startTime);
        d.dpEnd->setTime(endTime);
        save(d);
        stayed = d.isVisible() && d.result() == 0;
        // nothing the user entered is lost
        QCOMPARE(d.cboPositions->currentText(), QStringLiteral("Server"));
        QCOMPARE(d.meRate->text(), QStringLiteral("11.5"));
        QCOMPARE(d.dpStart->time(), startTime);
        QCOMPARE(d.dpEnd->time(), endTime);
        if (const QString folder = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !folder.isEmpty())
            d.grab().save(folder + QStringLiteral("/endNotAfterStartIsRefused.png"));
        // put right, it saves
        d.dpEnd->setTime(QTime(18, 0));
        save(d);
    });
    QVERIFY(stayed);
    // Exactly one error is recorded, from the first save, and exactly one row is added, from the
    // second.
    QCOMPARE(messages->errors(), QStringList{TfrmAddShift::endNotAfterStartMessage()});
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before + 1);
    const Row r = row(*db, lastScheduleID(*db));
    QCOMPARE(r.end, QStringLiteral("11/02/2025 18:00:00"));
}

void TestShiftDialog::emptyRateKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("rate");
    QTest::newRow("emptied") << "";
    QTest::newRow("only the point") << ".";
}

void TestShiftDialog::emptyRateKeepsTheDialogOpen()
{
    QFETCH(QString, rate);
    // no employee either: the rate is checked first
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    auto* dialog = newShiftDialog(Ann, Day);
    bool stayed = false;
    run(dialog, [&](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Host"));
        d.dpStart->setTime(QTime(8, 0));
        typeRate(d, rate);
        // The box takes "" and "." as typed text, so the empty rate is only refused when the user
        // saves.
        QCOMPARE(d.meRate->text(), rate);
        save(d);
        stayed = d.isVisible() && d.result() == 0;
        QCOMPARE(d.cboPositions->currentText(), QStringLiteral("Host"));
        QCOMPARE(d.dpStart->time(), QTime(8, 0));
        QCOMPARE(d.meRate->text(), rate);
        d.lblCancelClick();
    });
    QVERIFY(stayed);
    // The rate error is the only one recorded, and the dialog stays open until the handler cancels
    // it.
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("Please enter a rate of at least zero (0).")});
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before);
}

void TestShiftDialog::missingEmployeeCancels()
{
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    const int result = run(newShiftDialog(Ann, Day), [](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Host"));
        save(d);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("Please select an employee from the Employee List")});
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before);
    // Freeing closed windows must delete the closed dialog and clear the global.
    freeClosedWindows();
    QCOMPARE(frmAddShift, nullptr);
}

void TestShiftDialog::missingPositionCancels_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("adding") << false;
    // the shift's position is no longer among the employee's
    QTest::newRow("editing") << true;
}

void TestShiftDialog::missingPositionCancels()
{
    QFETCH(bool, editing);
    chooseEmployee(*workspace, Ann, QStringLiteral("Ann Lee"));
    const qint64 id = lastScheduleID(*db);
    const Row before = row(*db, id);
    const qint64 count = db->count(QStringLiteral("SCHEDULE"));
    auto* dialog = newShiftDialog(Ann, Day);
    dialog->IsEditing = editing;
    dialog->ShiftScheduleID = int(id);
    const int result = run(dialog, [](TfrmAddShift& d) {
        // Ann's list has no position with id 4, so findData gives -1 and nothing is selected; both
        // adding and editing must then refuse with the position error and close as Rejected,
        // leaving the count and the last row's start and rate unchanged.
        d.cboPositions->setCurrentIndex(d.cboPositions->findData(4)); // none
        typeRate(d, QStringLiteral("9"));
        save(d);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("Please select a Position")});
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), count);
    const Row after = row(*db, id);
    QCOMPARE(after.start, before.start);
    QCOMPARE(after.rate, before.rate);
}

void TestShiftDialog::cancelWritesNothing()
{
    chooseEmployee(*workspace, Ann, QStringLiteral("Ann Lee"));
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    const int result = run(newShiftDialog(Ann, Day), [](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Host"));
        d.dpEnd->setTime(QTime(18, 0));
        // Cancelling after changing the position and the end must still write nothing and show no
        // message.
        QTest::mouseClick(d.lblCancel, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(messages->shown.empty());
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before);
}

void TestShiftDialog::failedSaveStaysOpenAndSavesTheSameAgain()
{
    chooseEmployee(*workspace, Ann, QStringLiteral("Ann Lee"));
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    const int result = run(newShiftDialog(Ann, Day), [&](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Host"));
        d.dpStart->setTime(QTime(21, 0));
        d.dpEnd->setTime(QTime(1, 30));
        // more than the column holds, which the box itself would not take:
        // the database refuses the statement
        d.meRate->setText(QStringLiteral("9999999999999999"));
        save(d);
        QVERIFY(d.isVisible());
        QCOMPARE(messages->errors().size(), 1);
        typeRate(d, QStringLiteral("13"));
        save(d);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before + 1);
    const Row r = row(*db, lastScheduleID(*db));
    QCOMPARE(r.start, QStringLiteral("11/02/2025 21:00:00"));
    QCOMPARE(r.end, QStringLiteral("11/03/2025 01:30:00"));
    QCOMPARE(r.hours, QStringLiteral("4.5"));
    QCOMPARE(r.rate, QStringLiteral("13"));
}

void TestShiftDialog::whoCanTakeGivesTheNewShift()
{
    // Ann's dialog; the list offers the Servers and Grace gets the shift at
    // her rate, saved as by Save Changes.
    chooseEmployee(*workspace, Ann, QStringLiteral("Ann Lee"));
    auto* dialog = newShiftDialog(Ann, Day);
    QStringList offered;
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    const int result = run(dialog, [&](TfrmAddShift& d) {
        pickPosition(d, QStringLiteral("Server"));
        d.dpStart->setTime(QTime(10, 0));
        d.dpEnd->setTime(QTime(14, 0));
        if (!qEnvironmentVariableIsEmpty("QUENDAL_SCREENSHOTS"))
            d.grab().save(qEnvironmentVariable("QUENDAL_SCREENSHOTS") + QStringLiteral("/shift-dialog-who-can-take.png"));
        // Queued inside the first handler, this one answers the list that lblWhoCanTake opens over
        // the shift dialog: it records every name on offer and clicks Grace Kim's item.
        messages->modals.push_back([&](QDialog& shown) { // the list, over the shift dialog
            auto& list = dynamic_cast<TfrmWhoCanTake&>(shown);
            for (int i = 0; i < list.lvOffers->topLevelItemCount(); ++i)
                offered << list.lvOffers->topLevelItem(i)->text(0);
            // value(0) gives a null item if no exact match for the name is found.
            list.lvOffersClick(list.lvOffers->findItems(QStringLiteral("Grace Kim"), Qt::MatchExactly).value(0));
        });
        QTest::mouseClick(d.lblWhoCanTake, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // Sorted, so the check does not depend on the list's order; the offer includes Ann herself.
    offered.sort();
    QCOMPARE(offered, (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Ben Carter"), QStringLiteral("Grace Kim"),
                                   QStringLiteral("Iris Moreau")}));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before + 1);
    const Row r = row(*db, lastScheduleID(*db));
    // The new row goes to Grace, employee 7, in the Server position at 11.5, and the shift dialog
    // closes as Accepted.
    QCOMPARE(r.serverID, qint64(7));
    QCOMPARE(r.positionID, qint64(2));
    QCOMPARE(r.rate, QStringLiteral("11.5"));
}

QUENDAL_TEST_MAIN(TestShiftDialog)
#include "test_shift_dialog.moc"
