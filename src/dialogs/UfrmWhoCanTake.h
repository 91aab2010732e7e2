#pragma once

#include "planning/WhoCanTake.h"

#include <QDialog>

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

    QLabel* lblShift;
    QRadioButton* rbFewestHours;
    QRadioButton* rbLowestCost;
    QTreeWidget* lvOffers; // each line carries its ServerID as Qt::UserRole data

    // Reads the list again in the order chosen.
    void Fill();
    void lvOffersClick(QTreeWidgetItem* line);

    const QList<Planning::Offer>& offers() const { return m_offers; }
    // The employee clicked, after the dialog was accepted.
    std::optional<Planning::Offer> Chosen;

private:
    Planning::OpenShift m_shift;
    QList<Planning::Offer> m_offers;
};
