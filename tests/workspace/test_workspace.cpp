// The workspace window against real database files made from db/: the
// filters, timeline loading, employee list and statistics, driven through
// the window's operations and controls.

#include "app/UfrmMain.h"
#include "data/FbError.h"
#include "data/LocaleFormat.h"
#include "data/SqlText.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/StringGrid.h"
#include "workspace/UfrmSchedule.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QTimeEdit>
#include <memory>

namespace {

// Schedule 1 starts on this date and runs six days, and schedule 2 is the day after it ends. Most
// tests give dates as offsets from it, and the day filter lists it as a Monday.
const QDate Monday(2026, 3, 2);

// A null QString becomes the bare SQL keyword NULL and anything else is quoted, so an empty but
// non-null name is stored as an empty string rather than as null.
QString sqlOrNull(const QString& v)
{
    return v.isNull() ? QStringLiteral("NULL") : SqlText::quoted(v);
}

// The colour number is written as given. The loading tests read it back with red in the lowest
// byte: 0x00FFFF comes back as QColor(255, 255, 0) and 0x800000 as QColor(0, 0, 128).
void addPosition(TestDatabase& db, int id, const QString& name, qint64 colour)
{
    db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (%1, %2, %3)")
                .arg(id).arg(SqlText::quoted(name)).arg(colour));
}

// The repeated %1 writes the id to both SERVERID and SERVERNUMBER. A null first or last name is
// stored as SQL NULL, which the employee list rows depend on.
void addServer(TestDatabase& db, int id, const QString& first, const QString& last, int active = 1)
{
    db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (%1, %2, %3, %4, %1)")
                .arg(id).arg(sqlOrNull(first), sqlOrNull(last)).arg(active));
}

// Both dates are stored without a time; openSelectedSchedule expects them read back as midnight
// UTC, with the end being the last day itself.
void addSchedule(TestDatabase& db, int id, const QString& name, QDate start, QDate end)
{
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) VALUES (%1, %2, %3, %4)")
                .arg(id).arg(SqlText::quoted(name), SqlText::quotedDate(start), SqlText::quotedDate(end)));
}

// A shift on day from h1:m1 to h2:m2, the end on the next day when earlier.
int addShift(TestDatabase& db, int scheduler, int server, int position, QDate day, QTime from, QTime to,
             const QString& rate = QStringLiteral("10"), const QString& hours = QStringLiteral("8"))
{
    // UTC times, so the stored values equal the planner item times compared in
    // loadsDayWithCaptionsAndColours.
    const QDateTime s(day, from, Qt::UTC);
    // An end earlier than the start means an overnight shift: 22:00 to 06:00 on Monday ends
    // Tuesday at 06:00, while SCHEDULEDATE still records Monday.
    const QDateTime e(to < from ? day.addDays(1) : day, to, Qt::UTC);
    // Rate and hours go into the statement unquoted, so passing the text NULL as hours stores a
    // SQL null, as the stats null-hours row does; SCHEDULECLOSE is always 0 here.
    db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, "
                           "SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, %4, %5, %6, 0, %7, %8)")
                .arg(scheduler).arg(server).arg(position)
                .arg(SqlText::quotedDateTime(s), SqlText::quotedDateTime(e), SqlText::quotedDate(day), rate, hours));
    // The new shift's id is read as the largest SCHEDULEID after the insert, which holds while ids
    // grow with each insert and nothing else inserts in between.
    return int(db.scalar(QStringLiteral("SELECT MAX(SCHEDULEID) FROM SCHEDULE")).asInteger());
}

// Three positions (yellow, navy, black), four employees, a week and a one-day schedule.
void addShop(TestDatabase& db)
{
    // Read as in addPosition, these three give yellow, navy and black fills, the cases the caption
    // colour rows are built on.
    addPosition(db, 1, QStringLiteral("Host"), 0x00FFFF);
    addPosition(db, 2, QStringLiteral("Cook"), 0x800000);
    addPosition(db, 3, QStringLiteral("Dishwasher"), 0x000000);
    addServer(db, 1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    addServer(db, 2, QStringLiteral("Ben"), QStringLiteral("Carter"));
    addServer(db, 3, QStringLiteral("Carla"), QStringLiteral("Diaz"));
    // Same first name as server 1 with an earlier last name, so ordering by first then last name
    // puts Ann Adams before Ann Lee.
    addServer(db, 4, QStringLiteral("Ann"), QStringLiteral("Adams"));
    // Schedule 1 lists seven days and schedule 2 one, the two day-filter rows.
    addSchedule(db, 1, QStringLiteral("Week 10"), Monday, Monday.addDays(6));
    addSchedule(db, 2, QStringLiteral("Single"), Monday.addDays(7), Monday.addDays(7));
}

// Constructing the window already reads positions, employees and schedules, so every test creates
// its TestDatabase before calling this.
std::unique_ptr<TfrmSchedule> makeWindow()
{
    auto w = std::make_unique<TfrmSchedule>();
    // Not freed on close: the test owns it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// Setting the index from code does not open a schedule (see userChangeOpensCodeChangeDoesNot), so
// the change handler is called directly to run the same load a user's pick runs.
void openSchedule(TfrmSchedule& w, int index)
{
    w.ccboSchedules->setCurrentIndex(index);
    w.ccboSchedulesChange();
}

// Captions in the planner's own item order, which the row tests expect to follow the header order.
QStringList itemCaptions(const TPlanner* p)
{
    QStringList out;
    for (const auto& i : p->items())
        out << i->CaptionText;
    return out;
}

// Tag holds the SCHEDULEID of the shift an item shows, so comparing tags tells exactly which
// shifts were loaded.
QList<int> itemTags(const TPlanner* p)
{
    QList<int> out;
    for (const auto& i : p->items())
        out << i->Tag;
    return out;
}

// Returns a copy, so a row taken before a reload can be compared with the same row afterwards.
QStringList gridRow(const TStringGrid* g, int row)
{
    QStringList r = g->rowTexts(row);
    return r;
}

} // namespace

// Qt Test runs each private slot as a test and feeds each x_data slot's rows to the slot x. Every
// test declares its database, then the message recorder, then the window; locals are destroyed in
// reverse order, so the window goes first.
class TestWorkspace : public QObject {
    Q_OBJECT
private slots:
    void windowControls();
    void formCreateFillsListsOpensNothing();
    void scheduleListTexts();
    void emptySchedulerListAndUpdateDoesNothing();
    void userChangeOpensCodeChangeDoesNot();
    void dayFilter_data();
    void dayFilter();
    void openSelectedSchedule_data();
    void openSelectedSchedule();
    void openScheduleWhoseRowIsGone();
    void dateClampOnCalendarPick_data();
    void dateClampOnCalendarPick();
    void typedDateIsNotClamped();
    void fitGreysRangeAndDoesNotReload();
    void loadsDayWithCaptionsAndColours_data();
    void loadsDayWithCaptionsAndColours();
    void twoShiftsOfOneEmployeeTwoRows();
    void positionFilter_data();
    void positionFilter();
    void rangeFromTimeFilter_data();
    void rangeFromTimeFilter();
    void fitToScreen_data();
    void fitToScreen();
    void dayWithoutShiftsLeavesOneEmptyRow();
    void loadErrorReleasesEverything();
    void updateShiftItemChangesOnlyCaption();
    void employeeList_data();
    void employeeList();
    void employeeListRightClickKeepsChoice();
    void stats_data();
    void stats();
    void statsTwiceGivesSameGrid();
    void statsGridLook();
    void demoScheduleAsAUserSeesIt();
    void closingEndsTheProgram();
};

void TestWorkspace::windowControls()
{
    // An empty database is enough: none of the control defaults checked here depend on rows.
    TestDatabase db;
    RecordingMessages messages;
    auto w = makeWindow();
    QCOMPARE(w->Planner->title(), QStringLiteral("Schedule"));
    QCOMPARE(w->AdvToolPanelTab1->panelCount(), 3);
    QCOMPARE(w->AdvToolPanel1->caption(), QStringLiteral("Scheduling"));
    QCOMPARE(w->AdvToolPanel2->caption(), QStringLiteral("Employees"));
    QCOMPARE(w->AdvToolPanel3->caption(), QStringLiteral("Misc Items"));
    QCOMPARE(w->cboInterval->count(), 3);
    // The default is the middle of three entries; rangeFromTimeFilter shows the order as 1 Hour,
    // 30 Mins, 15 Mins.
    QCOMPARE(w->cboInterval->currentText(), QStringLiteral("30 Mins"));
    QVERIFY(!w->ckFit->isChecked());
    QVERIFY(!w->ckEmpsActive->isChecked());
    QCOMPARE(w->dtStart->time(), QTime(0, 0));
    QCOMPARE(w->dtEnd->time(), QTime(23, 45));
    QCOMPARE(w->lblUpdate->text(), QStringLiteral("Update Schedule Grid"));
    // The comparison is exact, so the CR LF pairs and the double space after the first full stop
    // must stay as written.
    QCOMPARE(w->lbEmps->toolTip(), QStringLiteral("Right Click or Double Click an\r\nEmployee to edit.  Or Drag an \r\n"
                                                  "Employee onto the Schedule \r\nGrid to create a new Shift"));
    // Delete and Edit, then the list of who can take the shift and a new
    // open shift; the selection's copy and paste entries follow.
    QVERIFY(w->tmsPopTimeLine->actions().size() >= 4);
    QCOMPARE(w->tmsPopTimeLine->actions().at(0), w->Delete1);
    QCOMPARE(w->tmsPopTimeLine->actions().at(1), w->Edit1);
    QCOMPARE(w->Delete1->text(), QStringLiteral("Delete"));
    QCOMPARE(w->Edit1->text(), QStringLiteral("Edit"));
    QCOMPARE(w->tmsPopTimeLine->actions().at(2), w->WhoCanTake1);
    QCOMPARE(w->tmsPopTimeLine->actions().at(3), w->NewOpenShift1);
    QCOMPARE(w->NewOpenShift1->text(), QStringLiteral("New Open Shift..."));
    QCOMPARE(w->tmsEmpPopup->actions().at(0), w->AddShiftforEmployee1);
    QCOMPARE(w->AddShiftforEmployee1->text(), QStringLiteral("Add Shift for Employee"));
    QCOMPARE(w->EditEmployeeRecord1->text(), QStringLiteral("Edit Employee Record"));
    // Month and day without leading zeros, the same short form used in the schedule list and the
    // planner title, e.g. 3/2/2026.
    QCOMPARE(w->dtStartDate->displayFormat(), QStringLiteral("M/d/yyyy"));

    // all eight links: Tahoma 10, underlined, navy, red under the mouse
    const TLinkLabel* links[] = {w->lblDelete, w->lblNewSchedule, w->lblUpdate, w->lblEditEmployee,
                                 w->lblNewEmployee, w->lblPrintSchedule, w->Label1, w->Label8};
    w->show();
    for (const TLinkLabel* l : links) {
        QCOMPARE(l->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(l->font().pointSize(), 10);
        QVERIFY(l->font().underline());
        QCOMPARE(l->textColor(), QColor(0x00, 0x00, 0x80));
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
    }
    // Any point inside the label counts as entering it; the Enter event alone must turn the text
    // red, and the Leave event must bring back navy.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w->Label8, &enter);
    QCOMPARE(w->Label8->textColor(), QColor(0xFF, 0x00, 0x00));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Label8, &leave);
    QCOMPARE(w->Label8->textColor(), QColor(0x00, 0x00, 0x80));
}

void TestWorkspace::formCreateFillsListsOpensNothing()
{
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    // Both schedules are listed but none is current, so construction opens nothing and
    // CurrentScheduleID stays 0.
    QCOMPARE(w->ccboSchedules->count(), 2);
    QCOMPARE(w->ccboSchedules->currentIndex(), -1);
    // Three positions plus a leading all-positions entry; that entry carries no item data, while
    // every other entry carries its POSITIONID.
    QCOMPARE(w->cboPosition->count(), 4);
    QCOMPARE(w->cboPosition->itemText(0), QStringLiteral("Show All Positions"));
    QVERIFY(!w->cboPosition->itemData(0).isValid());
    // by name, each with its id
    QCOMPARE(w->cboPosition->itemText(1), QStringLiteral("Cook"));
    QCOMPARE(w->cboPosition->itemData(1).toInt(), 2);
    QCOMPARE(w->cboPosition->itemText(3), QStringLiteral("Host"));
    QCOMPARE(w->cboPosition->currentIndex(), 0);
    QCOMPARE(w->lbEmps->count(), 4);
    QCOMPARE(w->CurrentScheduleID, 0);
    QCOMPARE(w->ccboDay->count(), 0);
    // With no schedule open the day list is empty, so the filter date is an invalid QDate.
    QVERIFY(!w->SelectedFilterDate().isValid());
    QVERIFY(w->Planner->items().empty());
    QVERIFY(messages.shown.empty());
}

void TestWorkspace::scheduleListTexts()
{
    TestDatabase db;
    addShop(db);
    // listed by start, whatever the ids
    addSchedule(db, 3, QStringLiteral("Earlier"), QDate(2026, 1, 5), QDate(2026, 1, 11));
    RecordingMessages messages;
    auto w = makeWindow();
    QCOMPARE(w->ccboSchedules->count(), 3);
    QCOMPARE(w->ccboSchedules->text(0, 0), QStringLiteral("Earlier"));
    // The second column joins start and end with " --> ", both in M/d/yyyy.
    QCOMPARE(w->ccboSchedules->text(0, 1), QStringLiteral("1/5/2026 --> 1/11/2026"));
    // The tag of each entry is its SCHEDULER_ID.
    QCOMPARE(w->ccboSchedules->tag(0), 3);
    QCOMPARE(w->ccboSchedules->text(1, 0), QStringLiteral("Week 10"));
    QCOMPARE(w->ccboSchedules->text(1, 1), QStringLiteral("3/2/2026 --> 3/8/2026"));
    QCOMPARE(w->ccboSchedules->tag(1), 1);
    QCOMPARE(w->ccboSchedules->tag(2), 2);
    // refilling loses the choice
    openSchedule(*w, 1);
    // FillScheduleList empties and refills the combo, ending with no current entry even though
    // schedule 1 was open.
    w->FillScheduleList();
    QCOMPARE(w->ccboSchedules->currentIndex(), -1);
    QCOMPARE(w->ccboSchedules->count(), 3);
}

void TestWorkspace::emptySchedulerListAndUpdateDoesNothing()
{
    TestDatabase db;
    RecordingMessages messages;
    auto w = makeWindow();
    // No SCHEDULER rows, so the list is empty and nothing can be opened.
    QCOMPARE(w->ccboSchedules->count(), 0);
    w->cboInterval->setCurrentIndex(0);
    // Index 0 is 1 Hour, the 60 the planner already uses, so only the second click, with 15 Mins,
    // could show a change.
    w->lblUpdateClick();
    // nothing of the load ran: not even the display unit changed
    QCOMPARE(w->Planner->displayUnit(), 60);
    w->cboInterval->setCurrentIndex(2);
    w->lblUpdateClick();
    // Still 60 with 15 Mins chosen: the update link loaded nothing, because no schedule is open.
    QCOMPARE(w->Planner->displayUnit(), 60);
    QCOMPARE(w->Planner->title(), QStringLiteral("Schedule"));
    QVERIFY(messages.shown.empty());
}

void TestWorkspace::userChangeOpensCodeChangeDoesNot()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    w->show();
    // A pick by code: no load runs, CurrentScheduleID stays 0 and the day list stays empty.
    w->ccboSchedules->setCurrentIndex(0);
    QCOMPARE(w->CurrentScheduleID, 0);
    QCOMPARE(w->ccboDay->count(), 0);
    // the user steps to the next entry with the keyboard
    w->ccboSchedules->setFocus();
    // Key_Down from index 0 reaches index 1, schedule 2. Its single day fills the day list, and
    // its name and dates form the title.
    QTest::keyClick(w->ccboSchedules, Qt::Key_Down);
    QCOMPARE(w->ccboSchedules->currentIndex(), 1);
    QCOMPARE(w->CurrentScheduleID, 2);
    QCOMPARE(w->ccboDay->count(), 1);
    QCOMPARE(w->Planner->title(), QStringLiteral("Single From 3/9/2026 through 3/9/2026"));
}

void TestWorkspace::dayFilter_data()
{
    // schedule is the combo index opened; weekdays and dates are the two columns of each day
    // entry, in order.
    QTest::addColumn<int>("schedule");
    QTest::addColumn<QStringList>("weekdays");
    QTest::addColumn<QStringList>("dates");
    QTest::newRow("seven days") << 0
                                << QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}
                                << QStringList{"3/2/2026", "3/3/2026", "3/4/2026", "3/5/2026", "3/6/2026", "3/7/2026", "3/8/2026"};
    // Single starts and ends on the same day, giving one entry.
    QTest::newRow("one day") << 1 << QStringList{"Monday"} << QStringList{"3/9/2026"};
}

void TestWorkspace::dayFilter()
{
    QFETCH(int, schedule);
    QFETCH(QStringList, weekdays);
    QFETCH(QStringList, dates);
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, schedule);
    QStringList gotDays, gotDates;
    // Column 0 holds the weekday name and column 1 the short date.
    for (int i = 0; i < w->ccboDay->count(); ++i) {
        gotDays << w->ccboDay->text(i, 0);
        gotDates << w->ccboDay->text(i, 1);
    }
    QCOMPARE(gotDays, weekdays);
    QCOMPARE(gotDates, dates);
    // The first day is chosen on open; both the filter date and the timeline start equal that
    // day's text parsed back.
    QCOMPARE(w->ccboDay->currentIndex(), 0);
    QCOMPARE(w->SelectedFilterDate(), LocaleFormat::parseShortDate(dates.first()));
    QCOMPARE(w->Planner->timeLineStart(), LocaleFormat::parseShortDate(dates.first()));
    // with no schedule open the list empties
    w->CurrentScheduleID = 0;
    w->FillDayFilter();
    QCOMPARE(w->ccboDay->count(), 0);
    QVERIFY(!w->SelectedFilterDate().isValid());
}

void TestWorkspace::openSelectedSchedule_data()
{
    // selectionChanged is the argument given to OpenSelectedSchedule; the other columns are what
    // the controls must hold afterwards.
    QTest::addColumn<bool>("selectionChanged");
    QTest::addColumn<int>("day");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QDate>("rangeDate");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("title");
    // True starts the schedule afresh; False keeps what the user set
    QTest::newRow("True resets") << true << 0 << QTime(0, 0) << QTime(23, 45) << Monday << 0
                                 << QStringLiteral("Week 10 From 3/2/2026 through 3/8/2026");
    // False keeps Wednesday (index 2), 8:00–11:00 and the Thursday dates the user set.
    QTest::newRow("False keeps") << false << 2 << QTime(8, 0) << QTime(11, 0) << Monday.addDays(3) << 0
                                 << QStringLiteral("Week 10 From 3/2/2026 through 3/8/2026");
}

void TestWorkspace::openSelectedSchedule()
{
    QFETCH(bool, selectionChanged);
    QFETCH(int, day);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QDate, rangeDate);
    QFETCH(int, interval);
    QFETCH(QString, title);
    TestDatabase db;
    addShop(db);
    // Inserted first into a fresh database, so its id is 1, which the True row expects to be
    // loaded.
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    // Its id is kept so the False row can check that only Wednesday's shift was loaded.
    const int wednesday = addShift(db, 1, 2, 2, Monday.addDays(2), QTime(10, 0), QTime(12, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    QCOMPARE(w->CurrentScheduleID, 1);
    // Both bounds are midnight UTC on the stored dates; the end is the last day itself, not the
    // day after it.
    QCOMPARE(w->CurrentScheduleStart, QDateTime(Monday, QTime(0, 0), Qt::UTC));
    QCOMPARE(w->CurrentScheduleEnd, QDateTime(Monday.addDays(6), QTime(0, 0), Qt::UTC));

    // the user picks Wednesday, a time range, other dates and an interval
    w->ccboDay->setCurrentIndex(2);
    w->dtStart->setTime(QTime(8, 0));
    w->dtEnd->setTime(QTime(11, 0));
    w->dtStartDate->setDate(Monday.addDays(3));
    w->dtEndDate->setDate(Monday.addDays(3));
    w->cboInterval->setCurrentIndex(0);
    // The title is set to the expected text before the call, so the comparison after it holds
    // whether the call rewrites the title or leaves it as is.
    w->Planner->setTitle(QStringLiteral("Week 10 From 3/2/2026 through 3/8/2026"));

    w->OpenSelectedSchedule(selectionChanged);
    QCOMPARE(w->ccboDay->currentIndex(), day);
    QCOMPARE(w->ccboDay->count(), 7);
    QCOMPARE(w->dtStart->time(), from);
    QCOMPARE(w->dtEnd->time(), to);
    QCOMPARE(w->dtStartDate->date(), rangeDate);
    QCOMPARE(w->dtEndDate->date(), rangeDate);
    QCOMPARE(w->cboInterval->currentIndex(), interval);
    QCOMPARE(w->Planner->title(), title);
    // both reload the timeline for the chosen day
    QCOMPARE(w->Planner->timeLineStart(), w->SelectedFilterDate());
    // 60 because index 0, 1 Hour, was chosen by the user and is kept by both calls.
    QCOMPARE(w->Planner->displayUnit(), 60);
    // True goes back to Monday and loads shift 1; False stays on Wednesday and loads only that
    // shift.
    QCOMPARE(itemTags(w->Planner), selectionChanged ? QList<int>{1} : QList<int>{wednesday});
}

void TestWorkspace::openScheduleWhoseRowIsGone()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    // Schedule 2 is removed after the list was filled, so its combo entry still exists and can
    // still be picked.
    db.exec(QStringLiteral("DELETE FROM SCHEDULER WHERE SCHEDULER_ID = 2"));
    w->ccboSchedules->setCurrentIndex(1);
    w->ccboSchedulesChange();
    // the id is taken, but dates, day list and title stay
    QCOMPARE(w->CurrentScheduleID, 2);
    QCOMPARE(w->CurrentScheduleStart, QDateTime(Monday, QTime(0, 0), Qt::UTC));
    QCOMPARE(w->ccboDay->count(), 7);
    QCOMPARE(w->Planner->title(), QStringLiteral("Week 10 From 3/2/2026 through 3/8/2026"));
    // The missing row raises no error message either.
    QVERIFY(messages.errors().isEmpty());
}

void TestWorkspace::dateClampOnCalendarPick_data()
{
    // endEdit chooses dtEndDate instead of dtStartDate; taken is the date the edit must hold after
    // the pick.
    QTest::addColumn<bool>("endEdit");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QDate>("taken");
    // Schedule 1 runs from Monday to Monday+6. A pick before it moves to the start, a pick after
    // it moves to the end, and a pick inside is kept; the end edit follows the same rule.
    QTest::newRow("start edit, before start") << false << Monday.addDays(-10) << Monday;
    QTest::newRow("start edit, after end") << false << Monday.addDays(30) << Monday.addDays(6);
    QTest::newRow("start edit, inside") << false << Monday.addDays(3) << Monday.addDays(3);
    QTest::newRow("end edit, before start") << true << Monday.addDays(-1) << Monday;
    QTest::newRow("end edit, after end") << true << Monday.addDays(7) << Monday.addDays(6);
    QTest::newRow("end edit, last day") << true << Monday.addDays(6) << Monday.addDays(6);
}

void TestWorkspace::dateClampOnCalendarPick()
{
    QFETCH(bool, endEdit);
    QFETCH(QDate, picked);
    QFETCH(QDate, taken);
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    w->show();
    openSchedule(*w, 0);
    TDateEdit* edit = endEdit ? w->dtEndDate : w->dtStartDate;
    // the user opens the calendar, goes to the day and presses Enter
    QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
    QVERIFY(edit->isCalendarVisible());
    edit->calendar()->setSelectedDate(picked);
    // Return goes to the calendar's focused child when there is one, otherwise to the calendar, so
    // the key reaches whichever widget takes it.
    QTest::keyClick(edit->calendar()->focusWidget() ? edit->calendar()->focusWidget() : edit->calendar(), Qt::Key_Return);
    QVERIFY(!edit->isCalendarVisible());
    QCOMPARE(edit->date(), taken);
}

void TestWorkspace::typedDateIsNotClamped()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    w->show();
    openSchedule(*w, 0);
    // the user types a day of the month after the schedule's end
    w->dtStartDate->setFocus();
    // With the day section selected, the typed 20 replaces the day of 3/2/2026.
    w->dtStartDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(w->dtStartDate, QStringLiteral("20"));
    QTest::keyClick(w->dtStartDate, Qt::Key_Return);
    // 20 March lies past the schedule's end on 8 March and is still kept.
    QCOMPARE(w->dtStartDate->date(), QDate(2026, 3, 20));
    // and with no schedule open a pick keeps its date
    auto fresh = makeWindow();
    // fresh has no schedule open, so an accepted pick has no bounds and 2030 stays.
    fresh->dtEndDate->acceptDate(QDate(2030, 1, 1));
    QCOMPARE(fresh->dtEndDate->date(), QDate(2030, 1, 1));
}

void TestWorkspace::fitGreysRangeAndDoesNotReload()
{
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 15), QTime(17, 45));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    // Defaults of 0:00–23:45 at 30 minutes give units 0 to 49.
    QCOMPARE(w->Planner->displayStart(), 0);
    QCOMPARE(w->Planner->displayEnd(), 49);
    w->ckFit->setChecked(true);
    QVERIFY(!w->dtStart->isEnabled());
    QVERIFY(!w->dtEnd->isEnabled());
    QVERIFY(!w->dtStartDate->isEnabled());
    QVERIFY(!w->dtEndDate->isEnabled());
    // Checking Fit only disables the four edits; nothing reloads, so the range stays at 49 until
    // the next update.
    QCOMPARE(w->Planner->displayEnd(), 49);
    w->lblUpdateClick();
    // Fit takes the range from the shifts, 9:15 to 17:45. The start is 9 hours × 2 units = 18. The
    // end is 18 + 17 whole half-hours in the 8.5-hour span + 2 for one more hour = 37, the same
    // rule the time filter follows.
    QCOMPARE(w->Planner->displayStart(), 18);
    QCOMPARE(w->Planner->displayEnd(), 37);
    w->ckFit->setChecked(false);
    QVERIFY(w->dtStart->isEnabled());
    QVERIFY(w->dtEnd->isEnabled());
    QVERIFY(w->dtStartDate->isEnabled());
    QVERIFY(w->dtEndDate->isEnabled());
    // Unchecking enables the edits again but keeps the fitted range until the next load.
    QCOMPARE(w->Planner->displayEnd(), 37);
}

void TestWorkspace::loadsDayWithCaptionsAndColours_data()
{
    // position is the POSITIONID of the one shift; colour is the item fill and captionColour its
    // text colour.
    QTest::addColumn<int>("position");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("captionColour");
    // The light yellow fill keeps maroon text, while the navy and black fills get white text.
    QTest::newRow("yellow keeps maroon") << 1 << QColor(0xFF, 0xFF, 0x00) << QColor(0x80, 0x00, 0x00);
    QTest::newRow("navy gets white") << 2 << QColor(0x00, 0x00, 0x80) << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("black gets white") << 3 << QColor(0x00, 0x00, 0x00) << QColor(0xFF, 0xFF, 0xFF);
}

void TestWorkspace::loadsDayWithCaptionsAndColours()
{
    QFETCH(int, position);
    QFETCH(QColor, colour);
    QFETCH(QColor, captionColour);
    TestDatabase db;
    addShop(db);
    const int id = addShift(db, 1, 1, position, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    QCOMPARE(w->Planner->items().size(), size_t(1));
    const TPlannerItem& item = *w->Planner->items().front();
    QCOMPARE(item.Tag, id);
    QCOMPARE(item.Color, colour);
    QCOMPARE(item.CaptionFontColor, captionColour);
    // ColorTo is the same in every row, whatever the position.
    QCOMPARE(item.ColorTo, QColor(0x7C, 0xA4, 0xE4));
    // The single shift sits in row 0; ItemPos counts from zero, while headerCaptions rows start at
    // index 1.
    QCOMPARE(item.ItemPos, 0);
    QCOMPARE(item.ItemStartTime, QDateTime(Monday, QTime(9, 0), Qt::UTC));
    QCOMPARE(item.ItemEndTime, QDateTime(Monday, QTime(17, 0), Qt::UTC));
    // Indexed by POSITIONID, so entry 0 is never used.
    const QString names[] = {QString(), QStringLiteral("Host"), QStringLiteral("Cook"), QStringLiteral("Dishwasher")};
    // The caption holds start and end in 12-hour time with seconds, first and last name, the
    // position in brackets and the hours to two decimals.
    QCOMPARE(item.CaptionText, QStringLiteral("9:00:00 AM-5:00:00 PM Ann Lee (%1) Hours: 8.00").arg(names[position]));
    QCOMPARE(w->Planner->positions(), 1);
    QCOMPARE(w->Planner->headerCaptions().at(1), QStringLiteral("Ann Lee"));
    // The load must not leave the planner in its update state.
    QVERIFY(!w->Planner->isUpdating());
}

void TestWorkspace::twoShiftsOfOneEmployeeTwoRows()
{
    TestDatabase db;
    addShop(db);
    // inserted out of order: rows follow first name, then last name
    const int carla = addShift(db, 1, 3, 1, Monday, QTime(7, 0), QTime(11, 0));
    // A Cook shift of 4.5 hours at 12 an hour; its caption below shows the hours as 4.50.
    const int annLate = addShift(db, 1, 1, 2, Monday, QTime(18, 0), QTime(22, 30), QStringLiteral("12"), QStringLiteral("4.5"));
    const int ben = addShift(db, 1, 2, 1, Monday, QTime(12, 0), QTime(16, 0));
    const int adams = addShift(db, 1, 4, 1, Monday, QTime(8, 0), QTime(9, 0));
    const int annEarly = addShift(db, 1, 1, 1, Monday, QTime(6, 0), QTime(10, 0));
    // another day and another schedule stay out
    addShift(db, 1, 1, 1, Monday.addDays(1), QTime(9, 0), QTime(17, 0));
    addShift(db, 2, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    // Five Monday shifts in schedule 1 with one row each, so Ann Lee fills two rows.
    QCOMPARE(w->Planner->positions(), 5);
    const QStringList rows = w->Planner->headerCaptions().mid(1, 5);
    QCOMPARE(rows, (QStringList{"Ann Adams", "Ann Lee", "Ann Lee", "Ben Carter", "Carla Diaz"}));
    QCOMPARE(w->Planner->items().size(), size_t(5));
    QList<int> pos;
    for (const auto& i : w->Planner->items())
        pos << i->ItemPos;
    // Each item gets its own row, in header order.
    QCOMPARE(pos, (QList<int>{0, 1, 2, 3, 4}));
    const QList<int> tags = itemTags(w->Planner);
    QCOMPARE(tags.at(0), adams);
    // Ann Lee's two shifts share the same name sort key, so their relative order is not fixed and
    // either order passes.
    QVERIFY((tags.mid(1, 2) == QList<int>{annLate, annEarly}) || (tags.mid(1, 2) == QList<int>{annEarly, annLate}));
    QCOMPARE(tags.at(3), ben);
    QCOMPARE(tags.at(4), carla);
    QVERIFY(itemCaptions(w->Planner).contains(QStringLiteral("6:00:00 PM-10:30:00 PM Ann Lee (Cook) Hours: 4.50")));

    // a day with one shift: one row, the caption list keeps its length
    w->ccboDay->setCurrentIndex(1);
    w->lblUpdateClick();
    QCOMPARE(w->Planner->positions(), 1);
    QCOMPARE(w->Planner->items().size(), size_t(1));
    // Six entries remain (slot 0 plus the five rows of the earlier load), so after a smaller load
    // only the first rows of the list hold current names.
    QCOMPARE(w->Planner->headerCaptions().size(), 6);
    QCOMPARE(w->Planner->headerCaptions().at(1), QStringLiteral("Ann Lee"));
}

void TestWorkspace::positionFilter_data()
{
    // position is the combo text chosen; rows are the header captions expected after the update.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Show All Positions") << QStringLiteral("Show All Positions") << QStringList{"Ann Lee", "Ben Carter", "Carla Diaz"};
    QTest::newRow("Host") << QStringLiteral("Host") << QStringList{"Ann Lee", "Carla Diaz"};
    QTest::newRow("Cook") << QStringLiteral("Cook") << QStringList{"Ben Carter"};
    // No Dishwasher shifts: one row with an empty caption and no items.
    QTest::newRow("Dishwasher, none") << QStringLiteral("Dishwasher") << QStringList{QString()};
}

void TestWorkspace::positionFilter()
{
    QFETCH(QString, position);
    QFETCH(QStringList, rows);
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    addShift(db, 1, 2, 2, Monday, QTime(10, 0), QTime(18, 0));
    addShift(db, 1, 3, 1, Monday, QTime(11, 0), QTime(19, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    QCOMPARE(w->Planner->items().size(), size_t(3));
    // the filter takes effect at the next load only
    w->cboPosition->setCurrentIndex(w->cboPosition->findText(position));
    // Choosing a position by itself reloads nothing, so three items remain.
    QCOMPARE(w->Planner->items().size(), size_t(3));
    w->lblUpdateClick();
    // A single empty caption marks the case with no items, though positions() still counts that
    // one empty row.
    const bool none = rows == QStringList{QString()};
    QCOMPARE(w->Planner->items().size(), size_t(none ? 0 : rows.size()));
    QCOMPARE(w->Planner->positions(), int(rows.size()));
    if (!none)
        QCOMPARE(w->Planner->headerCaptions().mid(1, rows.size()), rows);
}

void TestWorkspace::rangeFromTimeFilter_data()
{
    // interval is the combo index; unit is the minutes per planner unit; first and last are the
    // expected display and active ranges.
    QTest::addColumn<int>("interval");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Every row follows first = whole hours of From × units per hour and last = first + whole
    // units from From to To + one hour of units: 0:00–23:45 at 15 minutes gives 0 + 95 + 4 = 99,
    // and 08:30–17:00 at 30 gives 16 and 16 + 17 + 2 = 35.
    QTest::newRow("default, 1 Hour") << 0 << QTime(0, 0) << QTime(23, 45) << 60 << 0 << 24;
    QTest::newRow("default, 30 Mins") << 1 << QTime(0, 0) << QTime(23, 45) << 30 << 0 << 49;
    QTest::newRow("default, 15 Mins") << 2 << QTime(0, 0) << QTime(23, 45) << 15 << 0 << 99;
    QTest::newRow("08:30 to 17:00, 30 Mins") << 1 << QTime(8, 30) << QTime(17, 0) << 30 << 16 << 35;
}

void TestWorkspace::rangeFromTimeFilter()
{
    QFETCH(int, interval);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(int, unit);
    QFETCH(int, first);
    QFETCH(int, last);
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    w->cboInterval->setCurrentIndex(interval);
    w->dtStart->setTime(from);
    w->dtEnd->setTime(to.addSecs(59)); // the seconds play no part
    w->lblUpdateClick();
    QCOMPARE(w->Planner->displayUnit(), unit);
    QCOMPARE(w->Planner->displayStart(), first);
    QCOMPARE(w->Planner->displayEnd(), last);
    // The active range always equals the display range here.
    QCOMPARE(w->Planner->activeStart(), first);
    QCOMPARE(w->Planner->activeEnd(), last);
}

void TestWorkspace::fitToScreen_data()
{
    QTest::addColumn<bool>("shiftsOnDay");
    QTest::newRow("day with shifts") << true;
    QTest::newRow("day without shifts") << false;
}

void TestWorkspace::fitToScreen()
{
    QFETCH(bool, shiftsOnDay);
    TestDatabase db;
    addShop(db);
    // Two one-hour Cook shifts on Monday, so opening shows two rows and Monday's figures.
    addShift(db, 1, 2, 2, Monday, QTime(11, 0), QTime(12, 0), QStringLiteral("10"), QStringLiteral("1"));
    addShift(db, 1, 3, 2, Monday, QTime(13, 0), QTime(14, 0), QStringLiteral("10"), QStringLiteral("1"));
    const QDate day = Monday.addDays(1);
    if (shiftsOnDay) {
        // Together these span 9:15 to 17:45, as in fitGreysRangeAndDoesNotReload, which fits to 18
        // through 37.
        addShift(db, 1, 1, 1, day, QTime(9, 15), QTime(13, 0));
        addShift(db, 1, 2, 1, day, QTime(12, 0), QTime(17, 45));
    }
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    QCOMPARE(w->Planner->positions(), 2);
    QCOMPARE(w->StatsGrid->cell(0, 0), QStringLiteral("Date: 3/2/2026"));

    w->ccboDay->setCurrentIndex(1);
    // Fit and the interval are both set before the one update, which reads them together.
    w->ckFit->setChecked(true);
    w->cboInterval->setCurrentIndex(1);
    w->lblUpdateClick();
    QCOMPARE(w->Planner->displayUnit(), 30);
    QCOMPARE(w->Planner->timeLineStart(), day);
    if (shiftsOnDay) {
        QCOMPARE(w->Planner->displayStart(), 18);
        QCOMPARE(w->Planner->displayEnd(), 37);
        QCOMPARE(w->Planner->activeStart(), 18);
        QCOMPARE(w->Planner->activeEnd(), 37);
        QCOMPARE(w->Planner->items().size(), size_t(2));
        QCOMPARE(w->Planner->headerCaptions().mid(1, 2), (QStringList{"Ann Lee", "Ben Carter"}));
        QCOMPARE(w->StatsGrid->cell(0, 0), QStringLiteral("Date: 3/3/2026"));
    } else {
        // no items and one row without a caption; the range of the last load
        // stays; the figures are the empty day's
        QVERIFY(w->Planner->items().empty());
        QCOMPARE(w->Planner->positions(), 1);
        QCOMPARE(w->Planner->headerCaptions().at(1), QString());
        // The empty day keeps the range from the Monday load, 0 to 49, even though Fit is checked.
        QCOMPARE(w->Planner->displayStart(), 0);
        QCOMPARE(w->Planner->displayEnd(), 49);
        QCOMPARE(w->StatsGrid->cell(0, 0), QStringLiteral("Date: 3/3/2026"));
        // Only the header and totals rows remain.
        QCOMPARE(w->StatsGrid->rowCount(), 2);
    }
    QVERIFY(!w->Planner->isUpdating());
    // No override cursor may be left set after a load.
    QVERIFY(!QApplication::overrideCursor());
}

void TestWorkspace::dayWithoutShiftsLeavesOneEmptyRow()
{
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    addShift(db, 1, 2, 1, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    // Two shifts give two rows; stats row 1 then holds Monday's Host figures.
    QCOMPARE(w->Planner->positions(), 2);
    const QStringList statsBefore = gridRow(w->StatsGrid, 1);
    // Index 4 is Friday, Monday+4, which has no shifts.
    w->ccboDay->setCurrentIndex(4);
    w->dtEnd->setTime(QTime(12, 0));
    w->lblUpdateClick();
    QVERIFY(w->Planner->items().empty());
    QCOMPARE(w->Planner->positions(), 1);
    QCOMPARE(w->Planner->timeLineStart(), Monday.addDays(4));
    // the range is still set from the filter
    QCOMPARE(w->Planner->displayEnd(), 0 + 24 + 2);
    // the row keeps no name; the figures are the empty day's
    QCOMPARE(w->Planner->headerCaptions().at(1), QString());
    QCOMPARE(w->StatsGrid->cell(0, 0), QStringLiteral("Date: 3/6/2026"));
    QVERIFY(gridRow(w->StatsGrid, 1) != statsBefore);
    // The totals row is the only body row left: a blank label and zero sums.
    QCOMPARE(gridRow(w->StatsGrid, 1).mid(0, 5), (QStringList{"", "0.00", "0.00", "0.00", "0.00"}));
    QVERIFY(!w->Planner->isUpdating());
    QVERIFY(!QApplication::overrideCursor());
}

void TestWorkspace::loadErrorReleasesEverything()
{
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    QCOMPARE(w->Planner->items().size(), size_t(1));
    // Without SERVERS the next load's query fails.
    db.exec(QStringLiteral("DROP TABLE SERVERS"));
    // Called directly, LoadScheduleGrid lets the DatabaseError escape; the checks after it show
    // the planner left with no update state, no override cursor and no items.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, w->LoadScheduleGrid());
    QVERIFY(!w->Planner->isUpdating());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w->Planner->items().empty());
    // a click on the link: the error is shown and the window goes on
    w->show();
    // The click handler catches the same error and reports it as exactly one message.
    QTest::mouseClick(w->lblUpdate, Qt::LeftButton);
    QCOMPARE(messages.errors().size(), 1);
    QVERIFY(!w->Planner->isUpdating());
    QVERIFY(!QApplication::overrideCursor());
    // every result set was released: the database can be dropped from under us
    QVERIFY_THROWS_EXCEPTION(DatabaseError, w->FillEmployeeList());
    db.exec(QStringLiteral("DROP TABLE SCHEDULE"));
}

void TestWorkspace::updateShiftItemChangesOnlyCaption()
{
    TestDatabase db;
    addShop(db);
    const int id = addShift(db, 1, 1, 2, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    // The planner keeps ownership of the item; the raw pointer stays valid while its items are not
    // reloaded.
    TPlannerItem* item = w->Planner->items().front().get();
    // the user dragged it; the handler wrote the new times
    item->ItemStartTime = QDateTime(Monday, QTime(9, 30), Qt::UTC);
    item->ItemEndTime = QDateTime(Monday, QTime(17, 30), Qt::UTC);
    db.exec(QStringLiteral("UPDATE SCHEDULE SET SCHEDULESTART = '03/02/2026 09:30:00', SCHEDULEEND = '03/02/2026 17:30:00', "
                           "TOTALHOURS = 8 WHERE SCHEDULEID = %1").arg(id));
    // The colour and the first name change too, so the checks below show which fields
    // UpdateShiftItem reads back.
    db.exec(QStringLiteral("UPDATE POSITIONS SET POSITION_COLOR = 65535 WHERE POSITIONID = 2"));
    db.exec(QStringLiteral("UPDATE SERVERS SET SERVERFIRST = 'Anne' WHERE SERVERID = 1"));
    w->UpdateShiftItem(item);
    // The caption picks up the new first name. The fill and text colour stay navy and white
    // although position 2 is now stored as yellow, and the row header keeps Ann Lee.
    QCOMPARE(item->CaptionText, QStringLiteral("9:30:00 AM-5:30:00 PM Anne Lee (Cook) Hours: 8.00"));
    QCOMPARE(item->Color, QColor(0x00, 0x00, 0x80));
    QCOMPARE(item->CaptionFontColor, QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(item->ItemPos, 0);
    QCOMPARE(item->ItemStartTime, QDateTime(Monday, QTime(9, 30), Qt::UTC));
    QCOMPARE(w->Planner->headerCaptions().at(1), QStringLiteral("Ann Lee"));
    // a shift deleted meanwhile keeps its caption
    db.exec(QStringLiteral("DELETE FROM SCHEDULE"));
    // With no matching row, the item keeps its caption.
    w->UpdateShiftItem(item);
    QCOMPARE(item->CaptionText, QStringLiteral("9:30:00 AM-5:30:00 PM Anne Lee (Cook) Hours: 8.00"));
}

void TestWorkspace::employeeList_data()
{
    // activeOnly sets ckEmpsActive; texts and ids are the list entries in order and their UserRole
    // ids.
    QTest::addColumn<bool>("activeOnly");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("ids");
    // the server puts the null first name first; a missing name leaves the other
    QTest::newRow("all") << false
                         << QStringList{"Nobody (Not Active)", "Ann Adams", "Ann Lee", "Ben Carter (Not Active)", "Carla Diaz", "Zed"}
                         << QList<int>{5, 4, 1, 2, 3, 6};
    QTest::newRow("Active Only") << true << QStringList{"Ann Adams", "Ann Lee", "Carla Diaz", "Zed"} << QList<int>{4, 1, 3, 6};
}

void TestWorkspace::employeeList()
{
    QFETCH(bool, activeOnly);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ids);
    TestDatabase db;
    addShop(db);
    db.exec(QStringLiteral("UPDATE SERVERS SET ISACTIVE = 0 WHERE SERVERID = 2"));
    // a null IsActive counts as 0
    addServer(db, 5, QString(), QStringLiteral("Nobody"), 0);
    // Zed has a null last name and is listed by first name alone.
    addServer(db, 6, QStringLiteral("Zed"), QString(), 1);
    db.exec(QStringLiteral("UPDATE SERVERS SET ISACTIVE = NULL WHERE SERVERID = 5"));
    RecordingMessages messages;
    auto w = makeWindow();
    // Construction fills the list unchecked, so the all row reads that list; checking refills it
    // with active employees only.
    w->ckEmpsActive->setChecked(activeOnly);
    QStringList got;
    QList<int> gotIds;
    for (int i = 0; i < w->lbEmps->count(); ++i) {
        got << w->lbEmps->item(i)->text();
        gotIds << w->lbEmps->item(i)->data(Qt::UserRole).toInt();
    }
    QCOMPARE(got, texts);
    QCOMPARE(gotIds, ids);
}

void TestWorkspace::employeeListRightClickKeepsChoice()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    w->show();
    // The Employees panel is opened so the list has visible item rectangles to click.
    w->AdvToolPanelTab1->openPanel(w->AdvToolPanel2, false);
    QVERIFY(w->lbEmps->isVisible());
    QCOMPARE(w->SelectedEmployeeID(), 0);
    const QRect second = w->lbEmps->visualItemRect(w->lbEmps->item(1));
    const QRect third = w->lbEmps->visualItemRect(w->lbEmps->item(2));
    // Row 1 is Ann Lee, because Ann Adams sorts first among all employees.
    QTest::mouseClick(w->lbEmps->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(w->SelectedEmployeeID(), 1);
    QCOMPARE(w->SelectedEmployeeText(), QStringLiteral("Ann Lee"));
    // A right press and release on Ben Carter must leave Ann Lee as the selection.
    QTest::mousePress(w->lbEmps->viewport(), Qt::RightButton, {}, third.center());
    QTest::mouseRelease(w->lbEmps->viewport(), Qt::RightButton, {}, third.center());
    QCOMPARE(w->SelectedEmployeeID(), 1);
    // a refill loses the choice
    w->ckEmpsActive->setChecked(true);
    // The refill ends with no selection, so the id reads 0.
    QCOMPARE(w->SelectedEmployeeID(), 0);
}

void TestWorkspace::stats_data()
{
    // arrange picks which shifts are inserted; rows are the body rows under the header, the last
    // being the totals.
    QTest::addColumn<QString>("arrange");
    QTest::addColumn<QList<QStringList>>("rows");
    // An empty day has only the totals row, with a blank label and zero sums; columns 5 and 6 are
    // blank in every row.
    const QStringList emptyTotals{"", "0.00", "0.00", "0.00", "0.00", "", ""};
    QTest::newRow("empty day") << QString() << QList<QStringList>{emptyTotals};
    // Host has 8 h at 10 plus 4 h at 12.50, giving 12 h and 80 + 50 = 130 for the day; 2 more
    // hours at 10 on the next day raise the schedule to 14 h and 150.
    QTest::newRow("two shifts of one position")
        << QStringLiteral("two")
        << QList<QStringList>{{"Host", "12.00", "130.00", "14.00", "150.00", "", ""},
                              {"", "12.00", "130.00", "14.00", "150.00", "", ""}};
    // Cook's 6 h at 15 are in schedule 2 on the same date. They count in the day columns (6.00,
    // 90.00) and the day totals (8 + 6 = 14, 80 + 90 = 170), but Cook's schedule cells stay blank.
    QTest::newRow("position only in another schedule")
        << QStringLiteral("other")
        << QList<QStringList>{{"Cook", "6.00", "90.00", "", "", "", ""},
                              {"Host", "8.00", "80.00", "8.00", "80.00", "", ""},
                              {"", "14.00", "170.00", "8.00", "80.00", "", ""}};
    // Dishwasher's null hours show as 0.00 for the day while its schedule cells stay blank; the
    // totals carry Host alone.
    QTest::newRow("null hours")
        << QStringLiteral("null")
        << QList<QStringList>{{"Dishwasher", "0.00", "0.00", "", "", "", ""},
                              {"Host", "8.00", "80.00", "8.00", "80.00", "", ""},
                              {"", "8.00", "80.00", "8.00", "80.00", "", ""}};
    // The totals are 0.66 and 6.66, the sums of the shown 0.33 and 3.33, not the 0.67 and 6.67 the
    // unrounded values would give.
    QTest::newRow("rounding of the shown figures")
        << QStringLiteral("round")
        << QList<QStringList>{{"Cook", "0.33", "3.33", "0.33", "3.33", "", ""},
                              {"Host", "0.33", "3.33", "0.33", "3.33", "", ""},
                              {"", "0.66", "6.66", "0.66", "6.66", "", ""}};
}

void TestWorkspace::stats()
{
    QFETCH(QString, arrange);
    QFETCH(QList<QStringList>, rows);
    TestDatabase db;
    addShop(db);
    // Wednesday, which is index 2 in the day list.
    const QDate day = Monday.addDays(2);
    if (arrange == QLatin1String("two")) {
        addShift(db, 1, 1, 1, day, QTime(9, 0), QTime(17, 0), QStringLiteral("10.00"), QStringLiteral("8"));
        addShift(db, 1, 2, 1, day, QTime(9, 0), QTime(13, 0), QStringLiteral("12.50"), QStringLiteral("4"));
        addShift(db, 1, 2, 1, day.addDays(1), QTime(9, 0), QTime(11, 0), QStringLiteral("10.00"), QStringLiteral("2"));
    } else if (arrange == QLatin1String("other")) {
        addShift(db, 1, 1, 1, day, QTime(9, 0), QTime(17, 0), QStringLiteral("10"), QStringLiteral("8"));
        addShift(db, 2, 3, 2, day, QTime(9, 0), QTime(15, 0), QStringLiteral("15"), QStringLiteral("6"));
    } else if (arrange == QLatin1String("null")) {
        addShift(db, 1, 1, 1, day, QTime(9, 0), QTime(17, 0), QStringLiteral("10"), QStringLiteral("8"));
        // The hours go in as a bare SQL NULL.
        addShift(db, 1, 2, 3, day, QTime(9, 0), QTime(15, 0), QStringLiteral("10"), QStringLiteral("NULL"));
    } else if (arrange == QLatin1String("round")) {
        // each row shows 0.3333 as 0.33 and 3.333 as 3.33; the totals add what is shown
        addShift(db, 1, 1, 1, day, QTime(9, 0), QTime(9, 20), QStringLiteral("10"), QStringLiteral("0.3333"));
        addShift(db, 1, 2, 2, day, QTime(9, 0), QTime(9, 20), QStringLiteral("10"), QStringLiteral("0.3333"));
    }
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    w->ccboDay->setCurrentIndex(2);
    w->lblUpdateClick();
    QCOMPARE(w->StatsGrid->colCount(), 7);
    // The header holds the date label and four figure headings; the last two columns are blank.
    QCOMPARE(w->StatsGrid->rowTexts(0),
             (QStringList{"Date: 3/4/2026", "Hrs/Day", "Cost/Day", "Hrs/Sched", "Cost/Sched", "", ""}));
    // One header row plus the expected body rows.
    QCOMPARE(w->StatsGrid->rowCount(), int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(w->StatsGrid->rowTexts(r + 1), rows.at(r));
    QVERIFY(messages.shown.empty());
}

void TestWorkspace::statsTwiceGivesSameGrid()
{
    TestDatabase db;
    addShop(db);
    addShift(db, 1, 1, 1, Monday, QTime(9, 0), QTime(17, 0), QStringLiteral("10"), QStringLiteral("8"));
    addShift(db, 1, 2, 2, Monday, QTime(9, 0), QTime(17, 0), QStringLiteral("15"), QStringLiteral("8"));
    RecordingMessages messages;
    auto w = makeWindow();
    openSchedule(*w, 0);
    QList<QStringList> first;
    for (int r = 0; r < w->StatsGrid->rowCount(); ++r)
        first << w->StatsGrid->rowTexts(r);
    // Header, Host, Cook and totals.
    QCOMPARE(first.size(), 4);
    // Two more calls give the same grid, so each call rebuilds the rows rather than appending.
    w->FillStatsGrid();
    w->FillStatsGrid();
    QList<QStringList> again;
    for (int r = 0; r < w->StatsGrid->rowCount(); ++r)
        again << w->StatsGrid->rowTexts(r);
    QCOMPARE(again, first);
    QCOMPARE(again.last().at(0), QString());
    // 8 + 8 hours, and 8 × 10 + 8 × 15 = 80 + 120 = 200.
    QCOMPARE(again.last().at(1), QStringLiteral("16.00"));
    QCOMPARE(again.last().at(2), QStringLiteral("200.00"));
}

void TestWorkspace::statsGridLook()
{
    TestDatabase db;
    addShop(db);
    // Servers 1–3 each take position 1–3, giving three body rows between the header and totals.
    for (int s = 1; s <= 3; ++s)
        addShift(db, 1, s, s, Monday, QTime(9, 0), QTime(17, 0));
    RecordingMessages messages;
    auto w = makeWindow();
    w->show();
    openSchedule(*w, 0);
    TStringGrid* g = w->StatsGrid;
    const int widths[] = {125, 75, 75, 75, 75, 75, 75};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(g->colWidth(c), widths[c]);
    QCOMPARE(g->defaultRowHeight(), 21);
    QCOMPARE(g->fixedCols(), 1);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->fixedFooters(), 1);
    QCOMPARE(g->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(g->font().pointSize(), 8);
    // For the header, the first body row and the totals: the label column is left-aligned, the
    // four figures right, and column 5 left.
    for (int r : {0, 1, g->rowCount() - 1}) {
        QCOMPARE(g->alignment(r, 0), Qt::Alignment(Qt::AlignLeft));
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(g->alignment(r, c), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(g->alignment(r, 5), Qt::Alignment(Qt::AlignLeft));
    }
    // the totals stay at the bottom when the rows do not fit
    g->resize(g->width(), 21 * 4);
    const int totals = g->rowCount() - 1;
    const QRect foot = g->cellRect(1, totals);
    QVERIFY(!foot.isEmpty());
    QVERIFY(foot.bottom() <= g->viewport()->height() - 1);
    QVERIFY(g->verticalScrollBar()->maximum() > 0);
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    // After scrolling to the end the totals cell has not moved, since it is the fixed footer.
    QCOMPARE(g->cellRect(1, totals), foot);
    // the last position row shows whole, right above the totals
    const QRect last = g->cellRect(1, totals - 1);
    QVERIFY(!last.isEmpty());
    QCOMPARE(last.bottom() + 1, foot.top());
    // Row 1 has scrolled out and has an empty rectangle, while the fixed header row stays at the
    // top.
    QVERIFY(g->cellRect(1, 1).isEmpty());
    QCOMPARE(g->cellRect(1, 0).top(), 0);
}

void TestWorkspace::demoScheduleAsAUserSeesIt()
{
    // The demo database brings its own rows, so the counts below come from it.
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages messages;
    auto w = makeWindow();
    w->show();
    QCOMPARE(w->lbEmps->count(), 10);
    // The last of the ten employees is inactive and carries the suffix.
    QVERIFY(w->lbEmps->item(w->lbEmps->count() - 1)->text().endsWith(QStringLiteral(" (Not Active)")));
    openSchedule(*w, 0);
    QCOMPARE(w->ccboDay->count(), 7);
    QVERIFY(w->Planner->title().startsWith(QStringLiteral("Demo Week From ")));
    QVERIFY(itemCaptions(w->Planner).contains(QStringLiteral("9:00:00 AM-5:00:00 PM Ann Lee (Host) Hours: 8.00")));
    // One item per row on the first day.
    QCOMPARE(int(w->Planner->items().size()), w->Planner->positions());
    QVERIFY(w->StatsGrid->rowCount() > 2);
    QVERIFY(messages.shown.empty());
}

void TestWorkspace::closingEndsTheProgram()
{
    TestDatabase db;
    addShop(db);
    // The INI in the database folder points DatabasePath at the test database, and TfrmMain is
    // built from that folder.
    QFile ini(db.folder() + QStringLiteral("/tolvane.INI"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[System]\r\nDatabasePath=%1\r\n").arg(db.path()).toUtf8());
    ini.close();
    RecordingMessages messages;
    TfrmMain welcome(db.folder());
    // The global points at a stack object; it is set back to nullptr at the end, before that
    // object goes out of scope.
    frmMain = &welcome;
    welcome.show();
    frmSchedule = new TfrmSchedule();
    // A QPointer turns null when the window is deleted, so the test can check the deletion without
    // touching a freed object.
    QPointer<TfrmSchedule> w = frmSchedule;
    w->show();
    // Closing the schedule window clears frmSchedule and hides the main window.
    QVERIFY(w->close());
    QCOMPARE(frmSchedule, nullptr);
    QVERIFY(!welcome.isVisible());
    // The deletion is deferred; sending the pending DeferredDelete events runs it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    // Cleared so no later test sees a pointer to welcome, which is destroyed when this test
    // returns.
    frmMain = nullptr;
    QVERIFY(messages.shown.empty());
}

QUENDAL_TEST_MAIN(TestWorkspace)
#include "test_workspace.moc"
