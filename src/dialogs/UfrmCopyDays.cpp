/*
 * Two dialogs that pick where shifts are copied. TfrmCopyDay offers a check box for every other
 * day of a date range and returns the ticked dates. TfrmCopyWeek takes the first day of a
 * seven-day span from a date edit. Both use dayText for their day captions and okCancel for a
 * button box whose OK is relabelled. The chosen dates are read through chosenDays() or
 * weekStart(), and both dialogs delete themselves on close.
 */
#include "UfrmCopyDays.h"

#include "data/LocaleFormat.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Weekday abbreviation in the current locale, then LocaleFormat's short date; the format string
// itself holds the separating space.
QString dayText(QDate d)
{
    return QLocale().toString(d, QStringLiteral("ddd ")) + LocaleFormat::shortDate(d);
}

// OK and Cancel are parented to d; OK takes the caption ok, and the two buttons end the dialog
// with accept or reject.
QDialogButtonBox* okCancel(QDialog* d, const QString& ok)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    buttons->button(QDialogButtonBox::Ok)->setText(ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return buttons;
}

} // namespace

TfrmCopyDay::TfrmCopyDay(QDate day, QDate first, QDate last, QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Copy Day"));
    auto* box = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Copy the shifts of %1 to:").arg(dayText(day)), this);
    box->addWidget(lblCaption);
    auto* grid = new QGridLayout;
    int k = 0;
    // Walks the range a day at a time; an invalid first leaves the list empty, and day itself gets
    // no box.
    for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1)) {
        if (d == day)
            continue;
        auto* ck = new QCheckBox(dayText(d), this);
        // The date rides on the box, so chosenDays() needs no separate index.
        ck->setProperty("day", d);
        // Each tick or untick re-checks whether Copy may be pressed.
        connect(ck, &QCheckBox::toggled, this, [this] { enableOk(); });
        // A week to a column, so that the same weekdays line up.
        grid->addWidget(ck, k % 7, k / 7);
        ckDays << ck;
        ++k;
    }
    box->addLayout(grid);
    // A range holding only day leaves no box, so a notice replaces the list, and Copy stays
    // disabled.
    if (ckDays.isEmpty())
        box->addWidget(new QLabel(QStringLiteral("The schedule has no other day."), this));
    buttons = okCancel(this, QStringLiteral("Copy"));
    box->addWidget(buttons);
    // Nothing is ticked yet, so Copy starts disabled.
    enableOk();
}

// Ticked dates in box order, which is ascending from first.
QList<QDate> TfrmCopyDay::chosenDays() const
{
    QList<QDate> days;
    for (const QCheckBox* ck : ckDays)
        if (ck->isChecked())
            days << ck->property("day").toDate();
    return days;
}

void TfrmCopyDay::enableOk()
{
    // Copy is enabled only while at least one day is ticked.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosenDays().isEmpty());
}

TfrmCopyWeek::TfrmCopyWeek(QDate defaultStart, QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Copy a Week"));
    auto* box = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Copy the shifts of the week starting (from any schedule):"), this);
    box->addWidget(lblCaption);
    dtWeekStart = new QDateEdit(defaultStart, this);
    dtWeekStart->setCalendarPopup(true);
    dtWeekStart->setDisplayFormat(LocaleFormat::shortDateFormat());
    box->addWidget(dtWeekStart);
    lblWeek = new QLabel(this);
    box->addWidget(lblWeek);
    box->addWidget(new QLabel(QStringLiteral("into this schedule, added to what is there."), this));
    buttons = okCancel(this, QStringLiteral("Copy"));
    box->addWidget(buttons);
    // Every change of the date refreshes the range label; the call below fills it for the default
    // date.
    connect(dtWeekStart, &QDateEdit::dateChanged, this, [this] { showWeek(); });
    showWeek();
}

QDate TfrmCopyWeek::weekStart() const
{
    return dtWeekStart->date();
}

void TfrmCopyWeek::showWeek()
{
    // Shows the chosen date and the date six days later, seven days inclusive; the date is used as
    // chosen, not moved to any weekday.
    lblWeek->setText(dayText(weekStart()) + QStringLiteral(" to ") + dayText(weekStart().addDays(6)));
}
