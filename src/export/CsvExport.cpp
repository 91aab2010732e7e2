/*
 * Turns a schedule's shift records into comma-separated text for payroll. csv builds a header line
 * and one line per shift, passes each field through field for quoting, and returns UTF-8 bytes.
 * writeCsv hands these to writeFile, which the other export writers share.
 */
#include "ScheduleExport.h"

#include "data/LocaleFormat.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {

// RFC 4180: a field with a comma, a quote or a line break is quoted, and
// its quotes doubled.
QString field(const QString& text)
{
    // For example, Smith, "Jo" becomes "Smith, ""Jo""", while Smith alone is returned unchanged.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray ScheduleExport::csv(const ScheduleShifts& schedule)
{
    QString out =
        QStringLiteral("Date,Weekday,Employee Number,Employee,Position,Start,End,Hours,Rate,Cost,Closing,Note\r\n");
    for (const ShiftRecord& s : schedule.shifts) {
        // Payroll multiplies what it reads: the cost is the printed rate
        // times the printed hours, and a value the database lacks stays blank.
        const QString hours = s.hasHours ? s.hours.format2() : QString();
        const QString rate = s.hasRate ? s.rate.format2() : QString();
        // Cost comes from the already formatted two-decimal strings, parsed back, not from the
        // stored values. Hours 7.333 at rate 15 print as 7.33 and 15.00, giving a cost of 109.95,
        // which is what a reader multiplying the columns gets.
        const QString cost = s.hasHours && s.hasRate
            ? (*Decimal4::parse(rate) * *Decimal4::parse(hours)).format2()
            : QString();
        const QStringList row{s.date.toString(Qt::ISODate),
                              LocaleFormat::weekdayName(s.date),
                              s.employeeNumber,
                              s.employeeName(),
                              s.positionName(),
                              s.start.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                              s.end.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                              hours,
                              rate,
                              cost,
                              closingText(s.closing),
                              s.note};
        QStringList fields;
        for (const QString& f : row)
            fields << field(f);
        // Every row, the last one included, ends in CRLF.
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

void ScheduleExport::writeCsv(const ScheduleShifts& schedule, const QString& path)
{
    writeFile(path, csv(schedule));
}

void ScheduleExport::writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was. Any failure at the three steps throws with the
    // path in the message.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(path).toStdString());
}
