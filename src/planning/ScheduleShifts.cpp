/*
 * Turns the data layer's schedule rows into plain ShiftRecord values and gives them what the
 * exports print: names on one line, the closing flag as a word, colours unpacked from the stored
 * position colour, and the schedule's day span widened to cover every shift.
 */
#include "ScheduleShifts.h"

#include "data/PositionColor.h"

QString oneLine(const QString& text)
{
    // "\r\n" is replaced first, so a Windows line break becomes one space and not two.
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString closingText(bool closing)
{
    return closing ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString ShiftRecord::employeeName() const
{
    if (!employeeOnFile)
        return QStringLiteral("(employee no longer on file)");
    if (firstName.isEmpty())
        return oneLine(lastName);
    if (lastName.isEmpty())
        return oneLine(firstName);
    return oneLine(firstName + QLatin1Char(' ') + lastName);
}

QString ShiftRecord::positionName() const
{
    return positionOnFile ? oneLine(position) : QStringLiteral("(position no longer on file)");
}

ScheduleShifts::Days ScheduleShifts::days() const
{
    Days d{start, end};
    for (const ShiftRecord& s : shifts) {
        // An invalid bound (a schedule without start or end) takes the first shift's date, so only
        // a schedule with no bound and no shifts stays invalid.
        if (!d.first.isValid() || s.date < d.first)
            d.first = s.date;
        if (!d.last.isValid() || s.date > d.last)
            d.last = s.date;
    }
    return d;
}

QColor ShiftRecord::color() const
{
    // Red sits in the low byte, green in the next, blue in the third: 0x0000FF is pure red.
    return QColor(int(positionColor & 0xFF), int((positionColor >> 8) & 0xFF), int((positionColor >> 16) & 0xFF));
}

QColor contrastTextColor(const QColor& background)
{
    // Packed in the same byte order as color() before ContrastFontColor, and unpacked the same way
    // after.
    const quint32 c = ContrastFontColor(quint32(background.red()) | quint32(background.green()) << 8
                                        | quint32(background.blue()) << 16);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QString ScheduleShifts::dayNote(QDate day) const
{
    const auto it = dayNotes.find(day);
    return it == dayNotes.end() ? QString() : it->second;
}

// Moving through Schedule& moves only the base fields, so rows.dayNotes and rows.shifts still hold
// their data for the lines after.
ScheduleShifts::ScheduleShifts(ScheduleData::ScheduleRows rows)
    : ScheduleData::Schedule(std::move(static_cast<ScheduleData::Schedule&>(rows))),
      dayNotes(std::move(rows.dayNotes))
{
    shifts.reserve(rows.shifts.size());
    for (ScheduleData::ShiftRow& row : rows.shifts) {
        ShiftRecord r;
        // Only the row part is assigned; overtimeHours and overtimeCost keep their zero until the
        // labour figures are added.
        static_cast<ScheduleData::ShiftRow&>(r) = std::move(row);
        shifts.push_back(std::move(r));
    }
}
