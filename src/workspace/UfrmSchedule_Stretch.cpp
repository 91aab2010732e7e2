// "Who can take this time": from an empty stretch of a timeline row to a new
// shift for the employee chosen from the list.

#include "UfrmSchedule.h"

#include "ShiftCommands.h"
#include "uikit/MessageBoxes.h"
#include "data/LocaleFormat.h"
#include "data/ShiftStore.h"
#include "dialogs/ShiftTimes.h"
#include "dialogs/UfrmWhoCanTake.h"
#include "planning/PlanningQueries.h"
#include "planning/Preferences.h"
#include "widgets/Planner.h"

#include <QComboBox>

namespace {

// The positions of the filter, which lists them all.
QList<std::pair<int, QString>> positionsOf(const QComboBox& filter)
{
    QList<std::pair<int, QString>> out;
    // Starts at index 1, leaving out the filter's first entry, which WhoCanTakeTime1Click treats
    // as no position chosen.
    for (int i = 1; i < filter.count(); ++i)
        out.append({filter.itemData(i).toInt(), filter.itemText(i)});
    return out;
}

} // namespace

void TfrmSchedule::WhoCanTakeTime1Click()
{
    const TPlanner::Stretch stretch = Planner->menuStretch();
    if (!stretch.isValid())
        return;
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    const QList<std::pair<int, QString>> positions = positionsOf(*cboPosition);
    if (positions.isEmpty()) {
        Messages::error(QStringLiteral("There are no positions to give a shift for."));
        return;
    }
    // The position filter's, when one is chosen; else that of the row's shift.
    int positionId = cboPosition->currentIndex() > 0 ? cboPosition->currentData().toInt() : 0;
    // With no filter, the first item on the stretch's row whose stored shift has a nonzero
    // position supplies it; if none does, 0 goes to the list.
    for (const auto& item : Planner->items())
        if (positionId == 0 && item->ItemPos == stretch.row)
            positionId = LoadedShifts.value(item->Tag).positionId;

    const ShiftTimes::Span span{stretch.start, stretch.end};
    const QString hours = ShiftTimes::hoursText(span);
    // The number comes from the same text that the shift stores as its hours, so the list, the
    // questions and the saved shift agree; text that cannot be read gives zero.
    const Decimal4 hoursValue = Decimal4::parse(hours).value_or(Decimal4());
    const QString what = LocaleFormat::weekdayName(span.start.date()) + u' ' + LocaleFormat::shortDate(span.start.date())
        + u' ' + LocaleFormat::longTime(span.start.time()) + QStringLiteral(" to ") + LocaleFormat::longTime(span.end.time())
        + QStringLiteral(" (") + hoursValue.format2() + QStringLiteral(" hours)");
    auto* list = new TfrmWhoCanTake({0, positionId, span.start, span.end, hoursValue}, what, positions, this);
    list->setWindowTitle(QStringLiteral("Who Can Take This Time"));
    std::optional<Planning::Offer> chosen;
    int chosenPosition = positionId;
    // The lambda holds references to these locals; it fires inside execModal below, while they
    // still live.
    QObject::connect(list, &QDialog::accepted, list, [&chosen, &chosenPosition, list] {
        chosen = list->Chosen;
        chosenPosition = list->shift().positionId;
    });
    // A cancelled list, or one accepted with nothing chosen, writes nothing.
    if (Messages::execModal(*list) != QDialog::Accepted || !chosen)
        return;

    // The questions the shift dialog asks before it saves.
    const QDate day = shownDate();
    // The first question refused stops before any write.
    for (const QString& q : Planning::questionsBeforeSave(chosen->serverId, day, span.start, span.end, hoursValue, 0,
                                                          Preferences::limits()))
        if (!Messages::confirm(q))
            return;
    ShiftStore::Shift shift;
    shift.schedulerId = CurrentScheduleID;
    shift.serverId = chosen->serverId;
    shift.positionId = chosenPosition;
    shift.date = day;
    shift.times = {span.start, span.end};
    shift.closing = 0;
    shift.rate = chosen->rate.formatPlain();
    shift.hours = hours;
    const ShiftStore::Outcome outcome = ShiftStore().insert(shift);
    if (outcome != ShiftStore::Outcome::Saved) {
        Messages::error(ShiftStore::message(outcome));
        // The day is read again so the timeline shows what the database holds after the failed
        // insert.
        ReloadShownDay();
        return;
    }
    // The command is keyed by the shared key for the new shift's id, so later undo steps can
    // follow it, and refusals go to UndoRefusal.
    RecordShiftChange(new ShiftCommands::Presence(ShiftKey(shift.id), QStringLiteral("new shift for ") + chosen->name,
                                                  &UndoRefusal, shift, true));
    ReloadShownDay();
}
