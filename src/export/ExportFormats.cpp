#include "ScheduleExport.h"

#include <QFileInfo>
#include <QRegularExpression>

const std::vector<ScheduleExport::FileType>& ScheduleExport::fileTypes()
{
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

ScheduleExport::Format ScheduleExport::formatFor(const QString& filter, const QString& fileName)
{
    for (const FileType& t : fileTypes())
        if (t.filter == filter)
            return t.format;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("htm"))
        return Format::WeekHtml;
    for (const FileType& t : fileTypes())
        if (t.suffix == suffix)
            return t.format;
    return Format::Xlsx;
}

QString ScheduleExport::fileName(const QString& name, const QString& fallback)
{
    QString s = name;
    s.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    s = s.trimmed();
    return s.isEmpty() ? fallback : s;
}
