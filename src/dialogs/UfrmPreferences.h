#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QSpinBox;

// The program's own preferences: the hour limits, the week's first day, the
// shop's rules on rest and days in a row, and the labour figures'
// multiplier, target and budget.
// Loads them when made, stores them on OK; frees itself when it closes.
class TfrmPreferences : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreferences(QWidget* parent = nullptr);

    QDoubleSpinBox* seWeeklyLimit;
    QCheckBox* ckDailyLimit;
    QDoubleSpinBox* seDailyLimit;
    QComboBox* cboWeekStart; // item data: Qt::DayOfWeek
    QDoubleSpinBox* seRestHours; // 0: off
    QSpinBox* seDaysInRow;       // 0: off
    // Labour: overtime priced at a multiplier (off: at the plain rate), a
    // target range for labour as a share of sales, a weekly budget.
    QCheckBox* ckOvertime;
    QDoubleSpinBox* seOvertimeMultiplier;
    QCheckBox* ckLabourTarget;
    QDoubleSpinBox* seTargetLow;
    QDoubleSpinBox* seTargetHigh;
    QCheckBox* ckBudget;
    QDoubleSpinBox* seBudget;
    QDialogButtonBox* buttons;

    void btnOKClick();
};
