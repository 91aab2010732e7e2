#pragma once

#include "planning/WhoCanTake.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Who can take this shift": the holders of the shift's position, those with
// nothing against them first, then by fewest hours this week or by lowest
// cost. A click on an employee chooses them and closes the list; the caller
// gives the shift. Frees itself when it closes.
class TfrmWhoCanTake : public QDialog {
    Q_OBJECT
public:
    // what: the shift in words, for the heading.
    TfrmWhoCanTake(const Planning::OpenShift& shift, const QString& what, QWidget* parent = nullptr);
    // A stretch of time with no position yet: the list is for the position
    // chosen among positions (id and name), shift.positionId's first.
    TfrmWhoCanTake(const Planning::OpenShift& shift, const QString& what, const QList<std::pair<int, QString>>& positions,
                   QWidget* parent = nullptr);

    QLabel* lblShift;
    QRadioButton* rbFewestHours;
    QRadioButton* rbLowestCost;
    QTreeWidget* lvOffers; // each line carries its ServerID as Qt::UserRole data
    QComboBox* cboPosition = nullptr; // with positions to choose from only

    // Reads the list again in the order chosen.
    void Fill();
    void lvOffersClick(QTreeWidgetItem* line);

    const QList<Planning::Offer>& offers() const { return m_offers; }
    // The shift as listed: its position is the one chosen.
    const Planning::OpenShift& shift() const { return m_shift; }
    // The employee clicked, after the dialog was accepted.
    std::optional<Planning::Offer> Chosen;

private:
    Planning::OpenShift m_shift;
    QList<Planning::Offer> m_offers;
};
