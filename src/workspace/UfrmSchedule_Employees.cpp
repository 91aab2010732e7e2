/*
 * Fills the employee list box from the workspace's employee entries and hides those not marked
 * active while the active box is checked. It also hands the selected row's id or text to the rest
 * of the form. Each refill also refreshes the employee hours.
 */
#include "UfrmSchedule.h"


#include <QCheckBox>
#include <QListWidget>

void TfrmSchedule::FillEmployeeList()
{
    EmployeesShown = WorkspaceData::employees();
    showEmployeeList();
    UpdateFirstRunGuide();
}

void TfrmSchedule::showEmployeeList()
{
    lbEmps->clear();
    const bool activeOnly = ckEmpsActive->isChecked();
    for (const WorkspaceData::EmployeeEntry& e : EmployeesShown) {
        // With the box checked, any isActive other than 1 is hidden; unchecked, only 0 gets the
        // "(Not Active)" suffix.
        if (activeOnly && e.isActive != 1)
            continue;
        QString text = e.name;
        if (e.isActive == 0)
            text += QStringLiteral(" (Not Active)");
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, e.id);
        lbEmps->addItem(item);
    }
    ShowEmployeeHours();
}

void TfrmSchedule::ckEmpsActiveClick()
{
    FillEmployeeList();
}

int TfrmSchedule::SelectedEmployeeID() const
{
    const QListWidgetItem* item = lbEmps->currentItem();
    // A row that is current but not selected counts as no selection and gives 0.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

QString TfrmSchedule::SelectedEmployeeText() const
{
    const QListWidgetItem* item = lbEmps->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}
