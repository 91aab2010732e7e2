// Open shifts on the timeline: their row at the top, the staffing strip's
// count of them as needed, made, moved, stretched, deleted and given to an
// employee by a drop on their row, each one undo step; against real
// database files made from db/, mouse and dialogs driven as a user does.

#include "dialogs/UfrmOpenShift.h"
#include "planning/Staffing.h"
#include "shifts/ShiftTestSupport.h"
#include "support/TestMain.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/StaffingStrip.h"
#include "widgets/WeekView.h"
#include "planning/WeekModel.h"
#include "workspace/UfrmSchedule.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QUndoStack>
#include <memory>

using namespace ShiftTest;

namespace {

// The schedule inserted by init, running 7 to 9 March.
constexpr int TestSchedule = 2;
const QDate D(2026, 3, 7); // a Saturday

} // namespace

class TestOpenShifts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void staffingCountsOpenShiftsAsNeeded_data();
    void staffingCountsOpenShiftsAsNeeded();
    void openRowAboveTheShiftsAndInTheStrip();
    void newOpenShiftIsOneUndoStep();
    void moveAndStretchAreUndoable_data();
    void moveAndStretchAreUndoable();
    void changeElsewhereIsNotOverwritten();
    void dropOnAnEmployeesRowGivesItToThem_data();
    void dropOnAnEmployeesRowGivesItToThem();
    void deleteIsUndoable();
    void weekGridHasAnOpenRow();

private:
    qint64 addOpen(int positionID, const QString& start, const QString& end);
    // Open shifts sit on the timeline under their negated id, while worked shifts such as
    // annServer are looked up by their own id.
    TPlannerItem* openBar(qint64 id) const { return itemOf(*w, -id); }
    QString openTimes(qint64 id);
    void screenshot(const QString& name);

    QTemporaryDir settings;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
    qint64 annServer = 0; // Ann Lee, Server, 9:00 AM to 6:30 PM on D
};

qint64 TestOpenShifts::addOpen(int positionID, const QString& start, const QString& end)
{
    // Dates are written as MM/DD/YYYY text, and the start and end times are appended to 7 March.
    // The new id is read back as the largest one in the table.
    db->exec(QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND)"
                            " VALUES (%1, %2, '03/07/2026', '03/07/2026 %3', '03/07/2026 %4')")
                 .arg(TestSchedule).arg(positionID).arg(start, end));
    return db->scalar(QStringLiteral("SELECT MAX(OPENSHIFTID) FROM QS_OPEN_SHIFTS")).asInteger();
}

QString TestOpenShifts::openTimes(qint64 id)
{
    // Gives "gone" once the row is deleted, otherwise its start and end as hh:mm-hh:mm.
    const auto rows = db->rows(QStringLiteral("SELECT SHIFTSTART, SHIFTEND FROM QS_OPEN_SHIFTS WHERE OPENSHIFTID = %1").arg(id));
    if (rows.empty())
        return QStringLiteral("gone");
    return rows[0][0].asDateTime().toString(QStringLiteral("hh:mm")) + u'-'
        + rows[0][1].asDateTime().toString(QStringLiteral("hh:mm"));
}

void TestOpenShifts::screenshot(const QString& name)
{
    // Pictures are taken only when the variable names a folder.
    const QString folder = qEnvironmentVariable("QUENDAL_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

void TestOpenShifts::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

void TestOpenShifts::init()
{
    // Each test starts from cleared settings and a fresh demo database. Schedule 2 gets one worked
    // shift: employee 1 in position 2 on D, 9:00 to 18:30, 9.5 hours at a rate of 11.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quendal"), QStringLiteral("QuendalScheduler")).clear();
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (2, 1, 2, '03/07/2026 09:00:00', "
                            "'03/07/2026 18:30:00', '03/07/2026', 0, 11, 9.5)"));
    // The id of that worked shift, used to find its bar on the timeline.
    annServer = lastScheduleID(*db);
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
}

void TestOpenShifts::cleanup()
{
    // Closed windows are freed first. The workspace then goes before the messages and the
    // database, the reverse of the order init made them in.
    freeClosedWindows();
    w.reset();
    messages.reset();
    db.reset();
}

void TestOpenShifts::staffingCountsOpenShiftsAsNeeded_data()
{
    QTest::addColumn<QList<Planning::StaffedShift>>("shifts");
    QTest::addColumn<QList<int>>("total");
    QTest::addColumn<QList<int>>("needed");
    const auto at = [](int h) { return QDateTime(D, QTime(h, 0), Qt::UTC); };
    // hour slots 8..11
    QTest::newRow("open only: needed, nobody on")
        << QList<Planning::StaffedShift>{{0, 3, at(9), at(11), true}} << QList<int>{0, 0, 0} << QList<int>{0, 1, 1};
    // Two open shifts of one position count twice where they overlap at 9, and once at 10.
    QTest::newRow("two open of one position count twice")
        << QList<Planning::StaffedShift>{{0, 3, at(9), at(10), true}, {0, 3, at(9), at(11), true}}
        << QList<int>{0, 0, 0} << QList<int>{0, 2, 1};
    // The staffed shift counts in the total of all three slots, the open one only in the needed
    // count of slot 10.
    QTest::newRow("staffed and open side by side")
        << QList<Planning::StaffedShift>{{1, 2, at(8), at(11), false}, {0, 2, at(10), at(11), true}}
        << QList<int>{1, 1, 1} << QList<int>{0, 0, 1};
}

void TestOpenShifts::staffingCountsOpenShiftsAsNeeded()
{
    QFETCH(QList<Planning::StaffedShift>, shifts);
    QFETCH(QList<int>, total);
    QFETCH(QList<int>, needed);
    const QList<Planning::SlotStaff> columns = Planning::staffing(D, 60, 8, 3, shifts);
    QList<int> totals, neededs;
    for (const Planning::SlotStaff& s : columns)
        totals << s.total, neededs << s.needed;
    QCOMPARE(totals, total);
    QCOMPARE(neededs, needed);
}

void TestOpenShifts::openRowAboveTheShiftsAndInTheStrip()
{
    // The Cook shift from 10 to 14 and the Host shift from 12 to 16 overlap from 12 to 14, so they
    // need two open rows.
    const qint64 cook = addOpen(3, QStringLiteral("10:00:00"), QStringLiteral("14:00:00"));
    const qint64 host = addOpen(1, QStringLiteral("12:00:00"), QStringLiteral("16:00:00"));
    openSchedule(*w, TestSchedule);
    // Two overlapping open shifts take two open rows; Ann's shift moves below.
    QCOMPARE(w->Planner->headerCaptions().mid(1, 3),
             (QStringList{QStringLiteral("Open shifts"), QStringLiteral("Open shifts"), QStringLiteral("Ann Lee")}));
    QVERIFY(openBar(cook) && openBar(host));
    QCOMPARE(openBar(cook)->ItemPos, 0);
    QCOMPARE(openBar(host)->ItemPos, 1);
    QCOMPARE(itemOf(*w, annServer)->ItemPos, 2);
    QVERIFY(openBar(cook)->Open);
    QCOMPARE(openBar(cook)->CaptionText, QStringLiteral("Open: Cook"));
    QVERIFY(!openBar(cook)->FixedPosition);
    // half-hour slots from midnight: 12:00 is slot 24
    const auto& staff = w->StaffStrip->staff();
    // At 12:00 Ann's 9:00 to 18:30 shift gives the total of 1, and both open shifts are needed.
    // Slot 18 (9:00) has no open shift, and slot 30 (15:00) has only the Host one.
    QCOMPARE(staff[24].total, 1);
    QCOMPARE(staff[24].needed, 2);
    QCOMPARE(staff[18].needed, 0);
    QCOMPARE(staff[30].needed, 1);
    // The proposal of a fill marks the bar without writing anything.
    w->ShowProposal({{int(cook), QStringLiteral("Carla Diaz")}});
    QVERIFY(openBar(cook)->Proposed);
    QCOMPARE(openBar(cook)->CaptionText, QStringLiteral("Open: Cook - proposed: Carla Diaz"));
    QVERIFY(!openBar(host)->Proposed);
    screenshot(QStringLiteral("timeline-open-row-proposal"));
    w->ShowProposal({});
    QCOMPARE(openBar(cook)->CaptionText, QStringLiteral("Open: Cook"));
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS")), 2);
}

void TestOpenShifts::newOpenShiftIsOneUndoStep()
{
    openSchedule(*w, TestSchedule);
    // The queued handler runs when the dialog opens. The first Save, with no position chosen, is
    // refused with the error checked below, and the dialog stays open for the second Save.
    messages->modals.push_back([](QDialog& dialog) {
        auto& d = static_cast<TfrmOpenShift&>(dialog);
        d.buttons->button(QDialogButtonBox::Save)->click(); // no position yet: refused, stays open
        d.cboPositions->setCurrentIndex(d.cboPositions->findText(QStringLiteral("Cook")));
        d.dpStart->setTime(QTime(17, 0));
        // An end before the start is saved on the next day, as the 03/08/2026 01:00 end checked
        // below shows.
        d.dpEnd->setTime(QTime(1, 0)); // into the night
        d.buttons->button(QDialogButtonBox::Save)->click();
    });
    emit w->lblNewOpenShift->clicked();
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("Please select a Position")});
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS WHERE POSITIONID = 3 AND SHIFTSTART = '03/07/2026 17:00:00'"
                                      " AND SHIFTEND = '03/08/2026 01:00:00'")), 1);
    const qint64 id = db->scalar(QStringLiteral("SELECT MAX(OPENSHIFTID) FROM QS_OPEN_SHIFTS")).asInteger();
    QVERIFY(openBar(id));
    QCOMPARE(w->UndoStack->undoText(), QStringLiteral("new open shift"));
    w->UndoClick();
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS")), 0);
    QVERIFY(!openBar(id));
    w->RedoClick();
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS")), 1);
    QCOMPARE(w->Planner->headerCaptions().value(1), QStringLiteral("Open shifts"));
}

void TestOpenShifts::moveAndStretchAreUndoable_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QString>("after");
    // half-hour slots of 24 pixels: two slots are an hour
    QTest::newRow("move an hour later") << false << QStringLiteral("11:00-15:00");
    QTest::newRow("stretch the end an hour") << true << QStringLiteral("10:00-15:00");
}

void TestOpenShifts::moveAndStretchAreUndoable()
{
    QFETCH(bool, stretch);
    QFETCH(QString, after);
    const qint64 cook = addOpen(3, QStringLiteral("10:00:00"), QStringLiteral("14:00:00"));
    openSchedule(*w, TestSchedule);
    const QRect bar = w->Planner->itemRect(openBar(cook));
    // One pixel inside the right edge grabs the end of the bar rather than its body.
    const QPoint from = stretch ? QPoint(bar.right() - 1, bar.center().y()) : bar.center();
    drag(w->Planner, from, from + QPoint(2 * TPlanner::DisplayScale, 0));
    QCOMPARE(openTimes(cook), after);
    QCOMPARE(openBar(cook)->ItemStartTime.time().toString(QStringLiteral("hh:mm")), after.left(5));
    // The worked shift of schedule 2 is left alone by moving or stretching an open shift.
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 2")), 1);
    w->UndoClick();
    QCOMPARE(openTimes(cook), QStringLiteral("10:00-14:00"));
    w->RedoClick();
    QCOMPARE(openTimes(cook), after);
    QVERIFY(messages->errors().isEmpty());
}

void TestOpenShifts::changeElsewhereIsNotOverwritten()
{
    const qint64 cook = addOpen(3, QStringLiteral("10:00:00"), QStringLiteral("14:00:00"));
    openSchedule(*w, TestSchedule);
    // Changes the end in the database behind the window. The drag that follows is refused with one
    // message, the database keeps 13:00, the bar is reloaded to match and no undo step is
    // recorded.
    db->exec(QStringLiteral("UPDATE QS_OPEN_SHIFTS SET SHIFTEND = '03/07/2026 13:00:00' WHERE OPENSHIFTID = %1").arg(cook));
    const QPoint from = w->Planner->itemRect(openBar(cook)).center();
    drag(w->Planner, from, from + QPoint(2 * TPlanner::DisplayScale, 0));
    QCOMPARE(messages->errors().size(), 1);
    QVERIFY(messages->errors()[0].startsWith(QStringLiteral("This open shift has been changed or deleted on another workstation.")));
    QCOMPARE(openTimes(cook), QStringLiteral("10:00-13:00"));
    // The timeline shows it as the database has it.
    QCOMPARE(openBar(cook)->ItemEndTime.time(), QTime(13, 0));
    QVERIFY(!w->UndoStack->canUndo());
}

void TestOpenShifts::dropOnAnEmployeesRowGivesItToThem_data()
{
    QTest::addColumn<QString>("openEnd");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("given");
    // The drag goes one row down from the open row at position 0 onto Ann's row. 19:00 to 22:00
    // starts after her 18:30 end, so nothing is asked.
    QTest::newRow("evening, nothing to ask") << QStringLiteral("22:00:00") << true << QStringList() << true;
    const QStringList overlap{QStringLiteral("Ann Lee is already on 9:00 AM-6:30 PM (Server) in Test Week. Save anyway?")};
    // 18:00 to 20:00 overlaps her shift, so the question is asked; yes gives her the shift.
    QTest::newRow("into her shift, yes") << QStringLiteral("20:00:00") << true << overlap << true;
    // No keeps the open shift where it was and records nothing.
    QTest::newRow("into her shift, no") << QStringLiteral("20:00:00") << false << overlap << false;
}

void TestOpenShifts::dropOnAnEmployeesRowGivesItToThem()
{
    QFETCH(QString, openEnd);
    QFETCH(bool, yes);
    QFETCH(QStringList, asked);
    QFETCH(bool, given);
    // The evening row starts at 19:00, clear of Ann's shift; the other rows start at 18:00, inside
    // it.
    const QString start = openEnd == QStringLiteral("22:00:00") ? QStringLiteral("19:00:00") : QStringLiteral("18:00:00");
    const qint64 host = addOpen(1, start, openEnd);
    openSchedule(*w, TestSchedule);
    // Answers the overlap question when it is asked; the evening row asks nothing.
    messages->answers.push_back(yes);
    const QPoint from = w->Planner->itemRect(openBar(host)).center();
    drag(w->Planner, from, from + QPoint(0, TPlanner::RowHeight));
    QCOMPARE(messages->texts(), asked);
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS")), given ? 0 : 1);
    // The given shift is checked by employee, position, a rate of 12.5 and the open shift's start.
    const QString herHost = QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 2 AND SERVERID = 1 AND POSITIONID = 1"
                                           " AND RATE = 12.5 AND SCHEDULESTART = '03/07/2026 %1'").arg(start);
    QCOMPARE(db->count(herHost), given ? 1 : 0);
    if (!given) {
        QVERIFY(!w->UndoStack->canUndo());
        QCOMPARE(openBar(host)->ItemPos, 0);
        return;
    }
    // Undo and redo each move the shift both ways: back to an open shift, then to Ann again.
    QCOMPARE(w->UndoStack->undoText(), QStringLiteral("giving of an open shift to Ann Lee"));
    w->UndoClick();
    QCOMPARE(db->count(herHost), 0);
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS WHERE POSITIONID = 1 AND SHIFTSTART = '03/07/2026 %1'").arg(start)), 1);
    w->RedoClick();
    QCOMPARE(db->count(herHost), 1);
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS")), 0);
}

void TestOpenShifts::deleteIsUndoable()
{
    const qint64 cook = addOpen(3, QStringLiteral("10:00:00"), QStringLiteral("14:00:00"));
    openSchedule(*w, TestSchedule);
    w->Planner->setSelectedItem(openBar(cook));
    w->Delete1->trigger();
    QVERIFY(messages->texts().value(0).startsWith(QStringLiteral("You are about to delete an open shift")));
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS")), 0);
    // Deleting the open shift leaves the worked shift of schedule 2 in place.
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 2")), 1);
    w->UndoClick();
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS WHERE POSITIONID = 3 AND SHIFTSTART = '03/07/2026 10:00:00'")), 1);
    // The bar is back on the open row.
    QCOMPARE(w->Planner->headerCaptions().value(1), QStringLiteral("Open shifts"));
}

void TestOpenShifts::weekGridHasAnOpenRow()
{
    const qint64 cook = addOpen(3, QStringLiteral("10:00:00"), QStringLiteral("14:00:00"));
    openSchedule(*w, TestSchedule);
    w->ShowProposal({{int(cook), QStringLiteral("Carla Diaz")}});
    // Tab 1 is the week view, whose model is read below.
    w->tabDayWeek->setCurrentIndex(1);
    const WeekModel* model = w->WeekView->weekModel();
    // The employees' rows, the open row, the totals, then the people on.
    const int open = model->openRow();
    // The open row comes right after the employees' rows, the total row right after it, and the
    // open row has no employee, so serverAt gives 0.
    QCOMPARE(open, int(model->overview().rows().size()));
    QCOMPARE(model->totalRow(), open + 1);
    QCOMPARE(model->index(model->headsRow(), 0).data().toString(), QStringLiteral("People on"));
    QCOMPARE(model->serverAt(open), 0);
    // Turns a date into that day's column through the overview's day index.
    const auto cell = [&](int row, QDate day) { return model->index(row, model->dayColumn(model->overview().dayIndex(day))); };
    QCOMPARE(model->index(open, 0).data().toString(), QStringLiteral("Open"));
    QCOMPARE(cell(open, D).data(WeekModel::ShiftLinesRole).toStringList(),
             QStringList{QStringLiteral("10:00 AM - 2:00 PM Cook - proposed: Carla Diaz")});
    QCOMPARE(cell(open, D).data(WeekModel::ProposedLinesRole).toList(), QVariantList{true});
    // Drawn as the grid draws an open shift, dashed for the proposal.
    QCOMPARE(cell(open, D).data(WeekModel::ShiftMarksRole).toList(),
             QVariantList{int(WeekModel::OpenShiftMark | WeekModel::ProposalMark)});
    // The totals stay those of the shifts worked.
    QCOMPARE(model->index(model->totalRow(), model->hoursColumn()).data().toString(), QStringLiteral("9.50"));
    screenshot(QStringLiteral("week-grid-open-row"));

    // A double click on an empty cell of the row makes an open shift that day.
    messages->modals.push_back([](QDialog& dialog) {
        auto& d = static_cast<TfrmOpenShift&>(dialog);
        d.cboPositions->setCurrentIndex(d.cboPositions->findText(QStringLiteral("Host")));
        d.buttons->button(QDialogButtonBox::Save)->click();
    });
    // Scrolling first keeps the cell inside the viewport. The handler picks Host and saves, and
    // the shift is made on 8 March with the times the dialog starts from, 9:00 to 17:00.
    w->WeekView->scrollTo(cell(open, D.addDays(1)));
    const QPoint at = w->WeekView->visualRect(cell(open, D.addDays(1))).center();
    QTest::mouseClick(w->WeekView->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->WeekView->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(db->count(QStringLiteral("QS_OPEN_SHIFTS WHERE POSITIONID = 1 AND SHIFTDATE = '03/08/2026'"
                                      " AND SHIFTSTART = '03/08/2026 09:00:00'")), 1);
    QCOMPARE(cell(open, D.addDays(1)).data(WeekModel::ShiftLinesRole).toStringList(),
             QStringList{QStringLiteral("9:00 AM - 5:00 PM Host")});
}

QUENDAL_TEST_MAIN(TestOpenShifts)
#include "test_open_shifts.moc"
