// Working in the week grid: a new shift on an employee's empty day, editing,
// deleting, moving a shift to another day or employee, and pasting copied
// shifts. Every change goes through the checked shift writes and is one
// step on the workspace's undo stack; what it breaks is told under the grid.

#include "UfrmSchedule.h"

#include "ShiftCommands.h"
#include "TimelineRange.h"
#include "app/MessageBoxes.h"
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
#include <QUndoStack>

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

void TfrmSchedule::WeekViewNewShift(int serverId, QDate day)
{
    if (CurrentScheduleID == 0 || serverId == 0 || !day.isValid()) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    WeekView->setNotice(QString());
    QList<Planning::ShiftSpan> history;
    for (const AvailabilityStore::ShiftRow& r :
         AvailabilityStore().shiftsOf(serverId, day.addDays(-7 * kUsualWeeks), day.addDays(6)))
        history.append({r.id, r.serverId, r.start, r.end, {}, {}, r.positionId, r.schedulerId, r.hours});
    const std::optional<Planning::UsualShift> usual = Planning::usualShift(history);

    // The dialog adds for the employee chosen in the list: the list follows the grid.
    for (int i = 0; i < lbEmps->count(); ++i)
        if (lbEmps->item(i)->data(Qt::UserRole).toInt() == serverId)
            lbEmps->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    auto* dialog = new TfrmAddShift();
    dialog->setWindowTitle(QStringLiteral("Add Shift for ") + Planning::employeeName(serverId));
    dialog->ShiftSchedulerID = CurrentScheduleID;
    dialog->ShiftServerID = serverId;
    dialog->ShiftEndDate = LocaleFormat::wallClock(day);
    dialog->ShiftStartDate = dialog->ShiftEndDate;
    dialog->FillPositions();
    if (usual) {
        const int at = dialog->cboPositions->findData(usual->positionId);
        if (at >= 0) {
            dialog->cboPositions->setCurrentIndex(at);
            dialog->cboPositionsChange(); // their rate for it
        }
        dialog->dpStart->setTime(usual->start);
        dialog->dpEnd->setTime(usual->end);
    }
    qint64 made = 0;
    dialog->OnSaved = [this, &made](const ShiftStore::Shift& saved) {
        made = saved.id;
        RecordShiftChange(new ShiftCommands::Presence(ShiftKey(saved.id),
                                                      QStringLiteral("new shift for ") + Planning::employeeName(saved.serverId),
                                                      &UndoRefusal, saved, true));
    };
    if (Messages::execModal(*dialog) != QDialog::Accepted)
        return;
    ReloadShownDay();
    WeekView->setNotice(WeekView->weekModel()->marks().noticeFor(made));
}

void TfrmSchedule::WeekViewEditShift(qint64 shiftId)
{
    const ShiftRecord* shown = shownShift(*WeekView, shiftId);
    if (!shown)
        return;
    WeekView->setNotice(QString());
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
    const std::optional<ShiftStore::Shift> row = ShiftStore().load(int(shiftId));
    ShiftStore::Outcome outcome = ShiftStore::Outcome::DeletedElsewhere;
    if (row)
        outcome = stillAsShown(*shown, *row) ? ShiftStore().remove(*row) : ShiftStore::Outcome::ChangedElsewhere;
    if (outcome != ShiftStore::Outcome::Saved)
        Messages::error(ShiftStore::message(outcome));
    else
        RecordShiftChange(new ShiftCommands::Presence(ShiftKey(int(shiftId)),
                                                      QStringLiteral("deletion of ") + shown->employeeName()
                                                          + QStringLiteral("'s shift"),
                                                      &UndoRefusal, *row, false));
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
    if (before && !stillAsShown(*shown, *before)) {
        outcome = ShiftStore::Outcome::ChangedElsewhere;
    } else if (before) {
        // Same times of day on the new day; another employee at their own
        // rate for the position where they hold it.
        after = *before;
        const qint64 days = (before->date.isValid() ? before->date : before->times.start.date()).daysTo(day);
        after.date = day;
        after.times = {before->times.start.addDays(days), before->times.end.addDays(days)};
        if (serverId != before->serverId) {
            after.serverId = serverId;
            const QHash<int, Decimal4> rates = WeekRatesShown.value(serverId);
            if (rates.contains(before->positionId))
                after.rate = rates.value(before->positionId);
        }
        outcome = ShiftStore().update(*before, after);
    }
    if (outcome != ShiftStore::Outcome::Saved) {
        Messages::error(ShiftStore::message(outcome));
        ReloadShownDay();
        return;
    }
    RecordShiftChange(new ShiftCommands::Edit(ShiftKey(int(shiftId)), what, &UndoRefusal, *before, after));
    ReloadShownDay();
    WeekView->setNotice(WeekView->weekModel()->marks().noticeFor(shiftId));
}

void TfrmSchedule::WeekViewPaste(const ShiftClipboard& shifts, int serverId, QDate day)
{
    if (CurrentScheduleID == 0 || serverId == 0 || !day.isValid())
        return;
    WeekView->setNotice(QString());
    // Every pasted shift lands on a day of the schedule, or none is pasted.
    const QDate first = CurrentScheduleStart.date();
    const QDate last = CurrentScheduleEnd.date();
    for (const ShiftClipboard::Entry& e : shifts.entries) {
        const QDate on = day.addDays(e.dayOffset);
        if (on < first || on > last) {
            Messages::error(QStringLiteral("A shift pasted here would fall on %1, outside the schedule (%2 to %3). "
                                           "Nothing was pasted.")
                                .arg(LocaleFormat::shortDate(on), LocaleFormat::shortDate(first),
                                     LocaleFormat::shortDate(last)));
            return;
        }
    }
    const QString name = Planning::employeeName(serverId);
    const QHash<int, Decimal4> rates = WeekRatesShown.value(serverId);
    QList<int> made;
    QString refused;
    for (const ShiftClipboard::Entry& e : shifts.entries) {
        const ShiftTimes::Span span{ShiftClipboard::startOn(e, day), ShiftClipboard::endOn(e, day)};
        ShiftStore::Shift s;
        s.schedulerId = CurrentScheduleID;
        s.serverId = serverId;
        s.positionId = e.positionId;
        s.date = day.addDays(e.dayOffset);
        s.times = {span.start, span.end};
        s.closing = FbValue(e.closing ? 1 : 0);
        s.rate = rates.contains(e.positionId) ? FbValue(rates.value(e.positionId))
            : e.rate.isEmpty()                ? FbValue()
                                              : FbValue(e.rate);
        s.hours = ShiftTimes::hoursText(span);
        const ShiftStore::Outcome outcome = ShiftStore().insert(s);
        if (outcome != ShiftStore::Outcome::Saved) {
            refused = ShiftStore::message(outcome);
            break;
        }
        // All the pasted shifts are one step.
        if (made.isEmpty())
            UndoStack->beginMacro(QStringLiteral("paste of shifts for ") + name);
        made << s.id;
        RecordShiftChange(new ShiftCommands::Presence(ShiftKey(s.id), QStringLiteral("new shift for ") + name,
                                                      &UndoRefusal, s, true));
    }
    if (!made.isEmpty())
        UndoStack->endMacro();
    if (!refused.isEmpty())
        Messages::error(refused);
    ReloadShownDay();
    QStringList notices;
    for (int id : made)
        if (const QString n = WeekView->weekModel()->marks().noticeFor(id); !n.isEmpty())
            notices << n;
    WeekView->setNotice(notices.join(u' '));
}
