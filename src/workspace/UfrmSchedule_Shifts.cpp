/*
 * Edits of assigned shifts from the timeline: adding through a dialog, moving or stretching a bar,
 * deleting, giving a shift to another employee, and editing. Open bars are sent to the open-shift
 * handlers first. Each write is checked against the shift as it was loaded, either from
 * LoadedShifts or from a fresh load. A refused write shows a message and reloads the day, and a
 * successful one records an undo command through RecordShiftChange. After a bar changes, writeBack
 * refreshes the caption, statistics and planning figures before the notice is built from them.
 */
#include "UfrmSchedule.h"

#include "ShiftCommands.h"
#include "TimelineRange.h"
#include "uikit/MessageBoxes.h"
#include "data/FbError.h"
#include "data/LocaleFormat.h"
#include "data/ShiftStore.h"
#include "data/UdmMain.h"
#include "dialogs/ShiftTimes.h"
#include "dialogs/UfrmAddShift.h"
#include "dialogs/UfrmWhoCanTake.h"
#include "planning/PlanningQueries.h"
#include "widgets/MoneyEdit.h"
#include "widgets/Planner.h"

#include <QComboBox>
#include <QTimeEdit>
#include <memory>

namespace {

// Until it is shown, the dialog is ours to free; once shown, it frees itself.
int showShiftDialog(std::unique_ptr<TfrmAddShift> dialog)
{
    // Ownership leaves the unique_ptr at the moment the dialog is shown.
    return Messages::execModal(*dialog.release());
}

// The employee as the timeline names them, also when they are gone.
QString employeeShown(int serverId)
{
    const QString name = Planning::employeeName(serverId);
    return name.isEmpty() ? Timeline::employeeGone() : name;
}

// dropAt: where an employee was dropped on the timeline; the shift starts there.
void newShift(TfrmSchedule& w, const QDateTime& dropAt = QDateTime())
{
    // Both a selected employee and an open schedule are required, and a lack of either gets the
    // same message.
    const int serverID = w.SelectedEmployeeID();
    if (serverID == 0 || w.CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    auto dialog = std::make_unique<TfrmAddShift>();
    dialog->setWindowTitle(QStringLiteral("Add Shift for ") + w.SelectedEmployeeText());
    dialog->ShiftSchedulerID = w.CurrentScheduleID;
    dialog->ShiftServerID = serverID;
    // Both dates are midnight of the shown day; the times of day come from the dialog's time
    // edits.
    dialog->ShiftEndDate = LocaleFormat::wallClock(w.shownDate());
    dialog->ShiftStartDate = dialog->ShiftEndDate;
    dialog->FillPositions();
    // A drop is used only when it falls on the shown day. Start and end are both set to the drop
    // time.
    if (dropAt.isValid() && dropAt.date() == w.shownDate()) {
        dialog->dpStart->setTime(dropAt.time());
        dialog->dpEnd->setTime(dropAt.time());
    }
    // The callback holds w by reference, so the form must outlive the dialog. true records an
    // addition, where a deletion passes false.
    dialog->OnSaved = [&w](const ShiftStore::Shift& saved) {
        w.RecordShiftChange(new ShiftCommands::Presence(
            w.ShiftKey(saved.id), QStringLiteral("new shift for ") + employeeShown(saved.serverId),
            &w.UndoRefusal, saved, true));
    };
    if (showShiftDialog(std::move(dialog)) == QDialog::Accepted)
        w.ReloadShownDay();
}

// "move of Ann Lee's shift"; "move of a shift (employee no longer on file)"
QString changeOf(const QString& kind, const QString& name)
{
    // An empty name, meaning the employee is gone, gives the "a shift" wording.
    if (name.isEmpty())
        return kind + QStringLiteral(" of a shift ") + Timeline::employeeGone();
    return kind + QStringLiteral(" of ") + name + QStringLiteral("'s shift");
}

QString changeOf(const QString& kind, int serverId)
{
    return changeOf(kind, Planning::employeeName(serverId));
}

// Written as the user left it; then told, without stopping the work, when
// the change made a double booking, broke a rule or crossed a limit of hours.
void tellDoubleBooking(TfrmSchedule& w, const TPlannerItem* item, const std::optional<QString>& limit)
{
    QStringList notice;
    const QString broken = w.ChangeNotice(item);
    if (!broken.isEmpty())
        notice << broken;
    if (limit)
        notice << *limit;
    // The parts are joined with spaces. When there are none, the empty text hides the notice
    // panel.
    w.ShowNotice(notice.join(u' '));
}

// A bar moved or stretched: its times of day on the day shown are the
// shift's new times; the bar then shows them as stored. The write reads the
// day again in its own statement: the figures follow from what it read.
void writeBack(TfrmSchedule& w, TPlannerItem* item, const QString& kind)
{
    if (!item)
        return;
    const int id = item->Tag;
    // As loaded: the write goes through only while the shift still is so.
    const ShiftStore::Shift before = w.LoadedShifts.value(id);
    const QString name = w.shownEmployeeName(before.serverId);
    const ShiftTimes::Span span = ShiftTimes::fromItem(w.shownDate(), item->ItemStartTime, item->ItemEndTime);
    const QString hours = ShiftTimes::hoursText(span);
    // On refusal WriteShiftTimes has already shown the error and reloaded the day, so nothing more
    // is done here.
    if (!w.WriteShiftTimes(id, {span.start, span.end}, hours))
        return;
    // Shown from here on: a later load reads the day again.
    w.keepShownDayRead();
    w.RecordShiftChange(new ShiftCommands::Times(w.ShiftKey(id), changeOf(kind, name), &w.UndoRefusal, before.times,
                                                 before.hours, {span.start, span.end}, hours));
    // The bar is set to the stored span, so it shows the times as written rather than as dragged.
    item->ItemStartTime = span.start;
    item->ItemEndTime = span.end;
    w.ShowShiftCaption(item);
    w.FillStatsGrid();
    // These run before the notice because ChangeNotice reads the Marked flag and RuleBreaksShown
    // that ShowPlanningFigures sets.
    w.ShowPlanningFigures();
    const std::optional<QString> limit =
        w.LimitNoticeAfterChange(before.serverId, name, before.hours.isNull() ? Decimal4() : before.hours.asMoney(),
                                 Decimal4::parse(hours).value_or(Decimal4()));
    tellDoubleBooking(w, item, limit);
}

} // namespace

// scheduleId keys LoadedShifts. The loaded times go to moveTimes as the expected old times, so a
// shift changed elsewhere is not overwritten.
bool TfrmSchedule::WriteShiftTimes(int scheduleId, const ShiftStore::Times& times, const QString& hours)
{
    ShiftStore::Outcome outcome;
    try {
        const auto follow = followShownDay();
        outcome = ShiftStore().moveTimes(scheduleId, LoadedShifts.value(scheduleId).times, times, hours);
    } catch (const DatabaseError&) {
        // The bar goes back to where the database has it.
        try {
            ReloadShownDay();
        } catch (const std::exception&) {
        }
        throw;
    }
    if (outcome == ShiftStore::Outcome::Saved) {
        // Updating the cached copy makes the next move of this bar compare against the times just
        // written.
        if (const auto loaded = LoadedShifts.find(scheduleId); loaded != LoadedShifts.end()) {
            loaded->times = times;
            loaded->hours = hours;
        }
        return true;
    }
    Messages::error(ShiftStore::message(outcome));
    ReloadShownDay();
    return false;
}

bool TfrmSchedule::PlannerDragOver()
{
    // Drops onto the timeline are accepted only while a schedule is open.
    return CurrentScheduleID != 0;
}

void TfrmSchedule::PlannerDragDrop()
{
    newShift(*this, Planner->dropTime());
}

void TfrmSchedule::AddShiftforEmployee1Click()
{
    newShift(*this);
}

void TfrmSchedule::PlannerItemMove(TPlannerItem* Item)
{
    if (isOpenBar(Item))
        return OpenBarChanged(Item, false);
    writeBack(*this, Item, QStringLiteral("move"));
}

void TfrmSchedule::PlannerItemSize(TPlannerItem* Item)
{
    if (isOpenBar(Item))
        return OpenBarChanged(Item, true);
    writeBack(*this, Item, QStringLiteral("stretch"));
}

void TfrmSchedule::PlannerItemDblClick(TPlannerItem* Item)
{
    if (isOpenBar(Item))
        return WhoCanTakeOpenShift(Item);
    EditShift(Item);
}

void TfrmSchedule::Edit1Click()
{
    if (isOpenBar(Planner->selectedItem()))
        return WhoCanTakeOpenShift(Planner->selectedItem());
    EditShift(Planner->selectedItem());
}

void TfrmSchedule::Delete1Click()
{
    // A multiple selection goes to DeleteSelectedShifts, bypassing this single-shift confirmation.
    if (Planner->selectedItems().size() > 1) {
        DeleteSelectedShifts();
        return;
    }
    const TPlannerItem* item = Planner->selectedItem();
    if (!item)
        return;
    if (isOpenBar(item))
        return DeleteOpenShift(item);
    if (!Messages::confirm(QStringLiteral("You are about to delete a Shift from the current Schedule for: ")
                           + item->CaptionText + QStringLiteral("\r\n\r\nContinue?"), Messages::Default::No))
        return;
    const int id = item->Tag;
    // The row as it goes, so that an undo can bring it back.
    const std::optional<ShiftStore::Shift> row = ShiftStore().load(id);
    // Deleted only while it is still as the timeline shows it.
    ShiftStore::Shift shown = LoadedShifts.value(id);
    shown.id = id;
    const ShiftStore::Outcome outcome = ShiftStore().remove(shown);
    if (outcome != ShiftStore::Outcome::Saved)
        Messages::error(ShiftStore::message(outcome));
    else if (row)
        RecordShiftChange(new ShiftCommands::Presence(ShiftKey(id), changeOf(QStringLiteral("deletion"), row->serverId),
                                                      &UndoRefusal, *row, false));
    // The day is reloaded on every outcome, saved or refused.
    ReloadShownDay();
}

void TfrmSchedule::WhoCanTake1Click()
{
    const TPlannerItem* item = Planner->selectedItem();
    if (!item)
        return;
    if (isOpenBar(item))
        return WhoCanTakeOpenShift(item);
    // A fresh load rather than LoadedShifts, so the shift handed over and the undo's "before" are
    // the stored row.
    const std::optional<ShiftStore::Shift> before = ShiftStore().load(item->Tag);
    if (!before) {
        Messages::error(ShiftStore::message(ShiftStore::Outcome::DeletedElsewhere));
        ReloadShownDay();
        return;
    }
    // Hours that do not parse count as 0.
    const Decimal4 hours = Decimal4::parse(before->hours.asString()).value_or(Decimal4());
    auto* list = new TfrmWhoCanTake({before->id, before->positionId, before->times.start, before->times.end, hours},
                                    item->CaptionText, this);
    std::optional<Planning::Offer> chosen;
    // The chosen offer is copied only when the dialog is accepted; the dialog is the connection's
    // context.
    QObject::connect(list, &QDialog::accepted, list, [&chosen, list] { chosen = list->Chosen; });
    // Cancelling, having no offer or picking the current employee leaves the shift unchanged.
    if (Messages::execModal(*list) != QDialog::Accepted || !chosen || chosen->serverId == before->serverId)
        return;
    // The shift goes to them at their rate for the position.
    ShiftStore::Shift after = *before;
    after.serverId = chosen->serverId;
    after.rate = chosen->rate;
    // before is passed so the update is refused if the row changed since it was loaded.
    const ShiftStore::Outcome outcome = ShiftStore().update(*before, after);
    if (outcome != ShiftStore::Outcome::Saved) {
        Messages::error(ShiftStore::message(outcome));
        ReloadShownDay();
        return;
    }
    RecordShiftChange(new ShiftCommands::Edit(ShiftKey(before->id),
                                              QStringLiteral("giving of ") + Planning::employeeName(before->serverId)
                                                  + QStringLiteral("'s shift to ") + chosen->name,
                                              &UndoRefusal, *before, after));
    ReloadShownDay();
    // After the reload the bar with this shift id is found again, and its notice is shown.
    for (const auto& i : Planner->items())
        if (i->Tag == before->id)
            ShowNotice(ChangeNotice(i.get()));
}

QString TfrmSchedule::PlannerItemBalloon(TPlannerItem* Item)
{
    if (isOpenBar(Item))
        return QStringLiteral("Nobody works this shift yet. Drag it onto an employee's row to give it to them, or "
                              "double-click it to see who can take it");
    const QString body = QStringLiteral("Use your mouse to drag the shift to a different time or hover your mouse cursor over "
                                        "the left or right edge to resize the shift");
    // A double booking is said under the usual text.
    const QString overlap = OverlapText(Item);
    QString text = overlap.isEmpty() ? body : body + QStringLiteral("\n\nDouble booked: ") + overlap;
    // A null Item looks up key 0.
    for (const Planning::Verdict& v : RuleBreaksShown.value(Item ? Item->Tag : 0))
        text += QStringLiteral("\n") + v.sentence;
    if (const QString note = LoadedShifts.value(Item ? Item->Tag : 0).note; !note.isEmpty())
        text += QStringLiteral("\n\nNote: ") + note;
    return text;
}

void TfrmSchedule::EditShift(TPlannerItem* Item)
{
    if (Item)
        EditShiftById(Item->Tag, Item->CaptionText, shownDate());
}

void TfrmSchedule::EditShiftById(int scheduleID, const QString& caption, QDate day)
{
    // The EditRead is held for the whole dialog and closed on both exit paths.
    ShiftStore::EditRead read(scheduleID);
    const std::optional<ShiftStore::Shift> loaded = ShiftStore().load(scheduleID);
    // The shift must exist both through the EditRead and through a plain load; otherwise it is
    // reported as deleted elsewhere.
    if (!read.row() || !loaded) {
        Messages::error(ShiftStore::message(ShiftStore::Outcome::DeletedElsewhere));
        read.close();
        ReloadShownDay();
        return;
    }
    const ShiftStore::Shift& shown = *read.row();
    auto dialog = std::make_unique<TfrmAddShift>();
    dialog->setWindowTitle(QStringLiteral("Editing ") + caption);
    dialog->ShiftEndDate = LocaleFormat::wallClock(day);
    dialog->ShiftStartDate = dialog->ShiftEndDate;
    dialog->ShiftServerID = shown.serverId;
    dialog->FillPositions();
    dialog->IsEditing = true;
    dialog->ShiftScheduleID = scheduleID;
    dialog->LoadedShift = loaded;
    // The plain-loaded row, captured by value, is the undo's "before".
    dialog->OnSaved = [this, before = *loaded](const ShiftStore::Shift& after) {
        RecordShiftChange(new ShiftCommands::Edit(ShiftKey(before.id),
                                                  changeOf(QStringLiteral("edit"), shownEmployeeName(before.serverId)),
                                                  &UndoRefusal, before, after));
    };
    dialog->QuestionsBeforeSave = questionsFromShownDay();
    // Chosen from code: no rate look-up.
    dialog->cboPositions->setCurrentIndex(dialog->cboPositions->findData(shown.positionId));
    dialog->meRate->setStoredValue(shown.rate.asMoney());
    dialog->dpStart->setTime(shown.times.start.time());
    dialog->dpEnd->setTime(shown.times.end.time());
    const qint64 closing = shown.closing.asInteger();
    // Stored values 0 and 1 select that index; any other value leaves the combo unselected.
    dialog->cboClosing->setCurrentIndex(closing == 0 || closing == 1 ? int(closing) : -1);
    dialog->eNote->setText(loaded->note);
    // Its save reads the day again in the write's own statement.
    const auto follow = followShownDay();
    if (showShiftDialog(std::move(dialog)) == QDialog::Accepted) {
        ChooseShownDay();
        OpenSelectedSchedule(false);
    }
    read.close();
}
