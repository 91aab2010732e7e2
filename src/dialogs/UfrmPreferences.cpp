/*
 * Shows and stores the planning limits and the labour settings. The constructor reads
 * Preferences::limits() and Preferences::labour() into spin boxes, and pairs each optional setting
 * with a check box that enables its box. An unset value still shows a default, so ticking the box
 * starts from a usable figure. OK runs btnOKClick, which rebuilds both structures from the form.
 * It checks only that the labour target's low figure is not above its high one, writes both with
 * Preferences::setLimits and setLabour, and accepts. Cancel drops everything.
 */
#include "UfrmPreferences.h"

#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "planning/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// From a quarter hour up to 168, the hours in a week, in half-hour steps.
QDoubleSpinBox* hoursBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.25, 168);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" hours"));
    return box;
}

// Sets the range, decimals and suffix only; the step stays the spin box's default of 1.
QDoubleSpinBox* numberBox(QWidget* parent, double low, double high, int decimals, const QString& suffix)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    return box;
}

} // namespace

TfrmPreferences::TfrmPreferences(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);

    seWeeklyLimit = hoursBox(this);
    seWeeklyLimit->setToolTip(QStringLiteral("An employee with more hours in a week is marked"));
    ckDailyLimit = new QCheckBox(QStringLiteral("Daily limit:"), this);
    seDailyLimit = hoursBox(this);
    seDailyLimit->setToolTip(QStringLiteral("An employee with more hours on one day is marked"));
    cboWeekStart = new QComboBox(this);
    const QLocale locale;
    // Each item carries its Qt::DayOfWeek number (Monday 1 to Sunday 7) as data, with the day's
    // name in the system locale, so the stored day is found and read back by data rather than by
    // index.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        cboWeekStart->addItem(locale.dayName(d), d);

    const Planning::Limits limits = Preferences::limits();
    seWeeklyLimit->setValue(limits.weekly.toDouble());
    ckDailyLimit->setChecked(limits.daily.has_value());
    // Decimal4 raw values count ten-thousandths, so fromRaw(8 * 10000) is 8 hours. That figure
    // shows, disabled, when no daily limit is stored.
    seDailyLimit->setValue(limits.daily.value_or(Decimal4::fromRaw(8 * 10000)).toDouble());
    seDailyLimit->setEnabled(limits.daily.has_value());
    cboWeekStart->setCurrentIndex(cboWeekStart->findData(int(limits.weekStart)));
    connect(ckDailyLimit, &QCheckBox::toggled, seDailyLimit, &QWidget::setEnabled);
    seRestHours = new QDoubleSpinBox(this);
    seRestHours->setRange(0, 24);
    seRestHours->setDecimals(1);
    seRestHours->setSingleStep(0.5);
    seRestHours->setSuffix(QStringLiteral(" hours"));
    // At the minimum of 0 the box reads "off" instead of "0.0 hours".
    seRestHours->setSpecialValueText(QStringLiteral("off"));
    seRestHours->setToolTip(QStringLiteral("The least time off between the shifts of two days"));
    // Rest is stored in minutes and shown in hours: 90 minutes shows as 1.5.
    seRestHours->setValue(limits.restMinutes / 60.0);
    seDaysInRow = new QSpinBox(this);
    seDaysInRow->setRange(0, 31);
    seDaysInRow->setSpecialValueText(QStringLiteral("off"));
    seDaysInRow->setToolTip(QStringLiteral("The most days one after another an employee works"));
    seDaysInRow->setValue(limits.daysInRow);

    const Planning::LabourSettings labour = Preferences::labour();
    ckOvertime = new QCheckBox(QStringLiteral("Price overtime at:"), this);
    seOvertimeMultiplier = numberBox(this, 1, 5, 2, QStringLiteral(" × rate"));
    seOvertimeMultiplier->setSingleStep(0.25);
    seOvertimeMultiplier->setToolTip(QStringLiteral("Hours over the weekly or daily limit cost this many times the rate"));
    // A multiplier of exactly 1 (raw 10000) prices overtime at the plain rate, so it counts as
    // off; any other stored value ticks the box. When off, the box offers 1.5 as a starting
    // figure.
    const bool overtime = labour.overtimeMultiplier != Decimal4::fromRaw(10000);
    ckOvertime->setChecked(overtime);
    seOvertimeMultiplier->setValue(overtime ? labour.overtimeMultiplier.toDouble() : 1.5);
    seOvertimeMultiplier->setEnabled(overtime);
    connect(ckOvertime, &QCheckBox::toggled, seOvertimeMultiplier, &QWidget::setEnabled);

    ckLabourTarget = new QCheckBox(QStringLiteral("Labour % target:"), this);
    seTargetLow = numberBox(this, 0, 100, 1, QStringLiteral(" %"));
    seTargetHigh = numberBox(this, 0, 100, 1, QStringLiteral(" %"));
    ckLabourTarget->setToolTip(QStringLiteral("Labour cost as a share of projected sales is coloured against this range"));
    // The target counts as set when its low figure is; the two boxes default to 25 and 30 percent.
    ckLabourTarget->setChecked(labour.targetLow.has_value());
    seTargetLow->setValue(labour.targetLow.value_or(Decimal4::fromRaw(25 * 10000)).toDouble());
    seTargetHigh->setValue(labour.targetHigh.value_or(Decimal4::fromRaw(30 * 10000)).toDouble());
    for (QDoubleSpinBox* b : {seTargetLow, seTargetHigh}) {
        b->setEnabled(labour.targetLow.has_value());
        connect(ckLabourTarget, &QCheckBox::toggled, b, &QWidget::setEnabled);
    }
    auto* range = new QHBoxLayout;
    range->addWidget(seTargetLow);
    range->addWidget(new QLabel(QStringLiteral("to"), this));
    range->addWidget(seTargetHigh);

    ckBudget = new QCheckBox(QStringLiteral("Weekly labour budget:"), this);
    seBudget = numberBox(this, 0, 99999999, 2, QString());
    seBudget->setToolTip(QStringLiteral("What is left of it is shown as shifts are placed"));
    ckBudget->setChecked(labour.weeklyBudget.has_value());
    seBudget->setValue(labour.weeklyBudget.value_or(Decimal4()).toDouble());
    seBudget->setEnabled(labour.weeklyBudget.has_value());
    connect(ckBudget, &QCheckBox::toggled, seBudget, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Weekly limit:"), seWeeklyLimit);
    form->addRow(ckDailyLimit, seDailyLimit);
    form->addRow(QStringLiteral("Week starts on:"), cboWeekStart);
    form->addRow(QStringLiteral("Rest between shifts:"), seRestHours);
    form->addRow(QStringLiteral("Most days in a row:"), seDaysInRow);
    form->addRow(ckOvertime, seOvertimeMultiplier);
    form->addRow(ckLabourTarget, range);
    form->addRow(ckBudget, seBudget);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, ProgramErrors::guarded([this] { btnOKClick(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(buttons);
}

void TfrmPreferences::btnOKClick()
{
    // Made fresh, so every optional setting that is not ticked stays unset, and unticking a box
    // clears the stored value.
    Planning::Limits limits;
    limits.weekly = Decimal4::fromDouble(seWeeklyLimit->value());
    if (ckDailyLimit->isChecked())
        limits.daily = Decimal4::fromDouble(seDailyLimit->value());
    limits.weekStart = Qt::DayOfWeek(cboWeekStart->currentData().toInt());
    // Rounds rather than truncates, so 0.7 hours, held inexactly as a double, still gives 42
    // minutes.
    limits.restMinutes = int(std::lround(seRestHours->value() * 60));
    limits.daysInRow = seDaysInRow->value();

    Planning::LabourSettings labour;
    // Unticked stores 1 (raw 10000), the same figure the constructor reads as off.
    labour.overtimeMultiplier = ckOvertime->isChecked() ? Decimal4::fromDouble(seOvertimeMultiplier->value())
                                                        : Decimal4::fromRaw(10000);
    if (ckLabourTarget->isChecked()) {
        // Equal figures pass, so 28 to 28 is a valid target. The check comes before anything is
        // stored: on this error neither setting is written and the dialog stays open with focus on
        // the low figure.
        if (seTargetLow->value() > seTargetHigh->value()) {
            Messages::error(QStringLiteral("The labour % target runs from its lower figure to its higher one."));
            seTargetLow->setFocus();
            return;
        }
        labour.targetLow = Decimal4::fromDouble(seTargetLow->value());
        labour.targetHigh = Decimal4::fromDouble(seTargetHigh->value());
    }
    if (ckBudget->isChecked())
        labour.weeklyBudget = Decimal4::fromDouble(seBudget->value());
    // Reached only when every check has passed, so limits and labour are always stored together.
    Preferences::setLimits(limits);
    Preferences::setLabour(labour);
    accept();
}
