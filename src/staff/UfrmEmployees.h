#pragma once

#include "data/FbDataSet.h"
#include "data/FbTransaction.h"

#include "StaffEditor.h"

#include <optional>

class QLabel;
class QListWidget;
class QTabWidget;
class TAvailabilityPage;
class TDBAdvNavigator;
class TDBCheckBox;
class TDBEdit;
class TLinkLabel;

// The employee editor: the employees through an editable record set in a
// transaction of the window's own, committed when it closes; each
// employee's positions with a pay rate, written at once.
class TfrmEmployees : public TStaffEditor {
    Q_OBJECT
public:
    explicit TfrmEmployees(QWidget* parent = nullptr);
    ~TfrmEmployees() override;

    // The record set's statements, line by line as stored.
    static const QStringList SelectSQL, InsertSQL, UpdateSQL, DeleteSQL;

    FbTransaction Trans;
    FbDataSet qryMain;
    FbDataSource dsMain;

    TLinkLabel* Label6; // "Lookup"
    QLabel* Label1;
    TDBEdit* edbFName;
    QLabel* Label2;
    TDBEdit* edbLName;
    TDBCheckBox* ckActive;
    QLabel* Label3;
    QListWidget* lbPositions; // each line carries its PositionID as Qt::UserRole data
    TLinkLabel* lblDelete;
    TLinkLabel* lblAdd;
    TDBAdvNavigator* DBAdvNavigator1;
    // "Employee" (the controls above) and "Availability".
    QTabWidget* pcPages;
    TAvailabilityPage* pgAvailability;

    void FormCreate();
    void FormClose() override;
    void qryMainAfterInsert();
    void qryMainAfterScroll();
    void RefreshPositionList();
    void lblAddClick();
    void lblDeleteClick();
    void Label6Click();
    // The navigator's Delete: for an employee still on shifts, says so and
    // offers to mark the employee not active instead; true deletes.
    bool AskDelete();

    // The current record's ServerID; none without a current record or key.
    std::optional<qint64> CurrentServerID() const;

};

extern TfrmEmployees* frmEmployees;
