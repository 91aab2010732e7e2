/*
 * Runs the positions window: an editable record set of positions opened in the window's own
 * transaction, a data-bound name box, a colour selector, a link to a colour dialog, and a
 * navigator whose Delete asks first. Scrolling to a row repaints the name box in that row's colour
 * and moves the selector to it. Choosing a colour from the selector or the dialog puts the row
 * into edit and writes its colour field. Save posts any pending edit, commits, re-reads the rows
 * and returns to the row shown. Closing refills the schedule window's position filter, and
 * frmPositions points at the open window until it closes or is destroyed.
 */
#include "UfrmPositions.h"

#include "PositionColors.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/UdmMain.h"
#include "widgets/DBAdvNavigator.h"

#include <QPushButton>
#include "widgets/DBControls.h"
#include "widgets/LinkLabel.h"
#include "workspace/UfrmSchedule.h"

#include <QComboBox>
#include <QLabel>

// The one open positions window, or null; the constructor sets it, and FormClose and the
// destructor clear it only while it still points here, so a newer window's pointer is left alone.
TfrmPositions* frmPositions = nullptr;

// The four statement lists each come from their own call to StaffData::positionRecords().
const QStringList TfrmPositions::SelectSQL = StaffData::positionRecords().select;
const QStringList TfrmPositions::InsertSQL = StaffData::positionRecords().insert;
const QStringList TfrmPositions::UpdateSQL = StaffData::positionRecords().update;
const QStringList TfrmPositions::DeleteSQL = StaffData::positionRecords().remove;

// Builds the entries in display order: a full-width "Automatic" button with colour 0 that counts
// as a colour, one cell per palette colour, then a "More Colors..." button with no colour of its
// own. buildPalette starts a new grid after each full-width button, so the cells form one grid
// between the two buttons, and CSSelect recognises the last button by the word "More" in its
// caption.
std::vector<TAdvColorSelector::Entry> TfrmPositions::PaletteEntries()
{
    using Entry = TAdvColorSelector::Entry;
    std::vector<Entry> out;
    out.push_back({Entry::FullWidthButton, QStringLiteral("Automatic"), QStringLiteral("Automatic"), 0, true});
    for (quint32 c : PositionColors::Palette)
        out.push_back({Entry::Cell, QString(), QString(), c, true});
    out.push_back({Entry::FullWidthButton, QStringLiteral("More Colors..."), QStringLiteral("More Color"), 0, false});
    return out;
}

// Trans is built on the main database before qryMain, which runs in it; FormCreate runs last, once
// the controls that the record-set hooks use already exist.
TfrmPositions::TfrmPositions(QWidget* parent)
    : TStaffEditor(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      Trans(dmMain->FBDB), qryMain(Trans), CD(this)
{
    frmPositions = this;
    // The window frees itself when it closes, so the destructor runs then and clears the hooks and
    // the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Employee Positions"));
    // The window is fixed at 300 by 160, and the navigator is placed at 160 - 30 so that it fills
    // the bottom 30 pixels.
    setFixedSize(300, 160);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    setFont(arial);
    QPalette navyText = palette();
    navyText.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    setPalette(navyText);

    qryMain.setSelectSql(SelectSQL);
    qryMain.setInsertSql(InsertSQL);
    qryMain.setUpdateSql(UpdateSQL);
    qryMain.setDeleteSql(DeleteSQL);
    qryMain.addField(QStringLiteral("POSITIONID"), FbDataSet::Kind::Integer);
    qryMain.addField(QStringLiteral("POSITIONNAME"), FbDataSet::Kind::String, 250);
    qryMain.addField(QStringLiteral("POSITION_COLOR"), FbDataSet::Kind::Integer);
    // afterInsert gives each new row its key, and afterScroll repaints the name box for the row
    // reached.
    qryMain.afterInsert = [this] { qryMainAfterInsert(); };
    qryMain.afterScroll = [this] { qryMainAfterScroll(); };
    dsMain.setDataSet(&qryMain);
    setRecordFields(QStringLiteral("POSITIONID"), {{QStringLiteral("POSITIONNAME"), QStringLiteral("Name")},
                                                   {QStringLiteral("POSITION_COLOR"), QStringLiteral("Colour")}});
    setEditedRecords(&Trans, &qryMain, {QStringLiteral("POSITIONNAME")},
                     QStringLiteral("The changes to positions made in this window were not saved: new positions, names, colours "
                                    "and deletions."));

    Label1 = new QLabel(QStringLiteral("Positions"), this);
    QFont bold = arial;
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(12, 10, 200, 16);

    edbPositionName = new TDBEdit(this);
    edbPositionName->setGeometry(12, 30, 210, 24);
    edbPositionName->setDataSource(&dsMain);
    edbPositionName->setDataField(QStringLiteral("POSITIONNAME"));

    CS = new TAdvColorSelector(this);
    CS->setGeometry(230, 30, 58, 24);
    CS->setToolTip(QStringLiteral("Choose color to represent the Position"));
    // Setting the entries drops any popup already built, so the first drop-down builds the palette
    // from these.
    CS->setEntries(PaletteEntries());

    Label2 = new TLinkLabel(QStringLiteral("Change Position Color"), this);
    QFont link = arial;
    link.setUnderline(true);
    Label2->setFont(link);
    Label2->adjustSize();
    Label2->move(12, 62);

    DBAdvNavigator1 = new TDBAdvNavigator(this);
    DBAdvNavigator1->setGeometry(0, 160 - 30, 300, 30);
    DBAdvNavigator1->setDataSource(&dsMain);
    // Before deleting, the navigator asks AskDelete; a false answer keeps the row.
    DBAdvNavigator1->askDelete = [this] { return AskDelete(); };

    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setGeometry(132, 92, 75, 26);
    btnSave->setToolTip(QStringLiteral("Save the changes to positions now"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setGeometry(213, 92, 75, 26);
    btnClose->setToolTip(QStringLiteral("Save the changes and close the window"));
    // Save runs guarded, so a failing post or commit shows its message and the window stays open;
    // Close goes straight to QDialog::close.
    connect(btnSave, &QPushButton::clicked, this, ProgramErrors::guarded([this] { btnSaveClick(); }));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    connect(CS, &TAdvColorSelector::select, this,
            ProgramErrors::guarded([this](int index, const TAdvColorSelector::Entry& e) { CSSelect(index, e); }));
    connect(Label2, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { Label2Click(); }));

    // Opening the set runs under the error net, so a failure to open is reported and the
    // constructor still completes.
    ProgramErrors::run([this] { FormCreate(); });
}

TfrmPositions::~TfrmPositions()
{
    // The hooks reach controls that go before the record set does.
    qryMain.afterInsert = nullptr;
    qryMain.afterScroll = nullptr;
    if (frmPositions == this)
        frmPositions = nullptr;
}

void TfrmPositions::FormCreate()
{
    qryMain.open();
}

void TfrmPositions::FormClose()
{
    if (frmPositions == this)
        frmPositions = nullptr;
    // The workspace's position filter shows the new names at once, keeping
    // the chosen position where it still exists.
    if (frmSchedule) {
        QComboBox* filter = frmSchedule->cboPosition;
        // The chosen entry's data is kept rather than its index, since refilling can add, drop or
        // reorder entries; for example, if the chosen position moves from index 3 to 2, findData
        // finds it at 2.
        const QVariant chosen = filter->currentData();
        frmSchedule->FillPositionFilter();
        // If no valid data was chosen, or the position is gone, the index stays where
        // FillPositionFilter left it.
        const int again = chosen.isValid() ? filter->findData(chosen) : -1;
        if (again >= 0)
            filter->setCurrentIndex(again);
    }
}

void TfrmPositions::btnSaveClick()
{
    // Stored as closing stores them; the window reads the positions afresh
    // and stays on the one shown.
    const FbValue shown = qryMain.fieldValue(QStringLiteral("POSITIONID"));
    // A pending edit or insert is posted first so that the commit includes it.
    if (qryMain.isEditing())
        qryMain.post();
    Trans.commit();
    qryMain.refresh();
    // A null key, as on an empty set, skips the locate and leaves whatever row the refresh made
    // current.
    if (!shown.isNull())
        qryMain.locate(QStringLiteral("POSITIONID"), shown);
}

void TfrmPositions::qryMainAfterInsert()
{
    // A new key from StaffData::nextPositionId is written only while the row is being inserted; in
    // any other state the row is left as it is.
    if (qryMain.state() != FbDataSet::State::Insert)
        return;
    qryMain.setFieldValue(QStringLiteral("PositionID"), FbValue(StaffData::nextPositionId()));
}

void TfrmPositions::qryMainAfterScroll()
{
    const FbValue color = qryMain.fieldValue(QStringLiteral("Position_Color"));
    // A row with no colour keeps the name box's current background, repainted so that its text
    // gets the matching contrast colour.
    if (!color.isNull())
        PaintNameBox(quint32(color.asInteger()));
    else
        PaintNameBox(NameBoxColor());
    CS->setSelectedColor(quint32(color.asInteger()));
}

quint32 TfrmPositions::NameBoxColor() const
{
    // The Qt colour is converted to the stored layout, with red in the low byte and blue in the
    // third.
    return TAdvColorSelector::fromQColor(edbPositionName->palette().color(QPalette::Base));
}

quint32 TfrmPositions::NameBoxFontColor() const
{
    return TAdvColorSelector::fromQColor(edbPositionName->palette().color(QPalette::Text));
}

// The background in the colour, the text in its contrast colour.
void TfrmPositions::PaintNameBox(quint32 color)
{
    // Only Base and Text change, so the box's other palette roles stay as they were.
    QPalette p = edbPositionName->palette();
    p.setColor(QPalette::Base, TAdvColorSelector::toQColor(color));
    p.setColor(QPalette::Text, TAdvColorSelector::toQColor(ContrastFontColor(color)));
    edbPositionName->setPalette(p);
}

void TfrmPositions::SetPositionColor(quint32 color)
{
    // The row is put into edit before the write so that the colour is stored when the row is
    // posted; the name box is repainted at once rather than on the next scroll.
    qryMain.edit();
    qryMain.setFieldValue(QStringLiteral("Position_Color"), FbValue(qint64(color)));
    PaintNameBox(color);
    // The selector shows the record's colour, also one from the dialog.
    CS->setSelectedColor(color);
}

// An entry whose caption holds "More" opens the colour dialog, seeded with the name box's
// background, and Cancel leaves the row untouched. Every other entry, "Automatic" included, writes
// its own colour value; a cell whose value is 0x0000FF writes 255, which toQColor shows as pure
// red.
void TfrmPositions::CSSelect(int, const TAdvColorSelector::Entry& Item)
{
    quint32 color = Item.color;
    if (Item.caption.contains(QLatin1String("More"), Qt::CaseSensitive)) {
        CD.Color = TAdvColorSelector::toQColor(NameBoxColor());
        if (!CD.Execute())
            return;
        color = TAdvColorSelector::fromQColor(CD.Color);
    }
    SetPositionColor(color);
}

void TfrmPositions::Label2Click()
{
    // The dialog starts on the name box's background, which is the row's colour or, for a row
    // without one, the box's existing background.
    CD.Color = TAdvColorSelector::toQColor(NameBoxColor());
    if (!CD.Execute())
        return;
    // The dialog's colour is dropped while a record is being edited or
    // inserted, or at the end of the set.
    if (qryMain.isEditing() || qryMain.eof())
        return;
    SetPositionColor(TAdvColorSelector::fromQColor(CD.Color));
}

bool TfrmPositions::AskDelete()
{
    // A row being inserted or without a key has no shifts to count, so it gets the plain question.
    // Otherwise shiftUse counts the position's shifts: with none it is the plain question again,
    // else the message names the position, the shift and schedule counts and their list. Both
    // questions default to No, so Enter keeps the row.
    const FbValue id = qryMain.fieldValue(QStringLiteral("PositionID"));
    const ShiftUse use = qryMain.state() == FbDataSet::State::Insert || id.isNull()
        ? ShiftUse()
        : shiftUse(StaffData::shiftsOfPosition(id.asInteger()));
    if (use.shifts == 0)
        return Messages::confirm(QStringLiteral("Delete record?"), Messages::Default::No);
    return Messages::confirm(
        QStringLiteral("%1 is used by %2 shift(s) in %3 schedule(s): %4.\n\nIf the position is deleted, these shifts "
                       "show on the timeline as \"(position no longer on file)\" and are left out of the report.\n\n"
                       "Delete it all the same?")
            .arg(qryMain.fieldValue(QStringLiteral("POSITIONNAME")).asString().trimmed(), QString::number(use.shifts), QString::number(use.schedules), use.list), Messages::Default::No);
}
