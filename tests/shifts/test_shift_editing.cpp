// Shifts made, moved, stretched, edited and deleted from the workspace's
// timeline, against real database files made from db/; the timeline driven
// with real mouse events where a user would use the mouse.

#include "ShiftTestSupport.h"
#include "data/ShiftStore.h"
#include "dialogs/UfrmAddShift.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/MoneyEdit.h"
#include "widgets/Planner.h"
#include "widgets/StringGrid.h"
#include "data/LocaleFormat.h"
#include "workspace/UfrmSchedule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QToolTip>
#include <QUndoStack>
#include <memory>

using namespace ShiftTest;
using PlannerGeometry::Hit;

// Qt Test case class: each slot under "private slots" runs as one case, with init before and
// cleanup after every case and every data row, so each case starts from a fresh database, message
// recorder and workspace window.
class TestShiftEditing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // A slot ending in _data adds the rows that QFETCH reads in the slot of the same name, which
    // then runs once per row.
    void writeBack_data();
    void writeBack();
    void dragAndStretchWithTheMouse();
    void escapeDuringADragWritesNothing();
    void dropRefusedWithoutSchedule();
    void dropWithoutEmployeeChosen();
    void dropOpensTheDialogAndTheShiftCounts();
    void cancelledNewShiftReloadsNothing();
    void editOvernightShiftSavedUnchanged();
    void editFromTheMenuActsOnTheBarUnderTheMouse();
    void deleteAnsweredNoChangesNothing();
    void deleteLastShiftOfTheDay();
    void noSelectionNoAction();
    void balloonText();
    void shiftChangedOrDeletedElsewhere_data();
    void shiftChangedOrDeletedElsewhere();

    // Cases for the day the timeline shows, bar limits, statistics rows, rows that point at staff
    // or positions no longer on file, rates, and changes made elsewhere.
    void writesGoToTheDayShown_data();
    void writesGoToTheDayShown();
    void barStaysShorterThanADay_data();
    void barStaysShorterThanADay();
    void statisticsAlwaysOfTheDayShown_data();
    void statisticsAlwaysOfTheDayShown();
    void shiftsOfStaffNoLongerOnFileShow();
    void unchangedRateSavedAsStored();
    void rateTypedIntoTheDialog_data();
    void rateTypedIntoTheDialog();
    void staleDeleteIsRefused_data();
    void staleDeleteIsRefused();
    void nullClosingOrRateStaysEditable_data();
    void nullClosingOrRateStaysEditable();
    void statisticsCountShiftsOfPositionsNoLongerOnFile();

private:
    // Inserts one SCHEDULE row into the test schedule and returns its ID. By default the closing
    // flag is 0 and the date is the schedule's first day.
    qint64 addShift(int serverID, int positionID, const QString& start, const QString& end, const QString& rate,
                    const QString& hours, int close = 0, const QString& date = QStringLiteral("03/07/2026"));
    // Opens the test schedule in the workspace and fails the case unless it is current and the day
    // filter stands on its first day.
    void openTestSchedule();
    TPlannerItem* item(qint64 scheduleID) const;
    // Gives a point on a bar where the timeline's hit test reports the asked-for kind of press, or
    // (-1,-1) when it does not.
    QPoint inBar(qint64 scheduleID, Hit where) const;
    void drag(const QPoint& from, const QPoint& to);
    // Counts the database connection's open transactions, so a case can tell whether a read was
    // left open.
    qint64 openTransactions();

    // Created first in init and released last in cleanup; every case reads and writes its rows
    // directly.
    std::unique_ptr<TestDatabase> db;
    // Records each message the workspace shows. It also holds the queued answers to confirmations
    // and the queued handlers for modal dialogs, which the cases fill before acting.
    std::unique_ptr<RecordingMessages> messages;
    // The schedule workspace under test, shown afresh in each init.
    std::unique_ptr<TfrmSchedule> w;
    qint64 annHost = 0; // Ann Lee as Host, 9 AM to 5 PM on the first day
};

namespace {

// The SCHEDULER_ID that init inserts; addShift puts every shift under it.
constexpr int TestSchedule = 2;
const QDate D(2026, 3, 7); // New York's clocks go forward the next night

// Builds times in UTC, which has no clock change, so the hours between two of these values are
// their plain difference even on the night the clocks go forward.
QDateTime at(QDate d, int h, int m)
{
    return QDateTime(d, QTime(h, m), Qt::UTC);
}

// A drag enter, move and drop on the timeline, as from the employee list.
bool dropOn(TPlanner* planner, const QPoint& pos)
{
    // Without text on the drag, the timeline has nothing to treat as an employee dragged from the
    // list.
    QMimeData mime;
    mime.setText(QStringLiteral("Ann Lee"));
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(planner, &enter);
    // A refused enter means the drop is never sent, just as a user could not drop there; callers
    // such as dropRefusedWithoutSchedule rely on this returning false.
    if (!enter.isAccepted())
        return false;
    // The drop's accepted state is the result, so a case can tell a refused drop from an accepted
    // one that then reports an error.
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(planner, &drop);
    return drop.isAccepted();
}

// With QUENDAL_SCREENSHOTS set, the window as the case left it, named after
// the case and its row.
void screenshot(QWidget* w, const QString& moment = QString())
{
    // Unset or empty, nothing is grabbed or written, so ordinary runs produce no files.
    const QString folder = qEnvironmentVariable("QUENDAL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Files are named function, then data tag, then moment, joined by hyphens. For example, the
    // tag "changed, then move" becomes "changed-then-move", because each run of characters other
    // than ASCII letters and digits is replaced by one hyphen.
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += u'-' + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    if (!moment.isEmpty())
        name += u'-' + moment;
    // Laid out as the user would see it.
    QCoreApplication::processEvents();
    // grab() renders the widget, with its children, into a pixmap; the folder must already exist,
    // and a failed save passes silently.
    w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace

qint64 TestShiftEditing::addShift(int serverID, int positionID, const QString& start, const QString& end,
                                  const QString& rate, const QString& hours, int close, const QString& date)
{
    // The placeholders fill in order. The two integer args take %2 and %3, the three-string arg
    // takes %4 to %6, close takes %7, and rate with hours takes %8 and %9. Dates and times go in
    // quoted; rate, hours and close go in unquoted as numbers.
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, '%4', '%5', '%6', %7, %8, %9)")
                 .arg(TestSchedule).arg(serverID).arg(positionID).arg(start, end, date).arg(close).arg(rate, hours));
    // The new row's ID is read back as the last one inserted, so no other insert may come between
    // the two calls.
    return lastScheduleID(*db);
}

void TestShiftEditing::init()
{
    // A fresh demo database for every case, so one case's writes never reach another.
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    // A three-day schedule under ID 2; its first day is D, and the cases choose days by index 0 to
    // 2 in the day combo.
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    // Employee 1 as position 1, an 8-hour shift at 12.5 an hour, on the first day, for the cases
    // to act on.
    annHost = addShift(1, 1, QStringLiteral("03/07/2026 09:00:00"), QStringLiteral("03/07/2026 17:00:00"),
                       QStringLiteral("12.5"), QStringLiteral("8"));
    messages = std::make_unique<RecordingMessages>();
    // The workspace opens with no schedule loaded, which dropRefusedWithoutSchedule depends on.
    w = showWorkspace();
}

void TestShiftEditing::cleanup()
{
    // The add-shift dialog is held in the global frmAddShift; deleting it is a no-op when it is
    // null, and the teardown after it runs in reverse order of init.
    freeClosedWindows();
    delete frmAddShift;
    w.reset();
    messages.reset();
    db.reset();
}

void TestShiftEditing::openTestSchedule()
{
    // Most cases call this before acting, since nothing is on the timeline until a schedule is
    // opened.
    openSchedule(*w, TestSchedule);
    QCOMPARE(w->CurrentScheduleID, TestSchedule);
    QCOMPARE(w->SelectedFilterDate(), D);
}

TPlannerItem* TestShiftEditing::item(qint64 scheduleID) const
{
    return itemOf(*w, scheduleID);
}

// A point of the bar that does what a press there should do.
QPoint TestShiftEditing::inBar(qint64 scheduleID, Hit where) const
{
    // The edge points lie one pixel inside the bar's left and right sides; a move press uses the
    // centre.
    const QRect r = w->Planner->itemRect(item(scheduleID));
    const QPoint p = where == Hit::ExtendLeft ? QPoint(r.left() + 1, r.center().y())
        : where == Hit::ExtendRight           ? QPoint(r.right() - 1, r.center().y())
                                              : r.center();
    // Callers check x >= 0 before dragging, so a bar too narrow to offer the asked-for press fails
    // the case instead of making some other edit.
    return w->Planner->hitTest(p).hit == where ? p : QPoint(-1, -1);
}

void TestShiftEditing::drag(const QPoint& from, const QPoint& to)
{
    // Forwards to the support helper of the same name, which works on the timeline widget.
    ShiftTest::drag(w->Planner, from, to);
}

// Transactions of the program's own attachment, the one counting included.
qint64 TestShiftEditing::openTransactions()
{
    // The counting query runs in its own transaction, so an idle connection counts at least one.
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        .asInteger();
}

void TestShiftEditing::writeBack_data()
{
    // sized picks which timeline signal is emitted; itemStart and itemEnd are the bar's times
    // after the drag; start, end and hours are the stored row; caption is the bar's new text.
    QTest::addColumn<bool>("sized");
    QTest::addColumn<QDateTime>("itemStart");
    QTest::addColumn<QDateTime>("itemEnd");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("caption");

    const QDate n = D.addDays(1);
    // The end's time of day falls before the start's, so it is stored on the next day: 22:00 to
    // 02:00 is 4 hours.
    QTest::newRow("moved overnight") << false << at(D, 22, 0) << at(n, 2, 0) << "03/07/2026 22:00:00"
                                     << "03/08/2026 02:00:00" << "4" << "10:00:00 PM-2:00:00 AM Ann Lee (Host) Hours: 4.00";
    // Midnight is before 18:00, so the end becomes midnight of the next day, 6 hours after the
    // start.
    QTest::newRow("stretched to midnight") << true << at(D, 18, 0) << at(n, 0, 0) << "03/07/2026 18:00:00"
                                           << "03/08/2026 00:00:00" << "6" << "6:00:00 PM-12:00:00 AM Ann Lee (Host) Hours: 6.00";
    QTest::newRow("both ends keep their minutes") << false << at(D, 9, 30) << at(D, 17, 30) << "03/07/2026 09:30:00"
                                                  << "03/07/2026 17:30:00" << "8" << "9:30:00 AM-5:30:00 PM Ann Lee (Host) Hours: 8.00";
    // Only the times of day are written. 00:30 is after 00:00, so the end stays on the shift's own
    // day even though the bar's end lay on the next day, and the hours come to 0.5.
    QTest::newRow("times of day only") << true << at(D, 0, 0) << at(n, 0, 30) << "03/07/2026 00:00:00"
                                       << "03/07/2026 00:30:00" << "0.5" << "12:00:00 AM-12:30:00 AM Ann Lee (Host) Hours: 0.50";
    // 20 minutes is stored as 0.3333 hours, while the caption and the statistics show two
    // decimals, 0.33.
    QTest::newRow("a third of an hour") << true << at(D, 9, 0) << at(D, 9, 20) << "03/07/2026 09:00:00"
                                        << "03/07/2026 09:20:00" << "0.3333" << "9:00:00 AM-9:20:00 AM Ann Lee (Host) Hours: 0.33";
}

void TestShiftEditing::writeBack()
{
    QFETCH(bool, sized);
    QFETCH(QDateTime, itemStart);
    QFETCH(QDateTime, itemEnd);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, hours);
    QFETCH(QString, caption);

    openTestSchedule();
    const Row before = row(*db, annHost);
    TPlannerItem* bar = item(annHost);
    QVERIFY(bar);
    // as the timeline leaves the bar after a drag
    bar->ItemStartTime = itemStart;
    bar->ItemEndTime = itemEnd;
    if (sized)
        emit w->Planner->itemSized(bar);
    else
        emit w->Planner->itemMoved(bar);
    // Any message, error or not, fails the case, and the joined texts show in the failure.
    QVERIFY2(messages->shown.empty(), qPrintable(messages->texts().join(u'|')));

    const Row r = row(*db, annHost);
    QCOMPARE(r.start, start);
    QCOMPARE(r.end, end);
    QCOMPARE(r.hours, hours);
    // nothing else of the shift changes
    QCOMPARE(r.date, before.date);
    QCOMPARE(r.positionID, before.positionID);
    QCOMPARE(r.rate, before.rate);
    QCOMPARE(r.close, before.close);
    QCOMPARE(r.serverID, before.serverID);
    // the bar keeps its place and shows its new caption; the figures follow
    QCOMPARE(item(annHost), bar);
    QCOMPARE(bar->ItemStartTime, itemStart);
    QCOMPARE(bar->CaptionText, caption);
    QCOMPARE(w->StatsGrid->cell(0, 1), QStringLiteral("Host"));
    // Row 1 of the statistics shows the hours as the caption prints them. For the first row, the
    // part after "Hours: " is "4.00".
    QCOMPARE(w->StatsGrid->cell(1, 1), caption.section(QStringLiteral("Hours: "), 1));
}

void TestShiftEditing::dragAndStretchWithTheMouse()
{
    openTestSchedule();
    // One display unit is 30 minutes, so a slot of DisplayScale pixels is half an hour and two
    // slots are one hour.
    QCOMPARE(w->Planner->displayUnit(), 30);
    const int slot = TPlanner::DisplayScale;

    // the whole bar one hour later
    QPoint from = inBar(annHost, Hit::Move);
    QVERIFY(from.x() >= 0);
    // Two slots to the right moves both ends one hour later, and the 8 hours stay unchanged.
    drag(from, from + QPoint(2 * slot, 0));
    Row r = row(*db, annHost);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 10:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/07/2026 18:00:00"));
    QCOMPARE(r.hours, QStringLiteral("8"));
    QCOMPARE(item(annHost)->CaptionText, QStringLiteral("10:00:00 AM-6:00:00 PM Ann Lee (Host) Hours: 8.00"));

    // its right edge half an hour further
    from = inBar(annHost, Hit::ExtendRight);
    QVERIFY(from.x() >= 0);
    // One slot moves only the right edge half an hour, so the shift grows from 8 to 8.5 hours.
    drag(from, from + QPoint(slot, 0));
    r = row(*db, annHost);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 10:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/07/2026 18:30:00"));
    QCOMPARE(r.hours, QStringLiteral("8.5"));

    // its left edge two hours back
    from = inBar(annHost, Hit::ExtendLeft);
    QVERIFY(from.x() >= 0);
    // Four slots to the left moves the start two hours earlier, from 10:00 to 08:00, giving 10.5
    // hours.
    drag(from, from - QPoint(4 * slot, 0));
    r = row(*db, annHost);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 08:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/07/2026 18:30:00"));
    QCOMPARE(r.hours, QStringLiteral("10.5"));
    QCOMPARE(item(annHost)->CaptionText, QStringLiteral("8:00:00 AM-6:30:00 PM Ann Lee (Host) Hours: 10.50"));
    QCOMPARE(w->StatsGrid->cell(1, 1), QStringLiteral("10.50"));
    // Statistics row 2 is the pay: 10.5 hours at 12.5 comes to 131.25.
    QCOMPARE(w->StatsGrid->cell(2, 1), QStringLiteral("131.25"));
    QVERIFY(messages->shown.empty());
}

void TestShiftEditing::escapeDuringADragWritesNothing()
{
    openTestSchedule();
    const QPoint from = inBar(annHost, Hit::Move);
    QTest::mousePress(w->Planner, Qt::LeftButton, {}, from);
    // Two moves carry the press far enough for the timeline to report a drag in progress, so the
    // Escape that follows cancels a real drag.
    QTest::mouseMove(w->Planner, from + QPoint(24, 0));
    QTest::mouseMove(w->Planner, from + QPoint(72, 0));
    QVERIFY(w->Planner->isDragging());
    QTest::keyClick(w->Planner, Qt::Key_Escape);
    // The release comes after the cancel, at the point reached; the stored row and the bar must
    // both keep the 9:00 to 17:00 times.
    QTest::mouseRelease(w->Planner, Qt::LeftButton, {}, from + QPoint(72, 0));
    const Row r = row(*db, annHost);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 09:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/07/2026 17:00:00"));
    QCOMPARE(item(annHost)->ItemStartTime, at(D, 9, 0));
}

void TestShiftEditing::dropRefusedWithoutSchedule()
{
    // init opens no schedule, so the current ID is still 0.
    QCOMPARE(w->CurrentScheduleID, 0);
    chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
    QVERIFY(!w->PlannerDragOver());
    // The drop is refused at the drag enter, so no message is shown, unlike the menu path below.
    QVERIFY(!dropOn(w->Planner, w->Planner->bodyRect().center()));
    QVERIFY(messages->shown.empty());
    // the menu's way reports it
    w->AddShiftforEmployee1->trigger();
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("No Schedule Loaded")});
    QCOMPARE(frmAddShift, nullptr);
}

void TestShiftEditing::dropWithoutEmployeeChosen()
{
    openTestSchedule();
    // With no employee selected, the drop is still accepted but opens no dialog and writes no row.
    // The case requires the same error text as the no-schedule case.
    w->lbEmps->clearSelection();
    const qint64 before = db->count(QStringLiteral("SCHEDULE"));
    QVERIFY(dropOn(w->Planner, w->Planner->bodyRect().center()));
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("No Schedule Loaded")});
    QCOMPARE(frmAddShift, nullptr);
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), before);
}

void TestShiftEditing::dropOpensTheDialogAndTheShiftCounts()
{
    openTestSchedule();
    chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
    const QString listText = w->SelectedEmployeeText();
    bool checked = false;
    // Queued before the drop; the recorder runs it when the add-shift dialog is shown modal, and
    // checked proves that it ran.
    messages->modals.push_back([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        QCOMPARE(d.windowTitle(), QStringLiteral("Add Shift for ") + listText);
        QVERIFY(!d.IsEditing);
        QCOMPARE(d.ShiftSchedulerID, TestSchedule);
        QCOMPARE(d.ShiftServerID, 1);
        QCOMPARE(d.ShiftStartDate.date(), D);
        QCOMPARE(d.ShiftEndDate.date(), D);
        // dropped at 3 PM: the shift starts there
        QCOMPARE(d.dpStart->time(), QTime(15, 0));
        QCOMPARE(d.dpEnd->time(), QTime(15, 0));
        QCOMPARE(d.cboPositions->count(), 2);
        pickPosition(d, QStringLiteral("Server"));
        // Picking the position fills in its rate, 11.00 here.
        QCOMPARE(d.meRate->text(), QStringLiteral("11.00"));
        d.dpStart->setTime(QTime(21, 0));
        // The end, 01:30, is earlier than the start, 21:00, so the row saved below ends on the
        // next day after 4.5 hours.
        d.dpEnd->setTime(QTime(1, 30));
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
        checked = true;
    });
    // 3 PM on the axis
    const QRect bar = w->Planner->itemRect(item(annHost));
    // The bar's left edge is 9 AM, and 12 slots of 30 minutes add 6 hours, giving 3 PM. The point
    // lies four pixels above the bottom of the timeline's body.
    const QPoint at3pm(bar.left() + 12 * TPlanner::DisplayScale, w->Planner->bodyRect().bottom() - 4);
    QVERIFY(dropOn(w->Planner, at3pm));
    QVERIFY(checked);
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));

    const qint64 id = lastScheduleID(*db);
    QVERIFY(id != annHost);
    const Row r = row(*db, id);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 21:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/08/2026 01:30:00"));
    QCOMPARE(r.hours, QStringLiteral("4.5"));
    QCOMPARE(r.rate, QStringLiteral("11"));
    // the timeline was loaded again: the new bar is there, with its hours
    QCOMPARE(w->Planner->items().size(), size_t(2));
    QVERIFY(item(id));
    QCOMPARE(item(id)->CaptionText, QStringLiteral("9:00:00 PM-1:30:00 AM Ann Lee (Server) Hours: 4.50"));
    // and the day's figures count it
    QCOMPARE(w->StatsGrid->rowTexts(2).mid(0, 5),
             (QStringList{"Server", "4.50", "49.50", "4.50", "49.50"}));
    // The totals: 8 + 4.5 = 12.50 hours and 100 + 49.50 = 149.50 pay, for the day and for the
    // schedule.
    QCOMPARE(w->StatsGrid->rowTexts(3).mid(1, 4), (QStringList{"12.50", "149.50", "12.50", "149.50"}));
}

void TestShiftEditing::cancelledNewShiftReloadsNothing()
{
    openTestSchedule();
    chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
    const TPlannerItem* before = item(annHost);
    const qint64 count = db->count(QStringLiteral("SCHEDULE"));
    // A position is picked before Cancel, so the dialog's changes are discarded rather than merely
    // left empty.
    messages->modals.push_back([](QDialog& d) {
        pickPosition(static_cast<TfrmAddShift&>(d), QStringLiteral("Host"));
        QTest::mouseClick(static_cast<TfrmAddShift&>(d).lblCancel, Qt::LeftButton);
    });
    w->AddShiftforEmployee1->trigger();
    // The empty queue shows the dialog was shown and its handler ran.
    QVERIFY(messages->modals.empty());
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), count);
    // The same bar pointer means the timeline was not reloaded.
    QCOMPARE(item(annHost), before);
}

void TestShiftEditing::editOvernightShiftSavedUnchanged()
{
    // Employee 5 as position 4, from 22:00 to 06:00 on the next day, with the closing flag set.
    const qint64 night = addShift(5, 4, QStringLiteral("03/07/2026 22:00:00"), QStringLiteral("03/08/2026 06:00:00"),
                                  QStringLiteral("13.25"), QStringLiteral("8"), 1);
    openTestSchedule();
    // Choosing the first day again sets the combo explicitly; the caption is read before the edit
    // so it can be compared after the save.
    w->ccboDay->setCurrentIndex(0);
    const QString caption = item(night)->CaptionText;
    QCOMPARE(caption, QStringLiteral("10:00:00 PM-6:00:00 AM Elena Novak (Bartender) Hours: 8.00"));
    const qint64 idle = openTransactions();
    qint64 whileShown = 0;
    messages->modals.push_back([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        QCOMPARE(d.windowTitle(), QStringLiteral("Editing ") + caption);
        QVERIFY(d.IsEditing);
        QCOMPARE(d.ShiftScheduleID, int(night));
        QCOMPARE(d.ShiftServerID, 5);
        QCOMPARE(d.cboPositions->currentText(), QStringLiteral("Bartender"));
        QCOMPARE(d.meRate->text(), QStringLiteral("13.25"));
        QCOMPARE(d.dpStart->time(), QTime(22, 0));
        QCOMPARE(d.dpEnd->time(), QTime(6, 0));
        // A closing flag of 1 shows as "Yes" in the dialog.
        QCOMPARE(d.cboClosing->currentText(), QStringLiteral("Yes"));
        whileShown = openTransactions();
        // Saved with nothing changed; the stored row must come back identical, with the end still
        // on the next day and 8 hours.
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
    });
    QTest::mouseDClick(w->Planner, Qt::LeftButton, {}, inBar(night, Hit::Move));
    QVERIFY(messages->modals.empty());
    QVERIFY(messages->shown.empty());
    // the shift's read stayed open while the dialog was shown, and no longer
    QCOMPARE(whileShown, idle + 1);
    QCOMPARE(openTransactions(), idle);

    const Row r = row(*db, night);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 22:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/08/2026 06:00:00"));
    QCOMPARE(r.hours, QStringLiteral("8"));
    QCOMPARE(r.rate, QStringLiteral("13.25"));
    QCOMPARE(r.close, 1);
    QCOMPARE(r.positionID, 4);
    QCOMPARE(w->SelectedFilterDate(), D);
    QCOMPARE(item(night)->CaptionText, caption);
}

void TestShiftEditing::editFromTheMenuActsOnTheBarUnderTheMouse()
{
    // on the second day, where it is saved again
    const qint64 cook = addShift(3, 3, QStringLiteral("03/08/2026 07:00:00"), QStringLiteral("03/08/2026 15:00:00"),
                                 QStringLiteral("16.75"), QStringLiteral("8"), 0, QStringLiteral("03/08/2026"));
    openTestSchedule();
    w->ccboDay->setCurrentIndex(1);
    // Changing the day combo alone does not reload the timeline, so LoadScheduleGrid is called to
    // show the second day's single bar.
    w->LoadScheduleGrid();
    QCOMPARE(w->SelectedFilterDate(), D.addDays(1));
    QCOMPARE(w->Planner->items().size(), size_t(1));
    // The selection is cleared so that the right click below has to select the bar itself.
    w->Planner->setSelectedItem(nullptr);

    messages->modals.push_back([](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        QVERIFY(d.windowTitle().endsWith(QStringLiteral("Carla Diaz (Cook) Hours: 8.00")));
        // Moving the end from 15:00 to 16:30 makes 9.5 hours from the 07:00 start.
        d.dpEnd->setTime(QTime(16, 30));
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
    });
    // a right click selects the bar and opens the menu
    QTest::mouseClick(w->Planner, Qt::RightButton, {}, inBar(cook, Hit::Move));
    QCOMPARE(w->Planner->selectedItem(), item(cook));
    QTRY_VERIFY(w->tmsPopTimeLine->isVisible());
    // The click lands at the centre of the Edit action's rectangle in the visible menu, as a
    // user's would.
    QTest::mouseClick(w->tmsPopTimeLine, Qt::LeftButton, {}, w->tmsPopTimeLine->actionGeometry(w->Edit1).center());
    QVERIFY(messages->modals.empty());
    QVERIFY2(messages->shown.empty(), qPrintable(messages->texts().join(u'|')));

    const Row r = row(*db, cook);
    QCOMPARE(r.start, QStringLiteral("03/08/2026 07:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/08/2026 16:30:00"));
    QCOMPARE(r.hours, QStringLiteral("9.5"));
    // The row's date stays the second day; the edit does not move it to the day first shown.
    QCOMPARE(r.date, QStringLiteral("03/08/2026"));
    QCOMPARE(item(cook)->CaptionText, QStringLiteral("7:00:00 AM-4:30:00 PM Carla Diaz (Cook) Hours: 9.50"));
}

void TestShiftEditing::deleteAnsweredNoChangesNothing()
{
    // A second shift on the same day, so the timeline holds two bars and the count below is 2.
    addShift(3, 3, QStringLiteral("03/07/2026 07:00:00"), QStringLiteral("03/07/2026 15:00:00"), QStringLiteral("16.75"),
             QStringLiteral("8"));
    openTestSchedule();
    const qint64 count = db->count(QStringLiteral("SCHEDULE"));
    const TPlannerItem* before = item(annHost);
    // The single queued answer makes the confirmation return "no".
    messages->answers = {false};
    QTest::mouseClick(w->Planner, Qt::RightButton, {}, inBar(annHost, Hit::Move));
    QTRY_VERIFY(w->tmsPopTimeLine->isVisible());
    QTest::mouseClick(w->tmsPopTimeLine, Qt::LeftButton, {}, w->tmsPopTimeLine->actionGeometry(w->Delete1).center());
    QCOMPARE(messages->shown.size(), size_t(1));
    QCOMPARE(messages->shown[0].kind, Messages::Kind::Confirmation);
    // The confirmation names the shift by its bar caption, with a CR LF pair before "Continue?".
    QCOMPARE(messages->shown[0].text,
             QStringLiteral("You are about to delete a Shift from the current Schedule for: "
                            "9:00:00 AM-5:00:00 PM Ann Lee (Host) Hours: 8.00\r\n\r\nContinue?"));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), count);
    QCOMPARE(item(annHost), before);
    QCOMPARE(w->Planner->items().size(), size_t(2));
}

void TestShiftEditing::deleteLastShiftOfTheDay()
{
    openTestSchedule();
    const qint64 count = db->count(QStringLiteral("SCHEDULE"));
    w->Planner->setSelectedItem(item(annHost));
    // The single queued answer makes the confirmation return "yes".
    messages->answers = {true};
    w->Delete1->trigger();
    QCOMPARE(messages->shown.size(), size_t(1));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), count - 1);
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annHost)), 0);
    QVERIFY(w->Planner->items().empty());
    // With no shift left, the timeline still shows one empty position row.
    QCOMPARE(w->Planner->positions(), 1);
}

void TestShiftEditing::noSelectionNoAction()
{
    openTestSchedule();
    w->Planner->setSelectedItem(nullptr);
    w->Edit1->trigger();
    w->Delete1->trigger();
    // Editing with a null item is the same call as with no selection and must show nothing as
    // well.
    w->EditShift(nullptr);
    QVERIFY(messages->shown.empty());
    QCOMPARE(frmAddShift, nullptr);
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annHost)), 1);
}

void TestShiftEditing::balloonText()
{
    openTestSchedule();
    const QString body = QStringLiteral("Use your mouse to drag the shift to a different time or hover your mouse cursor "
                                        "over the left or right edge to resize the shift");
    // The timeline's balloon text for a bar is the fixed hint; the tooltip below adds the bar's
    // caption to it.
    QCOMPARE(w->PlannerItemBalloon(item(annHost)), body);
    const QPoint pos = inBar(annHost, Hit::Move);
    // The tooltip event is sent directly, not by hovering; QTRY_VERIFY then waits for the tooltip
    // to appear.
    QHelpEvent help(QEvent::ToolTip, pos, w->Planner->mapToGlobal(pos));
    QApplication::sendEvent(w->Planner, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(body));
    QVERIFY(QToolTip::text().contains(item(annHost)->CaptionText));
    // Hidden so that the next case does not start with a tooltip showing.
    QToolTip::hideText();
}

void TestShiftEditing::writesGoToTheDayShown_data()
{
    QTest::addColumn<QString>("action");
    // The action names below pick a branch in the case, so they must match its string tests.
    for (const char* a : {"move", "stretch", "new shift", "edit", "delete"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TestShiftEditing::writesGoToTheDayShown()
{
    QFETCH(QString, action);
    // the next day has figures of its own
    addShift(3, 3, QStringLiteral("03/08/2026 07:00:00"), QStringLiteral("03/08/2026 15:00:00"), QStringLiteral("16.75"),
             QStringLiteral("8"), 0, QStringLiteral("03/08/2026"));
    openTestSchedule();
    // another day chosen, the timeline not loaded again
    w->ccboDay->setCurrentIndex(1);
    QCOMPARE(w->SelectedFilterDate(), D.addDays(1));
    // written names the row to check after the action: the edited shift, the new one, or 0 after a
    // delete, which leaves no row to check.
    qint64 written = annHost;
    if (action == QLatin1String("move")) {
        const QPoint from = inBar(annHost, Hit::Move);
        drag(from, from + QPoint(2 * TPlanner::DisplayScale, 0));
    } else if (action == QLatin1String("stretch")) {
        const QPoint from = inBar(annHost, Hit::ExtendRight);
        drag(from, from + QPoint(2 * TPlanner::DisplayScale, 0));
    } else if (action == QLatin1String("new shift")) {
        chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
        messages->modals.push_back([](QDialog& d) {
            auto& dialog = static_cast<TfrmAddShift&>(d);
            pickPosition(dialog, QStringLiteral("Server"));
            dialog.dpStart->setTime(QTime(18, 0));
            dialog.dpEnd->setTime(QTime(20, 0));
            QTest::mouseClick(dialog.lblAdd, Qt::LeftButton);
        });
        w->AddShiftforEmployee1->trigger();
        written = lastScheduleID(*db);
        // The new shift must be a new row, and the checks below require it to be dated on the day
        // shown, not on the day chosen in the filter.
        QVERIFY(written != annHost);
    } else if (action == QLatin1String("edit")) {
        messages->modals.push_back([](QDialog& d) { QTest::mouseClick(static_cast<TfrmAddShift&>(d).lblAdd, Qt::LeftButton); });
        QTest::mouseDClick(w->Planner, Qt::LeftButton, {}, inBar(annHost, Hit::Move));
    } else {
        w->Planner->setSelectedItem(item(annHost));
        messages->answers = {true};
        w->Delete1->trigger();
        // With 0, the checks below expect an empty timeline and only the header and totals rows in
        // the statistics.
        written = 0;
    }
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    QVERIFY(messages->modals.empty());

    // the day shown stays the day acted on; a reload chooses it again in the day filter
    QCOMPARE(w->shownDate(), D);
    // Only actions that reload set the filter back to the day shown; after a move or a stretch the
    // filter keeps the day chosen.
    if (action != QLatin1String("move") && action != QLatin1String("stretch"))
        QCOMPARE(w->SelectedFilterDate(), D);
    if (written) {
        const Row r = row(*db, written);
        QCOMPARE(r.date, QStringLiteral("03/07/2026"));
        QVERIFY2(r.start.startsWith(QLatin1String("03/07/2026")), qPrintable(r.start));
        QVERIFY(item(written));
        QCOMPARE(w->StatsGrid->cell(0, 1), QStringLiteral("Host"));
    } else {
        QVERIFY(w->Planner->items().empty());
        // Two rows: the date header and a totals row.
        QCOMPARE(w->StatsGrid->rowCount(), 2);
    }
    QCOMPARE(w->StatsGrid->cell(0, 0), QStringLiteral("Date: ") + LocaleFormat::shortDate(D));
    screenshot(w.get());
}

void TestShiftEditing::barStaysShorterThanADay_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // steps is in slots of DisplayScale pixels, half an hour each, and negative steps go left;
    // storedStart and storedEnd are what must be saved.
    QTest::addColumn<Hit>("where");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QDateTime>("storedStart");
    QTest::addColumn<QDateTime>("storedEnd");
    const QDate n = D.addDays(1);
    // 00:00 to 23:30 stretched one hour to the right would pass 24 hours, so the stored times do
    // not change.
    QTest::newRow("stretched to a whole day") << "03/07/2026 00:00:00" << "03/07/2026 23:30:00" << Hit::ExtendRight << 2
                                              << at(D, 0, 0) << at(D, 23, 30);
    // 01:00 to 00:30 the next day, 23.5 hours; two hours more to the left would pass 24 hours, so
    // the stored times do not change.
    QTest::newRow("stretched back to a whole day") << "03/07/2026 01:00:00" << "03/08/2026 00:30:00" << Hit::ExtendLeft << -4
                                                   << at(D, 1, 0) << at(n, 0, 30);
    // Four slots would move the bar two hours, but it is stored only half an hour later, from
    // 23:30 to midnight.
    QTest::newRow("moved past midnight") << "03/07/2026 23:00:00" << "03/07/2026 23:30:00" << Hit::Move << 4
                                         << at(D, 23, 30) << at(n, 0, 0);
    // Eight slots would put the left edge after the end at 01:00; it is stored at 23:30, one slot
    // before the end.
    QTest::newRow("shrunk past midnight") << "03/07/2026 22:00:00" << "03/08/2026 01:00:00" << Hit::ExtendLeft << 8
                                          << at(D, 23, 30) << at(n, 1, 0);
}

void TestShiftEditing::barStaysShorterThanADay()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(Hit, where);
    QFETCH(int, steps);
    QFETCH(QDateTime, storedStart);
    QFETCH(QDateTime, storedEnd);
    // The end date comes from the data row, so some shifts end on the next day while SCHEDULEDATE
    // stays the first day.
    const qint64 id = addShift(5, 4, start, end, QStringLiteral("13.25"), QStringLiteral("1"));
    openTestSchedule();
    QCOMPARE(w->Planner->displayEnd(), 49); // to 1 AM of the next day
    const QPoint from = inBar(id, where);
    QVERIFY(from.x() >= 0);
    drag(from, from + QPoint(steps * TPlanner::DisplayScale, 0));
    // The times are read as date-times rather than through row(), so they compare with the UTC
    // values from at().
    const auto stored = db->rows(QStringLiteral("SELECT SCHEDULESTART, SCHEDULEEND FROM SCHEDULE WHERE SCHEDULEID = %1").arg(id));
    QCOMPARE(stored.at(0).at(0).asDateTime(), storedStart);
    QCOMPARE(stored.at(0).at(1).asDateTime(), storedEnd);
    // the bar shown is the row stored
    QCOMPARE(item(id)->ItemStartTime, storedStart);
    QCOMPARE(item(id)->ItemEndTime, storedEnd);
    screenshot(w.get());
}

void TestShiftEditing::statisticsAlwaysOfTheDayShown_data()
{
    QTest::addColumn<QString>("action");
    // Expected text of the first statistics cell; it is empty when no schedule is left loaded.
    QTest::addColumn<QString>("header"); // of the first column
    // Expected timeline title: the schedule name and its date span, or just "Schedule".
    QTest::addColumn<QString>("title");
    const QString title = QStringLiteral("Test Week From 3/7/2026 through 3/9/2026");
    // Index 2 is the schedule's third day, which has no shifts.
    QTest::newRow("empty day loaded") << "empty day" << "Date: 3/9/2026" << title;
    QTest::newRow("empty day, fit to screen") << "empty day fit" << "Date: 3/9/2026" << title;
    QTest::newRow("last shift deleted") << "delete shift" << "Date: 3/7/2026" << title;
    QTest::newRow("schedule deleted") << "delete schedule" << "" << "Schedule";
    QTest::newRow("database reset") << "reset" << "" << "Schedule";
}

void TestShiftEditing::statisticsAlwaysOfTheDayShown()
{
    QFETCH(QString, action);
    QFETCH(QString, header);
    QFETCH(QString, title);
    openTestSchedule();
    QCOMPARE(w->StatsGrid->cell(0, 1), QStringLiteral("Host"));
    QCOMPARE(w->Planner->headerCaptions().value(1), QStringLiteral("Ann Lee"));
    // The answer covers the confirmation that the delete branches ask for.
    messages->answers = {true};
    if (action.startsWith(QLatin1String("empty day"))) {
        // The fit option is set before the reload so that both ways of loading an empty day are
        // covered.
        w->ckFit->setChecked(action.endsWith(QLatin1String("fit")));
        w->ccboDay->setCurrentIndex(2);
        // The update link reloads the timeline for the day chosen in the combo.
        w->lblUpdateClick();
    } else if (action == QLatin1String("delete shift")) {
        w->Planner->setSelectedItem(item(annHost));
        w->Delete1->trigger();
    } else if (action == QLatin1String("delete schedule")) {
        w->lblDeleteClick();
    } else {
        // Label8Click is the action the data row calls the database reset.
        w->Label8Click();
    }
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    QVERIFY(w->Planner->items().empty());
    QCOMPARE(w->Planner->positions(), 1);
    QCOMPARE(w->Planner->headerCaptions().value(1), QString());
    QCOMPARE(w->Planner->title(), title);
    // the header and a totals row, of the day shown or of none
    QCOMPARE(w->StatsGrid->rowCount(), 2);
    QCOMPARE(w->StatsGrid->cell(0, 0), header);
    // Without a schedule, the totals cells are empty instead of 0.00.
    const QString total = header.isEmpty() ? QString() : QStringLiteral("0.00");
    QCOMPARE(w->StatsGrid->rowTexts(1).mid(0, 5), (QStringList{QString(), total, total, total, total}));
    screenshot(w.get());
}

void TestShiftEditing::shiftsOfStaffNoLongerOnFileShow()
{
    // SERVERID 77 and POSITIONID 88 are taken as absent from the demo data: the captions must show
    // the placeholders, and the bars must still show.
    const qint64 noEmployee = addShift(77, 1, QStringLiteral("03/07/2026 10:00:00"), QStringLiteral("03/07/2026 14:00:00"),
                                       QStringLiteral("10"), QStringLiteral("4"));
    const qint64 noPosition = addShift(1, 88, QStringLiteral("03/07/2026 15:00:00"), QStringLiteral("03/07/2026 18:00:00"),
                                       QStringLiteral("10"), QStringLiteral("3"));
    openTestSchedule();
    QCOMPARE(w->Planner->items().size(), size_t(3));
    QVERIFY(item(noEmployee));
    QVERIFY(item(noPosition));
    QCOMPARE(item(noEmployee)->CaptionText,
             QStringLiteral("10:00:00 AM-2:00:00 PM (employee no longer on file) (Host) Hours: 4.00"));
    QCOMPARE(item(noPosition)->CaptionText,
             QStringLiteral("3:00:00 PM-6:00:00 PM Ann Lee (position no longer on file) Hours: 3.00"));
    // The employee placeholder also names its row in the timeline header.
    QVERIFY(w->Planner->headerCaptions().contains(QStringLiteral("(employee no longer on file)")));
    screenshot(w.get());

    // it can be moved, and its caption stays
    const QPoint from = inBar(noEmployee, Hit::Move);
    QVERIFY(from.x() >= 0);
    // Two slots move the shift one hour, from 10:00 to 11:00.
    drag(from, from + QPoint(2 * TPlanner::DisplayScale, 0));
    QCOMPARE(row(*db, noEmployee).start, QStringLiteral("03/07/2026 11:00:00"));
    QVERIFY(item(noEmployee)->CaptionText.contains(QLatin1String("(employee no longer on file)")));
    // the undo link names what the timeline shows
    QCOMPARE(w->lblUndo->text(), QStringLiteral("Undo move of a shift (employee no longer on file)"));
    screenshot(w.get(), QStringLiteral("moved"));
    // and deleted
    w->Planner->setSelectedItem(item(noEmployee));
    messages->answers = {true};
    w->Delete1->trigger();
    // The confirmation text names the shift by its caption, placeholder included.
    QVERIFY(messages->texts().front().contains(QLatin1String("(employee no longer on file)")));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(noEmployee)), 0);
    QCOMPARE(w->Planner->items().size(), size_t(2));
}

void TestShiftEditing::unchangedRateSavedAsStored()
{
    // A rate with three decimals, which the dialog's two-decimal display rounds to 10.00.
    const qint64 id = addShift(5, 4, QStringLiteral("03/07/2026 18:00:00"), QStringLiteral("03/07/2026 22:00:00"),
                               QStringLiteral("9.995"), QStringLiteral("4"));
    openTestSchedule();
    QString shown;
    messages->modals.push_back([&](QDialog& d) {
        shown = static_cast<TfrmAddShift&>(d).meRate->text();
        QTest::mouseClick(static_cast<TfrmAddShift&>(d).lblAdd, Qt::LeftButton);
    });
    w->EditShift(item(id));
    QCOMPARE(shown, QStringLiteral("10.00"));
    // The dialog was saved without touching the rate, so the stored 9.995 stays as it was rather
    // than becoming the 10.00 that was shown.
    QCOMPARE(row(*db, id).rate, QStringLiteral("9.995"));
}

void TestShiftEditing::rateTypedIntoTheDialog_data()
{
    QTest::addColumn<QString>("keys");
    // The message column is the expected error, empty when the rate is accepted.
    QTest::addColumn<QString>("stored"); // empty: refused, nothing written
    QTest::addColumn<QString>("message");
    QTest::newRow("point") << "12.75" << "12.75" << "";
    QTest::newRow("comma") << "12,50" << "" << "\"12,50\" is not a valid pay rate: use a point (.) for the decimals, for example 12.50.";
    QTest::newRow("two points") << "12.5.5" << "" << "\"12.5.5\" is not a valid pay rate. Enter the rate per hour as a number, for example 12.50.";
    QTest::newRow("too large") << "100000000000" << "" << "\"100000000000\" is not a valid pay rate. A rate is from 0 to 9999.9999 an hour.";
    QTest::newRow("the largest") << "9999.9999" << "9999.9999" << "";
}

void TestShiftEditing::rateTypedIntoTheDialog()
{
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    openTestSchedule();
    messages->modals.push_back([&](QDialog& d) {
        auto& dialog = static_cast<TfrmAddShift&>(d);
        dialog.meRate->setFocus();
        // Select-all makes the typed keys replace the shown rate instead of adding to it.
        dialog.meRate->selectAll();
        QTest::keyClicks(dialog.meRate, keys);
        QTest::mouseClick(dialog.lblAdd, Qt::LeftButton);
        // A refused rate leaves the dialog open, so Cancel closes it and the modal call returns.
        if (dialog.isVisible())
            QTest::mouseClick(dialog.lblCancel, Qt::LeftButton);
    });
    w->EditShift(item(annHost));
    // A refused rate leaves the stored 12.5 that init wrote.
    QCOMPARE(row(*db, annHost).rate, stored.isEmpty() ? QStringLiteral("12.5") : stored);
    QCOMPARE(messages->errors(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestShiftEditing::shiftChangedOrDeletedElsewhere_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("deleted");
    for (const char* action : {"move", "edit", "delete"}) {
        // Each action runs twice: once after the other workstation changed the start, and once
        // after it deleted the row.
        QTest::addRow("changed, then %s", action) << QString::fromLatin1(action) << false;
        QTest::addRow("deleted, then %s", action) << QString::fromLatin1(action) << true;
    }
}

// Another workstation changes or deletes the shift after this one loaded it:
// the write says so, keeps what the other saved, and the timeline reloads.
void TestShiftEditing::shiftChangedOrDeletedElsewhere()
{
    QFETCH(QString, action);
    QFETCH(bool, deleted);
    openTestSchedule();
    // Writes straight to the database, behind the workspace's back, as another workstation would.
    const auto elsewhere = [&] {
        db->exec(deleted ? QStringLiteral("DELETE FROM SCHEDULE WHERE SCHEDULEID = %1").arg(annHost)
                         : QStringLiteral("UPDATE SCHEDULE SET SCHEDULESTART = '03/07/2026 11:00:00' "
                                          "WHERE SCHEDULEID = %1").arg(annHost));
    };
    if (action == QLatin1String("move")) {
        // The bar keeps its old times in memory, so the move is written against a row that no
        // longer matches it.
        elsewhere();
        TPlannerItem* bar = item(annHost);
        bar->ItemStartTime = at(D, 13, 0);
        bar->ItemEndTime = at(D, 20, 0);
        emit w->Planner->itemMoved(bar);
    } else if (action == QLatin1String("edit")) {
        messages->modals.push_back([&](QDialog& dialog) {
            // Run inside the dialog, after it has read the shift, so the save meets a row that has
            // changed since.
            elsewhere();
            auto& d = static_cast<TfrmAddShift&>(dialog);
            d.dpStart->setTime(QTime(13, 0));
            QTest::mouseClick(d.lblAdd, Qt::LeftButton);
        });
        w->EditShift(item(annHost));
    } else {
        elsewhere();
        w->Planner->setSelectedItem(item(annHost));
        messages->answers = {true};
        w->Delete1->trigger();
    }
    const ShiftStore::Outcome expected = deleted ? ShiftStore::Outcome::DeletedElsewhere
                                                 : ShiftStore::Outcome::ChangedElsewhere;
    // Exactly one error, worded by ShiftStore for the expected outcome.
    QCOMPARE(messages->errors(), QStringList{ShiftStore::message(expected)});
    if (deleted) {
        QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annHost)), 0);
        QVERIFY(!item(annHost));
    } else {
        QCOMPARE(row(*db, annHost).start, QStringLiteral("03/07/2026 11:00:00"));
        // The bar now starts at 11:00, the other workstation's time, which shows the timeline was
        // reloaded.
        QCOMPARE(item(annHost)->ItemStartTime, at(D, 11, 0));
    }
}

void TestShiftEditing::staleDeleteIsRefused_data()
{
    QTest::addColumn<QString>("change");
    // Each row changes one column, so every column on its own must make the delete refuse.
    QTest::newRow("times") << "SCHEDULEEND = '03/07/2026 18:00:00'";
    QTest::newRow("position") << "POSITIONID = 2";
    QTest::newRow("rate") << "RATE = 13.5";
    // A rate set to NULL counts as a change as well.
    QTest::newRow("rate emptied") << "RATE = NULL";
    QTest::newRow("closing flag") << "SCHEDULECLOSE = 1";
    QTest::newRow("employee") << "SERVERID = 3";
}

// Another workstation changes any column of the shift after this one showed
// it: the delete says so and the shift stays as the other one left it.
void TestShiftEditing::staleDeleteIsRefused()
{
    QFETCH(QString, change);
    openTestSchedule();
    // The change is made after the schedule was opened, so the bar shown still holds the old
    // values.
    db->exec(QStringLiteral("UPDATE SCHEDULE SET %1 WHERE SCHEDULEID = %2").arg(change).arg(annHost));
    const Row theirs = row(*db, annHost);
    w->Planner->setSelectedItem(item(annHost));
    messages->answers = {true};
    w->Delete1->trigger();
    QCOMPARE(messages->errors(), QStringList{ShiftStore::message(ShiftStore::Outcome::ChangedElsewhere)});
    const Row now = row(*db, annHost);
    QCOMPARE(now.end, theirs.end);
    QCOMPARE(now.positionID, theirs.positionID);
    QCOMPARE(now.rate, theirs.rate);
    QCOMPARE(now.close, theirs.close);
    QCOMPARE(now.serverID, theirs.serverID);
    // reloaded: the bar shows the shift as it is, and a delete now goes through
    QVERIFY(item(annHost));
    // The refused delete put nothing on the undo stack.
    QVERIFY(!w->UndoStack->canUndo());
    w->Planner->setSelectedItem(item(annHost));
    messages->answers = {true};
    w->Delete1->trigger();
    // The recorder keeps earlier messages, so the count stays 1: the second delete added no error.
    QCOMPARE(messages->errors().size(), 1);
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annHost)), 0);
}

void TestShiftEditing::nullClosingOrRateStaysEditable_data()
{
    QTest::addColumn<QString>("nulls");
    QTest::addColumn<bool>("changeTimes");
    QTest::newRow("closing, unchanged") << "SCHEDULECLOSE = NULL" << false;
    QTest::newRow("rate, unchanged") << "RATE = NULL" << false;
    QTest::newRow("both, unchanged") << "SCHEDULECLOSE = NULL, RATE = NULL" << false;
    QTest::newRow("both, times changed") << "SCHEDULECLOSE = NULL, RATE = NULL" << true;
}

// The point-of-sale product may leave the closing flag or the rate empty: such
// a shift saves like any other, and what the user left alone stays empty.
void TestShiftEditing::nullClosingOrRateStaysEditable()
{
    QFETCH(QString, nulls);
    QFETCH(bool, changeTimes);
    db->exec(QStringLiteral("UPDATE SCHEDULE SET %1 WHERE SCHEDULEID = %2").arg(nulls).arg(annHost));
    // Reads the raw columns, so a NULL is compared as NULL and not as 0 or an empty text.
    const auto stored = [&] {
        return db->rows(QStringLiteral("SELECT SCHEDULECLOSE, RATE, SCHEDULESTART FROM SCHEDULE WHERE SCHEDULEID = %1")
                            .arg(annHost))
            .front();
    };
    const auto before = stored();
    openTestSchedule();
    messages->modals.push_back([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        if (changeTimes)
            d.dpStart->setTime(QTime(10, 0));
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
    });
    w->EditShift(item(annHost));
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    const auto after = stored();
    // Closing and rate come back exactly as before, NULLs included, whether or not the times
    // changed.
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[1], before[1]);
    QCOMPARE(row(*db, annHost).start,
             changeTimes ? QStringLiteral("03/07/2026 10:00:00") : QStringLiteral("03/07/2026 09:00:00"));

    // and it can be moved, deleted, and the deletion undone as it was
    const QPoint from = inBar(annHost, Hit::Move);
    // Two slots move the shift an hour, and the move must also save without an error.
    drag(from, from + QPoint(2 * TPlanner::DisplayScale, 0));
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    w->Planner->setSelectedItem(item(annHost));
    messages->answers = {true};
    w->Delete1->trigger();
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annHost)), 0);
    // The undo restores the deleted row. The query reads the whole schedule, so the count of 1
    // also shows that no extra row was made.
    w->UndoClick();
    const auto back = db->rows(QStringLiteral("SELECT SCHEDULECLOSE, RATE FROM SCHEDULE WHERE SCHEDULER_ID = %1")
                                   .arg(TestSchedule));
    QCOMPARE(back.size(), size_t(1));
    // The restored closing flag and rate must equal what was stored before, NULLs included.
    QCOMPARE(back[0][0], before[0]);
    QCOMPARE(back[0][1], before[1]);
}

// The timeline shows the shifts of a position taken off file; the figures
// count them under the same words, so that they add up to the database.
void TestShiftEditing::statisticsCountShiftsOfPositionsNoLongerOnFile()
{
    // Position 88 is taken as absent from the demo data: 3 hours at 10 on the first day, and 2
    // hours on the next day for employee 3.
    addShift(1, 88, QStringLiteral("03/07/2026 15:00:00"), QStringLiteral("03/07/2026 18:00:00"), QStringLiteral("10"),
             QStringLiteral("3"));
    addShift(3, 88, QStringLiteral("03/08/2026 15:00:00"), QStringLiteral("03/08/2026 17:00:00"), QStringLiteral("10"),
             QStringLiteral("2"), 0, QStringLiteral("03/08/2026"));
    openTestSchedule();
    // Day columns first, then the schedule's: Host is 8 hours at 12.5, which is 100.00, on both.
    QCOMPARE(w->StatsGrid->rowTexts(1).mid(0, 5), (QStringList{"Host", "8.00", "100.00", "8.00", "100.00"}));
    QCOMPARE(w->StatsGrid->rowTexts(2).mid(0, 5),
             (QStringList{"(position no longer on file)", "3.00", "30.00", "5.00", "50.00"}));
    // The totals include the missing position: 8 + 3 = 11 and 100 + 30 = 130 for the day, and 8 +
    // 5 = 13 and 100 + 50 = 150 for the schedule.
    QCOMPARE(w->StatsGrid->rowTexts(3).mid(1, 4), (QStringList{"11.00", "130.00", "13.00", "150.00"}));
    QCOMPARE(w->StatsGrid->rowCount(), 4);
    screenshot(w.get());
}

// The class declares Q_OBJECT in this .cpp file, so the moc output included below is needed for
// its slots to be found and run.
QUENDAL_TEST_MAIN(TestShiftEditing)
#include "test_shift_editing.moc"
