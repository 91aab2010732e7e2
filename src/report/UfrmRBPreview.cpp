/*
 * A preview dialog around a ReportViewer, with a movable tool bar for closing, paging, printing,
 * saving and zoom, plus a status label fed by the viewer's printStateChanged. showReport creates
 * the dialog, generates the report, runs the dialog modally, and afterwards deletes it if it still
 * exists. The buttons and the zoom list are connected through ProgramErrors::guarded, and the two
 * filtered events go through ProgramErrors::run. An event filter installed on the whole
 * application turns wheel events over any of the dialog's widgets into scrolling by whole notches,
 * and takes Enter in the page box to jump to the typed page.
 */
#include "UfrmRBPreview.h"

#include "BandReport.h"
#include "ReportIcons.h"
#include "ReportViewer.h"
#include "uikit/HourglassCursor.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/FbValue.h"
#include "uikit/DocumentsFolder.h"
#include "uikit/DropDownBelow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <limits>

// Set by showReport to the dialog it shows, and cleared by that dialog's destructor.
TfrmRBPreview* frmRBPreview = nullptr;

// The combo box lists these texts in this order, so a list index picks its percent. Index 6, 100
// percent, is the starting zoom that FormCreate selects.
const TfrmRBPreview::ZoomEntry TfrmRBPreview::kZoomTable[11] = {
    {"10   Percent", 10}, {"20   Percent", 20}, {"30   Percent", 30}, {"40   Percent", 40},
    {"50   Percent", 50}, {"75   Percent", 75}, {"100 Percent", 100}, {"125 Percent", 125},
    {"150 Percent", 150}, {"200 Percent", 200}, {"300 Percent", 300},
};

namespace {

QToolButton* toolButton(QToolBar* bar, const QString& name, const QIcon& icon, const QString& hint = QString())
{
    // Each button gets a fixed 24 by 22 size and an 18-pixel icon, is raised only under the mouse,
    // and goes at the end of the bar.
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(24, 22);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    bar->addWidget(b);
    return b;
}

// Pairs a file dialog filter with the suffix that a name saved under that filter must end in.
struct SaveType {
    const char* filter;
    const char* suffix;
};
const SaveType kSaveTypes[] = {
    {"PDF files (*.pdf)", "pdf"},
    {"PNG images, one per page (*.png)", "png"},
    {"Web page (*.html)", "html"},
    {"Plain text (*.txt)", "txt"},
};

} // namespace

TfrmRBPreview::TfrmRBPreview(QWidget* parent) : QDialog(parent)
{
    // The dialog deletes itself when closed; showReport's QPointer then becomes null, so the
    // dialog is not deleted twice.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRBPreview"));
    setWindowTitle(QStringLiteral("QuendalScheduler Preview"));
    setWindowIcon(ReportIcons::previewWindow());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    // The dock area: a main window inside the dialog lets the tool bar be
    // dragged off to float and docked again.
    AdvDockPanel1 = new QMainWindow(this);
    AdvDockPanel1->setWindowFlags(Qt::Widget); // a main window is made a window of its own
    AdvToolBar1 = new QToolBar(AdvDockPanel1);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    AdvToolBar1->setMovable(true);
    AdvToolBar1->setFloatable(true);
    AdvToolBar1->setIconSize(QSize(18, 18));
    AdvDockPanel1->addToolBar(Qt::TopToolBarArea, AdvToolBar1);

    bClose = toolButton(AdvToolBar1, QStringLiteral("bClose"), ReportIcons::closeFolder(), QStringLiteral("Close"));
    bLeft = toolButton(AdvToolBar1, QStringLiteral("bLeft"), ReportIcons::arrowLeft());
    ePageNumber = new QLineEdit(QStringLiteral("1"), AdvToolBar1);
    ePageNumber->setObjectName(QStringLiteral("ePageNumber"));
    ePageNumber->setFixedWidth(35);
    ePageNumber->setToolTip(QStringLiteral("Current Page - Type in here and press Enter to Change Page"));
    AdvToolBar1->addWidget(ePageNumber);
    bRight = toolButton(AdvToolBar1, QStringLiteral("bRight"), ReportIcons::arrowRight());
    bPrint = toolButton(AdvToolBar1, QStringLiteral("bPrint"), ReportIcons::printer());
    bSave = toolButton(AdvToolBar1, QStringLiteral("bSave"), ReportIcons::saveToFile(), QStringLiteral("Save to File"));
    AdvToolBar1->addSeparator();
    cboZoom = new QComboBox(AdvToolBar1);
    dropDownBelow(cboZoom);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(false);
    cboZoom->setFixedWidth(103);
    for (const ZoomEntry& z : kZoomTable)
        cboZoom->addItem(QString::fromLatin1(z.text));
    AdvToolBar1->addWidget(cboZoom);
    // An expanding spacer that pushes the status label to the right end of the bar.
    auto* spring = new QWidget(AdvToolBar1);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    AdvToolBar1->addWidget(spring);
    lblStatus = new QLabel(AdvToolBar1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = lblStatus->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblStatus->setPalette(pal);
    lblStatus->setContentsMargins(0, 0, 8, 0);
    AdvToolBar1->addWidget(lblStatus);

    // The viewer is the main window's central widget, so it fills whatever space the tool bar
    // leaves.
    Prev = new ReportViewer(AdvDockPanel1);
    Prev->setObjectName(QStringLiteral("Prev"));
    AdvDockPanel1->setCentralWidget(Prev);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AdvDockPanel1);

    connect(bClose, &QToolButton::clicked, this, ProgramErrors::guarded([this] { bCloseClick(); }));
    connect(bLeft, &QToolButton::clicked, this, ProgramErrors::guarded([this] { bLeftClick(); }));
    connect(bRight, &QToolButton::clicked, this, ProgramErrors::guarded([this] { bRightClick(); }));
    connect(bPrint, &QToolButton::clicked, this, ProgramErrors::guarded([this] { bPrintClick(); }));
    connect(bSave, &QToolButton::clicked, this, ProgramErrors::guarded([this] { bSaveClick(); }));
    // activated fires only on a user's choice, not on FormCreate's setCurrentIndex, which is why
    // FormCreate sets the zoom itself.
    connect(cboZoom, &QComboBox::activated, this, ProgramErrors::guarded([this] { cboZoomChange(); }));
    connect(Prev, &ReportViewer::printStateChanged, this, ProgramErrors::guarded([this] { PrevPrintStateChange(); }));
    ePageNumber->installEventFilter(this);
    // The application-wide filter sees events for every object, including the tool bar while it
    // floats in a window of its own. eventFilter narrows this down with isMine.
    qApp->installEventFilter(this);

    FormCreate();
}

TfrmRBPreview::~TfrmRBPreview()
{
    // The application keeps the filter's pointer, so the filter is removed before the dialog is
    // gone.
    qApp->removeEventFilter(this);
    // Only the dialog that the global points at clears it.
    if (frmRBPreview == this)
        frmRBPreview = nullptr;
}

void TfrmRBPreview::showReport(BandReport& report)
{
    // A guarded pointer that becomes null when the dialog deletes itself on close.
    QPointer<TfrmRBPreview> preview;
    struct PreviewGone {
        QPointer<TfrmRBPreview>& p;
        // A preview that did not free itself (not shown, or an error) goes
        // before the report it shows.
        ~PreviewGone() { delete p.data(); }
    } previewGone{preview};
    {
        HourglassCursor wait;
        // If generate throws, the guard deletes this new dialog on the way out, before the error
        // leaves showReport.
        frmRBPreview = new TfrmRBPreview();
        preview = frmRBPreview;
        preview->Prev->setReport(&report);
        preview->Prev->generate();
    }
    // The normal cursor while the user reads, pages and prints.
    Messages::execModal(*preview);
}

void TfrmRBPreview::FormCreate()
{
    // The dialog opens maximized.
    setWindowState(windowState() | Qt::WindowMaximized);
    // The list and the view agree from the start.
    cboZoom->setCurrentIndex(6);
    Prev->setZoomPercent(kZoomTable[6].percent);
}

void TfrmRBPreview::cboZoomChange()
{
    const int i = cboZoom->currentIndex();
    // A list with nothing chosen gives -1; any index outside the table is ignored.
    if (i >= 0 && i < int(std::size(kZoomTable)))
        Prev->setZoomPercent(kZoomTable[i].percent);
    // Focus returns to the page box, so typing and Enter work without a click.
    ePageNumber->setFocus();
}

void TfrmRBPreview::ePageNumberKeyPress(int& key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // A text that is no whole number raises the conversion error, and
    // neither the page nor the box changes.
    const qint64 n = FbValue(ePageNumber->text()).asInteger();
    key = 0;
    // The 64-bit value is cut to int range before showPage clamps it to the pages, so typing
    // 99999999999 shows the last page.
    Prev->showPage(int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    // Writes back the page actually shown, so an out-of-range entry is replaced by it.
    showPageNumber();
}

void TfrmRBPreview::showPageNumber()
{
    ePageNumber->setText(QString::number(Prev->pageNumber()));
}

void TfrmRBPreview::bRightClick()
{
    // Stops at the last page. The box is refreshed either way.
    if (!Prev->isLastPage())
        Prev->nextPage();
    showPageNumber();
}

void TfrmRBPreview::bLeftClick()
{
    if (!Prev->isFirstPage())
        Prev->priorPage();
    showPageNumber();
}

void TfrmRBPreview::bPrintClick()
{
    // Shows a message only when files were written. print can change the page count and the page,
    // so the box is refreshed.
    tellWritten(Prev->print());
    showPageNumber();
}

void TfrmRBPreview::bSaveClick()
{
    QFileDialog dialog(this, QStringLiteral("Save Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    for (const SaveType& t : kSaveTypes)
        filters << QString::fromLatin1(t.filter);
    dialog.setNameFilters(filters);
    // Starts as PDF, with Schedule.pdf in the documents folder.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(documentsFolder());
    dialog.selectFile(QStringLiteral("Schedule.pdf"));
    // Choosing another type changes the suffix added to a name typed without one.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        for (const SaveType& t : kSaveTypes)
            if (filter == QLatin1String(t.filter))
                dialog.setDefaultSuffix(QString::fromLatin1(t.suffix));
    });
    if (Messages::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The file type chosen decides, whatever the name ends in.
    QString path = dialog.selectedFiles().constFirst();
    // Only the selected filter matches, so at most one suffix is added. Under the web page filter,
    // "Week" becomes "Week.html" and "Week.pdf" becomes "Week.pdf.html".
    for (const SaveType& t : kSaveTypes) {
        const QString suffix = QLatin1Char('.') + QString::fromLatin1(t.suffix);
        if (dialog.selectedNameFilter() == QLatin1String(t.filter) && !path.endsWith(suffix, Qt::CaseInsensitive))
            path += suffix;
    }
    // exportFile chooses the kind of file by this suffix.
    tellWritten(Prev->exportFile(path));
}

void TfrmRBPreview::tellWritten(QStringList files)
{
    if (files.isEmpty())
        return; // sent to a printer
    // Native separators in the message, for example backslashes on Windows.
    for (QString& f : files)
        f = QDir::toNativeSeparators(f);
    // A single file goes on the same line; several files are listed one per line.
    Messages::information((files.size() == 1 ? QStringLiteral("The report was written to ")
                                             : QStringLiteral("The report was written to these files:\n"))
                          + files.join(QLatin1Char('\n')));
}

void TfrmRBPreview::exportPdf(const QString& path)
{
    // Saves without a dialog, as the pages are laid out now.
    Prev->exportPdf(path);
}

QStringList TfrmRBPreview::exportPng(const QString& folder, const QString& baseName)
{
    return Prev->exportPng(folder, baseName);
}

void TfrmRBPreview::bCloseClick()
{
    // With WA_DeleteOnClose, the dialog is deleted after it closes.
    close();
}

void TfrmRBPreview::FormMouseWheel(QWheelEvent* event)
{
    // Whole notches of 120; a touchpad's small deltas add up to them.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    if (steps != 0)
        Prev->setVerticalPosition(Prev->verticalPosition() - steps * kWheelStepPixels);
}

void TfrmRBPreview::PrevPrintStateChange()
{
    // The viewer's status text, for example "Printing page 2 of 5" or "5 pages".
    lblStatus->setText(Prev->statusText());
}

bool TfrmRBPreview::isMine(QObject* watched) const
{
    // Also the tool bar when it floats in a window of its own.
    for (QObject* o = watched; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

bool TfrmRBPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Wheel events anywhere in the dialog are consumed, so the zoom list and the page box never
    // act on them and only the page scrolls.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() && isMine(watched)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        ProgramErrors::run([&] { FormMouseWheel(wheel); });
        return true;
    }
    if (watched == ePageNumber && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return and Enter are taken; other keys edit the page box as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ProgramErrors::run([&] { ePageNumberKeyPress(key); });
            return true; // Enter does nothing more, also after an error
        }
    }
    return QDialog::eventFilter(watched, event);
}
