#pragma once

// A small schedule given by hand, with names that test every format's
// quoting: quotes, commas, a line break and letters beyond ASCII.

#include "planning/ScheduleShifts.h"

inline const QString kZoe = QStringLiteral("Zo\u00eb \"Zed\"");
inline const QString kOBrien = QStringLiteral("O'Brien, Jr.");
inline const QString kLukasz = QStringLiteral("\u0141ukasz");
inline const QString kTwoLines = QStringLiteral("\u017b\u00f3\u0142\u0107\nNowak");
// Łukasz's name as every export shows it: on one line.
inline const QString kLukaszName = QStringLiteral("\u0141ukasz \u017b\u00f3\u0142\u0107 Nowak");
inline const QString kCook = QStringLiteral("Cook, \"Line\"");
inline const QString kScheduleName = QStringLiteral("Week \"A\", Caf\u00e9\nSpring");

inline ShiftRecord shift(qint64 id, int server, const QString& first, const QString& last, const QString& position,
                         QDate day, QTime from, QTime to, const char* rate, const char* hours, bool closing = false)
{
    ShiftRecord r;
    r.shiftId = id;
    r.serverId = server;
    r.employeeNumber = QString::number(server);
    r.firstName = first;
    r.lastName = last;
    r.positionId = position == kCook ? 2 : 1;
    r.position = position;
    r.positionColor = position == kCook ? 0x800000 : 0x00FFFF; // navy, yellow
    r.date = day;
    r.start = QDateTime(day, from, Qt::UTC);
    r.end = QDateTime(to < from ? day.addDays(1) : day, to, Qt::UTC);
    r.rate = *Decimal4::parse(QString::fromLatin1(rate));
    r.hours = *Decimal4::parse(QString::fromLatin1(hours));
    r.closing = closing;
    return r;
}

// Monday 9 March 2026 to Sunday 15 March, the week clocks go forward in
// New York: three employees, one overnight shift.
inline ScheduleShifts sampleSchedule()
{
    const QDate mon(2026, 3, 9);
    ScheduleShifts s;
    s.scheduleId = 7;
    s.name = kScheduleName;
    s.start = mon;
    s.end = mon.addDays(6);
    s.shifts = {
        shift(11, 1, kZoe, kOBrien, QStringLiteral("Host"), mon, QTime(9, 0), QTime(17, 0), "12.50", "8"),
        shift(12, 2, kLukasz, kTwoLines, kCook, mon, QTime(10, 30), QTime(15, 0), "15", "4.5"),
        shift(13, 1, kZoe, kOBrien, kCook, mon.addDays(1), QTime(16, 0), QTime(22, 0), "15", "6"),
        shift(15, 1, kZoe, kOBrien, QStringLiteral("Host"), mon.addDays(6), QTime(8, 0), QTime(12, 0), "12.50", "4"),
        shift(14, 3, QStringLiteral("Ann"), QStringLiteral("Adams"), QStringLiteral("Host"), mon.addDays(6),
              QTime(22, 0), QTime(6, 0), "10.25", "8", true),
    };
    return s;
}
