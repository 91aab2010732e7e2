/*
 * Builds and checks the dialog for one new open shift on a fixed day. The constructor fills the
 * position list from the caller's positions and leaves none chosen, so the user must pick one.
 * Save runs SaveClick through the guarded wrapper; it reads the form with typed(), refuses a
 * missing position or a span with no length, and only then calls OnSave. The dialog closes when
 * OnSave is unset or returns true.
 */
#include "UfrmOpenShift.h"

#include "ShiftTimes.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTimeEdit>

TfrmOpenShift::TfrmOpenShift(const QList<OpenShiftStore::Position>& positions, QDate day, QWidget* parent)
    : QDialog(parent), m_day(day)
{
    // Qt deletes the dialog once it closes, so the caller must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New Open Shift for ") + LocaleFormat::shortDate(day));
    auto* form = new QFormLayout(this);
    cboPositions = new QComboBox(this);
    for (const OpenShiftStore::Position& p : positions)
        cboPositions->addItem(p.name, p.id);
    // Index -1 shows no position, so typed() reports positionId 0 until the user picks one.
    cboPositions->setCurrentIndex(-1);
    dpStart = new QTimeEdit(QTime(9, 0), this);
    dpEnd = new QTimeEdit(QTime(17, 0), this);
    for (QTimeEdit* t : {dpStart, dpEnd})
        t->setDisplayFormat(QStringLiteral("h:mm AP"));
    form->addRow(QStringLiteral("Position:"), cboPositions);
    form->addRow(QStringLiteral("Start:"), dpStart);
    form->addRow(QStringLiteral("End:"), dpEnd);
    buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, ProgramErrors::guarded([this] { SaveClick(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

OpenShiftStore::OpenShift TfrmOpenShift::typed() const
{
    // ShiftTimes::span turns the two times of day into full date-times on m_day.
    const ShiftTimes::Span span = ShiftTimes::span(m_day, dpStart->time(), dpEnd->time());
    OpenShiftStore::OpenShift s;
    // No entry chosen gives 0, the value SaveClick reads as "no position".
    s.positionId = cboPositions->currentIndex() < 0 ? 0 : cboPositions->currentData().toInt();
    s.date = m_day;
    s.start = span.start;
    s.end = span.end;
    return s;
}

void TfrmOpenShift::SaveClick()
{
    const OpenShiftStore::OpenShift s = typed();
    if (s.positionId == 0) {
        Messages::error(QStringLiteral("Please select a Position"));
        return;
    }
    // Nobody can take a shift of no length; the table refuses it too.
    if (s.start >= s.end) {
        Messages::error(QStringLiteral("The end of the open shift must differ from its start."));
        return;
    }
    // OnSave is the caller's write; on false the dialog stays open with what was typed.
    if (OnSave && !OnSave(s))
        return;
    accept();
}
