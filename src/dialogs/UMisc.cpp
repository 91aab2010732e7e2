#include "UMisc.h"

#include "UfrmLookup.h"
#include "uikit/MessageBoxes.h"

#include <QLabel>
#include <QListWidget>
#include <memory>

qint32 ChosenLookupID = 0;

int PickFromList(const StaffData::Choices& choices, const QString& Message)
{
    // Until it is shown the dialog is ours to free.
    auto dlg = std::make_unique<TfrmLookup>();
    dlg->lblMessage->setText(Message);
    for (const StaffData::Choice& c : choices) {
        auto* item = new QListWidgetItem(c.text, dlg->lbValues);
        item->setData(Qt::UserRole, c.id);
    }
    // The dialog frees itself when it closes.
    Messages::execModal(*dlg.release());
    const int result = ChosenLookupID;
    ChosenLookupID = 0;
    return result;
}

int PickFromList(const QString& statement, const QString& Message)
{
    return PickFromList(StaffData::choicesOf(statement), Message);
}
