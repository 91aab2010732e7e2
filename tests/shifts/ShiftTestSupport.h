#pragma once

#include "data/FbValue.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QString>
#include <vector>

#include <QPoint>
#include <memory>

class TfrmAddShift;
class TfrmSchedule;
class TPlanner;
class TPlannerItem;

namespace ShiftTest {

// Selects the employee in the workspace's list, adding the entry when the
// list does not hold it.
void chooseEmployee(TfrmSchedule& w, int serverID, const QString& text);

// Picks a position in the shift dialog as the user does: with the keyboard
// on the list, one entry at a time (so the rate is looked up).
void pickPosition(TfrmAddShift& d, const QString& name);

// The shift's row as written: start, end, date, close, position, schedule,
// employee, rate, hours (as text, in the database's own form).
struct Row {
    QString start, end, date;
    qint64 close = -1, positionID = -1, schedulerID = -1, serverID = -1;
    QString rate, hours;
};
Row row(TestDatabase& db, qint64 scheduleID);
// The newest shift's id, or 0.
qint64 lastScheduleID(TestDatabase& db);
// Lets windows that closed themselves be freed.
void freeClosedWindows();

// The workspace made, made frmSchedule and shown, large enough for a day.
std::unique_ptr<TfrmSchedule> showWorkspace();
// Chooses the schedule in the list and opens it as the user's choice does.
void openSchedule(TfrmSchedule& w, int schedulerID);
// The bar of shift scheduleID on the timeline, or null.
TPlannerItem* itemOf(const TfrmSchedule& w, qint64 scheduleID);
// Schedule 2, "Test Week" from 3/7/2026 to 3/9/2026, with Ann Lee as Server
// from 9:00 AM to 6:30 PM on its first day (9.5 hours at 11.00).
void addTestWeek(TestDatabase& db);
// An open shift of schedule 2 of position on day, from start to end that day.
void addOpenShift(TestDatabase& db, int positionID, QDate day, QTime start, QTime end);
// A mouse drag on the timeline in four steps.
void drag(TPlanner* planner, const QPoint& from, const QPoint& to);

} // namespace ShiftTest
