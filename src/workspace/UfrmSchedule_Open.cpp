// Open shifts on the timeline: a row of their own above the shifts, made,
// moved, stretched and deleted like bars, and given to an employee by a drop
// on their row or through "Who Can Take". Each change is one undo step.

#include "UfrmSchedule.h"

#include "OpenShiftCommands.h"
#include "TimelineRange.h"
#include "uikit/MessageBoxes.h"
#include "dialogs/ShiftTimes.h"
#include "dialogs/UfrmOpenShift.h"
#include "dialogs/UfrmWhoCanTake.h"
#include "planning/PlanningQueries.h"
#include "widgets/Planner.h"

#include <QComboBox>
#include <QLocale>
#include <algorithm>

namespace {

// Overlapping open shifts go on rows of their own, each on the first row
// where it fits; the row of each, in the order given (sorted by start).
QList<int> openLanes(const QList<OpenShiftStore::OpenShift>& open)
{
    // laneEnds holds the end of the last shift placed on each row. Example: 9–12, 10–14 and 12–15,
    // sorted by start. The first goes to row 0; the second overlaps it (12 > 10) and opens row 1;
    // the third fits row 0 since 12 is not after 12. The result is lanes 0, 1, 0.
    QList<QDateTime> laneEnds;
    QList<int> lanes;
    for (const OpenShiftStore::OpenShift& s : open) {
        int lane = 0;
        // A row is free when its last end is not after the new start, so shifts that only touch
        // share a row.
        while (lane < laneEnds.size() && laneEnds[lane] > s.start)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds << s.end;
        else
            laneEnds[lane] = s.end;
        lanes << lane;
    }
    return lanes;
}

// The positions as last read, by name: an open shift may be of any.
QList<OpenShiftStore::Position> openShiftPositionList()
{
    QList<OpenShiftStore::Position> out;
    for (const WorkspaceData::PositionEntry& p : WorkspaceData::cachedReference().positions)
        out << OpenShiftStore::Position{p.id, p.name, p.color.asInteger()};
    return out;
}

// The same by id: the names and colours of the open bars.
QHash<int, OpenShiftStore::Position> openShiftPositions()
{
    QHash<int, OpenShiftStore::Position> out;
    for (const OpenShiftStore::Position& p : openShiftPositionList())
        out.insert(p.id, p);
    return out;
}

} // namespace

QList<OpenShiftStore::OpenShift> TfrmSchedule::OpenShiftsShown(const WorkspaceData::DayData& data, QDate day) const
{
    QList<OpenShiftStore::OpenShift> open;
    // No schedule or no valid day gives an empty list.
    if (CurrentScheduleID == 0 || !day.isValid())
        return open;
    for (const OpenShiftStore::OpenShift& s : data.labour.openShifts)
        if (s.date == day && (m_shownPositionId == 0 || s.positionId == m_shownPositionId))
            open << s;
    return open;
}

void TfrmSchedule::AddOpenShiftRow(const QList<OpenShiftStore::OpenShift>& open)
{
    LoadedOpenShifts.clear();
    // The loaded open shifts are cleared even when none are given, so stale ids are never looked
    // up later.
    if (open.isEmpty())
        return;
    const QList<int> lanes = openLanes(open);
    // open is not empty here, so max_element is valid; the highest lane plus one is the count of
    // open rows.
    const int openRows = *std::max_element(lanes.begin(), lanes.end()) + 1;
    // An empty day has one row without a caption: the open rows take its place.
    const int shiftRows = Planner->items().empty() ? 0 : Planner->positions();
    Planner->setPositions(shiftRows + openRows);
    // Captions are copied from the bottom up so none is overwritten before it moves. With 2 shift
    // rows and 1 open row, row 2 goes to 3, then row 1 to 2, and row 1 gets the open caption.
    for (int r = shiftRows; r >= 1; --r)
        Planner->setHeaderCaption(r + openRows, Planner->headerCaptions().value(r));
    // Every shift bar moves down by the open rows added above it.
    for (const auto& item : Planner->items())
        item->ItemPos += openRows;
    for (int r = 1; r <= openRows; ++r)
        Planner->setHeaderCaption(r, openRowCaption());

    const QHash<int, OpenShiftStore::Position> positions = openShiftPositions();
    for (int k = 0; k < open.size(); ++k) {
        const OpenShiftStore::OpenShift& s = open[k];
        LoadedOpenShifts.insert(s.id, s);
        TPlannerItem* item = Planner->createItem();
        // The tag is the negated open shift id; OpenBarChanged, DeleteOpenShift and
        // WhoCanTakeOpenShift negate it back.
        item->Tag = -s.id;
        item->Open = true;
        // Dragged onto an employee's row, it goes to them.
        item->FixedPosition = false;
        item->ItemPos = lanes[k];
        const auto p = positions.constFind(s.positionId);
        // A position no longer in the reference gets a grey bar and, below, the gone-position
        // caption.
        item->Color = p == positions.cend() ? QColor(0x80, 0x80, 0x80) : Timeline::colorFromStored(p->color);
        item->CaptionFontColor = QColor(0x20, 0x20, 0x20);
        item->ItemStartTime = s.start;
        item->ItemEndTime = s.end;
        const QString position = p == positions.cend() ? Timeline::positionGone() : p->name;
        item->CaptionText = QStringLiteral("Open: ") + position;
        markProposed(item);
    }
}

void TfrmSchedule::ShowProposal(const QHash<int, QString>& proposal)
{
    ProposalShown = proposal;
    // Every bar is re-marked, so bars dropped from the proposal lose their mark too.
    for (const auto& item : Planner->items())
        markProposed(item.get());
    RefreshWeekIfShown();
}

int TfrmSchedule::RowEmployee(int row) const
{
    // The row's employee is taken from the first shift bar on it; a row holding only open bars, or
    // nothing, gives 0.
    for (const auto& item : Planner->items())
        if (!isOpenBar(item.get()) && item->ItemPos == row)
            return LoadedShifts.value(item->Tag).serverId;
    return 0;
}

std::shared_ptr<int> TfrmSchedule::OpenShiftKey(int id)
{
    return sharedKey(m_openKeys, id);
}

bool TfrmSchedule::AddOpenShift(OpenShiftStore::OpenShift s)
{
    s.schedulerId = CurrentScheduleID;
    bool added = false;
    {
        // The write reads the day again in its own statement.
        const auto follow = followShownDay();
        added = OpenShiftStore().add(s);
    }
    // A failed add is reported and no undo step is recorded.
    if (!added) {
        Messages::error(QStringLiteral("The schedule has been deleted on another workstation. Nothing was written."));
        return false;
    }
    RecordShiftChange(new OpenShiftCommands::Presence(OpenShiftKey(s.id), QStringLiteral("new open shift"), &UndoRefusal,
                                                      s, true));
    return true;
}

void TfrmSchedule::NewOpenShiftClick()
{
    NewOpenShiftOn(shownDate());
}

void TfrmSchedule::NewOpenShiftOn(QDate day)
{
    if (CurrentScheduleID == 0 || !day.isValid()) {
        Messages::error(QStringLiteral("No Schedule Loaded"));
        return;
    }
    auto* dialog = new TfrmOpenShift(openShiftPositionList(), day, this);
    // Index 0 is "all positions", so the dialog keeps its own choice then; otherwise it starts on
    // the filtered position.
    if (cboPosition->currentIndex() > 0)
        dialog->cboPositions->setCurrentIndex(dialog->cboPositions->findData(cboPosition->currentData()));
    // The dialog's save writes through AddOpenShift and gets its result back.
    dialog->OnSave = [this](const OpenShiftStore::OpenShift& s) { return AddOpenShift(s); };
    // The day is reloaded only when the dialog was accepted.
    if (Messages::execModal(*dialog) == QDialog::Accepted)
        ReloadShownDay();
}

QList<WeekModel::OpenLine> TfrmSchedule::OpenShiftLines(const QList<OpenShiftStore::OpenShift>& open) const
{
    QList<WeekModel::OpenLine> lines;
    if (CurrentScheduleID == 0)
        return lines;
    const QHash<int, OpenShiftStore::Position> positions = openShiftPositions();
    for (const OpenShiftStore::OpenShift& s : open) {
        const auto p = positions.constFind(s.positionId);
        const QLocale locale;
        // Two texts are built: a long one with locale short times, and a compact one with an en
        // dash between compact times. Both end with the position's name, or the gone-position
        // text.
        QString text = locale.toString(s.start.time(), QLocale::ShortFormat) + QStringLiteral(" - ")
            + locale.toString(s.end.time(), QLocale::ShortFormat) + u' '
            + (p == positions.cend() ? Timeline::positionGone() : p->name);
        QString compact = WeekOverview::compactTime(s.start.time()) + QChar(0x2013) + WeekOverview::compactTime(s.end.time())
            + u' ' + (p == positions.cend() ? Timeline::positionGone() : p->name);
        const auto who = ProposalShown.constFind(s.id);
        // A proposed employee's name is added to both texts, and the last field of the line marks
        // it as proposed.
        if (who != ProposalShown.cend()) {
            text += QStringLiteral(" - proposed: ") + *who;
            compact += QStringLiteral(" (") + *who + u')';
        }
        lines.append({s.date, text, compact, p == positions.cend() ? QColor(0x80, 0x80, 0x80) : Timeline::colorFromStored(p->color),
                      who != ProposalShown.cend()});
    }
    return lines;
}

void TfrmSchedule::OpenBarChanged(TPlannerItem* Item, bool sized)
{
    const int id = -Item->Tag;
    const OpenShiftStore::OpenShift before = LoadedOpenShifts.value(id);
    // A stretch never assigns. A move onto a row holding an employee's shift gives the open shift
    // to that employee and leaves its times unchanged.
    const int serverId = sized ? 0 : RowEmployee(Item->ItemPos);
    if (serverId != 0) {
        // Given at its own times: the drop names the employee, not a time.
        AssignOpenShift(id, serverId);
        ReloadShownDay();
        return;
    }
    const ShiftTimes::Span span = ShiftTimes::fromItem(shownDate(), Item->ItemStartTime, Item->ItemEndTime);
    OpenShiftStore::OpenShift after = before;
    after.start = span.start;
    after.end = span.end;
    // An end at or before the start, or unchanged times, writes nothing; the reload puts the bar
    // back where it was.
    if (after.start >= after.end || (after.start == before.start && after.end == before.end)) {
        ReloadShownDay();
        return;
    }
    OpenShiftStore::Outcome o;
    {
        const auto follow = followShownDay();
        o = OpenShiftStore().move(before, after);
    }
    // Only a saved move becomes an undo step; any other outcome is shown as an error.
    if (o == OpenShiftStore::Outcome::Saved)
        RecordShiftChange(new OpenShiftCommands::Times(OpenShiftKey(id),
                                                       (sized ? QStringLiteral("stretch") : QStringLiteral("move"))
                                                           + QStringLiteral(" of an open shift"),
                                                       &UndoRefusal, before, after));
    else
        Messages::error(OpenShiftStore::message(o));
    // The day is reloaded in every case, so the planner shows what the store now holds.
    ReloadShownDay();
}

bool TfrmSchedule::AssignOpenShift(int openShiftId, int serverId)
{
    const auto loaded = LoadedOpenShifts.constFind(openShiftId);
    // An id not among the loaded open shifts, or employee 0, writes nothing and gives false.
    if (loaded == LoadedOpenShifts.cend() || serverId == 0)
        return false;
    const OpenShiftStore::OpenShift s = *loaded;
    // Asked from the day shown where it holds the employee's shifts, as a drag's are.
    for (const QString& q : questionsFromShownDay()(serverId, s.date, s.start, s.end, OpenShiftStore::hours(s), 0))
        if (!Messages::confirm(q))
            return false;
    OpenShiftStore::Placed placed;
    OpenShiftStore::Outcome o;
    {
        const auto follow = followShownDay();
        // assign fills placed, which the undo step keeps to take the assignment back.
        o = OpenShiftStore().assign(s, serverId, &placed);
    }
    if (o != OpenShiftStore::Outcome::Saved) {
        Messages::error(OpenShiftStore::message(o));
        return false;
    }
    RecordShiftChange(new OpenShiftCommands::Assign(OpenShiftKey(openShiftId),
                                                    QStringLiteral("giving of an open shift to ")
                                                        + shownEmployeeName(serverId),
                                                    &UndoRefusal, placed));
    return true;
}

void TfrmSchedule::DeleteOpenShift(const TPlannerItem* Item)
{
    // The confirmation defaults to No.
    if (!Messages::confirm(QStringLiteral("You are about to delete an open shift from the current Schedule: ")
                           + Item->CaptionText + QStringLiteral("\r\n\r\nContinue?"), Messages::Default::No))
        return;
    const int id = -Item->Tag;
    const OpenShiftStore::OpenShift before = LoadedOpenShifts.value(id);
    OpenShiftStore::Outcome o;
    {
        const auto follow = followShownDay();
        o = OpenShiftStore().remove(before);
    }
    if (o == OpenShiftStore::Outcome::Saved)
        RecordShiftChange(new OpenShiftCommands::Presence(OpenShiftKey(id), QStringLiteral("deletion of an open shift"),
                                                          &UndoRefusal, before, false));
    else
        Messages::error(OpenShiftStore::message(o));
    ReloadShownDay();
}

void TfrmSchedule::WhoCanTakeOpenShift(const TPlannerItem* Item)
{
    const int id = -Item->Tag;
    const OpenShiftStore::OpenShift s = LoadedOpenShifts.value(id);
    // The lambda below captures chosen by reference. It runs on acceptance, before execModal
    // returns, so the offer is copied while the dialog still exists.
    auto* list = new TfrmWhoCanTake({0, s.positionId, s.start, s.end, OpenShiftStore::hours(s)}, Item->CaptionText, this);
    std::optional<Planning::Offer> chosen;
    QObject::connect(list, &QDialog::accepted, list, [&chosen, list] { chosen = list->Chosen; });
    // A cancelled dialog, or one accepted with no offer chosen, leaves the open shift as it is.
    if (Messages::execModal(*list) != QDialog::Accepted || !chosen)
        return;
    AssignOpenShift(id, chosen->serverId);
    // The day is reloaded whether or not the assignment went through.
    ReloadShownDay();
}
