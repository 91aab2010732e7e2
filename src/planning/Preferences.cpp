#include "Preferences.h"

#include <QSettings>
#include <algorithm>

namespace Preferences {

namespace {

// Always the INI format in the user scope, so that QSettings::setPath can
// send it elsewhere (the tests do).
QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quendal"),
                     QStringLiteral("QuendalScheduler"));
}

Decimal4 hoursValue(const QSettings& s, const QString& key, Decimal4 fallback)
{
    const auto v = Decimal4::parse(s.value(key).toString());
    return v && v->raw() > 0 ? *v : fallback;
}

} // namespace

Planning::Limits limits()
{
    const QSettings s = store();
    Planning::Limits l;
    l.weekly = hoursValue(s, QStringLiteral("Hours/WeeklyLimit"), l.weekly);
    if (s.value(QStringLiteral("Hours/DailyLimitOn"), false).toBool())
        l.daily = hoursValue(s, QStringLiteral("Hours/DailyLimit"), Decimal4::fromRaw(8 * 10000));
    const int day = s.value(QStringLiteral("Hours/WeekStart"), int(Qt::Monday)).toInt();
    l.weekStart = day >= 1 && day <= 7 ? Qt::DayOfWeek(day) : Qt::Monday;
    l.restMinutes = std::max(0, s.value(QStringLiteral("Rules/RestMinutes"), l.restMinutes).toInt());
    l.daysInRow = std::max(0, s.value(QStringLiteral("Rules/DaysInRow"), l.daysInRow).toInt());
    return l;
}

void setLimits(const Planning::Limits& l)
{
    QSettings s = store();
    s.setValue(QStringLiteral("Hours/WeeklyLimit"), l.weekly.formatPlain());
    s.setValue(QStringLiteral("Hours/DailyLimitOn"), l.daily.has_value());
    if (l.daily)
        s.setValue(QStringLiteral("Hours/DailyLimit"), l.daily->formatPlain());
    s.setValue(QStringLiteral("Hours/WeekStart"), int(l.weekStart));
    s.setValue(QStringLiteral("Rules/RestMinutes"), l.restMinutes);
    s.setValue(QStringLiteral("Rules/DaysInRow"), l.daysInRow);
    s.sync();
}

} // namespace Preferences
