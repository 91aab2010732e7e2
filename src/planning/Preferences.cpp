/*
 * Reads and writes the program's hour limits and labour settings as keys of one per-user INI
 * store, checking values on read. A value that is missing, unparsable or out of range falls back
 * to a default or to none. Each setter writes its whole group of keys and syncs at once.
 */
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
    // Only a parsed value above zero replaces the fallback; zero, negatives and unparsable text
    // keep it.
    return v && v->raw() > 0 ? *v : fallback;
}

} // namespace

Planning::Limits limits()
{
    const QSettings s = store();
    Planning::Limits l;
    l.weekly = hoursValue(s, QStringLiteral("Hours/WeeklyLimit"), l.weekly);
    // The daily limit stays unset unless its switch is on; a stored value that fails the check
    // gives the built-in default instead.
    if (s.value(QStringLiteral("Hours/DailyLimitOn"), false).toBool())
        l.daily = hoursValue(s, QStringLiteral("Hours/DailyLimit"), Decimal4::fromRaw(8 * 10000));
    const int day = s.value(QStringLiteral("Hours/WeekStart"), int(Qt::Monday)).toInt();
    // A week start outside 1 to 7, Qt's Monday to Sunday, falls back to Monday.
    l.weekStart = day >= 1 && day <= 7 ? Qt::DayOfWeek(day) : Qt::Monday;
    // Negative rule values clamp to zero, which the rules treat as off.
    l.restMinutes = std::max(0, s.value(QStringLiteral("Rules/RestMinutes"), l.restMinutes).toInt());
    l.daysInRow = std::max(0, s.value(QStringLiteral("Rules/DaysInRow"), l.daysInRow).toInt());
    return l;
}

void setLimits(const Planning::Limits& l)
{
    QSettings s = store();
    s.setValue(QStringLiteral("Hours/WeeklyLimit"), l.weekly.formatPlain());
    // The switch is stored on its own, so turning the daily limit off keeps the last value on disk
    // for when it is turned on again.
    s.setValue(QStringLiteral("Hours/DailyLimitOn"), l.daily.has_value());
    if (l.daily)
        s.setValue(QStringLiteral("Hours/DailyLimit"), l.daily->formatPlain());
    s.setValue(QStringLiteral("Hours/WeekStart"), int(l.weekStart));
    s.setValue(QStringLiteral("Rules/RestMinutes"), l.restMinutes);
    s.setValue(QStringLiteral("Rules/DaysInRow"), l.daysInRow);
    s.sync();
}

namespace {

std::optional<Decimal4> optionalValue(const QSettings& s, const QString& onKey, const QString& key)
{
    if (!s.value(onKey, false).toBool())
        return std::nullopt;
    const auto v = Decimal4::parse(s.value(key).toString());
    // Unlike hoursValue, zero is accepted, so a zero target end or budget is kept.
    return v && v->raw() >= 0 ? v : std::nullopt;
}

void setOptional(QSettings& s, const QString& onKey, const QString& key, const std::optional<Decimal4>& v)
{
    s.setValue(onKey, v.has_value());
    if (v)
        s.setValue(key, v->formatPlain());
}

} // namespace

Planning::LabourSettings labour()
{
    const QSettings s = store();
    Planning::LabourSettings l;
    if (!s.value(QStringLiteral("Labour/OvertimeOn"), true).toBool())
        l.overtimeMultiplier = Decimal4::fromRaw(10000);
    else
        l.overtimeMultiplier = hoursValue(s, QStringLiteral("Labour/OvertimeMultiplier"), l.overtimeMultiplier);
    l.targetLow = optionalValue(s, QStringLiteral("Labour/TargetOn"), QStringLiteral("Labour/TargetLow"));
    l.targetHigh = optionalValue(s, QStringLiteral("Labour/TargetOn"), QStringLiteral("Labour/TargetHigh"));
    // A target survives only as a pair with high not below low; otherwise both ends are cleared.
    if (!l.targetLow || !l.targetHigh || *l.targetHigh < *l.targetLow)
        l.targetLow = l.targetHigh = std::nullopt;
    l.weeklyBudget = optionalValue(s, QStringLiteral("Labour/BudgetOn"), QStringLiteral("Labour/WeeklyBudget"));
    return l;
}

void setLabour(const Planning::LabourSettings& l)
{
    QSettings s = store();
    // A multiplier of exactly one is stored as overtime off, which labour() reads back as one,
    // leaving the previous multiplier on disk.
    const bool overtime = l.overtimeMultiplier != Decimal4::fromRaw(10000);
    s.setValue(QStringLiteral("Labour/OvertimeOn"), overtime);
    if (overtime)
        s.setValue(QStringLiteral("Labour/OvertimeMultiplier"), l.overtimeMultiplier.formatPlain());
    // TargetLow goes through setOptional so TargetOn is false unless both ends are set; TargetHigh
    // is then written only in that case.
    setOptional(s, QStringLiteral("Labour/TargetOn"), QStringLiteral("Labour/TargetLow"),
                l.targetLow && l.targetHigh ? l.targetLow : std::nullopt);
    if (l.targetLow && l.targetHigh)
        s.setValue(QStringLiteral("Labour/TargetHigh"), l.targetHigh->formatPlain());
    setOptional(s, QStringLiteral("Labour/BudgetOn"), QStringLiteral("Labour/WeeklyBudget"), l.weeklyBudget);
    s.sync();
}

} // namespace Preferences
