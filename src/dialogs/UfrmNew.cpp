/*
 * A modal dialog that creates a schedule, either blank between two dates or as a copy of the
 * current schedule from a start date. The copy takes a sales percentage and an option to copy its
 * shifts as open ones. The links call into the workspace window frmSchedule, and a new blank
 * schedule is then opened through OpenListedSchedule. The dialog can be left only through its
 * links, because Escape and window-manager closes are refused. The global frmNew is cleared when
 * the dialog finishes or is destroyed.
 */
#include "UfrmNew.h"

#include "CalPanel.h"
#include "data/Schedules.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/Decimal4.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "workspace/UfrmSchedule.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

TfrmNew* frmNew = nullptr;

namespace {

// Tahoma at the given point size; the dialog uses 8 points and its links 10.
QFont tahoma(int points)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(points);
    return f;
}

// A tool-panel page: a caption bar across the top over a soft blue ground.
class ToolPanelSection : public QGroupBox {
public:
    // Height of the caption bar; the grid's top margin adds it, so no widget lies under the bar.
    static constexpr int CaptionHeight = 22;

    ToolPanelSection(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

protected:
    // Replaces QGroupBox's own frame and title with a vertical gradient over the whole box and a
    // darker gradient bar CaptionHeight tall across the top. It then draws a one-pixel border and
    // the title in bold white, inset 8 pixels.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Shrunk by one pixel so that drawRect's border falls inside the widget.
        const QRect all = rect().adjusted(0, 0, -1, -1);
        QLinearGradient ground(0, 0, 0, height());
        ground.setColorAt(0, QColor(0xF5, 0xF9, 0xFF));
        ground.setColorAt(1, QColor(0xCF, 0xDE, 0xF5));
        p.fillRect(all, ground);
        const QRect bar(0, 0, width(), CaptionHeight);
        QLinearGradient caption(bar.topLeft(), bar.bottomLeft());
        caption.setColorAt(0, QColor(0x59, 0x87, 0xD6));
        caption.setColorAt(1, QColor(0x03, 0x38, 0x9F));
        p.fillRect(bar, caption);
        p.setPen(QColor(0x00, 0x2D, 0x96));
        p.drawRect(all);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(bar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, title());
    }
};

TLinkLabel* makeLink(const QString& caption, QWidget* parent)
{
    auto* l = new TLinkLabel(caption, parent);
    QFont f = tahoma(10);
    f.setUnderline(true);
    l->setFont(f);
    return l;
}

} // namespace

TfrmNew::TfrmNew(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("New Schedule"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFont(tahoma(8));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    AdvToolPanel1 = new ToolPanelSection(QStringLiteral("Create New Schedule"), this);
    root->addWidget(AdvToolPanel1);

    auto* grid = new QGridLayout(AdvToolPanel1);
    // The top margin clears the 22-pixel caption bar with 10 pixels to spare.
    grid->setContentsMargins(12, ToolPanelSection::CaptionHeight + 10, 12, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);

    Label3 = new QLabel(QStringLiteral("New Schedule Name"), AdvToolPanel1);
    eName = new QLineEdit(QStringLiteral("New Schedule"), AdvToolPanel1);
    // Names are capped at Schedules::nameLength characters.
    eName->setMaxLength(Schedules::nameLength);
    Label3->setBuddy(eName);
    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(eName, 1, 0, 1, 2);
    grid->setRowMinimumHeight(2, 6);

    Label5 = new QLabel(QStringLiteral("Start"), AdvToolPanel1);
    CalPanStart = new TCalPanel(AdvToolPanel1);
    Label6 = new QLabel(QStringLiteral("End"), AdvToolPanel1);
    CalPanEnd = new TCalPanel(AdvToolPanel1);
    grid->addWidget(Label5, 3, 0);
    grid->addWidget(Label6, 3, 1);
    grid->addWidget(CalPanStart, 4, 0);
    grid->addWidget(CalPanEnd, 4, 1);
    lblSalesScale = new QLabel(QStringLiteral("Sales of a copy:"), AdvToolPanel1);
    seSalesScale = new QDoubleSpinBox(AdvToolPanel1);
    seSalesScale->setObjectName(QStringLiteral("seSalesScale"));
    // Runs from 0 to 1000 percent in steps of 5 with one decimal, starting at 100.
    seSalesScale->setRange(0, 1000);
    seSalesScale->setDecimals(1);
    seSalesScale->setSingleStep(5);
    seSalesScale->setValue(100);
    seSalesScale->setSuffix(QStringLiteral(" %"));
    seSalesScale->setToolTip(QStringLiteral("The template's projected sales are copied at this percentage"));
    lblSalesScale->setBuddy(seSalesScale);
    auto* scale = new QHBoxLayout;
    scale->addWidget(lblSalesScale);
    scale->addWidget(seSalesScale);
    scale->addSpacing(16);
    ckAsOpen = new QCheckBox(QStringLiteral("As open shifts"), AdvToolPanel1);
    ckAsOpen->setObjectName(QStringLiteral("ckAsOpen"));
    ckAsOpen->setToolTip(QStringLiteral("The template's shifts are copied with nobody on them, to be filled again"));
    scale->addWidget(ckAsOpen);
    scale->addStretch(1);
    grid->addLayout(scale, 5, 0, 1, 2);
    grid->setRowMinimumHeight(5, 8);

    lblBlank = makeLink(QStringLiteral("New Blank Schedule"), AdvToolPanel1);
    lblTemplate = makeLink(QStringLiteral("Use Current Schedule as Template"), AdvToolPanel1);
    Label4 = makeLink(QStringLiteral("Cancel"), AdvToolPanel1);
    auto* links = new QHBoxLayout;
    links->setSpacing(20);
    links->addWidget(lblBlank);
    links->addWidget(lblTemplate);
    links->addStretch(1);
    links->addWidget(Label4);
    grid->addLayout(links, 6, 0, 1, 2);

    using ProgramErrors::guarded;
    connect(CalPanStart, &TCalPanel::monthChanged, this, guarded([this] { CalPanStartMonthChange(); }));
    connect(lblBlank, &TLinkLabel::clicked, this, guarded([this] { lblBlankClick(); }));
    connect(lblTemplate, &TLinkLabel::clicked, this, guarded([this] { lblTemplateClick(); }));
    connect(Label4, &TLinkLabel::clicked, this, guarded([this] { Label4Click(); }));
    // finished fires for every way the dialog ends, so FormClose clears frmNew before the deferred
    // deletion.
    connect(this, &QDialog::finished, this, guarded([this] { FormClose(); }));

    ProgramErrors::run([this] { FormCreate(); });
}

TfrmNew::~TfrmNew()
{
    if (frmNew == this)
        frmNew = nullptr;
}

void TfrmNew::FormCreate()
{
    const QDate today = QDate::currentDate();
    CalPanStart->setDate(today);
    CalPanEnd->setDate(today);
}

void TfrmNew::CalPanStartMonthChange()
{
    // The end calendar follows the start calendar to its month.
    CalPanEnd->setMonth(CalPanStart->month());
}

void TfrmNew::lblBlankClick()
{
    // The name is checked before the date order; an equal start and end passes.
    if (eName->text().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("No Name Provided."));
        return;
    }
    if (CalPanEnd->date() < CalPanStart->date()) {
        Messages::error(QStringLiteral("Starting Date cannot be after Ending Date"));
        return;
    }
    // With no workspace, or when CreateBlankSchedule returns an id of 0 or less, the dialog stays
    // open and shows no message from here.
    if (!frmSchedule)
        return;
    const int id = frmSchedule->CreateBlankSchedule(eName->text(), CalPanStart->date(), CalPanEnd->date());
    if (id <= 0)
        return;
    // The new id is made current before the list is refilled and searched for it.
    frmSchedule->CurrentScheduleID = id;
    OpenListedSchedule(*frmSchedule, id);
    close();
}

void TfrmNew::lblTemplateClick()
{
    // A template needs a loaded schedule, and this is checked before the name.
    if (!frmSchedule || frmSchedule->CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No current schedule is loaded.  Cannot continue."));
        return;
    }
    if (eName->text().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("No Name Provided."));
        return;
    }
    // The spin value goes to Decimal4 as entered, e.g. 100 for an unchanged copy; the dialog
    // closes after the call whatever the call did.
    frmSchedule->CreateScheduleFromTemplate(eName->text(), CalPanStart->date(),
                                            Decimal4::fromDouble(seSalesScale->value()), ckAsOpen->isChecked());
    close();
}

void TfrmNew::Label4Click()
{
    close();
}

void TfrmNew::FormClose()
{
    // Freed by Qt once closed (WA_DeleteOnClose).
    if (frmNew == this)
        frmNew = nullptr;
}

void TfrmNew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the free area of its screen, after the base show has run.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmNew::keyPressEvent(QKeyEvent* event)
{
    // Escape would close the dialog: it is left through its links only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmNew::closeEvent(QCloseEvent* event)
{
    // A close from the window manager (there is no close button, but a key
    // may ask for one) is refused; the links close the dialog from code.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Refills the workspace's schedule list, selects the row whose tag is id and opens it; when no row
// carries id, nothing is opened.
void OpenListedSchedule(TfrmSchedule& workspace, int id)
{
    workspace.FillScheduleList();
    TColumnComboBox& list = *workspace.ccboSchedules;
    for (int row = 0; row < list.count(); ++row) {
        if (list.tag(row) == id) {
            list.setCurrentIndex(row);
            workspace.OpenSelectedSchedule(true);
            return;
        }
    }
}
