/*
 * Maps the export dialog's chosen filter and typed file name to a format, and that format to the
 * path written. fileTypes is the one table. formatFor and pathFor look formats up in it by filter
 * and by suffix, and also index it with the enum's value, so its entries must stay in the Format
 * enum's order. fileName makes an employee or schedule name fit to be part of a file name.
 */
#include "ScheduleExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

const std::vector<ScheduleExport::FileType>& ScheduleExport::fileTypes()
{
    // Listed in Format's order, because the functions below index this vector with size_t(format).
    static const std::vector<FileType> types{
        {Format::Xlsx, QStringLiteral("Excel workbook (*.xlsx)"), QStringLiteral("xlsx")},
        {Format::Csv, QStringLiteral("Shift list, comma separated (*.csv)"), QStringLiteral("csv")},
        {Format::CalendarsPerEmployee, QStringLiteral("Calendars, one file per employee (*.ics)"), QStringLiteral("ics")},
        {Format::CalendarOneEmployee, QStringLiteral("Calendar of one employee (*.ics)"), QStringLiteral("ics")},
        {Format::WeekHtml, QStringLiteral("Week overview, web page (*.html)"), QStringLiteral("html")},
        {Format::WeekPdf, QStringLiteral("Week overview, PDF (*.pdf)"), QStringLiteral("pdf")},
    };
    return types;
}

namespace {

// The format a file name's own suffix names, if it is one of ours.
std::optional<ScheduleExport::Format> formatOfSuffix(const QString& fileName)
{
    using namespace ScheduleExport;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // ".htm" also counts as the web page; "html" is found through the table.
    if (suffix == QLatin1String("htm"))
        return Format::WeekHtml;
    // "ics" matches CalendarsPerEmployee first, as it comes before CalendarOneEmployee.
    for (const FileType& t : fileTypes())
        if (t.suffix == suffix)
            return t.format;
    return std::nullopt;
}

} // namespace

ScheduleExport::Format ScheduleExport::formatFor(const QString& filter, const QString& fileName)
{
    std::optional<Format> chosen;
    for (const FileType& t : fileTypes())
        if (t.filter == filter)
            chosen = t.format;
    const std::optional<Format> typed = formatOfSuffix(fileName);
    // The two calendar types share a suffix: the filter tells them apart.
    if (typed && !(chosen && fileTypes().at(size_t(*chosen)).suffix == fileTypes().at(size_t(*typed)).suffix))
        return *typed;
    // With no known suffix and no matching filter, the workbook is written.
    return chosen.value_or(Format::Xlsx);
}

QString ScheduleExport::pathFor(Format format, const QString& fileName)
{
    const std::optional<Format> typed = formatOfSuffix(fileName);
    // "week.htm" for WeekHtml is kept as typed, since both map to html; "week.csv" for WeekPdf
    // becomes "week.csv.pdf".
    if (typed && fileTypes().at(size_t(*typed)).suffix == fileTypes().at(size_t(format)).suffix)
        return fileName;
    return fileName + QLatin1Char('.') + fileTypes().at(size_t(format)).suffix;
}

QString ScheduleExport::fileName(const QString& name, const QString& fallback)
{
    QString s = name;
    // Backslash, slash, colon, star, question mark, double quote, angle brackets, bar and the
    // control characters 0 to 31 each become "_": "A/B: C" gives "A_B_ C".
    s.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    s = s.trimmed();
    return s.isEmpty() ? fallback : s;
}
