/*
 * Writes a schedule as an .xlsx workbook through libxlsxwriter, with three sheets: Shifts, Week
 * and Budget. The Shifts sheet lists one row per shift, and rowOf records which sheet row each
 * shift landed on. The Week sheet's employee and day totals are formulas that sum those Shifts
 * cells, so the Shifts sheet must be written first. Each formula also stores its computed value,
 * so a reader that does not recalculate still shows the figures. Workbook owns the libxlsxwriter
 * handle and turns a failed open or close into a std::runtime_error naming the path.
 */
#include "ScheduleExport.h"

#include "data/LocaleFormat.h"
#include "planning/WeekOverview.h"

#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>
#include <numeric>
#include <tuple>
#include <stdexcept>

namespace {

// Excel's own limit for the text of a formula.
constexpr int kMaxFormula = 8192;

lxw_datetime xlsxDateTime(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

QByteArray cell(const char* column, int row)
{
    // Rows are 0-based as libxlsxwriter counts them, while A1 names are 1-based: cell("G", 1)
    // gives "G2".
    return QByteArray(column) + QByteArray::number(row + 1);
}

// Rows of the shifts sheet as the fewest ranges: "Shifts!G2:G4+Shifts!G9".
QByteArray sumOfRows(const char* column, std::vector<int> rows)
{
    // Sorted rows are grouped into runs of consecutive numbers. For example, rows {3,1,2,8} become
    // {1,2,3,8}, which gives "=SUM(Shifts!G2:G4,Shifts!G9)". An empty list gives "=0", so a cell
    // with no shifts still holds a formula.
    std::sort(rows.begin(), rows.end());
    QByteArrayList parts;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        // j moves forward while the next row continues the run; i then jumps past the run.
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        const QByteArray from = "Shifts!" + cell(column, rows[i]);
        parts << (i == j ? from : from + ':' + cell(column, rows[j]));
        i = j + 1;
    }
    return parts.isEmpty() ? QByteArray("=0") : "=SUM(" + parts.join(',') + ')';
}

class Workbook {
public:
    explicit Workbook(const QString& path) : m_path(path)
    {
        // A null handle means the file could not be created, and the constructor throws.
        m_wb = workbook_new(QFile::encodeName(path).constData());
        if (!m_wb)
            fail();
    }
    ~Workbook()
    {
        // If the handle is still owned, for example when an exception ends the export early, the
        // destructor closes the workbook without reporting errors.
        if (m_wb)
            workbook_close(m_wb);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_wb; }
    void close()
    {
        // The handle is cleared before workbook_close runs, so even a failed close is never
        // repeated by the destructor.
        lxw_workbook* wb = std::exchange(m_wb, nullptr);
        if (workbook_close(wb) != LXW_NO_ERROR)
            fail();
    }
    [[noreturn]] void fail() const
    {
        throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(m_path).toStdString());
    }

private:
    QString m_path;
    lxw_workbook* m_wb = nullptr;
};

// Formats shared with writeBudgetSheet; the workbook creates and owns them.
struct Formats {
    lxw_format* bold;
    lxw_format* date;
    lxw_format* money;
    lxw_format* boldMoney;
};

// Per day: the projected sales, the labour cost split into regular and
// overtime, and the labour share of sales; the cost, the share and the
// totals are formulas, so a sales figure changed there changes them. A day
// without sales shows "—" for its share, never 0 % or a division error.
void writeBudgetSheet(lxw_workbook* wb, const WeekOverview& week, const Formats& f)
{
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Budget");
    lxw_format* percent = workbook_add_format(wb);
    format_set_num_format(percent, "0.0%");
    format_set_align(percent, LXW_ALIGN_RIGHT);
    lxw_format* boldPercent = workbook_add_format(wb);
    format_set_num_format(boldPercent, "0.0%");
    format_set_align(boldPercent, LXW_ALIGN_RIGHT);
    format_set_bold(boldPercent);
    const char* heads[] = {"Date", "Weekday", "Sales", "Regular cost", "Overtime hours", "Overtime cost",
                           "Labour cost", "Labour %"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], f.bold);
    worksheet_set_column(ws, 0, 1, 12, nullptr);
    worksheet_set_column(ws, 2, 7, 14, nullptr);
    const int days = int(week.days().size());
    // Writes column H with the cached value. labourPercent is in percent units, but the "0.0%"
    // format expects a fraction, so 25.0 is stored as 0.25. A day without sales caches "—" as
    // text.
    auto share = [&](lxw_row_t r, const QByteArray& formula, std::optional<Decimal4> value, lxw_format* fmt) {
        if (value)
            worksheet_write_formula_num(ws, r, 7, formula.constData(), fmt, value->toDouble() / 100);
        else
            worksheet_write_formula_str(ws, r, 7, formula.constData(), fmt, "—");
    };
    for (int d = 0; d < days; ++d) {
        // Row 0 holds the headings, so day d is on sheet row d+1, and n is its 1-based Excel row
        // number.
        const lxw_row_t r = lxw_row_t(d + 1);
        lxw_datetime date = xlsxDateTime(QDateTime(week.days()[d], QTime(0, 0), Qt::UTC));
        worksheet_write_datetime(ws, r, 0, &date, f.date);
        worksheet_write_string(ws, r, 1, LocaleFormat::weekdayName(week.days()[d]).toUtf8().constData(), nullptr);
        // The sales cell stays empty when the day has no figure. N() in the share formula reads
        // that empty cell as 0, which selects "—".
        if (const auto sales = week.daySales(d))
            worksheet_write_number(ws, r, 2, sales->toDouble(), f.money);
        worksheet_write_number(ws, r, 3, week.dayRegularCost(d).toDouble(), f.money);
        worksheet_write_number(ws, r, 4, week.dayOvertimeHours(d).toDouble(), f.money);
        worksheet_write_number(ws, r, 5, week.dayOvertimeCost(d).toDouble(), f.money);
        const QByteArray n = QByteArray::number(r + 1);
        // Labour cost is regular plus overtime cost, columns D and F of the same row.
        worksheet_write_formula_num(ws, r, 6, ("=D" + n + "+F" + n).constData(), f.money,
                                    week.dayLabourCost(d).toDouble());
        share(r, "=IF(N(C" + n + ")>0,G" + n + "/C" + n + ",\"—\")", week.dayLabourPercent(d), percent);
    }
    const lxw_row_t total = lxw_row_t(days + 1);
    worksheet_write_string(ws, total, 0, "Total", f.bold);
    // With 7 days, last is "8", giving ranges 2–8. max() keeps last valid when there are no days,
    // though those formulas are then replaced by "=0".
    const QByteArray last = QByteArray::number(std::max(days, 1) + 1);
    const WeekOverview::Span all = week.total();
    const char* cols = "CDEFG";
    // Cached totals in the order of the columns C, D, E, F and G.
    const double values[] = {all.sales.value_or(Decimal4()).toDouble(), all.regularCost.toDouble(),
                             all.overtimeHours.toDouble(), all.overtimeCost.toDouble(), all.labourCost().toDouble()};
    for (int i = 0; i < 5; ++i) {
        const QByteArray c(1, cols[i]);
        const QByteArray sum = days > 0 ? "=SUM(" + c + "2:" + c + last + ")" : QByteArray("=0");
        worksheet_write_formula_num(ws, total, lxw_col_t(2 + i), sum.constData(), f.boldMoney, values[i]);
    }
    // The week's share counts the labour of the days that have sales.
    share(total,
          days > 0 ? "=IF(SUM(C2:C" + last + ")>0,SUMIF(C2:C" + last + ",\">0\",G2:G" + last + ")/SUM(C2:C" + last
                  + "),\"—\")"
                   : QByteArray("=\"—\""),
          all.labourPercent(), boldPercent);
}

} // namespace

void ScheduleExport::writeXlsx(const ScheduleShifts& schedule, const QString& path)
{
    Workbook book(path);
    lxw_workbook* wb = book.get();
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "yyyy-mm-dd");
    lxw_format* timeFmt = workbook_add_format(wb);
    format_set_num_format(timeFmt, "yyyy-mm-dd hh:mm");
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "0.00");
    lxw_format* wrap = workbook_add_format(wb);
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* boldMoney = workbook_add_format(wb);
    format_set_bold(boldMoney);
    format_set_num_format(boldMoney, "0.00");

    // The shifts, one row each, in order of day and start.
    lxw_worksheet* sh = workbook_add_worksheet(wb, "Shifts");
    const char* heads[] = {"Date", "Weekday", "Employee", "Position", "Start", "End", "Hours", "Rate", "Cost", "Closing", "Note"};
    for (int c = 0; c < 11; ++c)
        worksheet_write_string(sh, 0, lxw_col_t(c), heads[c], bold);
    worksheet_set_column(sh, 0, 1, 12, nullptr);
    worksheet_set_column(sh, 2, 3, 22, nullptr);
    worksheet_set_column(sh, 4, 5, 17, nullptr);
    worksheet_set_column(sh, 10, 10, 40, nullptr);
    std::vector<int> order(schedule.shifts.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so shifts with the same date and start keep the order in which load delivered them.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const ShiftRecord& x = schedule.shifts[a];
        const ShiftRecord& y = schedule.shifts[b];
        return std::tie(x.date, x.start) < std::tie(y.date, y.start);
    });
    // Indexed by a shift's position in schedule.shifts; the value is its 0-based row on the Shifts
    // sheet.
    std::vector<int> rowOf(schedule.shifts.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const ShiftRecord& s = schedule.shifts[order[k]];
        const lxw_row_t r = lxw_row_t(k + 1);
        rowOf[order[k]] = int(r);
        lxw_datetime date = xlsxDateTime(QDateTime(s.date, QTime(0, 0), Qt::UTC));
        lxw_datetime start = xlsxDateTime(s.start);
        lxw_datetime end = xlsxDateTime(s.end);
        worksheet_write_datetime(sh, r, 0, &date, dateFmt);
        worksheet_write_string(sh, r, 1, LocaleFormat::weekdayName(s.date).toUtf8().constData(), nullptr);
        worksheet_write_string(sh, r, 2, s.employeeName().toUtf8().constData(), nullptr);
        worksheet_write_string(sh, r, 3, s.positionName().toUtf8().constData(), nullptr);
        worksheet_write_datetime(sh, r, 4, &start, timeFmt);
        worksheet_write_datetime(sh, r, 5, &end, timeFmt);
        // A null hours or rate value leaves its cell blank rather than writing 0.
        if (s.hasHours)
            worksheet_write_number(sh, r, 6, s.hours.toDouble(), money);
        if (s.hasRate)
            worksheet_write_number(sh, r, 7, s.rate.toDouble(), money);
        // The cost follows a rate or hours changed in the sheet; without
        // both it stays blank, as in the .csv.
        if (s.hasHours && s.hasRate)
            worksheet_write_formula_num(sh, r, 8, ("=G" + QByteArray::number(r + 1) + "*H" + QByteArray::number(r + 1)).constData(),
                                        money, s.cost().toDouble());
        worksheet_write_string(sh, r, 9, closingText(s.closing).toUtf8().constData(), nullptr);
        if (!s.note.isEmpty())
            worksheet_write_string(sh, r, 10, s.note.toUtf8().constData(), nullptr);
    }

    // The week overview; its totals add up cells of the shifts sheet, so
    // a rate changed there changes them.
    const WeekOverview week(schedule);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Week");
    const int days = int(week.days().size());
    // Column 0 holds the employee, columns 1 to days hold the days, and the hours and cost columns
    // follow.
    const lxw_col_t hoursCol = lxw_col_t(days + 1);
    const lxw_col_t costCol = lxw_col_t(days + 2);
    worksheet_write_string(ws, 0, 0, "Employee", bold);
    for (int d = 0; d < days; ++d)
        worksheet_write_string(ws, 0, lxw_col_t(d + 1), WeekOverview::dayTitle(week.days()[d]).toUtf8().constData(),
                               bold);
    worksheet_write_string(ws, 0, hoursCol, "Hrs.", bold);
    worksheet_write_string(ws, 0, costCol, "Cost", bold);
    worksheet_set_column(ws, 0, 0, 22, nullptr);
    if (days > 0)
        worksheet_set_column(ws, 1, lxw_col_t(days), 24, wrap);
    worksheet_set_column(ws, hoursCol, costCol, 10, nullptr);
    // A week is wider than it is long: landscape, all days on one page width.
    worksheet_set_landscape(ws);
    // One page wide and as many pages tall as needed, with the heading row repeated on each
    // printed page.
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_repeat_rows(ws, 0, 0);
    auto formula = [&](lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const QByteArray& f, double value,
                       lxw_format* fmt) {
        // A formula that reaches kMaxFormula characters, which can happen with many scattered
        // shift rows, is replaced by its plain value. The cell loses the live link but keeps the
        // figure.
        if (f.size() < kMaxFormula)
            worksheet_write_formula_num(sheet, r, c, f.constData(), fmt, value);
        else
            worksheet_write_number(sheet, r, c, value, fmt);
    };
    lxw_row_t r = 1;
    for (const WeekOverview::Row& row : week.rows()) {
        worksheet_write_string(ws, r, 0, row.name.toUtf8().constData(), nullptr);
        // Collects the Shifts rows of every shift in this employee's row, across all days, for the
        // row's hours and cost totals.
        std::vector<int> rows;
        for (int d = 0; d < days; ++d) {
            QStringList lines;
            for (int i : row.cells[d]) {
                lines << WeekOverview::shiftLine(week.shifts()[i]);
                if (!week.shifts()[i].note.isEmpty())
                    lines << QStringLiteral("Note: ") + week.shifts()[i].note;
                rows.push_back(rowOf[i]);
            }
            if (!lines.isEmpty())
                worksheet_write_string(ws, r, lxw_col_t(d + 1), lines.join(QLatin1Char('\n')).toUtf8().constData(),
                                       wrap);
        }
        formula(ws, r, hoursCol, sumOfRows("G", rows), row.hours.toDouble(), money);
        formula(ws, r, costCol, sumOfRows("I", rows), row.cost.toDouble(), money);
        ++r;
    }
    // The two total rows sit under the last employee row, so hoursRow - 1 is the last employee
    // row.
    const lxw_row_t hoursRow = r;
    const lxw_row_t costRow = r + 1;
    worksheet_write_string(ws, hoursRow, 0, "Total hours", bold);
    worksheet_write_string(ws, costRow, 0, "Total cost", bold);
    for (int d = 0; d < days; ++d) {
        std::vector<int> rows;
        // Day totals pick shifts from schedule.shifts by date, not through the week's rows.
        for (size_t i = 0; i < schedule.shifts.size(); ++i)
            if (schedule.shifts[i].date == week.days()[d])
                rows.push_back(rowOf[i]);
        formula(ws, hoursRow, lxw_col_t(d + 1), sumOfRows("G", rows), week.dayHours(d).toDouble(), boldMoney);
        formula(ws, costRow, lxw_col_t(d + 1), sumOfRows("I", rows), week.dayCost(d).toDouble(), boldMoney);
    }
    // The grand totals add up the employees' totals above them.
    auto columnSum = [&](lxw_col_t c) {
        char first[LXW_MAX_CELL_NAME_LENGTH];
        char last[LXW_MAX_CELL_NAME_LENGTH];
        // lxw_rowcol_to_cell takes 0-based row and column numbers. With 3 employees, hoursRow is
        // 4, which gives rows 2–4. With no employees, the result is "=0", and max() only keeps the
        // call in range.
        lxw_rowcol_to_cell(first, 1, c);
        lxw_rowcol_to_cell(last, std::max<lxw_row_t>(1, hoursRow - 1), c);
        return hoursRow > 1 ? QByteArray("=SUM(") + first + ':' + last + ')' : QByteArray("=0");
    };
    formula(ws, hoursRow, hoursCol, columnSum(hoursCol), week.totalHours().toDouble(), boldMoney);
    formula(ws, costRow, costCol, columnSum(costCol), week.totalCost().toDouble(), boldMoney);
    // Added after Week, so the sheet tabs read Shifts, Week, Budget.
    writeBudgetSheet(wb, week, {bold, dateFmt, money, boldMoney});
    // Closing explicitly lets a write error throw; the destructor would close silently.
    book.close();
}
