#pragma once

#include "data/OpenShiftStore.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QTimeEdit;

// "New Open Shift": a position and its times on the day shown, with nobody
// on it yet. The caller writes it; OnSave may refuse (returns false) and the
// dialog then stays open with what was typed.
class TfrmOpenShift : public QDialog {
    Q_OBJECT
public:
    TfrmOpenShift(const QList<OpenShiftStore::Position>& positions, QDate day, QWidget* parent = nullptr);

    QComboBox* cboPositions;
    QTimeEdit* dpStart;
    QTimeEdit* dpEnd;
    QDialogButtonBox* buttons;

    // The open shift as typed; an end at or before the start's time of day
    // ends on the next day. Empty position: none chosen.
    OpenShiftStore::OpenShift typed() const;
    std::function<bool(const OpenShiftStore::OpenShift&)> OnSave;

    void SaveClick();

private:
    QDate m_day;
};
