#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QSpinBox;

// The program's own preferences: the hour limits, the week's first day and
// the shop's rules on rest and days in a row.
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
    QDialogButtonBox* buttons;

    void btnOKClick();
};
