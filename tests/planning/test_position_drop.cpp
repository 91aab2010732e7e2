// A position dragged from the positions list onto the timeline or onto the
// week grid's open row makes an open shift there, one undo step, drawn at
// once; against real database files made from db/.

#include "planning/WeekModel.h"
#include "shifts/ShiftTestSupport.h"
#include "support/TestMain.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/Planner.h"
#include "widgets/PositionList.h"
#include "widgets/WeekView.h"
#include "workspace/UfrmSchedule.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTabBar>
#include <QUndoStack>
#include <memory>

using namespace ShiftTest;

namespace {

constexpr int TestSchedule = 2;
const QDate D(2026, 3, 7); // a Saturday
constexpr int Cook = 3;

// A drag enter and a drop on target at pos carrying mime; whether the drop
// was taken.
bool dropOn(QWidget* target, const QPoint& pos, const QMimeData& mime)
{
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// A point on the timeline's first row inside the slot starting at t,
// scrolled into view.
QPoint slotPoint(TPlanner* planner, QTime t)
{
    QScrollBar* h = planner->horizontalScrollBar();
    for (int value = h->minimum(); value <= h->maximum(); value += std::max(1, h->pageStep() / 2)) {
        h->setValue(value);
        const QRect body = planner->bodyRect();
        for (int x = body.left(); x < body.right(); ++x) {
            const QPoint p(x + 2, body.top() + TPlanner::RowHeight / 2);
            if (const auto spot = planner->spotAt(p); spot && spot->time.time() == t)
                return p;
        }
        if (value == h->maximum())
            break;
    }
    return {};
}

QMimeData* positionDrag(int positionId)
{
    auto* mime = new QMimeData;
    TPositionList::putPosition(*mime, positionId);
    return mime;
}

} // namespace

class TestPositionDrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void positionsListedWithTheirColours();
    void dropMakesOneOpenShiftAtTheSlot_data();
    void dropMakesOneOpenShiftAtTheSlot();
    void dropWithoutScheduleIsRefused();
    void dropOnTheWeeksOpenRow();

private:
    qint64 openCount(const QString& where = QString())
    {
        return db->count(QStringLiteral("QS_OPEN_SHIFTS") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    }
    TPlannerItem* openBar() const
    {
        for (const auto& item : w->Planner->items())
            if (item->Open)
                return item.get();
        return nullptr;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
};

void TestPositionDrop::init()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    addTestWeek(*db);
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
}

void TestPositionDrop::cleanup()
{
    freeClosedWindows();
    w.reset();
    messages.reset();
    db.reset();
}

void TestPositionDrop::positionsListedWithTheirColours()
{
    // The demo's five positions, in the filter's order, each with its colour.
    QCOMPARE(w->lbPositions->count(), 5);
    QStringList names;
    for (int i = 0; i < w->lbPositions->count(); ++i)
        names << w->lbPositions->item(i)->text();
    QCOMPARE(names, (QStringList{QStringLiteral("Bartender"), QStringLiteral("Cook"), QStringLiteral("Dishwasher"),
                                 QStringLiteral("Host"), QStringLiteral("Server")}));
    const QListWidgetItem* cook = w->lbPositions->item(1);
    QCOMPARE(cook->data(Qt::UserRole).toInt(), Cook);
    // Cook is stored as 8388608: blue 0x80 (red in the low byte).
    const QImage swatch = cook->icon().pixmap(12, 12).toImage();
    QCOMPARE(swatch.pixelColor(5, 5), QColor(0x00, 0x00, 0x80));
    w->AdvToolPanelTab1->openPanel(w->AdvToolPanel2, false);
    const QString folder = qEnvironmentVariable("QUENDAL_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + QStringLiteral("/employees-panel-positions.png"));
}

void TestPositionDrop::dropMakesOneOpenShiftAtTheSlot_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Eight hours from the slot dropped on; half-hour slots.
    QTest::newRow("afternoon") << QTime(14, 30) << QStringLiteral("03/07/2026 14:30:00")
                               << QStringLiteral("03/07/2026 22:30:00");
    QTest::newRow("evening, into the night") << QTime(20, 0) << QStringLiteral("03/07/2026 20:00:00")
                                             << QStringLiteral("03/08/2026 04:00:00");
}

void TestPositionDrop::dropMakesOneOpenShiftAtTheSlot()
{
    QFETCH(QTime, at);
    QFETCH(QString, start);
    QFETCH(QString, end);
    openSchedule(*w, TestSchedule);
    const int stepsBefore = w->UndoStack->count();
    const QPoint p = slotPoint(w->Planner, at);
    QVERIFY(!p.isNull());
    std::unique_ptr<QMimeData> mime(positionDrag(Cook));
    QVERIFY(dropOn(w->Planner, p, *mime));

    const QString made = QStringLiteral("POSITIONID = 3 AND SCHEDULER_ID = 2 AND SHIFTDATE = '03/07/2026' AND SHIFTSTART = '%1'"
                                        " AND SHIFTEND = '%2'").arg(start, end);
    QCOMPARE(openCount(made), 1);
    QCOMPARE(openCount(), 1);
    // No shift dialog, no Schedule row: an open shift only.
    QVERIFY(messages->texts().isEmpty());
    QCOMPARE(db->count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 2")), 1);
    // On the open row at once, above Ann's shift.
    QVERIFY(openBar());
    QCOMPARE(openBar()->ItemPos, 0);
    QCOMPARE(openBar()->ItemStartTime.time(), at);
    QCOMPARE(openBar()->CaptionText, QStringLiteral("Open: Cook"));
    QCOMPARE(w->Planner->headerCaptions().value(1), QStringLiteral("Open shifts"));
    const QString folder = qEnvironmentVariable("QUENDAL_SHOTS");
    if (!folder.isEmpty() && at == QTime(14, 30))
        w->grab().save(folder + QStringLiteral("/timeline-position-dropped.png"));

    QCOMPARE(w->UndoStack->count(), stepsBefore + 1);
    QCOMPARE(w->UndoStack->undoText(), QStringLiteral("new open shift"));
    w->UndoClick();
    QCOMPARE(openCount(), 0);
    QVERIFY(!openBar());
    w->RedoClick();
    QCOMPARE(openCount(made), 1);
    QVERIFY(openBar());
}

void TestPositionDrop::dropWithoutScheduleIsRefused()
{
    const QRect body = w->Planner->bodyRect();
    std::unique_ptr<QMimeData> mime(positionDrag(Cook));
    QVERIFY(!dropOn(w->Planner, body.topLeft() + QPoint(5, 5), *mime));
    QCOMPARE(openCount(), 0);
    // Nor anywhere off the rows, with a schedule open.
    openSchedule(*w, TestSchedule);
    QVERIFY(!dropOn(w->Planner, QPoint(body.left() + 5, 2), *mime)); // the title bar
    QCOMPARE(openCount(), 0);
}

void TestPositionDrop::dropOnTheWeeksOpenRow()
{
    // The week shows its open row once the schedule has an open shift.
    addOpenShift(*db, 1, D, QTime(10, 0), QTime(14, 0));
    openSchedule(*w, TestSchedule);
    w->tabDayWeek->setCurrentIndex(1);
    const WeekModel* model = w->WeekView->weekModel();
    const auto cell = [&](int row, QDate day) { return model->index(row, model->dayColumn(model->overview().dayIndex(day))); };
    const QModelIndex open = cell(model->openRow(), D.addDays(1));
    std::unique_ptr<QMimeData> mime(positionDrag(Cook));

    // An employee's day takes no position.
    const QModelIndex annsDay = model->cellOf(1, D.addDays(1));
    w->WeekView->scrollTo(annsDay);
    QVERIFY(!dropOn(w->WeekView->viewport(), w->WeekView->visualRect(annsDay).center(), *mime));
    QCOMPARE(openCount(), 1);

    w->WeekView->scrollTo(open);
    QVERIFY(dropOn(w->WeekView->viewport(), w->WeekView->visualRect(open).center(), *mime));
    // The dialog's own default times, on the day dropped on.
    QCOMPARE(openCount(QStringLiteral("POSITIONID = 3 AND SHIFTDATE = '03/08/2026' AND SHIFTSTART = '03/08/2026 09:00:00'"
                                      " AND SHIFTEND = '03/08/2026 17:00:00'")),
             1);
    QCOMPARE(cell(model->openRow(), D.addDays(1)).data(WeekModel::ShiftLinesRole).toStringList(),
             QStringList{QStringLiteral("9:00 AM - 5:00 PM Cook")});
    QCOMPARE(w->UndoStack->undoText(), QStringLiteral("new open shift"));
    w->UndoClick();
    QCOMPARE(openCount(), 1);
    QVERIFY(cell(model->openRow(), D.addDays(1)).data(WeekModel::ShiftLinesRole).toStringList().isEmpty());
}

QUENDAL_TEST_MAIN(TestPositionDrop)
#include "test_position_drop.moc"
