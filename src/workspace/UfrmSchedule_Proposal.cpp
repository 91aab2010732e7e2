// A fill's proposal against the current plan, where the proposal is marked:
// the shown day's hours and cost over the statistics, each employee's
// figures and the day totals in the week grid. Nothing is read for it: the
// plan's figures are those already shown.

#include "UfrmSchedule.h"

#include "data/LocaleFormat.h"
#include "planning/WeekModel.h"
#include "widgets/Planner.h"
#include "widgets/WeekView.h"

#include <QLabel>

void TfrmSchedule::ShowPricedProposal(const QList<Planning::ProposedShift>& proposal)
{
    ProposedShown = proposal;
    WeekView->weekModel()->setProposal(proposal);
    // The open shifts' bars and the moved shifts' bars are marked.
    QHash<int, QString> names;
    MovesShown.clear();
    for (const Planning::ProposedShift& s : proposal) {
        if (!s.isGiven())
            continue;
        if (s.openShiftId > 0)
            names.insert(s.openShiftId, s.name);
        else
            MovesShown.insert(-s.openShiftId, s.name);
    }
    ShowProposal(names);
    ShowProposalTotals();
}

void TfrmSchedule::ClearProposal()
{
    ProposalShown.clear();
    ProposedShown.clear();
    MovesShown.clear();
    for (const auto& item : Planner->items())
        markProposed(item.get());
    WeekView->weekModel()->setProposal({});
    ShowProposalTotals();
}

void TfrmSchedule::markProposed(TPlannerItem* item)
{
    static const QString mark = QStringLiteral(" - proposed: ");
    const bool open = isOpenBar(item);
    const QHash<int, QString>& names = open ? ProposalShown : MovesShown;
    const auto who = names.constFind(open ? -item->Tag : item->Tag);
    const bool proposed = who != names.cend();
    if (!proposed && !item->Proposed)
        return;
    if (const qsizetype at = item->CaptionText.indexOf(mark); at >= 0)
        item->CaptionText.truncate(at);
    if (proposed)
        item->CaptionText += mark + *who;
    item->Proposed = proposed;
    Planner->itemChanged(item);
}

void TfrmSchedule::ShowProposalTotals()
{
    if (ProposedShown.isEmpty() || CurrentScheduleID == 0) {
        lblProposal->hide();
        lblProposal->clear();
        return;
    }
    const QDate day = shownDate();
    const Planning::Added added = Planning::addedBetween(ProposedShown, day, day);
    QString text = QStringLiteral("<b>Fill proposal</b> for ") + LocaleFormat::shortDate(day) + QStringLiteral(": ");
    const auto shifts = [](int n) { return n == 1 ? QStringLiteral("1 shift") : QStringLiteral("%1 shifts").arg(n); };
    if (added.isEmpty()) {
        text += QStringLiteral("no change on this day.");
    } else {
        // The plan's figures of the day as the grid's totals row shows them.
        Decimal4 hours, cost;
        for (const WorkspaceData::PositionFigures& f : shownDay().figures) {
            hours += f.dayHours;
            cost += f.dayCost;
        }
        text += QStringLiteral("%1 given out. The day now and with the proposal: <b>%2</b> hours, cost <b>%3</b>.")
                    .arg(shifts(added.given), Planning::nowAndWith(hours, added.hours), Planning::nowAndWith(cost, added.cost));
    }
    lblProposal->setText(text);
    lblProposal->show();
}
