/*
 * Helpers that drive the schedule workspace and the shift dialog through their widgets, and that
 * seed or read the test database with plain SQL. The seeding functions insert a test schedule, one
 * shift and open shifts, and row and lastScheduleID read back what the workspace wrote.
 * showWorkspace has to come first, because openSchedule, chooseEmployee, itemOf and drag all act
 * on the window it shows and on that window's planner.
 */
#include "ShiftTestSupport.h"

#include "data/SqlText.h"
#include "dialogs/UfrmAddShift.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

namespace ShiftTest {

void chooseEmployee(TfrmSchedule& w, int serverID, const QString& text)
{
    QListWidgetItem* entry = nullptr;
    // The !entry condition ends the scan at the first item whose UserRole data equals serverID, so
    // when there are duplicates the earliest one is chosen.
    for (int i = 0; i < w.lbEmps->count() && !entry; ++i)
        if (w.lbEmps->item(i)->data(Qt::UserRole).toInt() == serverID)
            entry = w.lbEmps->item(i);
    // When no entry matches, one is added under text, so a test can choose an employee the list
    // was never loaded with. Passing the list as parent hands the item to it.
    if (!entry) {
        entry = new QListWidgetItem(text, w.lbEmps);
        entry->setData(Qt::UserRole, serverID);
    }
    // Making the entry current does not always select it in every selection mode, so it is
    // selected explicitly as well.
    w.lbEmps->setCurrentItem(entry);
    entry->setSelected(true);
}

void pickPosition(TfrmAddShift& d, const QString& name)
{
    d.cboPositions->setFocus();
    // With no current entry, the first Down key lands on the first entry. After that, one Down per
    // step goes on until name is reached or the last entry is current, and the QCOMPARE fails the
    // test if name was never reached.
    if (d.cboPositions->currentIndex() < 0)
        QTest::keyClick(d.cboPositions, Qt::Key_Down);
    while (d.cboPositions->currentText() != name && d.cboPositions->currentIndex() < d.cboPositions->count() - 1)
        QTest::keyClick(d.cboPositions, Qt::Key_Down);
    QCOMPARE(d.cboPositions->currentText(), name);
}

Row row(TestDatabase& db, qint64 scheduleID)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, POSITIONID, SCHEDULER_ID, "
                       "SERVERID, RATE, TOTALHOURS FROM SCHEDULE WHERE SCHEDULEID = ")
        + QString::number(scheduleID));
    Row r;
    // An id with no row gives a Row with empty texts and every id at -1.
    if (rows.empty())
        return r;
    const auto& v = rows.front();
    r.start = SqlText::dateTime(v[0].asDateTime());
    r.end = SqlText::dateTime(v[1].asDateTime());
    r.date = SqlText::date(v[2].asDate());
    r.close = v[3].asInteger();
    r.positionID = v[4].asInteger();
    r.schedulerID = v[5].asInteger();
    r.serverID = v[6].asInteger();
    r.rate = v[7].asString();
    // A NULL total is turned into the text "null", so tests can compare it as a string like any
    // other value.
    r.hours = v[8].isNull() ? QStringLiteral("null") : v[8].asString();
    return r;
}

qint64 lastScheduleID(TestDatabase& db)
{
    return db.scalar(QStringLiteral("SELECT MAX(SCHEDULEID) FROM SCHEDULE")).asInteger();
}

void addTestWeek(TestDatabase& db)
{
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    // The insert names no SCHEDULEID, so tests that need this shift's id read it back with
    // lastScheduleID.
    db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                           "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (2, 1, 2, '03/07/2026 09:00:00', "
                           "'03/07/2026 18:30:00', '03/07/2026', 0, 11, 9.5)"));
}

void addOpenShift(TestDatabase& db, int positionID, QDate day, QTime start, QTime end)
{
    // The shift always goes into schedule 2, the one addTestWeek creates. Start and end are built
    // as UTC date-times on day, so a night shift must be given an end on the same day.
    db.exec(QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND)"
                           " VALUES (2, %1, '%2', '%3', '%4')")
                .arg(positionID)
                .arg(SqlText::date(day), SqlText::dateTime(QDateTime(day, start, Qt::UTC)),
                     SqlText::dateTime(QDateTime(day, end, Qt::UTC))));
}

void freeClosedWindows()
{
    // Windows closed with deleteLater are only freed when their DeferredDelete events run, and
    // this flushes those events now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<TfrmSchedule> showWorkspace()
{
    auto w = std::make_unique<TfrmSchedule>();
    // The global frmSchedule is pointed at the window the caller owns, and it is not cleared here.
    frmSchedule = w.get();
    w->resize(1500, 760);
    w->show();
    // A window that is never exposed only gives a warning, and the test goes on.
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("the workspace was not shown");
    return w;
}

void openSchedule(TfrmSchedule& w, int schedulerID)
{
    // The loop does not stop at the first match, so with duplicate tags the last one wins. With no
    // match at all, whatever schedule is current gets opened.
    for (int i = 0; i < w.ccboSchedules->count(); ++i)
        if (w.ccboSchedules->tag(i) == schedulerID)
            w.ccboSchedules->setCurrentIndex(i);
    w.OpenSelectedSchedule(true);
}

TPlannerItem* itemOf(const TfrmSchedule& w, qint64 scheduleID)
{
    // Bars are matched by Tag against the shift id. The pointer returned stays owned by the
    // planner.
    for (const auto& i : w.Planner->items())
        if (i->Tag == scheduleID)
            return i.get();
    return nullptr;
}

void drag(TPlanner* planner, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(planner, Qt::LeftButton, {}, from);
    // The drag is made of four intermediate moves. For example, from (0,0) to (100,40) the mouse
    // passes (25,10), (50,20), (75,30) and ends at (100,40).
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(planner, from + (to - from) * step / 4);
    QTest::mouseRelease(planner, Qt::LeftButton, {}, to);
}

} // namespace ShiftTest
