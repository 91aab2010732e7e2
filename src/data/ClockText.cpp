/*
 * Turns minutes after midnight into 12-hour clock texts; every public function takes its hour from
 * hourOfDay, so negative minutes and minutes past 24 hours wrap the same way in each label.
 */
#include "ClockText.h"

namespace ClockText {

namespace {

int hourOfDay(int minutes)
{
    // Rounds toward negative infinity: -1 minute gives hour -1, which the next line wraps to 23
    // rather than 0.
    const int hour = minutes >= 0 ? minutes / 60 : -((-minutes + 59) / 60);
    return ((hour % 24) + 24) % 24;
}

} // namespace

QString hourNumber(int minutesFromMidnight)
{
    const int hour = hourOfDay(minutesFromMidnight) % 12;
    return QString::number(hour == 0 ? 12 : hour);
}

QString amPm(int minutesFromMidnight)
{
    return hourOfDay(minutesFromMidnight) < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

QString hourLabel(int minutesFromMidnight)
{
    return hourNumber(minutesFromMidnight) + QLatin1Char(' ') + amPm(minutesFromMidnight);
}

QString timeLabel(int minutesFromMidnight)
{
    const int minute = ((minutesFromMidnight % 60) + 60) % 60;
    return hourNumber(minutesFromMidnight) + QLatin1Char(':') + QString::number(minute).rightJustified(2, QLatin1Char('0'))
        + QLatin1Char(' ') + amPm(minutesFromMidnight);
}

} // namespace ClockText
