// Double bookings, hours, the staffing strip, the preferences and keyboard
// editing, as the workspace shows them, against real database files made
// from db/; keys and mouse as real events.

#include "dialogs/UfrmAddShift.h"
#include "dialogs/UfrmPreferences.h"
#include "dialogs/UfrmWhoCanTake.h"
#include "planning/Preferences.h"
#include "shifts/ShiftTestSupport.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/StaffingStrip.h"
#include "workspace/UfrmSchedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeWidget>
#include <memory>

using namespace ShiftTest;
using PlannerGeometry::Hit;

namespace {

// These match the SCHEDULER rows init inserts: Test Week runs 7–9 March, Catering all of March.
constexpr int TestSchedule = 2;
constexpr int OtherSchedule = 3;
// First day of Test Week; openTestSchedule checks that the workspace opens on it.
const QDate D(2026, 3, 7); // a Saturday

} // namespace

// From init, each case gets a fresh demo database with two schedules and Ann's Server shift,
// cleared preferences and a shown workspace; cleanup drops them again. Shifts a case adds before
// openTestSchedule are part of what the workspace loads.
class TestPlanningWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void overlapMarksAndHoverText();
    void dialogAsksBeforeADoubleBooking_data();
    void dialogAsksBeforeADoubleBooking();
    void dialogAsksBeforeTheWeeklyLimit();
    void dragIntoAnOverlapIsWrittenThenTold();
    void hoursInTheEmployeeList();
    void preferencesDialogStoresAndMarks();
    void stripFollowsLoadsAndChanges();
    void stripCountsThoseStillOnFromTheNightBefore();
    void keyChangeOverALimitIsTold_data();
    void keyChangeOverALimitIsTold();
    void keyboardMovesStretchesAndClears();
    void keyboardEnterAndDelete();
    void rowsShadedAndRuleBreaksTold();
    void whoCanTakeGivesTheShiftAsAnUndoableStep();
    void emptyStretchListGivesANewShiftAsOneUndoStep();

private:
    qint64 addShift(int schedulerID, int serverID, int positionID, const QString& start, const QString& end,
                    const QString& hours, const QString& date = QStringLiteral("03/07/2026"));
    void openTestSchedule();
    TPlannerItem* item(qint64 scheduleID) const;
    QString hoursShown(int serverID) const;
    bool overShown(int serverID) const;
    void drag(const QPoint& from, const QPoint& to);

    // Folder that the user-scope INI settings are redirected to for the whole run.
    QTemporaryDir settings;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
    // Set in init by addShift; most cases find Ann's bar and row by this id.
    qint64 annServer = 0; // Ann Lee, Server, 9:00 AM to 6:30 PM on D
};

// Writes a SCHEDULE row straight into the database, without the workspace knowing; it shows only
// after the next load. Dates are MM/dd/yyyy text, the rate is always 11, and hours are written as
// given, e.g. "9.5". The last arg call fills %4 to %7 in order, since %1 to %3 are already
// replaced by then.
qint64 TestPlanningWorkspace::addShift(int schedulerID, int serverID, int positionID, const QString& start,
                                       const QString& end, const QString& hours, const QString& date)
{
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, '%4', '%5', '%6', 0, 11, %7)")
                 .arg(schedulerID).arg(serverID).arg(positionID).arg(start, end, date, hours));
    return lastScheduleID(*db);
}

void TestPlanningWorkspace::initTestCase()
{
    // Done once, before init first clears the preferences in this folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

void TestPlanningWorkspace::init()
{
    // Cleared before every case so that limits set by an earlier case never carry over; each case
    // starts from a 40 h week with Monday weeks.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quendal"), QStringLiteral("QuendalScheduler")).clear();
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (3, 'Catering', '03/01/2026', '03/31/2026')"));
    // Ann (server 1) on position 2 for 9.5 h on D, the shift most cases act on.
    annServer = addShift(TestSchedule, 1, 2, QStringLiteral("03/07/2026 09:00:00"), QStringLiteral("03/07/2026 18:30:00"),
                         QStringLiteral("9.5"));
    // The recorder is made before the workspace is shown. Cases queue answers and modal callbacks
    // on it before triggering the action that asks.
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
}

void TestPlanningWorkspace::cleanup()
{
    // Windows go first, and the workspace is reset before the recorder and the database, so
    // nothing in it outlives the database it reads.
    freeClosedWindows();
    delete frmAddShift;
    w.reset();
    messages.reset();
    db.reset();
}

void TestPlanningWorkspace::openTestSchedule()
{
    openSchedule(*w, TestSchedule);
    // Every time and slot in these cases assumes that the grid shows D.
    QCOMPARE(w->SelectedFilterDate(), D);
}

TPlannerItem* TestPlanningWorkspace::item(qint64 scheduleID) const
{
    return itemOf(*w, scheduleID);
}

// Finds the list entry whose UserRole holds serverID and returns its UserRole + 1 text, schedule
// hours | week hours. An employee not in the list gives "not listed", which keeps that case apart
// from an entry with no figures, which gives an empty string.
QString TestPlanningWorkspace::hoursShown(int serverID) const
{
    for (int i = 0; i < w->lbEmps->count(); ++i)
        if (w->lbEmps->item(i)->data(Qt::UserRole).toInt() == serverID)
            return w->lbEmps->item(i)->data(Qt::UserRole + 1).toString();
    return QStringLiteral("not listed");
}

bool TestPlanningWorkspace::overShown(int serverID) const
{
    // UserRole + 2 holds whether the entry is marked over a limit; an unlisted employee counts as
    // not over.
    for (int i = 0; i < w->lbEmps->count(); ++i)
        if (w->lbEmps->item(i)->data(Qt::UserRole).toInt() == serverID)
            return w->lbEmps->item(i)->data(Qt::UserRole + 2).toBool();
    return false;
}

void TestPlanningWorkspace::drag(const QPoint& from, const QPoint& to)
{
    ShiftTest::drag(w->Planner, from, to);
}

// Ann also hosts 10:00–14:00, and Ben hosts the same hours. Catering adds Ann 7:00–9:30,
// overlapping her morning, and 18:30–22:00, only touching her 18:30 end. Ben's night shift ends
// exactly at 10:00. OverlapText lists the other shifts by start, joined with "; ". The host shift
// sees only the server shift, because the Catering morning ends at 9:30, before it starts. Ben
// overlaps nobody, so he is neither marked nor given the extra balloon line.
void TestPlanningWorkspace::overlapMarksAndHoverText()
{
    const qint64 host = addShift(TestSchedule, 1, 1, QStringLiteral("03/07/2026 10:00:00"), QStringLiteral("03/07/2026 14:00:00"), QStringLiteral("4"));
    const qint64 ben = addShift(TestSchedule, 2, 1, QStringLiteral("03/07/2026 10:00:00"), QStringLiteral("03/07/2026 14:00:00"), QStringLiteral("4"));
    // in another schedule: one overlapping her morning, one only touching her evening
    addShift(OtherSchedule, 1, 3, QStringLiteral("03/07/2026 07:00:00"), QStringLiteral("03/07/2026 09:30:00"), QStringLiteral("2.5"));
    addShift(OtherSchedule, 1, 3, QStringLiteral("03/07/2026 18:30:00"), QStringLiteral("03/07/2026 22:00:00"), QStringLiteral("3.5"));
    // overnight from the day before, ending as Ben starts: no overlap
    addShift(OtherSchedule, 2, 3, QStringLiteral("03/06/2026 22:00:00"), QStringLiteral("03/07/2026 10:00:00"), QStringLiteral("12"),
             QStringLiteral("03/06/2026"));
    openTestSchedule();

    QCOMPARE(w->OverlapText(item(annServer)),
             QStringLiteral("also on 7:00 AM-9:30 AM (Cook) in Catering; 10:00 AM-2:00 PM (Host) in Test Week"));
    QCOMPARE(w->OverlapText(item(host)), QStringLiteral("also on 9:00 AM-6:30 PM (Server) in Test Week"));
    QVERIFY(item(annServer)->Marked);
    QVERIFY(item(host)->Marked);
    QVERIFY(!item(ben)->Marked);
    // Only for a marked bar, the balloon gains a blank line and a "Double booked:" line after its
    // usual text.
    QVERIFY(w->PlannerItemBalloon(item(host)).endsWith(QStringLiteral("resize the shift\n\nDouble booked: also on 9:00 AM-6:30 PM (Server) in Test Week")));
    QVERIFY(w->PlannerItemBalloon(item(ben)).endsWith(QStringLiteral("resize the shift")));
}

void TestPlanningWorkspace::dialogAsksBeforeADoubleBooking_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no: nothing written, the dialog stays") << false;
    QTest::newRow("yes: saved") << true;
}

// Ann is already on 9:00–18:30, so adding 10:00–14:00 as Host asks first. The answer queued on
// messages answers that question. The modal callback runs while the add dialog is shown, fills it
// in and clicks Add. On No the dialog stays open and unsaved, so the callback cancels it to let
// the action return. On Yes the row count grows by exactly one.
void TestPlanningWorkspace::dialogAsksBeforeADoubleBooking()
{
    QFETCH(bool, yes);
    openTestSchedule();
    chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
    const qint64 count = db->count(QStringLiteral("SCHEDULE"));
    messages->answers.push_back(yes);
    bool stayedOpen = false;
    messages->modals.push_back([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        pickPosition(d, QStringLiteral("Host"));
        d.dpStart->setTime(QTime(10, 0));
        d.dpEnd->setTime(QTime(14, 0));
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
        stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
        if (stayedOpen)
            QTest::mouseClick(d.lblCancel, Qt::LeftButton);
    });
    w->AddShiftforEmployee1->trigger();
    QCOMPARE(messages->texts(), QStringList{QStringLiteral("Ann Lee is already on 9:00 AM-6:30 PM (Server) in Test Week. Save anyway?")});
    QCOMPARE(stayedOpen, !yes);
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), count + (yes ? 1 : 0));
}

// 30 h on Monday 2 March plus 9.5 h on D make 39.5 h in the Monday week. The 8 h on Monday 9 March
// count for the schedule (9.5 + 8 = 17.5) but not for that week. Adding 19:00–20:00 would make
// 40.5 h, over 40, so the dialog asks. The No answer leaves it open, and the callback cancels it.
void TestPlanningWorkspace::dialogAsksBeforeTheWeeklyLimit()
{
    // 9.5 h today; 30 h earlier in the week (Monday weeks: 2 to 8 March)
    addShift(OtherSchedule, 1, 2, QStringLiteral("03/02/2026 08:00:00"), QStringLiteral("03/02/2026 23:00:00"), QStringLiteral("30"),
             QStringLiteral("03/02/2026"));
    // next Monday is another week
    addShift(TestSchedule, 1, 2, QStringLiteral("03/09/2026 08:00:00"), QStringLiteral("03/09/2026 16:00:00"), QStringLiteral("8"),
             QStringLiteral("03/09/2026"));
    openTestSchedule();
    QCOMPARE(hoursShown(1), QStringLiteral("17.50 | 39.50"));
    QVERIFY(!overShown(1));
    chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
    messages->answers.push_back(false);
    messages->modals.push_back([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        pickPosition(d, QStringLiteral("Host"));
        d.dpStart->setTime(QTime(19, 0));
        d.dpEnd->setTime(QTime(20, 0));
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
        QTest::mouseClick(d.lblCancel, Qt::LeftButton);
    });
    w->AddShiftforEmployee1->trigger();
    QCOMPARE(messages->texts(),
             QStringList{QStringLiteral("Ann Lee would have 40.50 hours this week, over the weekly limit of 40.00 hours. Save anyway?")});
}

// The evening shift, 19:30–22:00, starts clear of Ann's 18:30 end. DisplayScale is the width of
// one planner slot, half an hour here. Two slots back moves the shift to 18:30, only touching; one
// more moves it to 18:00, overlapping. A drag saves at once and never asks; the overlap is then
// shown as a notice, and both bars are marked.
void TestPlanningWorkspace::dragIntoAnOverlapIsWrittenThenTold()
{
    const qint64 evening = addShift(TestSchedule, 1, 1, QStringLiteral("03/07/2026 19:30:00"), QStringLiteral("03/07/2026 22:00:00"),
                                    QStringLiteral("2.5"));
    openTestSchedule();
    QVERIFY(!item(evening)->Marked);
    const int slot = TPlanner::DisplayScale;
    // an hour earlier: it only touches the day shift
    QPoint from = w->Planner->itemRect(item(evening)).center();
    drag(from, from - QPoint(2 * slot, 0));
    QCOMPARE(row(*db, evening).start, QStringLiteral("03/07/2026 18:30:00"));
    QCOMPARE(w->NoticeText(), QString());
    // half an hour more: written all the same, then told, with no question
    from = w->Planner->itemRect(item(evening)).center();
    drag(from, from - QPoint(slot, 0));
    QCOMPARE(row(*db, evening).start, QStringLiteral("03/07/2026 18:00:00"));
    QVERIFY(messages->shown.empty());
    QCOMPARE(w->NoticeText(),
             QStringLiteral("Ann Lee is now double booked: also on 9:00 AM-6:30 PM (Server) in Test Week."));
    QVERIFY(item(evening)->Marked);
    QVERIFY(item(annServer)->Marked);
}

// Ann shows 9.5 h for the schedule and for the week; Ben, listed with no shifts, shows an empty
// figure. Decimal4::fromRaw takes units of 1/10000 h, so 9 * 10000 is 9 h, and Ann's 9.5 h are
// over it. l starts from the Limits defaults and changes only where set. With Sunday weeks (1–7
// March), the Catering shift on the 1st adds 2 h, making 11.5 h in the week, under 40. Meanwhile
// 9.5 h on D pass the 9 h daily limit.
void TestPlanningWorkspace::hoursInTheEmployeeList()
{
    openTestSchedule();
    QCOMPARE(hoursShown(1), QStringLiteral("9.50 | 9.50"));
    QCOMPARE(hoursShown(2), QString());
    // the entries keep their own text
    QCOMPARE(w->lbEmps->item(0)->text(), QStringLiteral("Ann Lee"));
    // refilling the list keeps the figures
    w->ckEmpsActive->setChecked(true);
    QCOMPARE(hoursShown(1), QStringLiteral("9.50 | 9.50"));

    Planning::Limits l;
    l.weekly = Decimal4::fromRaw(9 * 10000);
    Preferences::setLimits(l);
    w->LoadScheduleGrid();
    QVERIFY(overShown(1));
    QVERIFY(w->lbEmps->item(0)->toolTip().contains(QStringLiteral("Over the weekly limit of 9.00 hours")));

    // Sunday weeks: Saturday 7 March ends a week that started on 1 March
    l.weekly = Decimal4::fromRaw(40 * 10000);
    l.daily = Decimal4::fromRaw(9 * 10000);
    l.weekStart = Qt::Sunday;
    Preferences::setLimits(l);
    addShift(OtherSchedule, 1, 2, QStringLiteral("03/01/2026 08:00:00"), QStringLiteral("03/01/2026 10:00:00"), QStringLiteral("2"),
             QStringLiteral("03/01/2026"));
    w->LoadScheduleGrid();
    QCOMPARE(hoursShown(1), QStringLiteral("9.50 | 11.50"));
    QVERIFY(overShown(1)); // the daily limit
    QVERIFY(w->lbEmps->item(0)->toolTip().contains(QStringLiteral("Over the daily limit of 9.00 hours")));
}

// The dialog opens on the defaults, with rest shown in hours (600 minutes as 10.0) and the daily
// spin box disabled while its check box is clear. 11.5 h of rest are stored as 690 minutes, and 0
// days in a row shows as "off". After OK, the stored weekly limit of 8 h is below Ann's 9.5 h, so
// her entry is marked without any reload by the test.
void TestPlanningWorkspace::preferencesDialogStoresAndMarks()
{
    openTestSchedule();
    QVERIFY(!overShown(1));
    messages->modals.push_back([](QDialog& dialog) {
        auto& d = static_cast<TfrmPreferences&>(dialog);
        QCOMPARE(d.seWeeklyLimit->value(), 40.0);
        QVERIFY(!d.ckDailyLimit->isChecked());
        QVERIFY(!d.seDailyLimit->isEnabled());
        QCOMPARE(d.cboWeekStart->currentText(), QStringLiteral("Monday"));
        QCOMPARE(d.seRestHours->value(), 10.0);
        QCOMPARE(d.seDaysInRow->value(), 6);
        d.seWeeklyLimit->setValue(8);
        d.cboWeekStart->setCurrentIndex(d.cboWeekStart->findData(int(Qt::Sunday)));
        d.seRestHours->setValue(11.5);
        d.seDaysInRow->setValue(0);
        QCOMPARE(d.seDaysInRow->text(), QStringLiteral("off"));
        QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(w->lblPreferences, Qt::LeftButton);
    // An empty queue shows that the dialog was opened and used its callback.
    QVERIFY(messages->modals.empty());
    const Planning::Limits l = Preferences::limits();
    QCOMPARE(l.weekly, Decimal4::fromRaw(8 * 10000));
    QCOMPARE(l.weekStart, Qt::Sunday);
    QCOMPARE(l.restMinutes, 690);
    QCOMPARE(l.daysInRow, 0);
    QVERIFY(overShown(1));
}

// Ben hosts 10:00–14:00 beside Ann's 9:00–18:30 Server shift. The strip holds one entry per
// displayed slot, in half-hour slots from midnight. 8:30 is slot 17; 10:00 is slot 20 (both on,
// one per position); 14:00 is slot 28 (Ben has just ended); 18:30 is slot 37 (Ann has ended). Tab
// selects Ann's bar, and Left moves it half an hour earlier, to 8:30–18:00. Slot 17 then gains her
// and slot 36 loses her, with no reload.
void TestPlanningWorkspace::stripFollowsLoadsAndChanges()
{
    addShift(TestSchedule, 2, 1, QStringLiteral("03/07/2026 10:00:00"), QStringLiteral("03/07/2026 14:00:00"), QStringLiteral("4"));
    openTestSchedule();
    // half-hour slots from midnight: 9:00 is slot 18
    const auto& staff = w->StaffStrip->staff();
    QCOMPARE(staff.size(), w->Planner->displayEnd() - w->Planner->displayStart() + 1);
    QCOMPARE(staff[17].total, 0);
    QCOMPARE(staff[18].total, 1);
    QCOMPARE(staff[20].total, 2);
    QCOMPARE(staff[20].perPosition, (QList<QPair<int, int>>{{1, 1}, {2, 1}}));
    QCOMPARE(staff[28].total, 1);
    QCOMPARE(staff[37].total, 0);
    // a move shows at once
    w->Planner->setFocus();
    QTest::keyClick(w->Planner, Qt::Key_Tab);
    QCOMPARE(w->Planner->selectedItem()->Tag, int(annServer));
    QTest::keyClick(w->Planner, Qt::Key_Left);
    QCOMPARE(w->StaffStrip->staff()[17].total, 1);
    QCOMPARE(w->StaffStrip->staff()[36].total, 0);
}

// ccboDay index 1 is Sunday 8 March, where no bar starts. The strip still counts Ben from midnight
// through slot 11 (5:30); slot 12 (6:00) is empty because his shift ends there. The Catering night
// shift is left out, although it is on at midnight. Position 2 in the filter is not Ben's position
// 1, so he drops out.
void TestPlanningWorkspace::stripCountsThoseStillOnFromTheNightBefore()
{
    // Ben on 22:00-06:00 into Sunday; a night shift of another schedule
    // is not this schedule's staff.
    addShift(TestSchedule, 2, 1, QStringLiteral("03/07/2026 22:00:00"), QStringLiteral("03/08/2026 06:00:00"),
             QStringLiteral("8"));
    addShift(OtherSchedule, 3, 1, QStringLiteral("03/07/2026 23:00:00"), QStringLiteral("03/08/2026 02:00:00"),
             QStringLiteral("3"));
    openTestSchedule();
    w->ccboDay->setCurrentIndex(1);
    w->LoadScheduleGrid();
    QCOMPARE(w->SelectedFilterDate(), D.addDays(1));
    QVERIFY(w->Planner->items().empty());
    // half-hour slots from midnight: on until 6:00, slot 12
    auto staff = w->StaffStrip->staff();
    QCOMPARE(staff[0].total, 1);
    QCOMPARE(staff[0].perPosition, (QList<QPair<int, int>>{{1, 1}}));
    QCOMPARE(staff[11].total, 1);
    QCOMPARE(staff[12].total, 0);
    // a position filter leaves out a night shift of another position
    w->cboPosition->setCurrentIndex(w->cboPosition->findData(2));
    w->LoadScheduleGrid();
    staff = w->StaffStrip->staff();
    QCOMPARE(staff[0].total, 0);
}

void TestPlanningWorkspace::keyChangeOverALimitIsTold_data()
{
    QTest::addColumn<int>("weeklyHours");
    QTest::addColumn<int>("dailyHalfHours"); // 0: no daily limit
    QTest::addColumn<int>("endSteps"); // Shift+Right presses: half an hour each
    QTest::addColumn<QString>("notice");
    QTest::newRow("up to the weekly limit") << 10 << 0 << 1 << QString();
    QTest::newRow("past the weekly limit") << 10 << 0 << 2
                                           << QStringLiteral("Ann Lee now has 10.50 hours in the week of 3/2/2026, "
                                                             "over the weekly limit of 10.00 hours.");
    QTest::newRow("past the daily limit") << 40 << 19 << 1
                                          << QStringLiteral("Ann Lee now has 10.00 hours on 3/7/2026, "
                                                            "over the daily limit of 9.50 hours.");
    QTest::newRow("within both") << 40 << 24 << 2 << QString();
}

void TestPlanningWorkspace::keyChangeOverALimitIsTold()
{
    QFETCH(int, weeklyHours);
    QFETCH(int, dailyHalfHours);
    QFETCH(int, endSteps);
    QFETCH(QString, notice);
    Planning::Limits l;
    l.weekly = Decimal4::fromRaw(qint64(weeklyHours) * 10000);
    if (dailyHalfHours > 0)
        l.daily = Decimal4::fromRaw(qint64(dailyHalfHours) * 5000);
    Preferences::setLimits(l);
    openTestSchedule();
    w->Planner->setFocus();
    QTest::keyClick(w->Planner, Qt::Key_Tab);
    QCOMPARE(w->Planner->selectedItem()->Tag, int(annServer));
    for (int i = 0; i < endSteps; ++i)
        QTest::keyClick(w->Planner, Qt::Key_Right, Qt::ShiftModifier);
    // written as left, told without a question
    QCOMPARE(row(*db, annServer).end, QTime(18, 30).addSecs(1800 * endSteps).toString(QStringLiteral("'03/07/2026 'HH:mm:ss")));
    QVERIFY2(messages->shown.empty(), qPrintable(messages->texts().join(u'|')));
    QCOMPARE(w->NoticeText(), notice);
    // a move that adds no hours says nothing more
    QTest::keyClick(w->Planner, Qt::Key_Left);
    QCOMPARE(w->NoticeText(), QString());
    // Writes a default Limits back; init also clears the settings before the next case.
    Preferences::setLimits(Planning::Limits());
}

// Ben's Server shift, 12:00–16:00, sits in the row after Ann's, so Tab reaches it second. Two
// Right presses move Ann's bar an hour later, to 10:00–19:30, keeping 9.5 h; the caption shows
// seconds in its times. Shift+Left pulls the end to 19:00 and the hours to 9, and two Shift+Right
// presses take it to 20:00. Ben's row is never touched, and no question is asked.
void TestPlanningWorkspace::keyboardMovesStretchesAndClears()
{
    const qint64 ben = addShift(TestSchedule, 2, 2, QStringLiteral("03/07/2026 12:00:00"), QStringLiteral("03/07/2026 16:00:00"), QStringLiteral("4"));
    openTestSchedule();
    w->Planner->setFocus();
    QVERIFY(w->Planner->hasFocus());
    // Tab walks the bars in row order, Shift+Tab back
    QTest::keyClick(w->Planner, Qt::Key_Tab);
    QCOMPARE(w->Planner->selectedItem()->Tag, int(annServer));
    QTest::keyClick(w->Planner, Qt::Key_Tab);
    QCOMPARE(w->Planner->selectedItem()->Tag, int(ben));
    QTest::keyClick(w->Planner, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w->Planner->selectedItem()->Tag, int(annServer));

    // arrows move the bar one slot, written as a drag is
    QTest::keyClick(w->Planner, Qt::Key_Right);
    QTest::keyClick(w->Planner, Qt::Key_Right);
    QVERIFY2(messages->shown.empty(), qPrintable(messages->texts().join(u'|')));
    Row r = row(*db, annServer);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 10:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/07/2026 19:30:00"));
    QCOMPARE(r.hours, QStringLiteral("9.5"));
    QCOMPARE(item(annServer)->CaptionText, QStringLiteral("10:00:00 AM-7:30:00 PM Ann Lee (Server) Hours: 9.50"));
    // Shift+arrows move its end
    QTest::keyClick(w->Planner, Qt::Key_Left, Qt::ShiftModifier);
    r = row(*db, annServer);
    QCOMPARE(r.start, QStringLiteral("03/07/2026 10:00:00"));
    QCOMPARE(r.end, QStringLiteral("03/07/2026 19:00:00"));
    QCOMPARE(r.hours, QStringLiteral("9"));
    QTest::keyClick(w->Planner, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w->Planner, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(row(*db, annServer).end, QStringLiteral("03/07/2026 20:00:00"));
    QCOMPARE(row(*db, ben).start, QStringLiteral("03/07/2026 12:00:00"));
    QVERIFY(messages->shown.empty());
    // Escape clears the selection; arrows then move nothing
    QTest::keyClick(w->Planner, Qt::Key_Escape);
    QCOMPARE(w->Planner->selectedItem(), nullptr);
    QCOMPARE(row(*db, annServer).start, QStringLiteral("03/07/2026 10:00:00"));
}

// Return on the selected bar opens the add-shift dialog in editing mode; the callback records that
// and cancels. Cancelling leaves the same bar selected. The queued answers are used in order: the
// first Delete is answered No and the row stays, the second Yes and it is gone. After the first
// press, one question has been shown.
void TestPlanningWorkspace::keyboardEnterAndDelete()
{
    openTestSchedule();
    w->Planner->setFocus();
    QTest::keyClick(w->Planner, Qt::Key_Tab);
    bool opened = false;
    messages->modals.push_back([&](QDialog& dialog) {
        opened = static_cast<TfrmAddShift&>(dialog).IsEditing;
        QTest::mouseClick(static_cast<TfrmAddShift&>(dialog).lblCancel, Qt::LeftButton);
    });
    QTest::keyClick(w->Planner, Qt::Key_Return);
    QVERIFY(opened);

    // cancelled: nothing reloaded, the bar is still the selected one
    QCOMPARE(w->Planner->selectedItem()->Tag, int(annServer));
    messages->answers = {false, true};
    QTest::keyClick(w->Planner, Qt::Key_Delete);
    QCOMPARE(messages->texts().size(), 1);
    QVERIFY(messages->texts().first().startsWith(QStringLiteral("You are about to delete a Shift from the current Schedule for: ")));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annServer)), 1);
    QTest::keyClick(w->Planner, Qt::Key_Delete);
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = %1").arg(annServer)), 0);
}

namespace {

// With QUENDAL_SCREENSHOTS set, w as the case left it.
void screenshot(QWidget& w, const QString& name)
{
    // An empty or unset variable saves nothing. Otherwise the widget is rendered with grab and
    // saved as name.png in that folder.
    const QString folder = qEnvironmentVariable("QUENDAL_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace

// Ben's availability row is weekday 6, D's Saturday, from minute 900 to 1440, which is 15:00 to
// midnight. Ann's time off runs from 20:00 to midnight. Each row gets one shade: Ben's ends at
// midnight of the next day and is not time off. Ben's 12:00–16:00 shift reaches past 15:00 and is
// marked; Ann's ends at 18:30, before her time off, and is not.
void TestPlanningWorkspace::rowsShadedAndRuleBreaksTold()
{
    // D is a Saturday. Ben cannot work Saturdays from 15:00; Ann is off
    // that evening.
    db->exec(QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND) VALUES (2, 6, 900, 1440, 1)"));
    db->exec(QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, REASON, STATE) "
                            "VALUES (1, '03/07/2026 20:00:00', '03/08/2026 00:00:00', 'Wedding', 1)"));
    const qint64 ben = addShift(TestSchedule, 2, 2, QStringLiteral("03/07/2026 12:00:00"), QStringLiteral("03/07/2026 16:00:00"),
                                QStringLiteral("4"));
    openTestSchedule();

    QList<TPlanner::RowShade> benRow, annRow;
    for (const TPlanner::RowShade& s : w->Planner->rowShades()) {
        if (s.row == item(ben)->ItemPos)
            benRow << s;
        if (s.row == item(annServer)->ItemPos)
            annRow << s;
    }
    QCOMPARE(benRow.size(), 1);
    QCOMPARE(benRow[0].start, QDateTime(D, QTime(15, 0), Qt::UTC));
    QCOMPARE(benRow[0].end, QDateTime(D.addDays(1), QTime(0, 0), Qt::UTC));
    QVERIFY(!benRow[0].timeOff);
    QCOMPARE(annRow.size(), 1);
    QVERIFY(annRow[0].timeOff);
    QCOMPARE(annRow[0].start, QDateTime(D, QTime(20, 0), Qt::UTC));
    QVERIFY(item(ben)->RuleMarked);
    QVERIFY(!item(annServer)->RuleMarked);
    QVERIFY(w->PlannerItemBalloon(item(ben)).endsWith(QStringLiteral("\nBen Carter is unavailable Sat 15:00-24:00.")));
    screenshot(*w, QStringLiteral("shaded-timeline"));

    // Dragged into her time off: written, then told, with no question.
    const QPoint from = w->Planner->itemRect(item(annServer)).center();
    // Four slots move the bar two hours later, to 11:00–20:30, into Ann's time off from 20:00. The
    // drag is saved, and only the notice tells of it.
    drag(from, from + QPoint(4 * TPlanner::DisplayScale, 0));
    QCOMPARE(row(*db, annServer).start, QStringLiteral("03/07/2026 11:00:00"));
    QVERIFY(messages->shown.empty());
    const QString offNotice = QStringLiteral("Ann Lee has approved time off from 03/07/2026 20:00 to 03/08/2026 00:00 (Wedding).");
    QCOMPARE(w->NoticeText(), offNotice);
    QVERIFY(item(annServer)->RuleMarked);
    // Undone, nothing to tell; redone, told again.
    w->UndoClick();
    QCOMPARE(row(*db, annServer).start, QStringLiteral("03/07/2026 09:00:00"));
    QCOMPARE(w->NoticeText(), QString());
    w->RedoClick();
    QCOMPARE(w->NoticeText(), offNotice);
}

// The list for Ben's Server shift, 12:00–16:00, shows the holder first, then Grace and Iris. Ann
// comes last: her 9:00–18:30 shift covers that time, and she carries a reason in the fourth
// column. Clicking the holder's line leaves the dialog open. Clicking Grace gives her the shift
// (server 7), with the rate changed from 11 to 11.5. One undo restores both the server and the
// rate.
void TestPlanningWorkspace::whoCanTakeGivesTheShiftAsAnUndoableStep()
{
    // Ben's Server shift: Ann is on at that time, Grace and Iris are free.
    const qint64 ben = addShift(TestSchedule, 2, 2, QStringLiteral("03/07/2026 12:00:00"), QStringLiteral("03/07/2026 16:00:00"),
                                QStringLiteral("4"));
    openTestSchedule();
    w->Planner->setSelectedItem(item(ben));
    QStringList lines;
    messages->modals.push_back([&](QDialog& d) {
        auto& list = dynamic_cast<TfrmWhoCanTake&>(d);
        list.resize(640, 300);
        for (int i = 0; i < list.lvOffers->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* l = list.lvOffers->topLevelItem(i);
            lines << l->text(0) + u'|' + l->text(1) + u'|' + l->text(2) + u'|' + l->text(3);
        }
        screenshot(list, QStringLiteral("who-can-take"));
        // The holder cannot be chosen; Grace can.
        list.lvOffersClick(list.lvOffers->topLevelItem(lines.indexOf(QStringLiteral("Ben Carter (has it)|0.00|44.00|"))));
        QVERIFY(list.isVisible());
        list.lvOffersClick(list.lvOffers->findItems(QStringLiteral("Grace Kim"), Qt::MatchExactly).value(0));
    });
    w->WhoCanTake1Click();
    QCOMPARE(lines, (QStringList{QStringLiteral("Ben Carter (has it)|0.00|44.00|"), QStringLiteral("Grace Kim|0.00|46.00|"),
                                 QStringLiteral("Iris Moreau|0.00|43.00|"),
                                 QStringLiteral("Ann Lee|9.50|44.00|already on another shift")}));
    QCOMPARE(row(*db, ben).serverID, qint64(7));
    QCOMPARE(row(*db, ben).rate, QStringLiteral("11.5"));
    QVERIFY(w->lblUndo->text().contains(QStringLiteral("to Grace Kim")));
    w->UndoClick();
    QCOMPARE(row(*db, ben).serverID, qint64(2));
    QCOMPARE(row(*db, ben).rate, QStringLiteral("11"));
}

// Ben's availability row covers Saturday from minute 1080 to 1440, 18:00 to midnight. A
// right-click 8 px past the end of Ann's bar, on her row, opens the empty-stretch menu.
// menuStretch then holds that row and a stretch starting at 18:30, where her shift ends. The menu
// is hidden so the next step can run, and the stretch stays as chosen.
void TestPlanningWorkspace::emptyStretchListGivesANewShiftAsOneUndoStep()
{
    // Ann's Server shift from 9:00 to 18:30 and a cook's shift until 23:00
    // keep the evening in view; Ben cannot work Saturday evenings.
    db->exec(QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND) VALUES (2, 6, 1080, 1440, 1)"));
    addShift(TestSchedule, 3, 3, QStringLiteral("03/07/2026 19:00:00"), QStringLiteral("03/07/2026 23:00:00"), QStringLiteral("4"));
    openTestSchedule();
    const qint64 shifts = db->count(QStringLiteral("SCHEDULE"));
    const auto rightClickAfterAnn = [&] {
        const QRect bar = w->Planner->itemRect(item(annServer));
        QTest::mouseClick(w->Planner, Qt::RightButton, {}, QPoint(bar.right() + 8, bar.center().y()));
        QVERIFY(w->tmsPopEmpty->isVisible());
        screenshot(*w, QStringLiteral("stretch-menu"));
        w->tmsPopEmpty->hide();
    };
    rightClickAfterAnn();
    const TPlanner::Stretch stretch = w->Planner->menuStretch();
    QCOMPARE(stretch.row, item(annServer)->ItemPos);
    QCOMPARE(stretch.start, QDateTime(D, QTime(18, 30), Qt::UTC));
    QVERIFY(stretch.end > stretch.start);

    // Given to Ben, who is unavailable then: asked first, and No writes nothing.
    QStringList lines;
    // Queues a callback for the who-can-take dialog. The dialog opens on the row shift's position,
    // Server, with other positions in the combo. The callback records each offer's name and
    // reason, then clicks name. The action runs within choose, so the callback has been used by
    // the time trigger returns.
    const auto choose = [&](const QString& name) {
        messages->modals.push_back([&, name](QDialog& d) {
            auto& list = dynamic_cast<TfrmWhoCanTake&>(d);
            // The row's shift's position, with the others to choose from.
            QVERIFY(list.cboPosition);
            QCOMPARE(list.cboPosition->currentText(), QStringLiteral("Server"));
            QVERIFY(list.cboPosition->count() > 1);
            lines.clear();
            for (int i = 0; i < list.lvOffers->topLevelItemCount(); ++i)
                lines << list.lvOffers->topLevelItem(i)->text(0) + u'|' + list.lvOffers->topLevelItem(i)->text(3);
            list.resize(640, 300);
            screenshot(list, QStringLiteral("who-can-take-time"));
            list.lvOffersClick(list.lvOffers->findItems(name, Qt::MatchExactly).value(0));
        });
        w->WhoCanTakeTime1->trigger();
        QVERIFY(messages->modals.empty());
    };
    // This No answers the question that Ben's unavailability raises, so no shift is written.
    messages->answers.push_back(false);
    choose(QStringLiteral("Ben Carter"));
    QVERIFY2(lines.contains(QStringLiteral("Ben Carter|unavailable")), qPrintable(lines.join(u',')));
    QCOMPARE(messages->texts().size(), 1);
    QVERIFY2(messages->texts().first().contains(QStringLiteral("unavailable")), qPrintable(messages->texts().first()));
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), shifts);

    // Given to Grace: one new shift at her Server rate, one step to undo.
    rightClickAfterAnn();
    choose(QStringLiteral("Grace Kim"));
    // Grace gets one new shift in Test Week on position 2, from 18:30, at her 11.5 rate. One undo
    // removes it, and one redo writes it again.
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), shifts + 1);
    const qint64 grace = lastScheduleID(*db);
    const Row given = row(*db, grace);
    QCOMPARE(given.serverID, qint64(7));
    QCOMPARE(given.rate, QStringLiteral("11.5"));
    QCOMPARE(given.start, QStringLiteral("03/07/2026 18:30:00"));
    QCOMPARE(given.positionID, qint64(2));
    QCOMPARE(given.schedulerID, qint64(TestSchedule));
    QVERIFY(item(grace));
    QVERIFY(w->lblUndo->text().contains(QStringLiteral("new shift for Grace Kim")));
    w->UndoClick();
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), shifts);
    QVERIFY(!w->lblUndo->text().contains(QStringLiteral("Grace Kim")));
    w->RedoClick();
    QCOMPARE(db->count(QStringLiteral("SCHEDULE")), shifts + 1);
}

QUENDAL_TEST_MAIN(TestPlanningWorkspace)
#include "test_planning_workspace.moc"
