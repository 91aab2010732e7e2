/*
 * Lays out a week overview as a landscape band report, split into blocks of seven days. Each block
 * has one row per employee who works in it, with the days as columns, then a "People on" row and a
 * "Total" row. The constructor measures the names and shift lines to set the names' column width
 * and the largest font size that still fits. It also counts the lines in the fullest cell and in
 * the longest day note, then asks fit for a size that keeps a block on one page. buildDesign
 * builds the bands from that fit. fillRows, set as openData, must produce fields with the same
 * names and in the same order as the design uses: BLOCK, NAME, HOURS, COST, then for each day H, N
 * and D fields.
 */
#include "WeekReport.h"

#include "data/LocaleFormat.h"
#include "planning/Labour.h"

#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// All lengths are millimetres: the margin on every side, the cap on the names' column, and the
// fixed widths of the hours and cost columns.
constexpr double kMargin = 6;
constexpr double kWidestName = 62;
constexpr double kHoursWidth = 14;
constexpr double kCostWidth = 18;
constexpr double kTitleMm = 15; // title, schedule and printing time above the headings
constexpr double kRowPadMm = 1.2;

double lineMmFor(double pt)
{
    // The line height is 1.2 times the point size, converted to mm: 10 pt gives 10 × 25.4 / 72 ×
    // 1.2 ≈ 4.23 mm.
    return pt * 25.4 / 72 * 1.2;
}

double notePtFor(double pt)
{
    // Notes print one point smaller than the text, but never below kSmallestPt.
    return std::max(WeekReport::kSmallestPt, pt - 1);
}

double headingMm(double pt, int noteLines)
{
    // Adds the heading line, a 1 mm gap, the note lines at note size, and 1.5 mm above the rule.
    // At 10 pt with two note lines this is 4.23 + 1 + 2 × 3.81 + 1.5 ≈ 14.35 mm.
    return lineMmFor(pt) + 1 + noteLines * lineMmFor(notePtFor(pt)) + 1.5;
}

double textWidth(QSizeF paper)
{
    return paper.width() - 2 * kMargin;
}

double dayWidth(QSizeF paper, double nameWidth)
{
    // The day columns share whatever the names, hours and cost columns leave. On a 279.4 mm page
    // with a 40 mm names column: (279.4 − 12 − 40 − 14 − 18) / 7 ≈ 27.9 mm.
    return (textWidth(paper) - nameWidth - kHoursWidth - kCostWidth) / WeekReport::kDaysPerBlock;
}

using Design::field;
using Design::font;

QString cellField(int day, int line)
{
    return QStringLiteral("D%1_%2").arg(day).arg(line);
}

QString noteField(int day, int line)
{
    return QStringLiteral("N%1_%2").arg(day).arg(line);
}

// "9a", "7:30p": a day's column is narrow.
QString clock(const QDateTime& t)
{
    const QTime time = t.time();
    // Hour 0 and hour 12 both read 12, and minutes appear only when non-zero, so 13:05 prints as
    // 1:05p.
    const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString minutes = time.minute() ? QStringLiteral(":%1").arg(time.minute(), 2, 10, QLatin1Char('0')) : QString();
    return QString::number(h) + minutes + (time.hour() < 12 ? u'a' : u'p');
}

QString rosterTimes(const ShiftRecord& s)
{
    // Start and end are joined by an en dash, for example 9a–5:30p.
    return clock(s.start) + QStringLiteral("\u2013") + clock(s.end);
}

// What a cell prints of one shift: the times, then the position with the
// shift's note after it, as much as the column holds.
QStringList shiftLines(const ShiftRecord& s)
{
    // The position is indented two spaces; a note is flattened to one line and appended after a
    // colon.
    QString second = QStringLiteral("  ") + s.positionName();
    if (!s.note.isEmpty())
        second += QStringLiteral(": ") + oneLine(s.note);
    return {rosterTimes(s), second};
}

double widthMm(const QFont& f, const QString& text)
{
    const QFontMetricsF fm(f);
    // The advance is in pixels at the font's DPI, so dividing by the DPI gives inches and
    // multiplying by 25.4 gives mm.
    return fm.horizontalAdvance(text) / fm.fontDpi() * 25.4;
}

} // namespace

WeekReport::Fit WeekReport::fit(QSizeF paperMm, int employees, int lines, int noteLines, int totalLines, double maxPt)
{
    const int rows = employees + 2; // and the people on each day, and the totals
    auto at = [&](double pt) {
        Fit f;
        f.fontPt = pt;
        f.lineMm = lineMmFor(pt);
        // Every row is as tall as the fullest cell or the totals' lines, whichever has more lines,
        // plus padding.
        f.rowMm = std::max(lines, totalLines) * f.lineMm + kRowPadMm;
        const double room = paperMm.height() - 2 * kMargin - kTitleMm - headingMm(pt, noteLines);
        // At least one row per page, even when the headings fill the page, so the division below
        // never divides by zero.
        f.rowsPerPage = std::max(1, int(std::floor(room / f.rowMm)));
        // This is ceiling division: 25 rows at 10 per page gives 3 pages.
        f.pages = (rows + f.rowsPerPage - 1) / f.rowsPerPage;
        return f;
    };
    // The largest readable size that keeps the block on one page; then a
    // smaller one for many more employees; else readable over pages.
    const double largest = std::max(kReadablePt, std::min(kLargestPt, std::floor(maxPt * 2) / 2));
    // Steps down in half points; the 1e-9 keeps kSmallestPt itself in the loop despite
    // floating-point rounding.
    for (double pt = largest; pt >= kSmallestPt - 1e-9; pt -= 0.5) {
        const Fit f = at(pt);
        if (f.pages == 1)
            return f;
    }
    // When no size fits on one page, the block is spread over several pages at the readable size.
    return at(kReadablePt);
}

WeekReport::WeekReport(WeekOverview week, const QPageSize& paper) : m_week(std::move(week))
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    // The longer side always becomes the width, whatever orientation the page size reports.
    m_paper = QSizeF(std::max(mm.width(), mm.height()), std::min(mm.width(), mm.height()));
    int employees = 0;
    // The names' column as wide as the longest name needs at the readable
    // size; then the size at which the widest name or shift line fills its
    // column.
    QFont readable(QStringLiteral("Arial"));
    readable.setPointSizeF(kReadablePt);
    readable.setBold(true);
    for (const auto& row : m_week.rows())
        m_nameWidth = std::clamp(widthMm(readable, row.name) + 2, m_nameWidth, kWidestName);
    QFont largest = readable;
    largest.setPointSizeF(kLargestPt);
    double maxPt = kLargestPt;
    auto fitting = [&](const QString& text, double room) {
        const double w = widthMm(largest, text);
        // Shrinks the size in proportion to the overflow: text 30 mm wide at kLargestPt in a 24 mm
        // room gives maxPt = 0.8 × kLargestPt.
        if (w > room)
            maxPt = std::min(maxPt, kLargestPt * room / w);
    };
    for (const auto& row : m_week.rows()) {
        bool works = false;
        // Names get 1 mm less than their column, matching the 1 mm gap the cell boxes leave.
        fitting(row.name, m_nameWidth - 1);
        for (const auto& cell : row.cells) {
            int lines = 0;
            for (int i : cell) {
                const ShiftRecord& shift = m_week.shifts()[i];
                // Each shift adds two lines, so m_lines ends up as twice the largest number of
                // shifts in any one cell.
                lines += int(shiftLines(shift).size());
                // The note may be cut; the times and the position not.
                fitting(rosterTimes(shift), dayWidth(m_paper, m_nameWidth) - 1);
                fitting(QStringLiteral("  ") + shift.positionName(), dayWidth(m_paper, m_nameWidth) - 1);
            }
            m_lines = std::max(m_lines, lines);
            works = works || !cell.empty();
        }
        // Only employees with at least one shift in the week count toward the rows that fit plans
        // for.
        employees += works ? 1 : 0;
    }
    if (m_week.hasSales())
        m_totalLines = 3; // the totals' labour share under them
    for (QDate d : m_week.days())
        m_noteLines = std::max(m_noteLines, int(noteLines(m_week.schedule().dayNote(d)).size()));
    m_fit = fit(m_paper, employees, m_lines, m_noteLines, m_totalLines, maxPt);
    buildDesign();
    rpt.openData = [this](ReportData& data) { fillRows(data); };
}

double WeekReport::dayLeft(int day) const
{
    // Gives the left edge of a 0-based day column; dayLeft(kDaysPerBlock) is where the hours
    // column starts.
    return m_nameWidth + day * dayWidth(m_paper, m_nameWidth);
}

QStringList WeekReport::noteLines(const QString& note) const
{
    // Up to two lines under a day's heading, broken at words.
    constexpr int most = 2;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(notePtFor(m_fit.fontPt > 0 ? m_fit.fontPt : kReadablePt));
    f.setItalic(true);
    const double width = dayWidth(m_paper, m_nameWidth) - 1;
    QStringList lines;
    QString line;
    for (const QString& word : oneLine(note).split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // Greedy word wrap. A word always goes onto an empty line, even if it is too wide;
        // otherwise it joins the line only if the longer line still fits.
        if (line.isEmpty() || widthMm(f, longer) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
        // Stops once two lines are full; the word that overflowed stays in line and triggers the
        // ellipsis below.
        if (lines.size() == most)
            break;
    }
    if (!line.isEmpty() && lines.size() < most)
        lines << line;
    else if (!line.isEmpty() && !lines.isEmpty())
        lines.last() += QStringLiteral(" \u2026"); // more than fits: the rest is in the program
    return lines;
}

void WeekReport::buildDesign()
{
    const double width = textWidth(m_paper);
    const double pt = m_fit.fontPt;
    const double line = m_fit.lineMm;
    rpt.jobName = QStringLiteral("Report");
    rpt.pdfAuthor = BandReport::programAuthor();
    rpt.pdfCreator = QStringLiteral("QuendalScheduler");
    rpt.page = ReportLayout::PageSetup{};
    rpt.page.paperWidth = m_paper.width();
    rpt.page.paperHeight = m_paper.height();
    // columnLefts has a single entry spanning the whole text width, so each page has one column.
    rpt.page.marginLeft = rpt.page.marginRight = rpt.page.marginTop = rpt.page.marginBottom = kMargin;
    rpt.page.columnLefts = {kMargin};
    rpt.page.columnWidth = width;

    // The page header carries the block's headings and day notes, so that
    // every page of a block has them.
    ReportBand& h = rpt.header;
    // Uses the same headingMm value that fit subtracted, so the rows per page that fit counted
    // match what the header leaves.
    h.height = kTitleMm + headingMm(pt, m_noteLines);
    font(h.addText(ReportElement::Label, QStringLiteral("lblTitle"), width / 2, 0, Qt::AlignHCenter), 18)->caption
        = QStringLiteral("Week Overview");
    ReportElement* name
        = font(h.addText(ReportElement::Variable, QStringLiteral("varSchedule"), width / 2, 8.5, Qt::AlignHCenter), 10);
    name->onCalc = [this](QString& v) {
        const ScheduleShifts& s = m_week.schedule();
        v = s.name + QStringLiteral(": From ") + LocaleFormat::shortDate(s.start) + QStringLiteral(" Through ")
            + LocaleFormat::shortDate(s.end);
    };
    font(h.addText(ReportElement::SystemVariable, QStringLiteral("varPrinted"), width, 9.5, Qt::AlignRight), 8);
    const double top = kTitleMm;
    font(h.addText(ReportElement::Label, QStringLiteral("lblEmployee"), 0, top), pt, true)->caption
        = QStringLiteral("Employee");
    for (int d = 0; d < kDaysPerBlock; ++d) {
        font(field(h.addBox(ReportElement::DBText, QStringLiteral("txtDay%1").arg(d), dayLeft(d),
                            dayLeft(d + 1) - 1, top),
                   QStringLiteral("H%1").arg(d)),
             pt, true);
        for (int l = 0; l < m_noteLines; ++l) {
            ReportElement* note = font(field(h.addBox(ReportElement::DBText, QStringLiteral("txtNote%1_%2").arg(d).arg(l),
                                                      dayLeft(d), dayLeft(d + 1) - 1,
                                                      top + line + 1 + l * lineMmFor(notePtFor(pt))),
                                               noteField(d, l)),
                                         notePtFor(pt));
            Q_UNUSED(note);
        }
    }
    // With AlignRight, x is the right edge, so the heading ends where the hours box below ends.
    font(h.addText(ReportElement::Label, QStringLiteral("lblHours"), dayLeft(kDaysPerBlock) + kHoursWidth, top,
                   Qt::AlignRight),
         pt, true)
        ->caption = QStringLiteral("Hrs.");
    font(h.addText(ReportElement::Label, QStringLiteral("lblCost"), width, top, Qt::AlignRight), pt, true)->caption
        = QStringLiteral("Cost");
    h.addLine(QStringLiteral("lnHead"), 0, h.height - 0.5, width, 0.75);

    // Each block of seven days on pages of its own.
    ReportGroup* block = rpt.addGroup(QStringLiteral("BLOCK"));
    // Each change of the BLOCK value starts a new page, and the page header repeats the headings
    // there.
    block->newPage = true;

    rpt.detail.height = m_fit.rowMm;
    font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtName"), 0, m_nameWidth - 1, 0.5),
               QStringLiteral("NAME")),
         pt, true);
    // Cells get as many boxes as the fullest shift cell or the totals need, so all three lines of
    // the Total row have a place.
    const int lines = std::max(m_lines, m_totalLines);
    for (int d = 0; d < kDaysPerBlock; ++d)
        for (int l = 0; l < lines; ++l)
            font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtCell%1_%2").arg(d).arg(l),
                                         dayLeft(d), dayLeft(d + 1) - 1, 0.5 + l * line),
                       cellField(d, l)),
                 pt);
    font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtHours"), dayLeft(kDaysPerBlock),
                                 dayLeft(kDaysPerBlock) + kHoursWidth, 0.5, Qt::AlignRight),
               QStringLiteral("HOURS")),
         pt, true);
    font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtCost"), width - kCostWidth, width, 0.5,
                                 Qt::AlignRight),
               QStringLiteral("COST")),
         pt);
    rpt.detail.addLine(QStringLiteral("lnRow"), 0, rpt.detail.height - 0.2, width, 0.25);
}

void WeekReport::fillRows(ReportData& data) const
{
    const int lines = std::max(m_lines, m_totalLines);
    // This order fixes where addRow writes: four fixed fields, then for each day its title, its
    // note lines and its cell lines.
    QStringList fields{QStringLiteral("BLOCK"), QStringLiteral("NAME"), QStringLiteral("HOURS"), QStringLiteral("COST")};
    for (int d = 0; d < kDaysPerBlock; ++d) {
        fields << QStringLiteral("H%1").arg(d);
        for (int l = 0; l < m_noteLines; ++l)
            fields << noteField(d, l);
        for (int l = 0; l < lines; ++l)
            fields << cellField(d, l);
    }
    data.setFields(fields);
    const auto& days = m_week.days();
    for (int first = 0; first < int(days.size()); first += kDaysPerBlock) {
        // When the number of days is not a multiple of seven, the last block is short and its
        // missing days get empty fields.
        const int count = std::min(kDaysPerBlock, int(days.size()) - first);
        auto addRow = [&](const QString& name, auto&& cellLines, const FbValue& hours, const FbValue& cost) {
            std::vector<FbValue> row(fields.size());
            // BLOCK is the block's index as text and changes every seven days, which drives the
            // page break.
            row[0] = FbValue(QString::number(first / kDaysPerBlock));
            row[1] = FbValue(name);
            row[2] = hours;
            row[3] = cost;
            int f = 4;
            for (int d = 0; d < kDaysPerBlock; ++d) {
                const bool shown = d < count;
                row[f++] = shown ? FbValue(WeekOverview::dayTitle(days[first + d])) : FbValue();
                const QStringList note = shown ? noteLines(m_week.schedule().dayNote(days[first + d])) : QStringList();
                for (int l = 0; l < m_noteLines; ++l)
                    row[f++] = l < note.size() ? FbValue(note[l]) : FbValue();
                const QStringList cell = shown ? cellLines(first + d) : QStringList();
                for (int l = 0; l < lines; ++l)
                    row[f++] = l < cell.size() ? FbValue(cell[l]) : FbValue();
            }
            data.addRow(std::move(row));
        };
        // Counts employees working on each day of the block, for the People on row.
        std::vector<int> on(size_t(count), 0);
        for (const WeekOverview::Row& r : m_week.rows()) {
            Decimal4 hours, cost;
            bool works = false;
            for (int d = first; d < first + count; ++d) {
                on[size_t(d - first)] += r.cells[d].empty() ? 0 : 1;
                for (int i : r.cells[d]) {
                    works = true;
                    hours += m_week.shifts()[i].hours;
                    cost += m_week.shifts()[i].cost();
                }
            }
            if (!works)
                continue; // nobody to show in this block
            addRow(r.name,
                   [&](int d) {
                       QStringList cell;
                       for (int i : r.cells[d])
                           cell << shiftLines(m_week.shifts()[i]);
                       return cell;
                   },
                   FbValue(hours.format2()), FbValue(cost.format2()));
        }
        // People on and Total are added to every block, even one where nobody works; People on has
        // empty hours and cost.
        addRow(QStringLiteral("People on"),
               [&](int d) { return QStringList{QString::number(on[size_t(d - first)])}; }, FbValue(), FbValue());
        Decimal4 hours, cost;
        for (int d = first; d < first + count; ++d) {
            hours += m_week.dayHours(d);
            cost += m_week.dayCost(d);
        }
        addRow(QStringLiteral("Total"),
               [&](int d) {
                   QStringList cell{QStringLiteral("%1 hrs").arg(m_week.dayHours(d).format2()),
                                    m_week.dayCost(d).format2()};
                   // The labour line appears only with sales, matching m_totalLines = 3.
                   if (m_week.hasSales())
                       cell << QStringLiteral("Labour ") + Planning::percentText(m_week.dayLabourPercent(d));
                   return cell;
               },
               FbValue(hours.format2()), FbValue(cost.format2()));
    }
}
