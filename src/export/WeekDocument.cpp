/*
 * Renders a WeekOverview as one HTML table: a row per employee, a column per day, and hours and
 * cost columns, closed by a totals row. The same HTML is either written as a UTF-8 file or laid
 * out by QTextDocument onto a landscape Letter PDF, so both outputs show the same figures. Day
 * headers, row cells and day totals are all indexed in the order of week.days().
 */
#include "ScheduleExport.h"

#include "data/LocaleFormat.h"
#include "planning/WeekOverview.h"
#include "report/BandReport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <stdexcept>

namespace {

// Escapes first and then inserts <br>, so the line-break tags themselves are not escaped.
QString html(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

// Alignment and borders are written both as CSS and as plain HTML attributes, so they hold in a
// browser and in QTextDocument's HTML subset.
QString ScheduleExport::weekHtml(const WeekOverview& week)
{
    const ScheduleShifts& s = week.schedule();
    const QString title = QStringLiteral("Week Overview: ") + s.name;
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + html(title)
        + QStringLiteral("</title>\n<style>\n"
                         "body { font-family: Arial, sans-serif; font-size: 9pt; }\n"
                         "table { border-collapse: collapse; }\n"
                         "th, td { border: 1px solid #808080; padding: 3px; vertical-align: top; }\n"
                         "th { background: #e0e0e0; }\n"
                         ".num { text-align: right; }\n"
                         ".shift { margin: 1px 0; padding: 1px 3px; }\n"
                         ".note, .daynote { font-weight: normal; font-size: 8pt; }\n"
                         "</style>\n</head>\n<body>\n<h2>")
        + html(title) + QStringLiteral("</h2>\n<p>From ") + LocaleFormat::shortDate(s.start)
        + QStringLiteral(" Through ") + LocaleFormat::shortDate(s.end)
        + QStringLiteral("</p>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">\n<tr><th>Employee</th>");
    for (QDate d : week.days()) {
        const QString note = s.dayNote(d);
        // A day note, if present, is printed under the day title in the header cell.
        out += QStringLiteral("<th>") + html(WeekOverview::dayTitle(d))
            + (note.isEmpty() ? QString() : QStringLiteral("<div class=\"daynote\">") + html(note) + QStringLiteral("</div>"))
            + QStringLiteral("</th>");
    }
    out += QStringLiteral("<th>Hrs.</th><th>Cost</th></tr>\n");
    for (const WeekOverview::Row& row : week.rows()) {
        out += QStringLiteral("<tr><td>") + html(row.name) + QStringLiteral("</td>");
        for (const auto& cell : row.cells) {
            out += QStringLiteral("<td>");
            // A cell holds indices into week.shifts(), not records.
            for (int i : cell) {
                const ShiftRecord& shift = week.shifts()[i];
                const QColor c = shift.color();
                // Each shift box takes its position's colour, with navy or white text chosen for
                // contrast against it.
                out += QStringLiteral("<div class=\"shift\" style=\"background-color: %1; color: %2\">")
                           .arg(c.name(), contrastTextColor(c).name())
                    + html(WeekOverview::shiftLine(shift)) + QStringLiteral("</div>");
                // The shift's own note follows its box in italics, and only when it is not empty.
                if (!shift.note.isEmpty())
                    out += QStringLiteral("<div class=\"note\"><i>") + html(shift.note) + QStringLiteral("</i></div>");
            }
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("<td class=\"num\" align=\"right\">") + row.hours.format2()
            + QStringLiteral("</td><td class=\"num\" align=\"right\">") + row.cost.format2()
            + QStringLiteral("</td></tr>\n");
    }
    out += QStringLiteral("<tr><th>Total</th>");
    // Day totals are indexed by position d, matching the order of the header columns above.
    for (int d = 0; d < int(week.days().size()); ++d)
        out += QStringLiteral("<th class=\"num\" align=\"right\">%1 hrs<br>%2</th>")
                   .arg(week.dayHours(d).format2(), week.dayCost(d).format2());
    out += QStringLiteral("<th class=\"num\" align=\"right\">") + week.totalHours().format2()
        + QStringLiteral("</th><th class=\"num\" align=\"right\">") + week.totalCost().format2()
        + QStringLiteral("</th></tr>\n</table>\n</body>\n</html>\n");
    return out;
}

void ScheduleExport::writeWeekHtml(const WeekOverview& week, const QString& path)
{
    // The bytes are UTF-8, which matches the charset declared in the head.
    writeFile(path, weekHtml(week).toUtf8());
}

void ScheduleExport::writeWeekPdf(const WeekOverview& week, const QString& path)
{
    {
        // The writer lives in an inner block so it is destroyed, and its file closed, before
        // addPdfAuthor works on the same path.
        QPdfWriter writer(path);
        // US Letter, landscape, with 10 mm margins on every side.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Week Overview"));
        writer.setCreator(QStringLiteral("QuendalScheduler"));
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
        doc.setHtml(weekHtml(week));
        doc.print(&writer);
    }
    BandReport::addPdfAuthor(path, BandReport::programAuthor());
}
