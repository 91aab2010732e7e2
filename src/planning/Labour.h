#pragma once

#include "WorkHours.h"
#include "data/LabourStore.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <optional>

// Labour cost against projected sales: overtime priced per shift, the
// labour share of sales and how it sits against the manager's target.
namespace Planning {

struct LabourSettings {
    Decimal4 overtimeMultiplier = Decimal4::fromRaw(15000); // 1.0 when overtime is not priced
    std::optional<Decimal4> targetLow; // labour % range; both set or neither
    std::optional<Decimal4> targetHigh;
    std::optional<Decimal4> weeklyBudget; // an amount per week
};

struct ShiftPay {
    Decimal4 regularHours;
    Decimal4 overtimeHours;
    Decimal4 regularCost;
    Decimal4 overtimeCost; // overtime hours x rate x multiplier
    Decimal4 cost() const { return regularCost + overtimeCost; }
    ShiftPay& operator+=(const ShiftPay& o);
};

// Prices every shift. An employee's shifts are taken in time order; the
// hours past the daily limit (when set) and then past the weekly limit are
// overtime, so the shift that crosses a limit carries the part beyond it and
// every later shift of that day or week is overtime throughout. Hours already
// overtime on their day do not count again towards the week. A shift counts
// on the day it starts and in that day's week. weeklyOf holds the employees
// whose weekly limit differs from limits.weekly.
QHash<qint64, ShiftPay> priceShifts(std::vector<PaidShift> shifts, const Limits& limits, Decimal4 multiplier,
                                    const QHash<int, Decimal4>& weeklyOf = {});

// Per employee, the pay of their shifts that belong to the week starting weekStart.
QHash<int, ShiftPay> payPerEmployee(const std::vector<PaidShift>& shifts, const QHash<qint64, ShiftPay>& pay,
                                    QDate weekStart);

// Labour cost as a percentage of sales; none without a sales figure above zero.
std::optional<Decimal4> labourPercent(Decimal4 cost, std::optional<Decimal4> sales);
// "27.5 %", or "—" without a figure.
QString percentText(std::optional<Decimal4> percent);

enum class TargetBand { Unknown, Below, Within, Above };
TargetBand bandOf(std::optional<Decimal4> percent, const LabourSettings& settings);
// The colour a labour % is shown in: green within the target, red above,
// amber below; invalid (the usual text colour) without a target or figure.
QColor bandColor(TargetBand band);
// "target 25–30 %", or empty without a target.
QString targetText(const LabourSettings& settings);

// The copy of a schedule takes its sales along in the data floor's write.
using LabourStore::copiedSales;

// An amount as the manager types or pastes it ("1,250.50", "$980", " 75 ");
// empty text gives an empty optional inside; nullopt when it is no amount.
std::optional<std::optional<Decimal4>> parseAmount(const QString& text);

} // namespace Planning
