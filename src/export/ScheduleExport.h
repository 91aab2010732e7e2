#pragma once

#include "ScheduleShifts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class WeekOverview;

// The open schedule written to files for staff and payroll. Every writer
// takes plain shift records and raises std::runtime_error with a message
// for the user when a file cannot be written.
namespace ScheduleExport {

// The shift list as comma separated values (RFC 4180, UTF-8, CRLF).
QByteArray csv(const ScheduleShifts& schedule);
void writeCsv(const ScheduleShifts& schedule, const QString& path);

// A workbook: a sheet "Shifts" with real dates and numbers, and a sheet
// "Week" with the week overview whose totals are formulas over the shifts,
// and a sheet "Budget" with each day's sales, labour cost, overtime and
// labour share of sales.
void writeXlsx(const ScheduleShifts& schedule, const QString& path);

// One employee's shifts as an iCalendar file: each shift an event in
// floating local time, the position as its summary and the schedule's
// name as its description.
QByteArray calendar(const ScheduleShifts& schedule, int serverId);
void writeCalendar(const ScheduleShifts& schedule, int serverId, const QString& path);
// One calendar per employee with shifts: <folder>/<baseName> - <name>.ics.
QStringList writeCalendars(const ScheduleShifts& schedule, const QString& folder, const QString& baseName);

// The week overview as a web page and as a landscape PDF.
QString weekHtml(const WeekOverview& week);
void writeWeekHtml(const WeekOverview& week, const QString& path);
void writeWeekPdf(const WeekOverview& week, const QString& path);

// What the author of a PDF the program writes reads.
QString pdfAuthor();

// The file types the export dialog offers; the one chosen picks the writer.
enum class Format { Xlsx, Csv, CalendarsPerEmployee, CalendarOneEmployee, WeekHtml, WeekPdf };
struct FileType {
    Format format;
    QString filter;
    QString suffix;
};
const std::vector<FileType>& fileTypes();
// The format for a chosen filter; the file name's suffix decides when the
// filter is none of ours.
Format formatFor(const QString& filter, const QString& fileName);

void writeFile(const QString& path, const QByteArray& bytes);
// A name made fit for a file name: characters no file system takes become
// "_"; fallback when nothing is left.
QString fileName(const QString& name, const QString& fallback);

} // namespace ScheduleExport
