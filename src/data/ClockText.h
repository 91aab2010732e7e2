#pragma once

#include <QString>

// Times of day in 12-hour form, from minutes after midnight; minutes past
// the day's end wrap into the next. Shared by the timeline and the planning
// texts.
namespace ClockText {

QString hourLabel(int minutesFromMidnight);  // "12 AM", "9 AM", "5 PM"
QString hourNumber(int minutesFromMidnight); // "9"
QString amPm(int minutesFromMidnight);       // "AM"
QString timeLabel(int minutesFromMidnight);  // "9:30 AM"

} // namespace ClockText
