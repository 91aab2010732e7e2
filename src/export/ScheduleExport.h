#pragma once

#include "planning/ScheduleShifts.h"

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
// floating local time, "employee - position" as its summary and the
// schedule's name as its description.
QByteArray calendar(const ScheduleShifts& schedule, int serverId);
void writeCalendar(const ScheduleShifts& schedule, int serverId, const QString& path);
// One calendar per employee on file with shifts: <folder>/<baseName> -
// <name>.ics. The files are named first, so that the caller can ask before
// one is replaced.
struct CalendarFile {
    int serverId;
    QString path;
};
std::vector<CalendarFile> calendarFiles(const ScheduleShifts& schedule, const QString& folder, const QString& baseName);
QStringList writeCalendars(const ScheduleShifts& schedule, const std::vector<CalendarFile>& files);

// The week overview as a web page and as a landscape PDF.
QString weekHtml(const WeekOverview& week);
void writeWeekHtml(const WeekOverview& week, const QString& path);
void writeWeekPdf(const WeekOverview& week, const QString& path);

// The file types the export dialog offers; the one chosen picks the writer.
enum class Format { Xlsx, Csv, CalendarsPerEmployee, CalendarOneEmployee, WeekHtml, WeekPdf };
struct FileType {
    Format format;
    QString filter;
    QString suffix;
};
const std::vector<FileType>& fileTypes();
// The format for a chosen filter and a typed file name: a suffix of one of
// our types decides ("week.csv" is a .csv whatever the filter), else the
// filter, else the workbook.
Format formatFor(const QString& filter, const QString& fileName);
// The file to write: the typed name, with the format's suffix added when it
// has none of ours.
QString pathFor(Format format, const QString& fileName);

void writeFile(const QString& path, const QByteArray& bytes);
// A name made fit for a file name: characters no file system takes become
// "_"; fallback when nothing is left.
QString fileName(const QString& name, const QString& fallback);

} // namespace ScheduleExport
