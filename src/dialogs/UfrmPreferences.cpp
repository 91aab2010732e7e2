#include "UfrmPreferences.h"

#include "app/ProgramErrors.h"
#include "planning/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

QDoubleSpinBox* hoursBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.25, 168);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" hours"));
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
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        cboWeekStart->addItem(locale.dayName(d), d);

    const Planning::Limits limits = Preferences::limits();
    seWeeklyLimit->setValue(limits.weekly.toDouble());
    ckDailyLimit->setChecked(limits.daily.has_value());
    seDailyLimit->setValue(limits.daily.value_or(Decimal4::fromRaw(8 * 10000)).toDouble());
    seDailyLimit->setEnabled(limits.daily.has_value());
    cboWeekStart->setCurrentIndex(cboWeekStart->findData(int(limits.weekStart)));
    connect(ckDailyLimit, &QCheckBox::toggled, seDailyLimit, &QWidget::setEnabled);
    seRestHours = new QDoubleSpinBox(this);
    seRestHours->setRange(0, 24);
    seRestHours->setDecimals(1);
    seRestHours->setSingleStep(0.5);
    seRestHours->setSuffix(QStringLiteral(" hours"));
    seRestHours->setSpecialValueText(QStringLiteral("off"));
    seRestHours->setToolTip(QStringLiteral("The least time off between the shifts of two days"));
    seRestHours->setValue(limits.restMinutes / 60.0);
    seDaysInRow = new QSpinBox(this);
    seDaysInRow->setRange(0, 31);
    seDaysInRow->setSpecialValueText(QStringLiteral("off"));
    seDaysInRow->setToolTip(QStringLiteral("The most days one after another an employee works"));
    seDaysInRow->setValue(limits.daysInRow);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Weekly limit:"), seWeeklyLimit);
    form->addRow(ckDailyLimit, seDailyLimit);
    form->addRow(QStringLiteral("Week starts on:"), cboWeekStart);
    form->addRow(QStringLiteral("Rest between shifts:"), seRestHours);
    form->addRow(QStringLiteral("Most days in a row:"), seDaysInRow);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, ProgramErrors::guarded([this] { btnOKClick(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(buttons);
}

void TfrmPreferences::btnOKClick()
{
    Planning::Limits limits;
    limits.weekly = Decimal4::fromDouble(seWeeklyLimit->value());
    if (ckDailyLimit->isChecked())
        limits.daily = Decimal4::fromDouble(seDailyLimit->value());
    limits.weekStart = Qt::DayOfWeek(cboWeekStart->currentData().toInt());
    limits.restMinutes = int(std::lround(seRestHours->value() * 60));
    limits.daysInRow = seDaysInRow->value();
    Preferences::setLimits(limits);
    accept();
}
