/*
 * Runs the Employees window: a record set of employees edited through bound controls and a
 * navigator, a list of the current employee's positions, and the Availability tab. Names, Active
 * ticks, new records and deletions go through qryMain in the window's transaction Trans, which the
 * availability page shares. Positions are written through StaffData calls right away. afterScroll
 * keeps the positions list and availability page on the current employee. Closing goes through
 * TStaffEditor, after which FormClose refreshes the schedule window's employee list.
 */
#include "UfrmEmployees.h"

#include "AvailabilityPage.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/RateText.h"
#include "data/UdmMain.h"
#include "dialogs/UMisc.h"
#include "widgets/DBAdvNavigator.h"
#include "widgets/DBControls.h"
#include "widgets/LinkLabel.h"
#include "workspace/UfrmSchedule.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

// Points at the open Employees window while it exists; FormClose and the destructor reset it only
// when it still points at this window.
TfrmEmployees* frmEmployees = nullptr;

// Each statement list is taken from a separate call to StaffData::employeeRecords().
const QStringList TfrmEmployees::SelectSQL = StaffData::employeeRecords().select;
const QStringList TfrmEmployees::InsertSQL = StaffData::employeeRecords().insert;
const QStringList TfrmEmployees::UpdateSQL = StaffData::employeeRecords().update;
const QStringList TfrmEmployees::DeleteSQL = StaffData::employeeRecords().remove;

namespace {

const QColor navy(0x00, 0x00, 0x80);
// Room for the availability page's week grid and time-off list.
constexpr int EditorWidth = 640;
constexpr int EditorHeight = 470;

TLinkLabel* makeLink(const QString& caption, QWidget* parent)
{
    auto* l = new TLinkLabel(caption, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setUnderline(true);
    l->setFont(f);
    // Sized to its text now so callers can line links up by width, as Add and Delete are below.
    l->adjustSize();
    return l;
}

} // namespace

TfrmEmployees::TfrmEmployees(QWidget* parent)
    : TStaffEditor(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      Trans(dmMain->FBDB), qryMain(Trans)
{
    frmEmployees = this;
    // The window deletes itself on close, which runs the destructor that unhooks the record set.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Employees"));
    setFixedSize(EditorWidth, EditorHeight);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);

    qryMain.setSelectSql(SelectSQL);
    qryMain.setInsertSql(InsertSQL);
    qryMain.setUpdateSql(UpdateSQL);
    qryMain.setDeleteSql(DeleteSQL);
    qryMain.addField(QStringLiteral("SERVERID"), FbDataSet::Kind::Integer);
    qryMain.addField(QStringLiteral("SERVERFIRST"), FbDataSet::Kind::String, 250);
    qryMain.addField(QStringLiteral("SERVERLAST"), FbDataSet::Kind::String, 250);
    qryMain.addField(QStringLiteral("ISACTIVE"), FbDataSet::Kind::SmallInt);
    qryMain.addField(QStringLiteral("SERVERNUMBER"), FbDataSet::Kind::Integer, 0, true);
    qryMain.afterInsert = [this] { qryMainAfterInsert(); };
    qryMain.afterScroll = [this] { qryMainAfterScroll(); };
    dsMain.setDataSet(&qryMain);
    // SERVERID finds the row again after a lock conflict; the three captioned fields are the ones
    // reported as changed by another workstation.
    setRecordFields(QStringLiteral("SERVERID"), {{QStringLiteral("SERVERFIRST"), QStringLiteral("First Name")},
                                                 {QStringLiteral("SERVERLAST"), QStringLiteral("Last Name")},
                                                 {QStringLiteral("ISACTIVE"), QStringLiteral("Active")}});
    // Either name field names an employee, so a new record with both blank is dropped on close.
    setEditedRecords(&Trans, &qryMain, {QStringLiteral("SERVERFIRST"), QStringLiteral("SERVERLAST")},
                     QStringLiteral("The changes to employees made in this window were not saved: new employees, names, Active ticks, "
                                    "deletions, availability and time off. Positions added or removed were saved at once and stay."));

    Label6 = makeLink(QStringLiteral("Lookup"), this);
    Label6->move(12, 10);

    Label1 = new QLabel(QStringLiteral("First Name:"), this);
    Label1->setGeometry(12, 40, 72, 21);
    edbFName = new TDBEdit(this);
    edbFName->setGeometry(88, 40, 254, 21);
    edbFName->setDataSource(&dsMain);
    edbFName->setDataField(QStringLiteral("SERVERFIRST"));

    Label2 = new QLabel(QStringLiteral("Last Name:"), this);
    Label2->setGeometry(12, 68, 72, 21);
    edbLName = new TDBEdit(this);
    edbLName->setGeometry(88, 68, 254, 21);
    edbLName->setDataSource(&dsMain);
    edbLName->setDataField(QStringLiteral("SERVERLAST"));

    // Caption on the left, box lined up under the edits.
    ckActive = new TDBCheckBox(QStringLiteral("Active"), this);
    ckActive->setLayoutDirection(Qt::RightToLeft);
    ckActive->setGeometry(12, 96, 92, 21);
    ckActive->setDataSource(&dsMain);
    ckActive->setDataField(QStringLiteral("ISACTIVE"));

    Label3 = new QLabel(QStringLiteral("Positions Available"), this);
    Label3->setGeometry(12, 126, 200, 16);
    lbPositions = new QListWidget(this);
    lbPositions->setGeometry(12, 144, 330, 104);
    lbPositions->setSelectionMode(QAbstractItemView::SingleSelection);

    lblDelete = makeLink(QStringLiteral("Delete"), this);
    lblAdd = makeLink(QStringLiteral("Add"), this);
    // Add's right edge lines up with the list's right edge (12 + 330 = 342), and Delete sits 16
    // pixels to its left.
    lblAdd->move(342 - lblAdd->width(), 252);
    lblDelete->move(lblAdd->x() - 16 - lblDelete->width(), 252);

    // The controls so far make the "Employee" page.
    pcPages = new QTabWidget(this);
    // The tab widget leaves the bottom 30 pixels for the navigator.
    pcPages->setGeometry(0, 0, EditorWidth, EditorHeight - 30);
    auto* employeePage = new QWidget;
    // Every direct child made so far except the tab widget moves onto the Employee page, keeping
    // its geometry. This must come before the availability page and navigator are created, or they
    // would be moved too.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != pcPages)
            w->setParent(employeePage);
    pcPages->addTab(employeePage, QStringLiteral("Employee"));
    // Built on the window's own transaction, so availability and time off are committed or rolled
    // back with the employee records.
    pgAvailability = new TAvailabilityPage(Trans);
    pcPages->addTab(pgAvailability, QStringLiteral("Availability"));

    DBAdvNavigator1 = new TDBAdvNavigator(this);
    DBAdvNavigator1->setGeometry(0, EditorHeight - 30, EditorWidth, 30);
    DBAdvNavigator1->setDataSource(&dsMain);
    // The navigator asks AskDelete before deleting, which may mark the employee not active
    // instead.
    DBAdvNavigator1->askDelete = [this] { return AskDelete(); };

    connect(Label6, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { Label6Click(); }));
    connect(lblAdd, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { lblAddClick(); }));
    connect(lblDelete, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { lblDeleteClick(); }));

    // Runs last so the hooks, positions list and availability page exist before the records open.
    ProgramErrors::run([this] { FormCreate(); });
}

TfrmEmployees::~TfrmEmployees()
{
    // The hooks reach controls that go before the record set does.
    qryMain.afterInsert = nullptr;
    qryMain.afterScroll = nullptr;
    if (frmEmployees == this)
        frmEmployees = nullptr;
}

void TfrmEmployees::FormCreate()
{
    Trans.start();
    qryMain.open();
}

void TfrmEmployees::FormClose()
{
    if (frmEmployees == this)
        frmEmployees = nullptr;
    // The schedule window's employee list is refilled so changed names and Active ticks show
    // there.
    if (frmSchedule)
        frmSchedule->FillEmployeeList();
}

std::optional<qint64> TfrmEmployees::CurrentServerID() const
{
    // Empty when the set is closed or the current row has no ServerID, which keeps positions and
    // availability off.
    if (!qryMain.isActive())
        return std::nullopt;
    const FbValue id = qryMain.fieldValue(QStringLiteral("ServerID"));
    if (id.isNull())
        return std::nullopt;
    return id.asInteger();
}

void TfrmEmployees::qryMainAfterInsert()
{
    // Only a record in Insert state gets defaults.
    if (qryMain.state() != FbDataSet::State::Insert)
        return;
    const qint64 number = StaffData::nextEmployeeNumber();
    qryMain.setFieldValue(QStringLiteral("ServerNumber"), FbValue(number));
    // The new employee's number also serves as its ServerID, and a new employee starts active.
    qryMain.setFieldValue(QStringLiteral("ServerID"), FbValue(number));
    qryMain.setFieldValue(QStringLiteral("IsActive"), FbValue(1));
}

void TfrmEmployees::RefreshPositionList()
{
    lbPositions->clear();
    const auto serverID = CurrentServerID();
    if (!serverID)
        return;
    for (const StaffData::Choice& position : StaffData::positionsOf(*serverID)) {
        auto* item = new QListWidgetItem(position.text, lbPositions);
        // The position's id rides on the item so lblDeleteClick knows which position to take away.
        item->setData(Qt::UserRole, position.id);
    }
}

void TfrmEmployees::qryMainAfterScroll()
{
    // Also at either end of the set, so the list never shows another
    // employee's positions.
    RefreshPositionList();
    // Adding and removing positions is possible only when an employee is current, as is the
    // availability page.
    const bool hasEmployee = CurrentServerID().has_value();
    lbPositions->setEnabled(hasEmployee);
    lblAdd->setEnabled(hasEmployee);
    lblDelete->setEnabled(hasEmployee);
    pgAvailability->setEmployee(CurrentServerID());
}

void TfrmEmployees::lblAddClick()
{
    const auto serverID = CurrentServerID();
    if (!serverID)
        return;
    const int positionID = PickFromList(StaffData::positionsNotHeldBy(*serverID), QStringLiteral("Select Position"));
    // A result of zero or less means no position was picked.
    if (positionID <= 0)
        return;
    const auto answer = Messages::inputQuery(QStringLiteral("Enter Pay Rate"),
                                             QStringLiteral("Enter Pay Rate for this employee using this position."),
                                             QStringLiteral("0.00"));
    if (!answer)
        return; // Cancel assigns nothing
    // An empty answer assigns nothing, like Cancel, rather than a zero rate.
    if (answer->trimmed().isEmpty())
        return;
    const RateText::Result rate = RateText::parse(*answer);
    if (!rate.rate) {
        Messages::error(rate.message);
        return;
    }
    // Written at once, not through the window's transaction, so discarding the window's changes
    // does not undo it.
    StaffData::givePosition(*serverID, positionID, *rate.rate);
    RefreshPositionList();
}

void TfrmEmployees::lblDeleteClick()
{
    const QListWidgetItem* item = lbPositions->currentItem();
    // A current item that is not selected is ignored, so Delete needs an explicit selection.
    if (!item || !item->isSelected())
        return;
    const auto serverID = CurrentServerID();
    if (!serverID)
        return;
    const qint64 positionID = item->data(Qt::UserRole).toLongLong();
    if (!Messages::confirm(QStringLiteral("Remove the Position from this employee?"), Messages::Default::No))
        return;
    StaffData::takePosition(*serverID, positionID);
    RefreshPositionList();
}

void TfrmEmployees::Label6Click()
{
    const int serverID = PickFromList(StaffData::employeesByName(), QStringLiteral("Choose Employee"));
    // Nothing moves unless the chooser returned a positive id.
    if (serverID > 0)
        qryMain.locate(QStringLiteral("ServerID"), FbValue(serverID));
}

bool TfrmEmployees::AskDelete()
{
    const auto serverID = CurrentServerID();
    // A new record, or one without an id, can be in no shifts, so it gets the plain confirmation.
    const ShiftUse use = qryMain.state() == FbDataSet::State::Insert || !serverID
        ? ShiftUse()
        : shiftUse(StaffData::shiftsOfEmployee(*serverID));
    if (use.shifts == 0)
        return Messages::confirm(QStringLiteral("Delete record?"), Messages::Default::No);
    // Trimmed so a missing first or last name leaves no stray space.
    const QString name = (qryMain.fieldValue(QStringLiteral("SERVERFIRST")).asString() + u' '
                          + qryMain.fieldValue(QStringLiteral("SERVERLAST")).asString()).trimmed();
    const int choice = Messages::choose(
        QStringLiteral("%1 is on %2 shift(s) in %3 schedule(s): %4.\n\nIf the employee is deleted, these shifts show "
                       "on the timeline as \"(employee no longer on file)\" and are left out of the report.\n\n"
                       "Mark the employee not active instead?")
            .arg(name, QString::number(use.shifts), QString::number(use.schedules), use.list),
        {QStringLiteral("Mark Not Active"), QStringLiteral("Delete"), QStringLiteral("Cancel")});
    // Mark Not Active posts the change at once and returns false, so the navigator deletes
    // nothing; only Delete returns true.
    if (choice == 0) {
        qryMain.edit();
        qryMain.setFieldValue(QStringLiteral("IsActive"), FbValue(0));
        qryMain.post();
    }
    return choice == 1;
}
