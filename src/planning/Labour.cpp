/*
 * Splits each shift's hours into regular and overtime for each employee and week, prices both, and
 * offers the helpers the exports and views use for labour share of sales. priceShifts walks the
 * shifts grouped by employee, week, day and start, applying the daily limit first and the weekly
 * limit to what remains. payPerEmployee then adds up its result for one week. Decimal4 raw values
 * carry four decimals, which labourPercent and percentText rely on. parseAmount reads a typed
 * sales figure in the user's locale.
 */
#include "Labour.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace Planning {

namespace {

Decimal4 clampAtZero(Decimal4 d)
{
    // Negative hours and a used-up allowance both count as zero.
    return std::max(d, Decimal4());
}

} // namespace

ShiftPay& ShiftPay::operator+=(const ShiftPay& o)
{
    regularHours += o.regularHours;
    overtimeHours += o.overtimeHours;
    regularCost += o.regularCost;
    overtimeCost += o.overtimeCost;
    return *this;
}

QHash<qint64, ShiftPay> priceShifts(std::vector<PaidShift> shifts, const Limits& limits, Decimal4 multiplier,
                                    const QHash<int, Decimal4>& weeklyOf)
{
    // The shifts are taken by value because this sort reorders them. Within an employee and day,
    // overtime lands on the later shifts. An invalid start sorts as midnight, and the id breaks
    // ties so equal keys always price the same way.
    std::stable_sort(shifts.begin(), shifts.end(), [](const PaidShift& a, const PaidShift& b) {
        const QTime ta = a.start.isValid() ? a.start.time() : QTime(0, 0);
        const QTime tb = b.start.isValid() ? b.start.time() : QTime(0, 0);
        return std::tie(a.serverId, a.date, ta, a.id) < std::tie(b.serverId, b.date, tb, b.id);
    });
    QHash<qint64, ShiftPay> out;
    int server = 0;
    QDate week, day;
    Decimal4 weekRegular, dayHours;
    for (size_t i = 0; i < shifts.size(); ++i) {
        const PaidShift& s = shifts[i];
        const QDate weekOfShift = weekStartOf(s.date, limits.weekStart);
        // A new employee or a new week resets the weekly count. day is made invalid so the check
        // below always starts a fresh day.
        if (i == 0 || s.serverId != server || weekOfShift != week) {
            server = s.serverId;
            week = weekOfShift;
            weekRegular = Decimal4();
            day = QDate();
        }
        if (s.date != day) {
            day = s.date;
            dayHours = Decimal4();
        }
        ShiftPay p;
        const Decimal4 h = clampAtZero(s.hours);
        Decimal4 overDay;
        if (limits.daily)
            overDay = clampAtZero(h - clampAtZero(*limits.daily - dayHours));
        const Decimal4 rest = h - overDay;
        // An employee's own weekly limit overrides the default.
        const Decimal4 weekly = weeklyOf.value(s.serverId, limits.weekly);
        // Only the hours left after daily overtime meet the weekly limit. With a limit of 40, 39
        // regular hours so far and rest 2, overWeek is 1 and regular is 1.
        const Decimal4 overWeek = clampAtZero(rest - clampAtZero(weekly - weekRegular));
        p.regularHours = rest - overWeek;
        p.overtimeHours = overDay + overWeek;
        p.regularCost = s.rate * p.regularHours;
        p.overtimeCost = s.rate * p.overtimeHours * multiplier;
        // weekRegular counts only regular hours, so daily overtime does not use up the weekly
        // allowance. dayHours counts all hours.
        weekRegular += p.regularHours;
        dayHours += h;
        // A repeated id overwrites the earlier entry.
        out.insert(s.id, p);
    }
    return out;
}

QHash<int, ShiftPay> payPerEmployee(const std::vector<PaidShift>& shifts, const QHash<qint64, ShiftPay>& pay,
                                    QDate weekStart)
{
    QHash<int, ShiftPay> out;
    const QDate last = weekStart.addDays(6);
    for (const PaidShift& s : shifts)
        if (s.date >= weekStart && s.date <= last)
            out[s.serverId] += pay.value(s.id);
    return out;
}

std::optional<Decimal4> labourPercent(Decimal4 cost, std::optional<Decimal4> sales)
{
    // No share without sales, or with sales of zero or less.
    if (!sales || sales->raw() <= 0)
        return std::nullopt;
    // cost / sales x 100, to four decimals, rounded half away from zero.
    const __int128 num = __int128(cost.raw()) * 100 * 10000;
    const __int128 den = sales->raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    // den is positive here. When the remainder is at least half of den, the quotient moves one
    // step away from zero.
    if (2 * (r < 0 ? -r : r) >= den)
        q += num < 0 ? -1 : 1;
    return Decimal4::fromRaw(qint64(q));
}

QString percentText(std::optional<Decimal4> percent)
{
    if (!percent)
        return QStringLiteral("—");
    // One decimal, rounded half away from zero.
    const qint64 raw = percent->raw();
    // For example, raw 123456 (12.3456) gives 123 tenths, printed as "12.3 %". For -0.3, whole is
    // 0 and would lose the sign, so the minus is added explicitly.
    const qint64 tenths = (raw + (raw < 0 ? -500 : 500)) / 1000;
    const qint64 whole = tenths / 10;
    const qint64 frac = std::abs(tenths % 10);
    return QStringLiteral("%1%2.%3 %").arg(tenths < 0 && whole == 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(frac);
}

TargetBand bandOf(std::optional<Decimal4> percent, const LabourSettings& settings)
{
    // Without a percent or either target, the band is Unknown. Both bounds count as Within.
    if (!percent || !settings.targetLow || !settings.targetHigh)
        return TargetBand::Unknown;
    if (*percent < *settings.targetLow)
        return TargetBand::Below;
    if (*percent > *settings.targetHigh)
        return TargetBand::Above;
    return TargetBand::Within;
}

QColor bandColor(TargetBand band)
{
    switch (band) {
    case TargetBand::Below:
        return QColor(0xB0, 0x6A, 0x00);
    case TargetBand::Within:
        return QColor(0x00, 0x80, 0x00);
    case TargetBand::Above:
        return QColor(0xC0, 0x00, 0x00);
    case TargetBand::Unknown:
        break;
    }
    // Unknown gives an invalid QColor.
    return {};
}

QString targetText(const LabourSettings& settings)
{
    // Empty unless both bounds are set.
    if (!settings.targetLow || !settings.targetHigh)
        return {};
    return QStringLiteral("target ") + settings.targetLow->formatPlain() + QStringLiteral("–")
        + settings.targetHigh->formatPlain() + QStringLiteral(" %");
}

// There are three outcomes. Outer nullopt means unreadable or negative input. An empty inner value
// means blank input, that is, no figure. Otherwise the inner value holds the amount.
std::optional<std::optional<Decimal4>> parseAmount(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::optional<Decimal4>();
    // Currency signs and the locale's group separators are not part of the figure.
    const QLocale locale;
    t.remove(locale.currencySymbol());
    t.remove(QRegularExpression(QStringLiteral(R"([\s$€£])")));
    t.remove(locale.groupSeparator());
    // In a German locale, "1.234,50" loses the group dots and then has its comma turned into a
    // point, giving "1234.50" for Decimal4::parse.
    if (locale.decimalPoint() != QStringLiteral("."))
        t.replace(locale.decimalPoint(), QStringLiteral("."));
    const auto v = Decimal4::parse(t);
    if (!v || v->raw() < 0)
        return std::nullopt;
    return std::optional<Decimal4>(*v);
}

} // namespace Planning
