// Working in the week grid: a new shift on an employee's empty day, editing,
// deleting, moving a shift to another day or employee, and pasting copied
// shifts. Every change goes through the checked shift writes and is one
// step on the workspace's undo stack; what it breaks is told under the grid.

#include "UfrmSchedule.h"

#include "ShiftCommands.h"
#include "TimelineRange.h"
#include "uikit/MessageBoxes.h"
#include "data/AvailabilityStore.h"
#include "data/LocaleFormat.h"
#include "dialogs/ShiftTimes.h"
#include "dialogs/UfrmAddShift.h"
#include "planning/PlanningQueries.h"
#include "planning/ShiftClipboard.h"
#include "planning/WeekMarks.h"
#include "planning/WeekModel.h"
#include "widgets/WeekView.h"

#include <QComboBox>
#include <QListWidget>
#include <QTimeEdit>

namespace {

// How far back a new shift looks for what the employee usually works.
constexpr int kUsualWeeks = 8;

const ShiftRecord* shownShift(const TWeekView& view, qint64 id)
{
    for (const ShiftRecord& s : view.weekModel()->overview().shifts())
        if (s.shiftId == id)
            return &s;
    return nullptr;
}

// As the timeline captions the shift's bar.
QString captionOf(const ShiftRecord& s)
{
    return Timeline::ShiftCaptioner()(s.start.time(), s.end.time(), s.employeeName(), s.positionName(), s.hours);
}

// What the grid showed of the shift is still what the database holds.
bool stillAsShown(const ShiftRecord& shown, const ShiftStore::Shift& now)
{
    return now.serverId == shown.serverId && now.positionId == shown.positionId && now.times.start == shown.start
        && now.times.end == shown.end;
}

} // namespace

// Each guard failing (no schedule open, no employee, or an invalid day) shows the same error and
// opens no dialog.
void TfrmSchedule::WeekViewNewShift(int serverId, QDate day)
{
    if (CurrentScheduleID == 0 || serverId == 0 || !day.isValid()) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    // The notice is cleared first so a notice left from an earlier change does not stay if the
    // dialog is cancelled.
    WeekView->setNotice(QString());
    // The history runs from 56 days before the day to 6 days after it. Each row becomes a span
    // with its two extra fields left default, and from these spans the usual position and times
    // are taken.
    QList<Planning::ShiftSpan> history;
    for (const AvailabilityStore::ShiftRow& r :
         AvailabilityStore().shiftsOf(serverId, day.addDays(-7 * kUsualWeeks), day.addDays(6)))
        history.append({r.id, r.serverId, r.start, r.end, {}, {}, r.positionId, r.schedulerId, r.hours});
    // Without a usual shift, the dialog keeps its own default position and times.
    const std::optional<Planning::UsualShift> usual = Planning::usualShift(history);

    // The dialog adds for the employee chosen in the list: the list follows the grid.
    for (int i = 0; i < lbEmps->count(); ++i)
        if (lbEmps->item(i)->data(Qt::UserRole).toInt() == serverId)
            lbEmps->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    // Start and end dates are both set to the day's wall-clock value, so by default the shift
    // starts and ends on the chosen day.
    auto* dialog = new TfrmAddShift();
    dialog->setWindowTitle(QStringLiteral("Add Shift for ") + Planning::employeeName(serverId));
    dialog->ShiftSchedulerID = CurrentScheduleID;
    dialog->ShiftServerID = serverId;
    dialog->ShiftEndDate = LocaleFormat::wallClock(day);
    dialog->ShiftStartDate = dialog->ShiftEndDate;
    dialog->FillPositions();
    if (usual) {
        // findData gives -1 when the usual position is not among those the dialog filled. The
        // position is then left as the dialog chose, but the usual times are still applied.
        const int at = dialog->cboPositions->findData(usual->positionId);
        if (at >= 0) {
            dialog->cboPositions->setCurrentIndex(at);
            dialog->cboPositionsChange(); // their rate for it
        }
        dialog->dpStart->setTime(usual->start);
        dialog->dpEnd->setTime(usual->end);
    }
    // `made` stays 0 unless the dialog saves. OnSaved stores the new id and records one undo step
    // at the moment of saving, with true marking the shift as added, where deletion passes false.
    qint64 made = 0;
    dialog->OnSaved = [this, &made](const ShiftStore::Shift& saved) {
        made = saved.id;
        RecordShiftChange(new ShiftCommands::Presence(ShiftKey(saved.id),
                                                      QStringLiteral("new shift for ") + Planning::employeeName(saved.serverId),
                                                      &UndoRefusal, saved, true));
    };
    // A cancelled dialog returns without reloading, so the grid stays as it was.
    if (Messages::execModal(*dialog) != QDialog::Accepted)
        return;
    // The reload comes before the notice lookup so the marks include the shift just made.
    ReloadShownDay();
    WeekView->setNotice(WeekView->weekModel()->marks().noticeFor(made));
}

void TfrmSchedule::WeekViewEditShift(qint64 shiftId)
{
    const ShiftRecord* shown = shownShift(*WeekView, shiftId);
    if (!shown)
        return;
    WeekView->setNotice(QString());
    // The notice is cleared before editing and read again after it, so it tells what the edited
    // shift breaks now.
    EditShiftById(int(shiftId), captionOf(*shown), shown->date);
    WeekView->setNotice(WeekView->weekModel()->marks().noticeFor(shiftId));
}

void TfrmSchedule::WeekViewDeleteShift(qint64 shiftId)
{
    const ShiftRecord* shown = shownShift(*WeekView, shiftId);
    if (!shown)
        return;
    WeekView->setNotice(QString());
    if (!Messages::confirm(QStringLiteral("You are about to delete a Shift from the current Schedule for: ")
                               + captionOf(*shown) + QStringLiteral("\r\n\r\nContinue?"),
                           Messages::Default::No))
        return;
    // The row is read again before removing. A missing row gives DeletedElsewhere, and a row that
    // differs from the grid gives ChangedElsewhere, so only a shift still as shown is removed.
    const std::optional<ShiftStore::Shift> row = ShiftStore().load(int(shiftId));
    ShiftStore::Outcome outcome = ShiftStore::Outcome::DeletedElsewhere;
    if (row)
        outcome = stillAsShown(*shown, *row) ? ShiftStore().remove(*row) : ShiftStore::Outcome::ChangedElsewhere;
    // Any outcome but Saved shows the store's message and records no undo step. On success the
    // step keeps the removed row with false, so undoing can put it back.
    if (outcome != ShiftStore::Outcome::Saved)
        Messages::error(ShiftStore::message(outcome));
    else
        RecordShiftChange(new ShiftCommands::Presence(ShiftKey(int(shiftId)),
                                                      QStringLiteral("deletion of ") + shown->employeeName()
                                                          + QStringLiteral("'s shift"),
                                                      &UndoRefusal, *row, false));
    // The grid reloads either way, so after a failure it shows what the database now holds.
    ReloadShownDay();
}

void TfrmSchedule::WeekViewMoveShift(qint64 shiftId, int serverId, QDate day)
{
    const ShiftRecord* shown = shownShift(*WeekView, shiftId);
    if (!shown || serverId == 0 || !day.isValid())
        return;
    WeekView->setNotice(QString());
    const QString what = QStringLiteral("move of ") + shown->employeeName() + QStringLiteral("'s shift");
    const std::optional<ShiftStore::Shift> before = ShiftStore().load(int(shiftId));
    ShiftStore::Outcome outcome = ShiftStore::Outcome::DeletedElsewhere;
    ShiftStore::Shift after;
    // Same checks as deletion: a row changed since the grid showed it is refused, and a missing
    // row leaves DeletedElsewhere.
    if (before && !stillAsShown(*shown, *before)) {
        outcome = ShiftStore::Outcome::ChangedElsewhere;
    } else if (before) {
        // Same times of day on the new day; another employee at their own
        // rate for the position where they hold it.
        after = *before;
        // The offset is counted from the shift's date, or from its start's date when no date is
        // set. For example, a Monday 22:00–06:00 shift dropped on Wednesday gives 2 days; start
        // and end both move by 2, so the end still falls on the following day.
        const qint64 days = (before->date.isValid() ? before->date : before->times.start.date()).daysTo(day);
        after.date = day;
        after.times = {before->times.start.addDays(days), before->times.end.addDays(days)};
        if (serverId != before->serverId) {
            after.serverId = serverId;
            // The target employee's rates come from the rates the week shows. If they do not hold
            // the position, the moved shift keeps its old rate.
            const QHash<int, Decimal4> rates = WeekRatesShown.value(serverId);
            if (rates.contains(before->positionId))
                after.rate = rates.value(before->positionId);
        }
        outcome = ShiftStore().update(*before, after);
    }
    // On failure nothing goes on the undo stack and the grid is reloaded to match the database.
    if (outcome != ShiftStore::Outcome::Saved) {
        Messages::error(ShiftStore::message(outcome));
        ReloadShownDay();
        return;
    }
    // The step holds both the row before and the row after, so undo and redo can each write one of
    // them back.
    RecordShiftChange(new ShiftCommands::Edit(ShiftKey(int(shiftId)), what, &UndoRefusal, *before, after));
    ReloadShownDay();
    WeekView->setNotice(WeekView->weekModel()->marks().noticeFor(shiftId));
}

void TfrmSchedule::WeekViewPaste(int serverId, QDate day)
{
    if (CurrentScheduleID == 0 || serverId == 0 || !day.isValid())
        return;
    WeekView->setNotice(QString());
    const Planning::ShiftClipboard& clipboard = Planning::ShiftClipboard::shared();
    // The times kept, the first copied day on day, the employee the cell's.
    QList<ShiftStore::Shift> rows = clipboard.placed({CurrentScheduleID, day, std::nullopt, serverId});
    const QHash<int, Decimal4> rates = WeekRatesShown.value(serverId);
    // Row i of the placed list pairs with copied shift i. Its rate is replaced, in plain form,
    // only when the cell's employee differs from the copied one and holds that position.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].serverId != clipboard.shifts()[i].serverId && rates.contains(rows[i].positionId))
            rows[i].rate = rates.value(rows[i].positionId).formatPlain();
    // All pasted shifts go through AddShifts under one caption, and only the rows it returns are
    // checked for notices.
    const QList<ShiftStore::Shift> added =
        AddShifts(rows, QStringLiteral("paste of shifts for ") + Planning::employeeName(serverId), false);
    // The notices of the added shifts that have one are joined with spaces; when none do, the
    // empty result clears the notice.
    QStringList notices;
    for (const ShiftStore::Shift& s : added)
        if (const QString n = WeekView->weekModel()->marks().noticeFor(s.id); !n.isEmpty())
            notices << n;
    WeekView->setNotice(notices.join(u' '));
}
