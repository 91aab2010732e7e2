/*
 * A hand-built dialog that adds a shift to the open schedule or changes one: it lays its controls
 * on a gradient panel, fills the positions for ShiftServerID and looks up the pay rate when the
 * user picks a position. Save checks the rate, the employee, the position and the times. It asks
 * the planning questions, then inserts or updates through ShiftStore, reports a refused outcome
 * and calls OnSaved only when the shift was saved. "Who Can Take It?" hands the shift to the
 * employee the user picks and saves it by the same path. The global frmAddShift points at the live
 * dialog between its construction and destruction.
 */
#include "UfrmAddShift.h"

#include "UfrmWhoCanTake.h"

#include "ShiftTimes.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "data/NoteStore.h"
#include "data/StaffData.h"
#include "uikit/DropDownBelow.h"
#include "planning/PlanningQueries.h"
#include "planning/Preferences.h"
#include "widgets/LinkLabel.h"
#include "widgets/MoneyEdit.h"
#include "workspace/UfrmSchedule.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimeEdit>

// Cleared by the destructor only while it still points at that dialog, so a later dialog's pointer
// survives an earlier one's destruction.
TfrmAddShift* frmAddShift = nullptr;

namespace {

const QColor navy(0x00, 0x00, 0x80);

QFont arial8(bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

// Sets the three palette roles so that label text, edit text and combo text all show navy.
void setNavyText(QWidget* w, bool bold)
{
    w->setFont(arial8(bold));
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, navy);
    p.setColor(QPalette::Text, navy);
    p.setColor(QPalette::ButtonText, navy);
    w->setPalette(p);
}

// A new shift is for the employee chosen in the workspace's list.
bool employeeChosen()
{
    // Also false when the workspace window does not exist.
    return frmSchedule && frmSchedule->SelectedEmployeeID() != 0;
}

} // namespace

TfrmAddShift::TfrmAddShift(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    frmAddShift = this;
    // The dialog frees itself on close, so no caller may use it after it has been shown.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(332, 240);

    AdvToolPanel1 = new QFrame(this);
    AdvToolPanel1->setObjectName(QStringLiteral("AdvToolPanel1"));
    AdvToolPanel1->setGeometry(0, 0, 332, 240);
    AdvToolPanel1->setStyleSheet(QStringLiteral(
        "QFrame#AdvToolPanel1 { border: 1px solid #6F8FC7; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #F5F9FF, stop:1 #CFDEF5); }"));

    // Places a bold navy caption at column 16; the rows' tops run 30 px apart, from 16 to 166.
    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, AdvToolPanel1);
        setNavyText(l, true);
        l->setGeometry(16, y, 80, 21);
        return l;
    };
    const int x = 104, w = 208;
    Label1 = label(QStringLiteral("Position:"), 16);
    cboPositions = new QComboBox(AdvToolPanel1);
    cboPositions->setGeometry(x, 16, w, 21);
    cboPositions->setToolTip(QStringLiteral("Position employee will use during shift"));
    setNavyText(cboPositions, false);

    Label2 = label(QStringLiteral("Rate:"), 46);
    meRate = new TMoneyEdit(AdvToolPanel1);
    meRate->setGeometry(x, 46, 100, 21);
    meRate->setToolTip(QStringLiteral("Enter Employee's Pay Rate Here"));

    Label3 = label(QStringLiteral("Shift Start:"), 76);
    dpStart = new QTimeEdit(AdvToolPanel1);
    dpStart->setGeometry(x, 76, 120, 21);
    dpStart->setToolTip(QStringLiteral("Shift Start Time"));

    Label4 = label(QStringLiteral("Shift End:"), 106);
    dpEnd = new QTimeEdit(AdvToolPanel1);
    dpEnd->setGeometry(x, 106, 120, 21);
    dpEnd->setToolTip(QStringLiteral("Shift End Time"));
    // The same format FormCreate parses noon with.
    for (QTimeEdit* t : {dpStart, dpEnd})
        t->setDisplayFormat(QStringLiteral("h:mm:ss AP"));

    Label5 = label(QStringLiteral("Closing?"), 136);
    cboClosing = new QComboBox(AdvToolPanel1);
    cboClosing->setGeometry(x, 136, 64, 21);
    cboClosing->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    cboClosing->setToolTip(QStringLiteral("Yes when the employee closes at the end of this shift"));
    for (QComboBox* box : {cboPositions, cboClosing})
        dropDownBelow(box);
    setNavyText(cboClosing, false);

    lblNote = label(QStringLiteral("Note:"), 166);
    eNote = new QLineEdit(AdvToolPanel1);
    eNote->setGeometry(x, 166, w, 21);
    // A typed note never exceeds what NoteStore stores.
    eNote->setMaxLength(NoteStore::maxLength);
    eNote->setToolTip(QStringLiteral("A note on this shift, shown with it on the schedule and the printouts"));
    setNavyText(eNote, false);

    lblAdd = new TLinkLabel(QStringLiteral("Save Changes"), AdvToolPanel1);
    QFont linkFont = arial8(true);
    linkFont.setUnderline(true);
    lblAdd->setFont(linkFont);
    lblAdd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAdd->setGeometry(200, 136, 112, 21);
    lblCancel = new TLinkLabel(QStringLiteral("Cancel"), AdvToolPanel1);
    lblCancel->setFont(linkFont);
    lblCancel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCancel->setGeometry(200, 196, 112, 21);
    lblWhoCanTake = new TLinkLabel(QStringLiteral("Who Can Take It?"), AdvToolPanel1);
    lblWhoCanTake->setFont(linkFont);
    lblWhoCanTake->setGeometry(16, 206, 150, 21);

    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex calls in
    // FillPositions and lblWhoCanTakeClick never start a rate lookup.
    connect(cboPositions, &QComboBox::activated, this, ProgramErrors::guarded([this] { cboPositionsChange(); }));
    connect(lblAdd, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { lblAddClick(); }));
    connect(lblCancel, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { lblCancelClick(); }));
    connect(lblWhoCanTake, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { lblWhoCanTakeClick(); }));

    ProgramErrors::run([this] { FormCreate(); });
}

TfrmAddShift::~TfrmAddShift()
{
    if (frmAddShift == this)
        frmAddShift = nullptr;
}

void TfrmAddShift::FormCreate()
{
    // Both times start at noon: with equal start and end dates, Save refuses the shift until one
    // of the times changes.
    const QTime noon = QTime::fromString(QStringLiteral("12:00:00 PM"), QStringLiteral("h:mm:ss AP"));
    dpStart->setTime(noon);
    dpEnd->setTime(noon);
    meRate->setValue(Decimal4());
    cboClosing->setCurrentIndex(0);
    // No position is chosen at first, so Save and Who Can Take insist on one.
    cboPositions->setCurrentIndex(-1);
}

void TfrmAddShift::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Taken only on the first show, after the caller has filled the controls: rateToWrite and
    // closingToWrite compare against what the user first saw.
    if (!m_opened) {
        m_opened = true;
        m_rateAsOpened = meRate->text();
        m_closingAsOpened = cboClosing->currentIndex();
    }
    // Centred on the primary screen's available area on every show.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmAddShift::FillPositions()
{
    cboPositions->clear();
    // The offered positions depend on ShiftServerID; each item carries its position id, which
    // currentData() reads back.
    for (const StaffData::Choice& c : StaffData::positionsForShift(ShiftServerID))
        cboPositions->addItem(c.text, int(c.id));
    cboPositions->setCurrentIndex(-1);
}

void TfrmAddShift::cboPositionsChange()
{
    if (cboPositions->currentIndex() < 0)
        return;
    // The rate for this employee and position; the flag lets a null stored rate be replaced even
    // when the looked-up text equals the opening text.
    meRate->setStoredValue(StaffData::payRate(ShiftServerID, cboPositions->currentData().toInt()));
    m_rateLookedUp = true;
}

FbValue TfrmAddShift::rateToWrite(const QString& typed) const
{
    // Null only when editing a shift loaded with a null rate, no lookup happened and the text is
    // as opened; otherwise the typed text.
    if (IsEditing && LoadedShift && LoadedShift->rate.isNull() && !m_rateLookedUp && meRate->text() == m_rateAsOpened)
        return {};
    return typed;
}

FbValue TfrmAddShift::closingToWrite() const
{
    // Otherwise index 1 ("Yes") writes 1 and index 0 ("No") writes 0.
    if (IsEditing && LoadedShift && LoadedShift->closing.isNull() && cboClosing->currentIndex() == m_closingAsOpened)
        return {};
    return cboClosing->currentIndex() == 1 ? 1 : 0;
}

void TfrmAddShift::lblAddClick()
{
    // An unreadable rate shows the parser's message and leaves the dialog open for correction.
    const RateText::Result typedRate = meRate->rate();
    if (!typedRate.rate) {
        Messages::error(typedRate.message);
        return;
    }
    // A missing employee or position closes the dialog after the message; a bad time, further
    // down, keeps it open.
    if (!IsEditing && !employeeChosen()) {
        Messages::error(QStringLiteral("Please select an employee from the Employee List"));
        reject();
        return;
    }
    if (cboPositions->currentIndex() < 0) {
        Messages::error(QStringLiteral("Please select a Position"));
        reject();
        return;
    }
    const int positionID = cboPositions->currentData().toInt();
    const ShiftTimes::Span span =
        ShiftTimes::span(ShiftStartDate.date(), dpStart->time(), ShiftEndDate.date(), dpEnd->time());
    // Equal hours and minutes keep the end on the shift's day: the end must
    // still come after the start.
    if (span.end <= span.start) {
        Messages::error(endNotAfterStartMessage());
        return;
    }
    // Without its hours a shift shows 0.00 on the timeline and in the
    // statistics: both writes carry them.
    const QString hours = ShiftTimes::hoursText(span);
    const QString rate = typedRate.rate->formatPlain();
    if (!confirmDoubleBookingAndLimits(span, hours))
        return;

    // Starting from the loaded shift keeps the fields this dialog does not show as they were
    // loaded; a new shift starts from defaults.
    ShiftStore::Shift shift = LoadedShift.value_or(ShiftStore::Shift());
    shift.times = {span.start, span.end};
    shift.closing = closingToWrite();
    shift.positionId = positionID;
    if (ShiftServerID != 0) // given to someone else from the list
        shift.serverId = ShiftServerID;
    shift.rate = rateToWrite(rate);
    shift.hours = hours;
    shift.note = eNote->text().trimmed();
    ShiftStore::Outcome outcome;
    if (!IsEditing) {
        shift.schedulerId = ShiftSchedulerID;
        shift.serverId = ShiftServerID;
        shift.date = ShiftStartDate.date();
        outcome = ShiftStore().insert(shift);
    } else {
        // With no snapshot, the current row is read; when it is gone, the update becomes
        // DeletedElsewhere.
        if (!LoadedShift)
            LoadedShift = ShiftStore().load(ShiftScheduleID);
        outcome = LoadedShift ? ShiftStore().update(*LoadedShift, shift) : ShiftStore::Outcome::DeletedElsewhere;
    }
    // Refused: nothing was written; the caller reloads as after a save, so
    // that what the database holds is shown.
    if (outcome != ShiftStore::Outcome::Saved)
        Messages::error(ShiftStore::message(outcome));
    else if (OnSaved)
        OnSaved(shift);
    // Reached after a save and after a refusal alike.
    accept();
}

bool TfrmAddShift::confirmDoubleBookingAndLimits(const ShiftTimes::Span& span, const QString& hours)
{
    // Text that will not parse counts as zero hours.
    const Decimal4 h = Decimal4::parse(hours).value_or(Decimal4());
    // Passing the edited shift's id lets the checks leave it out, so a changed shift does not
    // clash with its own old times.
    const int replacing = IsEditing ? ShiftScheduleID : 0;
    // An injected QuestionsBeforeSave wins; otherwise the planning rules run with the limits from
    // Preferences.
    const QStringList questions = QuestionsBeforeSave
        ? QuestionsBeforeSave(ShiftServerID, ShiftStartDate.date(), span.start, span.end, h, replacing)
        : Planning::questionsBeforeSave(ShiftServerID, ShiftStartDate.date(), span.start, span.end, h, replacing,
                                        Preferences::limits());
    // Asked in order; the first No stops the save, and later questions are not asked.
    for (const QString& q : questions)
        if (!Messages::confirm(q))
            return false;
    return true;
}

void TfrmAddShift::lblWhoCanTakeClick()
{
    if (cboPositions->currentIndex() < 0) {
        Messages::error(QStringLiteral("Please select a Position"));
        return;
    }
    const int positionId = cboPositions->currentData().toInt();
    const ShiftTimes::Span span =
        ShiftTimes::span(ShiftStartDate.date(), dpStart->time(), ShiftEndDate.date(), dpEnd->time());
    // Id 0 marks a shift not yet saved.
    const Planning::OpenShift shift{IsEditing ? ShiftScheduleID : 0, positionId, span.start, span.end,
                                    Decimal4::parse(ShiftTimes::hoursText(span)).value_or(Decimal4())};
    auto* list = new TfrmWhoCanTake(shift, cboPositions->currentText() + QStringLiteral(", ")
                                               + LocaleFormat::shortDate(span.start.date()), this);
    std::optional<Planning::Offer> chosen;
    // Chosen is copied only when the list is accepted, so cancelling leaves chosen empty and
    // nothing changes.
    connect(list, &QDialog::accepted, list, [&chosen, list] { chosen = list->Chosen; });
    if (Messages::execModal(*list) != QDialog::Accepted || !chosen)
        return;
    // Theirs now, at their rate for the position.
    ShiftServerID = chosen->serverId;
    // The positions are reloaded for the new employee and the same position is chosen again by id;
    // when that employee lacks it, findData gives -1 and the save below refuses with "Please
    // select a Position".
    FillPositions();
    cboPositions->setCurrentIndex(cboPositions->findData(positionId));
    // Set directly because setCurrentIndex above does not trigger the rate lookup.
    meRate->setStoredValue(chosen->rate);
    // Saves exactly as "Save Changes" does, questions and checks included.
    lblAddClick();
}

void TfrmAddShift::lblCancelClick()
{
    reject();
}

QString TfrmAddShift::endNotAfterStartMessage()
{
    return QStringLiteral("The shift must end after it starts. Please change the start or end time "
                          "(an end earlier in the day than the start ends on the next day).");
}
