// The positions list beside the employees: a position dropped onto the
// timeline or onto the week grid's open row makes an open shift of it.

#include "UfrmSchedule.h"

#include "TimelineRange.h"
#include "uikit/MessageBoxes.h"
#include "dialogs/ShiftTimes.h"
#include "widgets/PositionList.h"

void TfrmSchedule::showPositionList()
{
    // The chosen position's id is kept so the same position is selected again after the list is
    // rebuilt; 0 when nothing was chosen.
    const int chosen = lbPositions->currentItem() ? lbPositions->currentItem()->data(Qt::UserRole).toInt() : 0;
    lbPositions->clear();
    for (const WorkspaceData::PositionEntry& p : PositionsShown) {
        lbPositions->addPosition(p.id, p.name,
                                 p.color.isNull() ? QColor(0x80, 0x80, 0x80) : Timeline::colorFromStored(p.color.asInteger()));
        if (p.id == chosen)
            lbPositions->setCurrentRow(lbPositions->count() - 1);
    }
}

bool TfrmSchedule::NewOpenShiftAt(int positionId, const QDateTime& start)
{
    if (CurrentScheduleID == 0 || !start.isValid()) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return false;
    }
    // The end time is the start plus DroppedOpenShiftHours. How ShiftTimes::span handles an end
    // past midnight, such as 22:00 plus 4 hours giving 02:00, is decided there.
    const ShiftTimes::Span span =
        ShiftTimes::span(start.date(), start.time(), start.addSecs(qint64(DroppedOpenShiftHours) * 3600).time());
    if (!AddOpenShift({0, CurrentScheduleID, positionId, start.date(), span.start, span.end}))
        return false;
    ReloadShownDay();
    return true;
}

void TfrmSchedule::PlannerPositionDrop(int positionId, const QDateTime& at)
{
    NewOpenShiftAt(positionId, at);
}

void TfrmSchedule::WeekViewPositionDrop(int positionId, QDate day)
{
    // A week grid drop carries only a day, so the open shift starts at DroppedOpenShiftStart on
    // it, built as a UTC time.
    NewOpenShiftAt(positionId, QDateTime(day, DroppedOpenShiftStart(), Qt::UTC));
}
