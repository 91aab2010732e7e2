#pragma once

#include "BandReport.h"
#include "planning/WeekOverview.h"

// The week overview printed on landscape Letter through the band report:
// seven days to a block, each block on pages of its own, one detail row per
// employee and a total row under it, with each day's labour share of sales
// when sales are set.
class WeekReport {
public:
    explicit WeekReport(WeekOverview week);
    WeekReport(const WeekReport&) = delete;
    WeekReport& operator=(const WeekReport&) = delete;

    static constexpr int kDaysPerBlock = 7;
    BandReport rpt;

private:
    void buildDesign();
    void fillRows(ReportData& data) const;

    WeekOverview m_week;
    int m_lines = 2; // lines of the fullest cell: two per shift, two for the totals
};
