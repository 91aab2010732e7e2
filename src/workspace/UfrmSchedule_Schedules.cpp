/*
 * Schedule-wide actions of the form: making a schedule blank or from a template, deleting the
 * schedule chosen in the list, and wiping all employees with every schedule. Both deleting actions
 * clear the undo stack before writing, then the view and lists, and then rerun ShowPlanningFigures
 * so nothing of the removed schedule stays shown. A template copy that finds its template gone
 * reports it and refreshes the list instead of opening anything.
 */
#include "UfrmSchedule.h"

#include "uikit/HourglassCursor.h"
#include "uikit/MessageBoxes.h"
#include "data/Schedules.h"
#include "dialogs/UfrmNew.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/Planner.h"

namespace {

// Shown when copyFromTemplate reports that the template it was copying no longer exists.
const QString templateGoneMessage = QStringLiteral(
    "The schedule to copy has been deleted on another workstation. No schedule was created.");

} // namespace

void TfrmSchedule::lblNewScheduleClick()
{
    frmNew = new TfrmNew;
    Messages::execModal(*frmNew);
}

void TfrmSchedule::lblDeleteClick()
{
    if (ccboSchedules->currentIndex() < 0)
        return;
    // The name with its dates: names may repeat.
    const QString chosen = ccboSchedules->currentColumnText(0) + QStringLiteral(" (")
        + ccboSchedules->currentColumnText(1) + u')';
    if (!Messages::confirm(QStringLiteral("You are about to delete the scheduled, ") + chosen
                           + QStringLiteral(".  Are you want to continue?"), Messages::Default::No))
        return;
    // The undo stack is cleared before the delete so no undo entry is left pointing at shifts the
    // delete removes.
    ClearUndo();
    Schedules::remove(ccboSchedules->currentTag());
    ClearScheduleView();
    FillScheduleList();
    ShowPlanningFigures();
}

void TfrmSchedule::Label8Click()
{
    if (!Messages::confirm(QStringLiteral(
            "You are about to delete all employees from the database.  You should only perform this action if you "
            "would like to clear the database for use.  This will delete all employees from the database as well as "
            "any schedules that have been created.  Positions will not be deleted.  These, you will have to delete "
            "manually."), Messages::Default::No))
        return;
    ClearUndo();
    {
        // The block scope ends the hourglass once the reset returns, before the lists are
        // refilled.
        HourglassCursor wait;
        Schedules::resetDatabase();
    }
    // Every schedule is gone: none is open any more.
    ClearScheduleView();
    FillScheduleList();
    FillEmployeeList();
    ShowPlanningFigures();
}

int TfrmSchedule::CreateBlankSchedule(const QString& Name, QDate StartDate, QDate EndDate)
{
    return Schedules::createBlank(Name, StartDate, EndDate);
}

void TfrmSchedule::CreateScheduleFromTemplate(const QString& Name, QDate NewStart, Decimal4 SalesPercent,
                                              bool AsOpenShifts)
{
    // id stays 0 unless the copy returns one, and only an id above 0 is opened.
    int id = 0;
    bool templateGone = false;
    {
        HourglassCursor wait;
        id = Schedules::copyFromTemplate(CurrentScheduleID, Name, NewStart, &templateGone, SalesPercent, AsOpenShifts);
    }
    if (templateGone) {
        Messages::error(templateGoneMessage);
        FillScheduleList();
        return;
    }
    if (id > 0)
        OpenListedSchedule(*this, id);
}
