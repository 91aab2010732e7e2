#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;

// The program's own preferences: the hour limits and the week's first day.
// Loads them when made, stores them on OK; frees itself when it closes.
class TfrmPreferences : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreferences(QWidget* parent = nullptr);

    QDoubleSpinBox* seWeeklyLimit;
    QCheckBox* ckDailyLimit;
    QDoubleSpinBox* seDailyLimit;
    QComboBox* cboWeekStart; // item data: Qt::DayOfWeek
    QDialogButtonBox* buttons;

    void btnOKClick();
};
