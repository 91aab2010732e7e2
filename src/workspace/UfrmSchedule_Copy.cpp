// Several shifts at once: copy, paste and duplicate of the selected bars, a
// day copied to other days, a week copied into the open schedule, and moves,
// deletes and position changes of a selection. Each is one question for
// every rule broken, one transaction and one undo step.

#include "UfrmSchedule.h"

#include "ShiftCommands.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "data/ShiftBatch.h"
#include "dialogs/ShiftTimes.h"
#include "dialogs/UfrmCopyDays.h"
#include "planning/ManyShifts.h"
#include "planning/PlanningQueries.h"
#include "planning/Preferences.h"
#include "planning/ShiftClipboard.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using Shift = ShiftStore::Shift;

// Employees' names, looked up once each per step.
class Names {
public:
    // Looks up each server id once through Planning::employeeName and keeps the answer for the
    // life of this Names object. An empty name is stored as the placeholder text, so later calls
    // for that id give the placeholder without a second lookup.
    QString of(int serverId)
    {
        if (!m_names.contains(serverId)) {
            const QString name = Planning::employeeName(serverId);
            m_names.insert(serverId, name.isEmpty() ? QStringLiteral("(employee no longer on file)") : name);
        }
        return m_names.value(serverId);
    }

private:
    QHash<int, QString> m_names;
};

// Gives the locale's short weekday name, a space, then LocaleFormat's short date, for example "Sat
// 3/7/2026" as in the shiftText example below.
QString dayText(QDate d)
{
    return QLocale().toString(d, QStringLiteral("ddd ")) + LocaleFormat::shortDate(d);
}

QString timeText(const QDateTime& t)
{
    // The time is shown on a 12-hour clock with AM/PM and no leading zero on the hour, so 17:00
    // becomes "5:00 PM". The date part of t is dropped.
    return t.time().toString(QStringLiteral("h:mm AP"));
}

// "Ann Lee, Sat 3/7/2026 9:00 AM-5:00 PM"
QString shiftText(Names& names, const Shift& s)
{
    return names.of(s.serverId) + QStringLiteral(", ") + dayText(s.date) + u' ' + timeText(s.times.start) + u'-'
        + timeText(s.times.end);
}

// Picks the singular word only for exactly 1: 1 gives "1 shift", while 0 gives "0 shifts" and 3
// gives "3 shifts".
QString counted(qsizetype n, const QString& one, const QString& many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

QString shiftsWord(qsizetype n)
{
    return counted(n, QStringLiteral("shift"), QStringLiteral("shifts"));
}

// Gives one key per row, in the order of rows. ShiftCommands::Many receives these keys alongside
// the same rows, so both lists must keep that order.
std::vector<ShiftCommands::Key> keysOf(TfrmSchedule& w, const QList<Shift>& rows)
{
    std::vector<ShiftCommands::Key> keys;
    keys.reserve(size_t(rows.size()));
    for (const Shift& r : rows)
        keys.push_back(w.ShiftKey(r.id));
    return keys;
}

// Every action is parented to the window. Only one given a key sequence is also added to the
// Planner, with a widget-level context, so its shortcut fires only while the Planner has focus.
// Actions without keys are reached only through menus and labels.
QAction* timelineAction(TfrmSchedule& w, const QString& text, const QKeySequence& keys)
{
    auto* a = new QAction(text, &w);
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        // The week grid has keys of its own.
        a->setShortcutContext(Qt::WidgetShortcut);
        w.Planner->addAction(a);
    }
    return a;
}

} // namespace

// Builds the copy and paste actions, the two popup menus and the two tool-panel links, then wires
// each to its handler. The same QAction objects are shared between the timeline popup and the
// empty-area popup, so Paste behaves the same from either menu.
void TfrmSchedule::buildCopyPaste()
{
    actCopyShifts = timelineAction(*this, QStringLiteral("Copy"), QKeySequence::Copy);
    actPasteShifts = timelineAction(*this, QStringLiteral("Paste"), QKeySequence::Paste);
    actDuplicateShifts = timelineAction(*this, QStringLiteral("Duplicate onto the Next Day"), QKeySequence(Qt::CTRL | Qt::Key_D));
    actCopyDay = timelineAction(*this, QStringLiteral("Copy This Day to Other Days..."), {});
    actCopyWeek = timelineAction(*this, QStringLiteral("Copy a Week into This Schedule..."), {});
    mnuChangePosition = new QMenu(QStringLiteral("Change Position"), this);
    mnuChangePosition->setStyleSheet(tmsPopTimeLine->styleSheet());

    tmsPopTimeLine->addSeparator();
    tmsPopTimeLine->addAction(actCopyShifts);
    tmsPopTimeLine->addAction(actPasteShifts);
    tmsPopTimeLine->addAction(actDuplicateShifts);
    tmsPopTimeLine->addMenu(mnuChangePosition);
    tmsPopEmpty = new QMenu(this);
    tmsPopEmpty->setStyleSheet(tmsPopTimeLine->styleSheet());
    tmsPopEmpty->addAction(actPasteShifts);
    tmsPopEmpty->addSeparator();
    tmsPopEmpty->addAction(actCopyDay);
    tmsPopEmpty->addAction(actCopyWeek);
    Planner->setEmptyPopupMenu(tmsPopEmpty);

    lblCopyDay = new TLinkLabel(QStringLiteral("Copy This Day to Other Days..."), AdvToolPanel3);
    lblCopyDay->setToolTip(QStringLiteral("Copy the shifts of the day shown to other days of this schedule"));
    lblCopyWeek = new TLinkLabel(QStringLiteral("Copy a Week into This Schedule..."), AdvToolPanel3);
    lblCopyWeek->setToolTip(QStringLiteral("Add the shifts of last week, or of any week, to this schedule"));
    // Each link is inserted before the last item of the panel's column. If the panel's layout is
    // not a QVBoxLayout, the labels are created but never placed.
    if (auto* col = qobject_cast<QVBoxLayout*>(AdvToolPanel3->layout())) {
        for (TLinkLabel* l : {lblCopyDay, lblCopyWeek}) {
            l->setFont(lblPrintSchedule->font());
            col->insertWidget(col->count() - 1, l);
        }
    }

    using ProgramErrors::guarded;
    connect(actCopyShifts, &QAction::triggered, this, guarded([this] { CopyShiftsClick(); }));
    connect(actPasteShifts, &QAction::triggered, this, guarded([this] { PasteShiftsClick(); }));
    connect(actDuplicateShifts, &QAction::triggered, this, guarded([this] { DuplicateShiftsClick(); }));
    connect(actCopyDay, &QAction::triggered, this, guarded([this] { CopyDayClick(); }));
    connect(actCopyWeek, &QAction::triggered, this, guarded([this] { CopyWeekClick(); }));
    connect(lblCopyDay, &TLinkLabel::clicked, this, guarded([this] { CopyDayClick(); }));
    connect(lblCopyWeek, &TLinkLabel::clicked, this, guarded([this] { CopyWeekClick(); }));
    connect(Planner, &TPlanner::selectionMoved, this,
            guarded([this](const QList<TPlannerItem*>& items) { PlannerSelectionMoved(items); }));
    connect(Planner, &TPlanner::selectionDeleteRequested, this, guarded([this] { DeleteSelectedShifts(); }));
    // The positions as the position filter lists them.
    connect(mnuChangePosition, &QMenu::aboutToShow, this, [this] {
        // The menu is emptied and refilled each time it opens, so it follows the position filter's
        // current list. Index 0 of the filter is skipped. Each action captures the position id
        // from the filter's item data.
        mnuChangePosition->clear();
        for (int i = 1; i < cboPosition->count(); ++i) {
            const int id = cboPosition->itemData(i).toInt();
            connect(mnuChangePosition->addAction(cboPosition->itemText(i)), &QAction::triggered, this,
                    guarded([this, id] { ChangePositionClick(id); }));
        }
    });
}

// Goes through the Planner's selected items in the order the Planner returns them. Items whose Tag
// is not in LoadedShifts are skipped. The id of each returned shift is taken from its item's Tag.
QList<ShiftStore::Shift> TfrmSchedule::SelectedShifts() const
{
    QList<Shift> rows;
    for (const TPlannerItem* item : Planner->selectedItems()) {
        if (!LoadedShifts.contains(item->Tag))
            continue;
        Shift s = LoadedShifts.value(item->Tag);
        s.id = item->Tag;
        rows << s;
    }
    return rows;
}

// Selects the Planner items whose Tag is in ids. Ids with no bar on the shown day are simply left
// unselected.
void TfrmSchedule::selectShifts(const QList<int>& ids)
{
    QList<TPlannerItem*> items;
    for (const auto& item : Planner->items())
        if (ids.contains(item->Tag))
            items << item.get();
    Planner->setSelectedItems(items);
}

// Does nothing when no loaded shift is selected. Otherwise it puts the rows and a text table both
// in the shared ShiftClipboard and on the system clipboard.
void TfrmSchedule::CopyShiftsClick()
{
    const QList<Shift> rows = SelectedShifts();
    if (rows.isEmpty())
        return;
    // For other programs: one line per shift, tab separated, as a
    // spreadsheet takes it.
    Names names;
    QStringList lines{QStringLiteral("Date\tEmployee\tPosition\tStart\tEnd\tHours")};
    for (const Shift& s : rows) {
        // The position column is left empty when the shift's position is not in the filter list.
        // The hours column is left empty when the shift's hours are null.
        const int position = cboPosition->findData(s.positionId);
        lines << QStringList{LocaleFormat::shortDate(s.date), names.of(s.serverId),
                             position >= 0 ? cboPosition->itemText(position) : QString(), timeText(s.times.start),
                             timeText(s.times.end), s.hours.isNull() ? QString() : s.hours.asString()}
                     .join(u'\t');
    }
    const QString text = lines.join(u'\n') + u'\n';
    Planning::ShiftClipboard::shared().set(rows, text);
    QGuiApplication::clipboard()->setText(text);
    ShowNotice(QStringLiteral("Copied %1. Ctrl+V pastes them where the mouse points, or on the day shown.")
                   .arg(shiftsWord(rows.size())));
}

void TfrmSchedule::PasteShiftsClick()
{
    // A CurrentScheduleID of 0 means no schedule is open.
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    const Planning::ShiftClipboard& clipboard = Planning::ShiftClipboard::shared();
    if (clipboard.isEmpty()) {
        Messages::information(QStringLiteral("There are no copied shifts to paste. Select shifts and press Ctrl+C first."));
        return;
    }
    // By default the shifts land on the shown date, with no start time and server id 0. When the
    // Planner reports a paste spot, the spot's time becomes the start. The employee of the first
    // loaded bar in that row becomes the server id.
    Planning::PasteTarget target{CurrentScheduleID, shownDate(), std::nullopt, 0};
    if (const auto spot = Planner->pasteSpot()) {
        target.start = spot->time.time();
        for (const auto& item : Planner->items())
            if (item->ItemPos == spot->row && LoadedShifts.contains(item->Tag)) {
                target.serverId = LoadedShifts.value(item->Tag).serverId;
                break;
            }
    }
    QList<Shift> rows = clipboard.placed(target);
    // Someone else's shift is paid at their own rate for the position.
    const QList<Shift>& copied = clipboard.shifts();
    QHash<qint64, Decimal4> rates;
    // Each placed row is paired by index with the copied shift it came from. Rate lookups are done
    // only for rows whose employee changed. The full rate table is fetched once, when the first
    // such row is met. A row whose new employee has no rate for the position keeps the copied
    // rate.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].serverId == copied[i].serverId)
            continue;
        if (rates.isEmpty())
            rates = ShiftBatch().rates();
        const qint64 key = ShiftBatch::rateKey(rows[i].serverId, rows[i].positionId);
        if (rates.contains(key))
            rows[i].rate = rates.value(key).formatPlain();
    }
    // Passing false means rule breaks are offered only as save-all or cancel, with no choice to
    // skip double-bookings.
    AddShifts(rows, QStringLiteral("paste of ") + shiftsWord(rows.size()), false);
}

void TfrmSchedule::DuplicateShiftsClick()
{
    const QList<Shift> rows = SelectedShifts();
    if (rows.isEmpty())
        return;
    // Each selected shift is moved forward one day. AddShifts refuses the whole duplicate if any
    // copy would fall past the schedule's last day.
    AddShifts(Planning::ShiftClipboard::shiftedByDays(rows, 1),
              QStringLiteral("duplicate of ") + shiftsWord(rows.size()) + QStringLiteral(" onto the next day"), false);
}

// Adds rows as one batch and one undo step, and returns the rows actually added; an empty list
// means nothing was saved. The order is fixed: range check, then rule check and question, then
// save, then undo record, reload and reselect.
QList<ShiftStore::Shift> TfrmSchedule::AddShifts(QList<ShiftStore::Shift> rows, const QString& text, bool skipDoubleBooked)
{
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return {};
    }
    if (rows.isEmpty())
        return {};
    Names names;
    const QDate first = CurrentScheduleStart.date();
    const QDate last = CurrentScheduleEnd.date();
    QStringList outside;
    // The check is all-or-nothing. A single shift outside the schedule's first to last day refuses
    // the whole add and lists every offending shift.
    for (const Shift& s : rows)
        if (s.date < first || s.date > last)
            outside << shiftText(names, s);
    if (!outside.isEmpty()) {
        Messages::error(QStringLiteral("Nothing was added: these shifts would fall outside the schedule (%1 to %2).\n\n")
                            .arg(dayText(first), dayText(last))
                        + outside.join(u'\n'));
        return {};
    }

    QList<Planning::Candidate> candidates;
    for (const Shift& s : rows)
        candidates << Planning::candidateOf(s);
    const QList<Planning::ManyVerdict> found = Planning::checkManyInShop(candidates, Preferences::limits());
    qsizetype skipped = 0;
    if (!found.isEmpty()) {
        // The summary is built while rows still has its original indexes, which are the row
        // numbers the verdicts refer to.
        const QString lines =
            Planning::summaryLines(found, [&](int i) { return shiftText(names, rows[i]); }).join(u'\n');
        const qsizetype doubled = std::count_if(found.cbegin(), found.cend(), [](const auto& m) { return m.doubleBooks(); });
        // The three-way choice is offered only when the caller allows skipping and at least one
        // verdict double-books. Answer 0 skips, answer 1 adds everything, and anything else,
        // including closing the box, cancels.
        if (skipDoubleBooked && doubled > 0) {
            const QString leftOut = doubled == 1
                ? QStringLiteral("The shift that would double-book is left out unless you add it anyway.")
                : QStringLiteral("The %1 that would double-book are left out unless you add them anyway.")
                      .arg(shiftsWord(doubled));
            const int answer = Messages::choose(
                QStringLiteral("Of the %1 to add, these would break the shop's rules:\n\n%2\n\n%3")
                    .arg(shiftsWord(rows.size()), lines, leftOut),
                {QStringLiteral("Skip them"), QStringLiteral("Add them anyway"), QStringLiteral("Cancel")});
            if (answer != 0 && answer != 1)
                return {};
            if (answer == 0) {
                // Rows are removed from the last verdict to the first. With verdicts in ascending
                // row order, each removeAt therefore leaves the indexes of the rows still to
                // remove unchanged. For example, with 5 rows where rows 1 and 3 double-book, row 3
                // goes first, then row 1, and 3 rows remain.
                for (auto m = found.crbegin(); m != found.crend(); ++m)
                    if (m->doubleBooks())
                        rows.removeAt(m->row);
                skipped = doubled;
            }
        } else if (!Messages::confirm(QStringLiteral("Of the %1 to add, these would break the shop's rules:\n\n%2\n\nSave anyway?")
                                          .arg(shiftsWord(rows.size()), lines))) {
            return {};
        }
    }
    const QString left = skipped > 0 ? QStringLiteral(" Left out %1 that would double-book.").arg(shiftsWord(skipped)) : QString();
    // Skipping can empty the list, for example when every copied shift double-books. In that case
    // only the notice is shown and nothing is saved.
    if (rows.isEmpty()) {
        ShowNotice(QStringLiteral("Nothing was added.") + left);
        return {};
    }
    // On refusal, the refused row's index names the shift in the error. The day is reloaded so the
    // Planner shows what the store holds, and no undo step is recorded.
    if (const auto refused = ShiftBatch().add(rows)) {
        Messages::error(ShiftBatch::message(*refused, shiftText(names, rows[refused->row])));
        ReloadShownDay();
        return {};
    }
    // The undo command records an empty before-list and the added rows as the after-list.
    RecordShiftChange(new ShiftCommands::Many(keysOf(*this, rows), text, &UndoRefusal, ShiftCommands::Many::Kind::Added,
                                              {}, rows));
    ReloadShownDay();
    QList<int> ids;
    for (const Shift& s : rows)
        ids << s.id;
    selectShifts(ids);
    ShowNotice(QStringLiteral("Added %1.").arg(shiftsWord(rows.size())) + left);
    return rows;
}

// loaded and now are paired by index: now[i] is the new state of loaded[i]. On refusal, the error
// names the shift by its loaded state. The method returns false with nothing recorded. On success
// it records one Changed undo step, reloads, reselects the same ids and returns true.
bool TfrmSchedule::changeShifts(const QList<ShiftStore::Shift>& loaded, const QList<ShiftStore::Shift>& now,
                                const QString& text)
{
    if (const auto refused = ShiftBatch().change(loaded, now)) {
        Names names;
        Messages::error(ShiftBatch::message(*refused, shiftText(names, loaded[refused->row])));
        ReloadShownDay();
        return false;
    }
    RecordShiftChange(new ShiftCommands::Many(keysOf(*this, loaded), text, &UndoRefusal,
                                              ShiftCommands::Many::Kind::Changed, loaded, now));
    ReloadShownDay();
    QList<int> ids;
    for (const Shift& s : loaded)
        ids << s.id;
    selectShifts(ids);
    return true;
}

void TfrmSchedule::PlannerSelectionMoved(const QList<TPlannerItem*>& Items)
{
    QList<Shift> loaded, now;
    // Items not in LoadedShifts are skipped. Each moved bar's new start and end are read from the
    // Planner item against the shown date, and the hours text is recomputed from that span.
    for (const TPlannerItem* item : Items) {
        if (!LoadedShifts.contains(item->Tag))
            continue;
        Shift was = LoadedShifts.value(item->Tag);
        was.id = item->Tag;
        Shift moved = was;
        const ShiftTimes::Span span = ShiftTimes::fromItem(shownDate(), item->ItemStartTime, item->ItemEndTime);
        moved.times = {span.start, span.end};
        moved.hours = ShiftTimes::hoursText(span);
        loaded << was;
        now << moved;
    }
    if (loaded.isEmpty() || !changeShifts(loaded, now, QStringLiteral("move of ") + shiftsWord(loaded.size())))
        return;
    // Written as the user left them, as a drag of one bar is; then told.
    QStringList notice;
    // Runs only after the save succeeded. A notice is gathered for each still-selected bar, and
    // the non-empty ones are joined by spaces.
    for (const TPlannerItem* item : Planner->selectedItems())
        if (const QString broken = ChangeNotice(item); !broken.isEmpty())
            notice << broken;
    ShowNotice(notice.join(u' '));
}

void TfrmSchedule::DeleteSelectedShifts()
{
    const QList<TPlannerItem*> items = Planner->selectedItems();
    // With zero or one bar selected, the single-shift delete path handles it, including the empty
    // case.
    if (items.size() <= 1) {
        Delete1Click();
        return;
    }
    QStringList captions;
    for (const TPlannerItem* item : items)
        captions << item->CaptionText;
    // The confirmation defaults to No and lists each bar's caption.
    if (!Messages::confirm(QStringLiteral("You are about to delete %1 from the current Schedule:\r\n\r\n")
                               .arg(shiftsWord(items.size()))
                               + captions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nContinue?"),
                           Messages::Default::No))
        return;
    const QList<Shift> rows = SelectedShifts();
    // The whole deletion is refused if the store refuses any row. The refused row is named, and
    // the day is reloaded.
    if (const auto refused = ShiftBatch().remove(rows)) {
        Names names;
        Messages::error(ShiftBatch::message(*refused, shiftText(names, rows[refused->row])));
        ReloadShownDay();
        return;
    }
    // The undo command records the removed rows as the before-list and an empty after-list.
    // Nothing is reselected, since those bars are gone.
    RecordShiftChange(new ShiftCommands::Many(keysOf(*this, rows), QStringLiteral("deletion of ") + shiftsWord(rows.size()),
                                              &UndoRefusal, ShiftCommands::Many::Kind::Removed, rows, {}));
    ReloadShownDay();
}

void TfrmSchedule::ChangePositionClick(int positionId)
{
    // The rate table is read once, before the loop.
    const QHash<qint64, Decimal4> rates = ShiftBatch().rates();
    QList<Shift> loaded, now;
    for (const Shift& s : SelectedShifts()) {
        // Shifts already in the chosen position are left out. If every selected shift is, nothing
        // is saved and no undo step is made.
        if (s.positionId == positionId)
            continue;
        Shift changed = s;
        changed.positionId = positionId;
        // Paid at the employee's rate for the new position, where they have one.
        const qint64 key = ShiftBatch::rateKey(s.serverId, positionId);
        if (rates.contains(key))
            changed.rate = rates.value(key).formatPlain();
        loaded << s;
        now << changed;
    }
    if (!loaded.isEmpty())
        changeShifts(loaded, now, QStringLiteral("position change of ") + shiftsWord(loaded.size()));
}

void TfrmSchedule::CopyDayClick()
{
    // A CurrentScheduleID of 0 means no schedule is open.
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    const QDate day = shownDate();
    auto* dialog = new TfrmCopyDay(day, CurrentScheduleStart.date(), CurrentScheduleEnd.date(), this);
    QList<QDate> chosen;
    // The chosen days are read when the dialog is accepted, which happens before execModal
    // returns. That is why capturing the local list by reference works here.
    connect(dialog, &QDialog::accepted, dialog, [&chosen, dialog] { chosen = dialog->chosenDays(); });
    if (Messages::execModal(*dialog) != QDialog::Accepted || chosen.isEmpty())
        return;
    // Only the shown day's shifts in the open schedule are copied.
    const QList<Shift> source = ShiftBatch().shiftsBetween(day, day, CurrentScheduleID);
    if (source.isEmpty()) {
        Messages::information(QStringLiteral("There are no shifts on %1 to copy.").arg(dayText(day)));
        return;
    }
    QList<Shift> rows;
    // Each chosen day gets its own copy, offset by its distance from the shown day. With Mon 3/2
    // shown and Wed 3/4 chosen, the offset is +2. A chosen day before the shown day gives a
    // negative offset.
    for (QDate to : chosen)
        rows += Planning::ShiftClipboard::shiftedByDays(source, int(day.daysTo(to)));
    // Passing true lets the user skip only the copies that would double-book.
    AddShifts(rows,
              QStringLiteral("copy of ") + dayText(day) + QStringLiteral(" to ")
                  + counted(chosen.size(), QStringLiteral("day"), QStringLiteral("days")),
              true);
}

void TfrmSchedule::CopyWeekClick()
{
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    const QDate start = CurrentScheduleStart.date();
    // The dialog starts on the week just before the open schedule's first day.
    auto* dialog = new TfrmCopyWeek(start.addDays(-7), this);
    QDate from;
    connect(dialog, &QDialog::accepted, dialog, [&from, dialog] { from = dialog->weekStart(); });
    if (Messages::execModal(*dialog) != QDialog::Accepted || !from.isValid())
        return;
    // Whatever schedule holds them; each lands as many days on as the open
    // schedule starts after the week.
    QList<Shift> rows = Planning::ShiftClipboard::shiftedByDays(ShiftBatch().shiftsBetween(from, from.addDays(6)),
                                                                int(from.daysTo(start)));
    const QDate last = CurrentScheduleEnd.date();
    // Shifts landing past the schedule's last day are dropped without a question. Any others
    // outside the range are still refused by AddShifts.
    rows.removeIf([last](const Shift& s) { return s.date > last; });
    // Every copy is given the open schedule's id, since the source shifts may belong to another
    // schedule.
    for (Shift& s : rows)
        s.schedulerId = CurrentScheduleID;
    if (rows.isEmpty()) {
        Messages::information(QStringLiteral("There are no shifts in the week of %1 to copy.").arg(dayText(from)));
        return;
    }
    AddShifts(rows, QStringLiteral("copy of the week of ") + dayText(from), true);
}
