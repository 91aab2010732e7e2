#pragma once

#include "BandReport.h"
#include "planning/WeekOverview.h"

#include <QPageSize>
#include <QSizeF>

// The week overview as a roster for the wall, printed landscape on the
// printer's paper through the band report: seven days to a block, each
// block on pages of its own under the day headings and the day notes, one
// row per employee with each day's shifts and the week's hours, then the
// people on each day and the totals. The text is as large as the page
// allows; a block with more employees than a page holds goes on over
// pages, whole rows only.
class WeekReport {
public:
    explicit WeekReport(WeekOverview week, const QPageSize& paper = QPageSize(QPageSize::Letter));
    WeekReport(const WeekReport&) = delete;
    WeekReport& operator=(const WeekReport&) = delete;

    static constexpr int kDaysPerBlock = 7;
    // Readable at arm's length: no smaller for a page of staff, and smaller
    // only to keep many more on one page.
    static constexpr double kReadablePt = 9;
    static constexpr double kSmallestPt = 7.5;
    static constexpr double kLargestPt = 12;

    // How the rows of a block fit the paper (millimetres, landscape).
    struct Fit {
        double fontPt = kReadablePt;
        double lineMm = 0; // one line of text
        double rowMm = 0; // an employee's row
        int rowsPerPage = 0; // employees' rows on a page besides the totals
        int pages = 1; // for the block's employees
    };
    // employees rows of lines lines each, under day notes of noteLines lines,
    // with totalLines lines of totals under them; no larger than maxPt, the
    // size at which the widest text fills its column.
    static Fit fit(QSizeF paperMm, int employees, int lines, int noteLines, int totalLines, double maxPt = kLargestPt);

    const Fit& layout() const { return m_fit; }
    BandReport rpt;

private:
    void buildDesign();
    void fillRows(ReportData& data) const;
    QStringList noteLines(const QString& note) const;
    double dayLeft(int day) const;

    WeekOverview m_week;
    QSizeF m_paper; // landscape, millimetres
    double m_nameWidth = 35; // millimetres, at the least; wider for long names
    int m_lines = 2; // lines of the fullest cell: two per shift
    int m_totalLines = 2; // hours and cost, and the labour share with sales
    int m_noteLines = 0; // lines of the day notes under the day headings
    Fit m_fit;
};
