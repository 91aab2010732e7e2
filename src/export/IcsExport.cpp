/*
 * Writes a schedule's shifts as iCalendar data with libical. calendar builds a VCALENDAR holding
 * one VEVENT for each shift of the given employee; a unique_ptr owns it, so the whole tree is
 * freed on return or on an exception. calendarFiles first names one file per employee, and
 * writeCalendars then writes each of them through writeCalendar and writeFile.
 */
#include "ScheduleExport.h"

#include <libical/ical.h>

#include <QDir>
#include <QSet>
#include <memory>

namespace {

// Lets the unique_ptr free the calendar with libical's own free, which also frees the events added
// to it.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// A wall-clock time without a zone: a floating time, read by the phone
// as local time wherever it is.
icaltimetype floating(const QDateTime& dt)
{
    icaltimetype t = icaltime_null_time();
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    t.hour = dt.time().hour();
    t.minute = dt.time().minute();
    t.second = dt.time().second();
    // A date-time (not a date) with no zone, so it is written without a TZID or a trailing Z.
    t.is_date = 0;
    t.zone = nullptr;
    return t;
}

} // namespace

QByteArray ScheduleExport::calendar(const ScheduleShifts& schedule, int serverId)
{
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Quendal Business Solutions//QuendalScheduler//EN"));
    // Taken once before the loop, so every event in the file carries the same DTSTAMP, in UTC.
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    for (const ShiftRecord& s : schedule.shifts) {
        // An employee with no shifts still gets a valid calendar, just with no events.
        if (s.serverId != serverId)
            continue;
        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        // Built from the schedule id and the shift id, so the same shift keeps the same UID across
        // exports.
        const QByteArray uid = QStringLiteral("shift-%1-%2@quendalscheduler").arg(schedule.scheduleId).arg(s.shiftId).toUtf8();
        icalcomponent_add_property(ev, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(ev, icalproperty_new_dtstart(floating(s.start)));
        icalcomponent_add_property(ev, icalproperty_new_dtend(floating(s.end)));
        // Who as well as what: the event still reads right in a calendar
        // shared by several employees.
        const QString summary = s.employeeName() + QStringLiteral(" - ") + s.positionName();
        icalcomponent_add_property(ev, icalproperty_new_summary(summary.toUtf8().constData()));
        const QString description = s.note.isEmpty() ? schedule.name : schedule.name + u'\n' + s.note;
        icalcomponent_add_property(ev, icalproperty_new_description(description.toUtf8().constData()));
        // The calendar takes ownership of ev here, so ev is never freed on its own.
        icalcomponent_add_component(cal.get(), ev);
    }
    // The _r variant returns a buffer the caller owns; it is copied into the QByteArray and then
    // released with free.
    char* text = icalcomponent_as_ical_string_r(cal.get());
    const QByteArray out(text);
    free(text);
    return out;
}

void ScheduleExport::writeCalendar(const ScheduleShifts& schedule, int serverId, const QString& path)
{
    writeFile(path, calendar(schedule, serverId));
}

std::vector<ScheduleExport::CalendarFile> ScheduleExport::calendarFiles(const ScheduleShifts& schedule,
                                                                        const QString& folder, const QString& baseName)
{
    std::vector<CalendarFile> files;
    QSet<int> done;
    QSet<QString> taken;
    for (const ShiftRecord& s : schedule.shifts) {
        // An employee no longer on file has nobody to hand a calendar to.
        if (!s.employeeOnFile || done.contains(s.serverId))
            continue;
        done.insert(s.serverId);
        // Two employees of the same name each get a file.
        QString name = fileName(s.employeeName(), QStringLiteral("Employee"));
        // Names are compared case-folded, so "Ann Lee" and "ann lee" clash as well. The second
        // such file gets " (2)", the third " (3)", each suffix added to the cleaned name.
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = fileName(s.employeeName(), QStringLiteral("Employee")) + QStringLiteral(" (%1)").arg(n);
        taken.insert(name.toCaseFolded());
        files.push_back({s.serverId, QDir(folder).filePath(QStringLiteral("%1 - %2.ics").arg(baseName, name))});
    }
    return files;
}

QStringList ScheduleExport::writeCalendars(const ScheduleShifts& schedule, const std::vector<CalendarFile>& files)
{
    QStringList written;
    for (const CalendarFile& f : files) {
        // A failed write throws out of the loop: earlier files stay written, later ones are not
        // attempted, and no list is returned.
        writeCalendar(schedule, f.serverId, f.path);
        written << f.path;
    }
    return written;
}
