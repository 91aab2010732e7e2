/*
 * A small fixed-layout dialog that lists values and returns the id of the chosen one. Select, or a
 * double click in the list, stores the selected item's Qt::UserRole value in ChosenLookupID and
 * closes; Cancel stores -1. The global frmLookup points at the live dialog and is cleared when the
 * dialog ends or is destroyed.
 */
#include "UfrmLookup.h"

#include "UMisc.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "widgets/LinkLabel.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>

TfrmLookup* frmLookup = nullptr;

TfrmLookup::TfrmLookup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    frmLookup = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lookup List"));
    // Fixed at 250 by 300; every child below is placed by absolute geometry within it.
    setFixedSize(250, 300);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    setFont(arial);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    setPalette(navy);

    lblMessage = new QLabel(this);
    lblMessage->setGeometry(10, 8, 230, 42);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    QFont bold = arial;
    bold.setBold(true);
    lblMessage->setFont(bold);

    lbValues = new QListWidget(this);
    lbValues->setGeometry(10, 54, 230, 206);
    lbValues->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sits on the viewport, which is what receives the list's mouse events.
    lbValues->viewport()->installEventFilter(this);

    lblSelect = new TLinkLabel(QStringLiteral("Select"), this);
    Label2 = new TLinkLabel(QStringLiteral("Cancel"), this);
    for (TLinkLabel* l : {lblSelect, Label2}) {
        QFont f = arial;
        f.setUnderline(true);
        f.setBold(true);
        l->setFont(f);
        l->adjustSize();
    }
    // The links sit under the list, centred on its quarter and three-quarter points: 10 + 57 and
    // 10 + 172, each minus half the link's width.
    lblSelect->move(10 + 230 / 4 - lblSelect->width() / 2, 270);
    Label2->move(10 + 3 * 230 / 4 - Label2->width() / 2, 270);

    connect(lblSelect, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { lblSelectClick(); }));
    connect(Label2, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { Label2Click(); }));
}

TfrmLookup::~TfrmLookup()
{
    if (frmLookup == this)
        frmLookup = nullptr;
}

// Clearing here as well as in the destructor means frmLookup stops pointing at this dialog as soon
// as it ends, before WA_DeleteOnClose frees it; a newer dialog's pointer is left alone.
void TfrmLookup::done(int r)
{
    if (frmLookup == this)
        frmLookup = nullptr;
    QDialog::done(r);
}

bool TfrmLookup::eventFilter(QObject* watched, QEvent* event)
{
    // A double click anywhere in the list is "Select", as on the link.
    if (watched == lbValues->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ProgramErrors::run([this] { lblSelectClick(); });
        // Consuming the double click keeps the list from handling it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLookup::lblSelectClick()
{
    const QList<QListWidgetItem*> chosen = lbValues->selectedItems();
    if (chosen.isEmpty()) {
        Messages::error(QStringLiteral("You did not choose anything!"));
        return;
    }
    // With single selection, the first selected item is the only one.
    ChosenLookupID = chosen.front()->data(Qt::UserRole).toInt();
    close();
}

void TfrmLookup::Label2Click()
{
    ChosenLookupID = -1;
    close();
}
