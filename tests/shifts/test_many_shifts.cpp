// Several shifts at once in the workspace, as the user does it with keys,
// mouse and menus: copy, paste, duplicate, a copied week, and moves,
// deletes and position changes of a selection. Each proven in the database,
// and undone and redone again in one step.

#include "ShiftTestSupport.h"
#include "dialogs/UfrmCopyDays.h"
#include "support/TestMain.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <memory>

using namespace ShiftTest;

namespace {

// With QUENDAL_SCREENSHOTS set, w as the case left it.
void screenshot(QWidget& w, const QString& name)
{
    // Nothing is saved unless the variable holds a folder, and the file is written as
    // folder/name.png.
    const QString folder = qEnvironmentVariable("QUENDAL_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Shows questions with buttons of their own as real boxes, for a picture
// of them; the rest answered as recorded.
class RealChoices : public RecordingMessages {
public:
    // Records the question, then takes itself off as the hook so that Messages::choose shows a
    // real box instead of calling back in here. It puts itself back before returning the button
    // that was pressed.
    int answerChoice(const Messages::Shown& s, const QStringList& buttons) override
    {
        shown.push_back(s);
        Messages::setHook(nullptr);
        const int pressed = Messages::choose(s.text, buttons);
        Messages::setHook(this);
        return pressed;
    }
};

// This matches the scheduler row that init inserts with id 2.
constexpr int TestSchedule = 2; // Sat 3/7/2026 to Mon 3/9/2026
const QDate Sat(2026, 3, 7);

} // namespace

class TestManyShifts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pasteAndDuplicate_data();
    void pasteAndDuplicate();
    void copyWeekSkipsOrAddsDoubleBookings_data();
    void copyWeekSkipsOrAddsDoubleBookings();
    void copyDayToTheDaysTicked();
    void severalAtOnce_data();
    void severalAtOnce();
    void outsideTheScheduleNothingIsAdded();
    void oneShiftChangedElsewhereStopsTheWholeMove();

private:
    // The day fills both the start date and SCHEDULEDATE, while end is a full date-time. Rate is
    // fixed at 12.5 and close at 0, and the new row's id is returned.
    qint64 addShift(int schedule, int serverID, int positionID, const QString& day, const QString& start,
                    const QString& end, const QString& hours);
    // Every shift of a schedule as "server/position day start-end rate hours".
    QStringList shifts(int schedule = TestSchedule);
    void selectBoth();
    void keys(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier);
    // A point on row of the timeline whose slot starts at time.
    QPoint pointAt(int row, QTime time);
    void checkOneUndoStep(const QStringList& before, const QStringList& after);

    QTemporaryDir settings;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
    qint64 ann = 0; // Ann Lee, Host, 9 AM to 5 PM on Sat
    qint64 ben = 0; // Ben Carter, Server, noon to 8 PM on Sat
};

qint64 TestManyShifts::addShift(int schedule, int serverID, int positionID, const QString& day, const QString& start,
                                const QString& end, const QString& hours)
{
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, '%4 %5', '%6', '%4', 0, 12.5, %7)")
                 .arg(schedule).arg(serverID).arg(positionID).arg(day, start, end, hours));
    return lastScheduleID(*db);
}

QStringList TestManyShifts::shifts(int schedule)
{
    QStringList out;
    // The rows are ordered by date, employee and start, so equal tables give equal lists. Ann's
    // seeded shift reads "1/1 2026-03-07 03-07 09:00-03-07 17:00 12.5 8".
    for (const auto& r : db->rows(QStringLiteral(
             "SELECT SERVERID, POSITIONID, SCHEDULEDATE, SCHEDULESTART, SCHEDULEEND, RATE, TOTALHOURS "
             "FROM SCHEDULE WHERE SCHEDULER_ID = %1 ORDER BY SCHEDULEDATE, SERVERID, SCHEDULESTART").arg(schedule))) {
        out << QStringLiteral("%1/%2 %3 %4-%5 %6 %7")
                   .arg(r[0].asString(), r[1].asString(), r[2].asDate().toString(Qt::ISODate),
                        r[3].asDateTime().toString(QStringLiteral("MM-dd hh:mm")),
                        r[4].asDateTime().toString(QStringLiteral("MM-dd hh:mm")), r[5].asString(), r[6].asString());
    }
    return out;
}

void TestManyShifts::initTestCase()
{
    // Settings go to a temporary folder, so the workspace neither reads nor writes the user's own
    // ini files.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

void TestManyShifts::init()
{
    // Each case starts from a fresh demo database. Ann is employee 1 in position 1, and Ben is
    // employee 2 in position 2, both on Saturday.
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    ann = addShift(2, 1, 1, QStringLiteral("03/07/2026"), QStringLiteral("09:00:00"), QStringLiteral("03/07/2026 17:00:00"),
                   QStringLiteral("8"));
    ben = addShift(2, 2, 2, QStringLiteral("03/07/2026"), QStringLiteral("12:00:00"), QStringLiteral("03/07/2026 20:00:00"),
                   QStringLiteral("8"));
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
    openSchedule(*w, TestSchedule);
    w->activateWindow();
    // The window must be active, or the key clicks would not reach the planner.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->Planner->setFocus();
}

void TestManyShifts::cleanup()
{
    // Deferred deletes run while the workspace still exists. After that, the workspace, messages
    // and database are released in the reverse order init made them.
    freeClosedWindows();
    w.reset();
    messages.reset();
    db.reset();
}

void TestManyShifts::selectBoth()
{
    // A plain click selects Ann's bar alone, and Ctrl+click adds Ben's bar, which is why the size
    // check expects 2.
    QTest::mouseClick(w->Planner, Qt::LeftButton, {}, w->Planner->itemRect(itemOf(*w, ann)).center());
    QTest::mouseClick(w->Planner, Qt::LeftButton, Qt::ControlModifier, w->Planner->itemRect(itemOf(*w, ben)).center());
    QCOMPARE(w->Planner->selectedItems().size(), 2);
}

void TestManyShifts::keys(int key, Qt::KeyboardModifiers mods)
{
    // Focus is set again before every key, since a click on another widget may have taken it.
    w->Planner->setFocus();
    QTest::keyClick(w->Planner, Qt::Key(key), mods);
}

QPoint TestManyShifts::pointAt(int row, QTime time)
{
    const QRect body = w->Planner->bodyRect();
    // y is the vertical middle of the row. For row 1 it sits one and a half row heights below the
    // top of the body.
    const int y = body.top() + row * TPlanner::RowHeight + TPlanner::RowHeight / 2;
    // The body is scanned every 2 pixels until a spot whose time is time is found. The point
    // returned is 2 pixels further right, and when nothing is found a null QPoint comes back after
    // the warning.
    for (int x = body.left(); x < body.right(); x += 2)
        if (const auto spot = w->Planner->spotAt(QPoint(x, y)); spot && spot->time.time() == time)
            return QPoint(x + 2, y);
    qWarning("no slot at that time on the timeline");
    return {};
}

// Both undo paths are exercised: the Undo label and a direct UndoClick, with Redo in between. The
// table ends in its before state, and no undo may have been refused.
void TestManyShifts::checkOneUndoStep(const QStringList& before, const QStringList& after)
{
    QCOMPARE(shifts(), after);
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    QCOMPARE(shifts(), before);
    QTest::mouseClick(w->lblRedo, Qt::LeftButton);
    QCOMPARE(shifts(), after);
    w->UndoClick();
    QCOMPARE(shifts(), before);
    QVERIFY(w->UndoRefusal.isEmpty());
}

void TestManyShifts::pasteAndDuplicate_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("added");
    // Duplicating moves both shifts one day on, to Sun 3/8, at the same times.
    QTest::newRow("Ctrl+D duplicates both onto the next day")
        << "duplicate" << QStringList{"1/1 2026-03-08 03-08 09:00-03-08 17:00 12.5 8", "2/2 2026-03-08 03-08 12:00-03-08 20:00 12.5 8"};
    QTest::newRow("Ctrl+V on another day keeps their times")
        << "other day" << QStringList{"1/1 2026-03-09 03-09 09:00-03-09 17:00 12.5 8", "2/2 2026-03-09 03-09 12:00-03-09 20:00 12.5 8"};
    // Ben's position 2 shift pasted on Ann's row at 7 PM becomes Ann's (employee 1). It keeps its
    // 8 hours, running from 19:00 to 03:00 on 3/8, and takes rate 11 instead of Ben's 12.5.
    QTest::newRow("pasted on a row at a time: that employee, at their rate")
        << "onto Ann at 7 PM" << QStringList{"1/2 2026-03-07 03-07 19:00-03-08 03:00 11 8"};
}

void TestManyShifts::pasteAndDuplicate()
{
    QFETCH(QString, how);
    QFETCH(QStringList, added);
    const QStringList before = shifts();
    if (how == QLatin1String("duplicate")) {
        selectBoth();
        keys(Qt::Key_D);
    } else if (how == QLatin1String("other day")) {
        selectBoth();
        keys(Qt::Key_C);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Ann Lee\tHost\t9:00 AM\t5:00 PM")));
        // Index 2 of the day list is Monday 3/9, two days after Saturday.
        w->ccboDay->setCurrentIndex(2);
        w->LoadScheduleGrid();
        QCOMPARE(w->shownDate(), Sat.addDays(2));
        // The mouse away from the timeline: the day shown, at their times.
        QTest::mouseMove(w->lbEmps);
        keys(Qt::Key_V);
    } else {
        // Ben's shift, copied, pasted from the menu of empty space on Ann's row.
        QTest::mouseClick(w->Planner, Qt::LeftButton, {}, w->Planner->itemRect(itemOf(*w, ben)).center());
        keys(Qt::Key_C);
        const int annRow = itemOf(*w, ann)->ItemPos;
        QTest::mouseClick(w->Planner, Qt::RightButton, {}, pointAt(annRow, QTime(19, 0)));
        QVERIFY(w->tmsPopEmpty->isVisible());
        // The mouse goes to the menu, away from the spot it was opened on.
        QTest::mouseClick(w->tmsPopEmpty, Qt::LeftButton, {},
                          w->tmsPopEmpty->actionGeometry(w->actPasteShifts).center());
        QVERIFY(!w->tmsPopEmpty->isVisible());
    }
    // before plus added is not in query order, so both lists are sorted before they are compared.
    QStringList after = before + added;
    after.sort();
    QStringList now = shifts();
    now.sort();
    QCOMPARE(now, after);
    // Pasting both shifts makes one undo entry, not one entry per shift.
    QCOMPARE(w->UndoStack->count(), 1);
    QVERIFY(messages->shown.empty());
    // The pasted shifts are shown selected where the day shows them.
    if (how != QLatin1String("duplicate"))
        QCOMPARE(w->Planner->selectedItems().size(), added.size());
    checkOneUndoStep(before, shifts());
}

void TestManyShifts::copyWeekSkipsOrAddsDoubleBookings_data()
{
    QTest::addColumn<int>("answer"); // 0 skip them, 1 add them anyway, 2 cancel
    QTest::addColumn<QStringList>("added");
    // Ann's Saturday shift from last week lands on her 9-to-5 shift here. Carla's overnight Sunday
    // shift becomes Sun 3/8 22:00 to Mon 3/9 06:00. The Tuesday shift would fall on 3/10, past
    // this schedule, so no row ever adds it.
    const QString annOnSat = QStringLiteral("1/1 2026-03-07 03-07 09:30-03-07 13:00 12.5 3.5");
    const QString carlaOnSun = QStringLiteral("3/3 2026-03-08 03-08 22:00-03-09 06:00 12.5 8");
    QTest::newRow("skipped") << 0 << QStringList{carlaOnSun};
    QTest::newRow("added anyway") << 1 << QStringList{annOnSat, carlaOnSun};
    QTest::newRow("cancelled") << 2 << QStringList{};
}

void TestManyShifts::copyWeekSkipsOrAddsDoubleBookings()
{
    QFETCH(int, answer);
    QFETCH(QStringList, added);
    // Last week, in another schedule: Ann on its Saturday (over her shift of
    // this Saturday), Carla overnight on Sunday, and a Tuesday that lies
    // past this schedule's last day.
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (3, 'Last Week', '02/28/2026', '03/06/2026')"));
    addShift(3, 1, 1, QStringLiteral("02/28/2026"), QStringLiteral("09:30:00"), QStringLiteral("02/28/2026 13:00:00"),
             QStringLiteral("3.5"));
    addShift(3, 3, 3, QStringLiteral("03/01/2026"), QStringLiteral("22:00:00"), QStringLiteral("03/02/2026 06:00:00"),
             QStringLiteral("8"));
    addShift(3, 2, 2, QStringLiteral("03/03/2026"), QStringLiteral("09:00:00"), QStringLiteral("03/03/2026 17:00:00"),
             QStringLiteral("8"));
    const QStringList before = shifts();
    const QStringList lastWeek = shifts(3);

    // The question as a real box, to be looked at, where pictures are wanted.
    const bool realBox = answer == 0 && !qEnvironmentVariableIsEmpty("QUENDAL_SCREENSHOTS");
    QTimer skip;
    if (realBox) {
        messages.reset();
        messages = std::make_unique<RealChoices>();
        connect(&skip, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                screenshot(*box, QStringLiteral("summary-question"));
                box->buttons().constFirst()->click();
            }
        });
        skip.start(50);
    }
    messages->choices.push_back(answer);
    // The copy-week dialog must default to last week's start, 2/28, before OK is pressed.
    messages->modals.push_back([](QDialog& dialog) {
        auto& d = static_cast<TfrmCopyWeek&>(dialog);
        QCOMPARE(d.weekStart(), QDate(2026, 2, 28)); // last week by default
        screenshot(d, QStringLiteral("copy-week"));
        d.buttons->button(QDialogButtonBox::Ok)->click();
    });
    w->actCopyWeek->trigger();
    // The timer is stopped so it cannot press buttons of later boxes.
    skip.stop();

    // Every double booking goes into a single question. Carla has no conflict, so she does not
    // appear in it.
    QCOMPARE(messages->shown.size(), size_t(1)); // one question for all
    const QString question = messages->shown[0].text;
    QVERIFY2(question.contains(QStringLiteral("Ann Lee, Sat 3/7/2026 9:30 AM-1:00 PM: Ann Lee is already on 9:00 AM-5:00 PM (Host) in Test Week")),
             qPrintable(question));
    QVERIFY(!question.contains(QStringLiteral("Carla")));
    QStringList after = before + added;
    after.sort();
    QStringList now = shifts();
    now.sort();
    QCOMPARE(now, after);
    // The source week stays untouched, and a cancel leaves nothing to undo.
    QCOMPARE(shifts(3), lastWeek);
    QCOMPARE(w->UndoStack->count(), added.isEmpty() ? 0 : 1);
    if (!added.isEmpty())
        checkOneUndoStep(before, shifts());
}

void TestManyShifts::copyDayToTheDaysTicked()
{
    const QStringList before = shifts();
    messages->modals.push_back([](QDialog& dialog) {
        auto& d = static_cast<TfrmCopyDay&>(dialog);
        // Only the schedule's days other than the shown Saturday are offered, Sunday and Monday.
        // OK stays disabled until one of them is ticked.
        QCOMPARE(d.ckDays.size(), 2); // the schedule's other days
        QVERIFY(!d.buttons->button(QDialogButtonBox::Ok)->isEnabled());
        d.ckDays[1]->click(); // Monday
        screenshot(d, QStringLiteral("copy-day"));
        d.buttons->button(QDialogButtonBox::Ok)->click();
    });
    // Saturday's two shifts are copied to Monday 3/9 with their times unchanged.
    QTest::mouseClick(w->lblCopyDay, Qt::LeftButton);
    QStringList after = before
        + QStringList{"1/1 2026-03-09 03-09 09:00-03-09 17:00 12.5 8", "2/2 2026-03-09 03-09 12:00-03-09 20:00 12.5 8"};
    after.sort();
    QStringList now = shifts();
    now.sort();
    QCOMPARE(now, after);
    QVERIFY(messages->shown.empty());
    checkOneUndoStep(before, shifts());
}

void TestManyShifts::severalAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("after");
    // One slot of the half hours the timeline shows.
    QTest::newRow("arrow key moves both")
        << "move" << QStringList{"1/1 2026-03-07 03-07 09:30-03-07 17:30 12.5 8", "2/2 2026-03-07 03-07 12:30-03-07 20:30 12.5 8"};
    QTest::newRow("Delete deletes both") << "delete" << QStringList{};
    // Ann moves to position 2 at her rate there, 11. Ben is already in position 2 and keeps 12.5.
    QTest::newRow("both to another position, each at their rate")
        << "position" << QStringList{"1/2 2026-03-07 03-07 09:00-03-07 17:00 11 8", "2/2 2026-03-07 03-07 12:00-03-07 20:00 12.5 8"};
}

void TestManyShifts::severalAtOnce()
{
    QFETCH(QString, change);
    QFETCH(QStringList, after);
    const QStringList before = shifts();
    selectBoth();
    screenshot(*w, QStringLiteral("several-selected"));
    if (change == QLatin1String("move")) {
        keys(Qt::Key_Right, Qt::NoModifier);
    } else if (change == QLatin1String("delete")) {
        // A yes is queued in advance for the delete confirmation, which must name both shifts.
        messages->answers.push_back(true);
        keys(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(messages->shown.size(), size_t(1));
        QVERIFY(messages->shown[0].text.startsWith(QStringLiteral("You are about to delete 2 shifts")));
    } else {
        // The position change is called directly with position 2, not through the menu.
        w->ChangePositionClick(2);
    }
    QCOMPARE(shifts(), after);
    QCOMPARE(w->UndoStack->count(), 1);
    checkOneUndoStep(before, after);
}

void TestManyShifts::outsideTheScheduleNothingIsAdded()
{
    // Monday is the schedule's last day: its next day is not in it.
    w->ccboDay->setCurrentIndex(2);
    addShift(2, 1, 1, QStringLiteral("03/09/2026"), QStringLiteral("09:00:00"), QStringLiteral("03/09/2026 17:00:00"),
             QStringLiteral("8"));
    w->LoadScheduleGrid();
    const QStringList before = shifts();
    w->Planner->setSelectedItem(w->Planner->items().front().get());
    // Duplicating onto Tuesday 3/10 falls outside the schedule. It is refused with one message,
    // with no row added and no undo entry.
    keys(Qt::Key_D);
    QCOMPARE(shifts(), before);
    QCOMPARE(messages->shown.size(), size_t(1));
    QVERIFY(messages->shown[0].text.contains(QStringLiteral("outside the schedule")));
    QCOMPARE(w->UndoStack->count(), 0);
}

void TestManyShifts::oneShiftChangedElsewhereStopsTheWholeMove()
{
    // The shifts are selected before the update, so the planner still holds Ben's old end of
    // 20:00.
    selectBoth();
    // Meanwhile Ben's shift is made longer elsewhere.
    db->exec(QStringLiteral("UPDATE SCHEDULE SET SCHEDULEEND = '03/07/2026 21:00:00' WHERE SCHEDULEID = %1").arg(ben));
    const QStringList before = shifts();
    // The move writes Ann's shift first, then Ben's is refused because its stored end has changed.
    // Ann's write is taken back, and the table matches before, with Ben ending at 21:00.
    keys(Qt::Key_Right, Qt::NoModifier);
    QCOMPARE(shifts(), before); // Ann's shift, written first, was taken back
    QCOMPARE(messages->errors().size(), 1);
    QVERIFY2(messages->errors().front().startsWith(
                 QStringLiteral("Nothing was saved: the shift Ben Carter, Sat 3/7/2026 12:00 PM-8:00 PM was refused. "
                                "Another workstation changed this shift")),
             qPrintable(messages->errors().front()));
    QCOMPARE(w->UndoStack->count(), 0);
    // The timeline shows the shifts as they are.
    QCOMPARE(itemOf(*w, ben)->ItemEndTime, QDateTime(Sat, QTime(21, 0), Qt::UTC));
    QCOMPARE(itemOf(*w, ann)->ItemStartTime, QDateTime(Sat, QTime(9, 0), Qt::UTC));
}

QUENDAL_TEST_MAIN(TestManyShifts)
#include "test_many_shifts.moc"
