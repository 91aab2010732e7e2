/*
 * Fills the statistics grid with one row per position of the shown day, giving its hours and cost
 * for the day and, when present, for the whole schedule, above a totals row. resetStatsGrid sets
 * seven columns and leaves a header row plus one empty row, which becomes the totals row.
 * FillStatsGrid inserts the position rows above that row, sums columns 1 to 4 from the cells it
 * wrote, then sets the labour and proposal figures.
 */
#include "UfrmSchedule.h"

#include "TimelineRange.h"
#include "data/Decimal4.h"
#include "data/LocaleFormat.h"
#include "widgets/StringGrid.h"

#include <QLabel>

namespace {

const int StatsColumnWidths[7] = {125, 75, 75, 75, 75, 75, 75};

// A cell's figure; an empty cell counts as zero.
Decimal4 cellValue(const QString& text)
{
    return Decimal4::parse(text).value_or(Decimal4());
}

} // namespace

void TfrmSchedule::setStatsColumns()
{
    StatsGrid->setColCount(7);
    for (int c = 0; c < 7; ++c)
        StatsGrid->setColWidth(c, StatsColumnWidths[c]);
}

void TfrmSchedule::resetStatsGrid(const QString& dayTitle)
{
    setStatsColumns();
    StatsGrid->setRowCount(0);
    // Shrinking to zero rows first drops every old row, so both rows come back empty.
    StatsGrid->setRowCount(2);
    const QString headers[7] = {dayTitle, QStringLiteral("Hrs/Day"), QStringLiteral("Cost/Day"), QStringLiteral("Hrs/Sched"),
                                QStringLiteral("Cost/Sched"), QString(), QString()};
    for (int c = 0; c < 7; ++c)
        StatsGrid->setCell(c, 0, headers[c]);
}

void TfrmSchedule::clearStatsGrid()
{
    resetStatsGrid(QString());
    lblLabour->clear();
}

// The labour line is set again by ShowLabourFigures: cleared here, its
// word-wrapped text would be laid out anew on every load.
void TfrmSchedule::FillStatsGrid()
{
    const QDate day = shownDate();
    resetStatsGrid(QStringLiteral("Date: ") + LocaleFormat::shortDate(day));

    for (const WorkspaceData::PositionFigures& f : shownDay().figures) {
        // Inserting at the last row index keeps the totals row at the bottom.
        const int row = StatsGrid->rowCount() - 1;
        StatsGrid->insertRow(row);
        StatsGrid->setCell(0, row, f.positionOnFile ? f.positionName : Timeline::positionGone());
        StatsGrid->setCell(1, row, f.dayHours.format2());
        StatsGrid->setCell(2, row, f.dayCost.format2());
        if (f.hasScheduleTotals) {
            StatsGrid->setCell(3, row, f.scheduleHours.format2());
            StatsGrid->setCell(4, row, f.scheduleCost.format2());
        }
    }

    // Sums are read back from the two-decimal cell text, and a blank schedule cell adds zero.
    const int totals = StatsGrid->rowCount() - 1;
    for (int c = 1; c <= 4; ++c) {
        Decimal4 sum;
        for (int r = 1; r < totals; ++r)
            sum += cellValue(StatsGrid->cell(c, r));
        StatsGrid->setCell(c, totals, sum.format2());
    }
    ShowLabourFigures();
    ShowProposalTotals();
}

Qt::Alignment TfrmSchedule::StatsGridGetAlignment(int, int ACol) const
{
    return ACol >= 1 && ACol <= 4 ? Qt::AlignRight : Qt::AlignLeft;
}
