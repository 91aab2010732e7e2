/*
 * Builds the schedule workspace window and wires it to its handlers. The constructor lays out the
 * timeline and week area, the three tool panels and the statistics pane under one vertical
 * splitter, then connects every control's signal to its handler through ProgramErrors wrappers, so
 * an error raised in a handler goes to the program-wide handler. The steps run in a fixed order:
 * connectHandlers and the later set-up steps use the controls buildWindow creates, and
 * FormCreate's first read of the workspace comes last. The global frmSchedule is cleared on close
 * and on destruction, but only while it still points at this window.
 */
#include "UfrmSchedule.h"

#include "uikit/ProgramErrors.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/LinkLabel.h"
#include "widgets/PositionList.h"
#include "widgets/Planner.h"
#include "widgets/Shader.h"
#include "widgets/StaffingStrip.h"
#include "widgets/StringGrid.h"
#include "widgets/WeekView.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimeEdit>
#include <QUndoStack>
#include <QVBoxLayout>

// Cleared by FormClose and the destructor only when it points at the window going away, so a
// pointer to any other window is left as it is.
TfrmSchedule* frmSchedule = nullptr;

namespace {

// Office 2003 blue, shared by both pop-up menus.
const QString OfficeMenuStyle = QStringLiteral(
    "QMenu { background: #F6F9FF; border: 1px solid #002D96; padding: 2px; }"
    "QMenu::item { padding: 3px 24px 3px 20px; color: black; }"
    "QMenu::item:selected { background: #FFEEC2; border: 1px solid #000080; }");

// Tahoma where it is installed; otherwise the nearest in width.
QFont tahoma(int points)
{
    QFont f(QStringLiteral("Tahoma"));
    // The family list takes the place of the one given to the constructor, and font matching tries
    // Tahoma, then the two fallbacks, in that order.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSize(points);
    return f;
}

// A plain label whose tool tip carries the hint; the parent owns it.
QLabel* makeLabel(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setToolTip(hint);
    return l;
}

// Links use 10-point underlined Tahoma, while the rest of the controls use 8 points.
TLinkLabel* makeLink(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* l = new TLinkLabel(caption, parent);
    QFont f = tahoma(10);
    f.setUnderline(true);
    l->setFont(f);
    l->setToolTip(hint);
    return l;
}

// An event handler with a result, under the program-wide error handler;
// fallback is the result when the handler raises.
template <typename R, typename F>
auto guardedReturning(R fallback, F f)
{
    // The wrapper keeps fallback and the moved handler by value and takes any number of arguments,
    // so one template serves the two-argument alignment provider and the zero-argument drag-over
    // test alike. Each call starts r at fallback, and the handler's result overwrites it only when
    // the handler returns normally. If the handler raises, r is still fallback, so a grid cell is
    // aligned left and a drag is refused.
    return [fallback, f = std::move(f)](auto&&... args) {
        R r = fallback;
        ProgramErrors::run([&] { r = f(std::forward<decltype(args)>(args)...); });
        return r;
    };
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent. WA_DeleteOnClose deletes it
// once it is closed, so the destructor follows closeEvent.
TfrmSchedule::TfrmSchedule(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Quendal Employee Scheduling"));
    resize(DesignWidth, DesignHeight);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    // Same fallback scheme as tahoma(), at 8 points, for every control that sets no font of its
    // own.
    windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    windowFont.setPointSize(8);
    setFont(windowFont);
    // buildWindow must come first: connectHandlers and the later steps dereference the controls
    // and menus it creates.
    buildWindow();
    buildUndo();
    connectHandlers();
    buildFirstRunGuide();
    editHoursAndMinutes();
    applyMinimumSize();
    connectPendingMark();
    installShortcuts();
    restoreWindowState();
    // The two steps run under separate guards, so a failure while reading the workspace still lets
    // reopenLastSchedule try, after the schedule list has been shown.
    ProgramErrors::run([this] { FormCreate(); });
    ProgramErrors::run([this] { reopenLastSchedule(); });
}

TfrmSchedule::~TfrmSchedule()
{
    // The stack empties itself as it goes and would show the links, which
    // may be gone by then.
    UndoStack->disconnect(this);
    // Only a pointer to this window is cleared; a pointer to any other window stays.
    if (frmSchedule == this)
        frmSchedule = nullptr;
}

// Layout: the splitter's upper part holds the day/week area and the tool panel tab, and the lower
// part (Panel1) holds the shaded statistics grid with the labour figures beside it.
void TfrmSchedule::buildWindow()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setHandleWidth(8);
    Splitter1->setChildrenCollapsible(false);
    root->addWidget(Splitter1);

    auto* top = new QWidget(Splitter1);
    auto* topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(0, 0, 0, 0);
    topBox->setSpacing(0);

    Planner = new TPlanner(top);
    Planner->setTitle(QStringLiteral("Schedule"));
    Planner->setToolTip(QString());
    Planner->setFont(tahoma(8));
    topBox->addWidget(buildDayWeekArea(top), 1);

    tmsPopTimeLine = new QMenu(this);
    tmsPopTimeLine->setStyleSheet(OfficeMenuStyle);
    Delete1 = tmsPopTimeLine->addAction(QStringLiteral("Delete"));
    Edit1 = tmsPopTimeLine->addAction(QStringLiteral("Edit"));
    WhoCanTake1 = tmsPopTimeLine->addAction(QStringLiteral("Who Can Take This Shift..."));
    NewOpenShift1 = tmsPopTimeLine->addAction(QStringLiteral("New Open Shift..."));
    // The bar menu shows when a shift's bar is right-clicked on the timeline.
    Planner->setItemPopupMenu(tmsPopTimeLine);

    AdvToolPanelTab1 = new TAdvToolPanelTab(top);
    AdvToolPanelTab1->setFont(tahoma(8));
    topBox->addWidget(AdvToolPanelTab1);
    AdvToolPanel1 = AdvToolPanelTab1->addPanel(QStringLiteral("Scheduling"));
    AdvToolPanel2 = AdvToolPanelTab1->addPanel(QStringLiteral("Employees"));
    AdvToolPanel3 = AdvToolPanelTab1->addPanel(QStringLiteral("Misc Items"));
    buildSchedulingPanel();
    buildEmployeesPanel();
    buildMiscPanel();
    buildCopyPaste();
    buildLocks();
    // tmsPopEmpty already exists here (buildCopyPaste or buildLocks made it). This separator and
    // action go after whatever those two steps added, and connectHandlers later appends another
    // separator and New Open Shift below them.
    tmsPopEmpty->addSeparator();
    WhoCanTakeTime1 = tmsPopEmpty->addAction(QStringLiteral("Who Can Take This Time..."));

    Panel1 = new QWidget(Splitter1);
    Panel1->setMinimumHeight(40);
    auto* panelBox = new QVBoxLayout(Panel1);
    panelBox->setContentsMargins(0, 0, 0, 0);
    Shader1 = new TShader(Panel1);
    panelBox->addWidget(Shader1);
    auto* shaderBox = new QVBoxLayout(Shader1);
    shaderBox->setContentsMargins(4, 2, 4, 2);
    StatsGrid = new TStringGrid(Shader1);
    StatsGrid->setFont(tahoma(8));
    setStatsColumns();
    // Two rows to start: the fixed header and one fixed footer row, with the first column fixed
    // for the row captions.
    StatsGrid->setRowCount(2);
    StatsGrid->setFixedRows(1);
    StatsGrid->setFixedCols(1);
    StatsGrid->setFixedFooters(1);
    StatsGrid->setDefaultRowHeight(21);
    // The labour figures beside the grid, whose columns leave room at the right.
    auto* statsRow = new QHBoxLayout;
    statsRow->setSpacing(8);
    statsRow->addWidget(StatsGrid, 1);
    lblLabour = new QLabel(Shader1);
    lblLabour->setObjectName(QStringLiteral("lblLabour"));
    lblLabour->setFont(tahoma(8));
    lblLabour->setTextFormat(Qt::RichText);
    lblLabour->setWordWrap(true);
    lblLabour->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The grid stretches with factor 1; this minimum width keeps the labour text from being
    // squeezed to nothing beside it.
    lblLabour->setMinimumWidth(320);
    statsRow->addWidget(lblLabour);
    // A fill's proposal for the day beside the plan's figures, over the grid.
    lblProposal = new QLabel(Shader1);
    lblProposal->setObjectName(QStringLiteral("lblProposal"));
    lblProposal->setFont(tahoma(8));
    lblProposal->setTextFormat(Qt::RichText);
    lblProposal->setStyleSheet(QStringLiteral("QLabel#lblProposal { background: #FFF2B3; border: 1px dashed #B08A00;"
                                              " padding: 2px 6px; }"));
    // Hidden until a proposal is shown. It is added above statsRow, so it sits over the grid, and
    // while hidden it takes no room.
    lblProposal->hide();
    shaderBox->addWidget(lblProposal);
    shaderBox->addLayout(statsRow);

    Splitter1->addWidget(top);
    Splitter1->addWidget(Panel1);
    // The timeline part grows and shrinks with the window, while the statistics pane keeps its
    // height.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // 524 is the design height: 524 - 100 for the statistics - 8 for the handle width gives 416
    // for the timeline.
    Splitter1->setSizes({524 - 100 - 8, 100});

    // The Scheduling panel is where the work starts: open and locked.
    AdvToolPanelTab1->openPanel(AdvToolPanel1, false);
    AdvToolPanelTab1->setLocked(true);
}

// Five groups side by side, left to right: the schedule, position and day, the time range, the
// interval, and undo/redo; a final stretch keeps them to the left.
void TfrmSchedule::buildSchedulingPanel()
{
    QWidget* p = AdvToolPanel1;
    p->setFont(tahoma(8));
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(16);

    // The schedule
    auto* a = new QVBoxLayout;
    a->setSpacing(3);
    Label2 = makeLabel(QStringLiteral("Current Schedule:"), QStringLiteral("Current schedule being edited"), p);
    ccboSchedules = new TColumnComboBox(p);
    ccboSchedules->setToolTip(QStringLiteral("Choose an existing schedule to load"));
    QFont bold = tahoma(8);
    bold.setBold(true);
    ccboSchedules->setColumnFont(0, bold);
    // Column 0 of the schedule list is drawn bold in pure blue.
    ccboSchedules->setColumnColor(0, QColor(0x00, 0x00, 0xFF));
    ccboSchedules->setDropWidth(75);
    ccboSchedules->setMinimumWidth(230);
    lblNewSchedule = makeLink(QStringLiteral("New Schedule"), QStringLiteral("Create a new schedule"), p);
    lblDelete = makeLink(QStringLiteral("Delete"), QStringLiteral("Click to delete the current schedule"), p);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addWidget(lblNewSchedule);
    links->addWidget(lblDelete);
    links->addStretch(1);
    a->addWidget(Label2);
    a->addWidget(ccboSchedules);
    a->addSpacing(4);
    a->addLayout(links);
    a->addStretch(1);
    row->addLayout(a);

    // Position and day
    auto* b = new QVBoxLayout;
    b->setSpacing(3);
    Label3 = makeLabel(QStringLiteral("Position"), QStringLiteral("Filter by Employee Position"), p);
    cboPosition = new QComboBox(p);
    cboPosition->setToolTip(QStringLiteral("Filter by Employee Position"));
    cboPosition->addItem(QStringLiteral("Show All"));
    cboPosition->setMinimumWidth(150);
    Label4 = makeLabel(QStringLiteral("Week Day"), QStringLiteral("Filter by Day/Date"), p);
    ccboDay = new TColumnComboBox(p);
    ccboDay->setToolTip(QStringLiteral("Filter by Day/Date"));
    ccboDay->setDropWidth(200);
    b->addWidget(Label3);
    b->addWidget(cboPosition);
    b->addSpacing(4);
    b->addWidget(Label4);
    b->addWidget(ccboDay);
    b->addStretch(1);
    row->addLayout(b);

    // Time range
    auto* c = new QGridLayout;
    c->setVerticalSpacing(3);
    c->setHorizontalSpacing(6);
    Label5 = makeLabel(QStringLiteral("Time Line Range Filter"), QStringLiteral("Filter by Day/Date"), p);
    dtStartDate = new TDateEdit(p);
    dtStartDate->setToolTip(QStringLiteral("Choose Starting Date to show in Schedule Grid"));
    Label6 = new QLabel(QStringLiteral("To"), p);
    dtEndDate = new TDateEdit(p);
    dtEndDate->setToolTip(QStringLiteral("Choose Ending Date to show in Schedule Grid"));
    dtStart = new QTimeEdit(QTime(0, 0), p);
    dtStart->setToolTip(QStringLiteral("Chose Starting Time to show in Schedule Grid"));
    dtEnd = new QTimeEdit(QTime(23, 45), p);
    dtEnd->setToolTip(QStringLiteral("Choose Ending Time to show in Schedule Grid"));
    ckFit = new QCheckBox(QStringLiteral("Fit to Screen"), p);
    ckFit->setToolTip(QStringLiteral("Force screen to shrink according to shifts"));
    c->addWidget(Label5, 0, 0, 1, 3);
    c->addWidget(dtStartDate, 1, 0);
    c->addWidget(Label6, 1, 1, Qt::AlignCenter);
    c->addWidget(dtEndDate, 1, 2);
    c->addWidget(dtStart, 2, 0);
    c->addWidget(dtEnd, 2, 2);
    c->addWidget(ckFit, 3, 0, 1, 3);
    c->setRowStretch(4, 1);
    row->addLayout(c);

    // Interval and the load
    auto* d = new QVBoxLayout;
    d->setSpacing(3);
    Label7 = makeLabel(QStringLiteral("Time Interval"), QStringLiteral("Filter by Day/Date"), p);
    cboInterval = new QComboBox(p);
    cboInterval->setToolTip(QStringLiteral("Chose Time Block Interval to display on Schedule Grid"));
    cboInterval->addItems({QStringLiteral("1 Hour"), QStringLiteral("30 Mins"), QStringLiteral("15 Mins")});
    // The items' order matches displayUnitForInterval's indexes: 0 gives 60 minutes, 1 gives 30
    // and 2 gives 15. The default here is index 1, 30 Mins.
    cboInterval->setCurrentIndex(1);
    lblUpdate = makeLink(QStringLiteral("Update Schedule Grid"), QStringLiteral("Update the Schedule Grid"), p);
    lblUpdate->setWordWrap(true);
    lblUpdate->setAlignment(Qt::AlignCenter);
    // The width is just "Schedule Grid" plus 8 pixels, so word wrap breaks the caption into
    // "Update" over "Schedule Grid".
    lblUpdate->setFixedWidth(QFontMetrics(lblUpdate->font()).horizontalAdvance(QStringLiteral("Schedule Grid")) + 8);
    d->addWidget(Label7);
    d->addWidget(cboInterval);
    d->addSpacing(8);
    d->addWidget(lblUpdate, 0, Qt::AlignHCenter);
    d->addStretch(1);
    row->addLayout(d);

    // Taking changes back: each link names what it would do.
    auto* e = new QVBoxLayout;
    e->setSpacing(8);
    lblUndo = makeLink(QStringLiteral("Undo"), QStringLiteral("Take back the last change of a shift (Ctrl+Z)"), p);
    lblRedo = makeLink(QStringLiteral("Redo"), QStringLiteral("Make the change taken back again (Ctrl+Shift+Z)"), p);
    // Both links start disabled, since there is nothing to take back yet. The fixed width of 190
    // with word wrap lets a longer caption naming the step wrap instead of widening the column.
    for (TLinkLabel* l : {lblUndo, lblRedo}) {
        l->setWordWrap(true);
        l->setFixedWidth(190);
        l->setEnabled(false);
        e->addWidget(l);
    }
    e->addStretch(1);
    row->addLayout(e);
    row->addStretch(1);
}

// The notice bar starts hidden; ShowNotice with empty text hides it again. The staffing strip is
// handed Planner, so Planner must already exist when this runs.
void TfrmSchedule::buildNoticeAndStrip(QVBoxLayout* box)
{
    pnlNotice = new QFrame(this);
    pnlNotice->setObjectName(QStringLiteral("pnlNotice"));
    pnlNotice->setStyleSheet(QStringLiteral("QFrame#pnlNotice { background: #FFF4CE; border-top: 1px solid #E0B050;"
                                            " border-bottom: 1px solid #E0B050; }"));
    auto* row = new QHBoxLayout(pnlNotice);
    row->setContentsMargins(8, 3, 8, 3);
    lblNotice = new QLabel(pnlNotice);
    lblNotice->setWordWrap(true);
    lblNoticeUndo = makeLink(QStringLiteral("Undo"), QString(), pnlNotice);
    lblNoticeClose = makeLink(QStringLiteral("Dismiss"), QStringLiteral("Hide this notice"), pnlNotice);
    row->addWidget(lblNotice, 1);
    row->addWidget(lblNoticeUndo);
    row->addSpacing(12);
    row->addWidget(lblNoticeClose);
    pnlNotice->hide();
    box->addWidget(pnlNotice);
    StaffStrip = new TStaffingStrip(Planner, this);
    StaffStrip->setFont(tahoma(8));
    box->addWidget(StaffStrip);
}

void TfrmSchedule::buildEmployeesPanel()
{
    QWidget* p = AdvToolPanel2;
    p->setFont(tahoma(8));
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(16);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    ckEmpsActive = new QCheckBox(QStringLiteral("Active Only"), p);
    ckEmpsActive->setToolTip(QStringLiteral("Check to show only Active Employees"));
    lbEmps = new QListWidget(p);
    // The list and the positions list beside it share a height of 77 pixels.
    lbEmps->setFixedSize(237, 77);
    lbEmps->setToolTip(QStringLiteral("Right Click or Double Click an\r\nEmployee to edit.  Or Drag an \r\n"
                                      "Employee onto the Schedule \r\nGrid to create a new Shift"));
    lbEmps->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list only starts drags, and as copies: dropping an employee on the timeline makes a
    // shift and leaves the entry in the list.
    lbEmps->setDragEnabled(true);
    lbEmps->setDragDropMode(QAbstractItemView::DragOnly);
    lbEmps->setDefaultDropAction(Qt::CopyAction);
    // The custom menu policy and the viewport's event filter work together. The filter swallows
    // right-button presses, so the chosen entry does not move, while the context-menu request
    // still arrives and opens tmsEmpPopup on the entry already chosen.
    lbEmps->setContextMenuPolicy(Qt::CustomContextMenu);
    lbEmps->viewport()->installEventFilter(this);
    // What the two figures at the right of each entry are.
    lblHoursKey = new QLabel(p);
    lblHoursKey->setToolTip(QStringLiteral("Hours in the open schedule | hours in the week of the chosen day"));
    auto* top = new QHBoxLayout;
    top->addWidget(ckEmpsActive);
    top->addStretch(1);
    top->addWidget(lblHoursKey);
    left->addLayout(top);
    left->addWidget(lbEmps);
    left->addStretch(1);
    row->addLayout(left);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(3);
    middle->addWidget(new QLabel(QStringLiteral("Positions"), p));
    lbPositions = new TPositionList(p);
    lbPositions->setFixedSize(150, 77);
    middle->addWidget(lbPositions);
    middle->addStretch(1);
    row->addLayout(middle);

    tmsEmpPopup = new QMenu(this);
    tmsEmpPopup->setStyleSheet(OfficeMenuStyle);
    AddShiftforEmployee1 = tmsEmpPopup->addAction(QStringLiteral("Add Shift for Employee"));
    EditEmployeeRecord1 = tmsEmpPopup->addAction(QStringLiteral("Edit Employee Record"));

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    lblEditEmployee = makeLink(QStringLiteral("Edit Employee"), QStringLiteral("Click to edit the selected employee"), p);
    lblNewEmployee = makeLink(QStringLiteral("New Employee"), QStringLiteral("Click to Add a new employee"), p);
    right->addSpacing(18);
    right->addWidget(lblEditEmployee);
    right->addWidget(lblNewEmployee);
    right->addStretch(1);
    row->addLayout(right);
    row->addStretch(1);
}

// The links are created in one order and added in another: Print, Export, Manage Positions, Reset,
// Preferences, Fill Open Shifts, New Open Shift.
void TfrmSchedule::buildMiscPanel()
{
    QWidget* p = AdvToolPanel3;
    p->setFont(tahoma(8));
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(12, 10, 12, 6);
    col->setSpacing(10);
    lblPrintSchedule = makeLink(QStringLiteral("Print Current Schedule"), QStringLiteral("Print the current schedule"), p);
    Label1 = makeLink(QStringLiteral("Manage Employee Positions"), QStringLiteral("Create and edit employee Positions"), p);
    Label8 = makeLink(QStringLiteral("Reset Database"), QStringLiteral("Reset database for new use."), p);
    lblExportSchedule = makeLink(QStringLiteral("Export Schedule..."),
                                 QStringLiteral("Save the current schedule as a spreadsheet, calendars or a web page"), p);
    lblPreferences = makeLink(QStringLiteral("Preferences"), QStringLiteral("Hour limits and the first day of the week"), p);
    col->addWidget(lblPrintSchedule);
    col->addWidget(lblExportSchedule);
    col->addWidget(Label1);
    col->addWidget(Label8);
    col->addWidget(lblPreferences);
    lblFillOpenShifts = makeLink(QStringLiteral("Fill Open Shifts"),
                                 QStringLiteral("Open shifts of this schedule, and who could work them"), p);
    col->addWidget(lblFillOpenShifts);
    lblNewOpenShift = makeLink(QStringLiteral("New Open Shift..."),
                               QStringLiteral("A position and times on the day shown, with nobody on it yet"), p);
    col->addWidget(lblNewOpenShift);
    col->addStretch(1);
}

// Almost every slot is wrapped by ProgramErrors::guarded, so an error raised in a handler goes to
// the program-wide handler. WeekView must exist before this runs, because its drop signal is
// connected here.
void TfrmSchedule::connectHandlers()
{
    using ProgramErrors::guarded;

    // Filters and loading
    connect(ccboSchedules, &TColumnComboBox::userChanged, this, guarded([this] { ccboSchedulesChange(); }));
    // One guarded handler serves both date edits. It takes the date by reference, so
    // dtStartDateAcceptDate can change the date that is accepted.
    const auto clamp = guarded([this](QDate& d) { dtStartDateAcceptDate(d); });
    dtStartDate->setAcceptDateHandler(clamp);
    dtEndDate->setAcceptDateHandler(clamp);
    connect(ckFit, &QCheckBox::toggled, this, guarded([this] { ckFitClick(); }));
    connect(lblUpdate, &TLinkLabel::clicked, this, guarded([this] { lblUpdateClick(); }));
    connect(ckEmpsActive, &QCheckBox::toggled, this, guarded([this] { ckEmpsActiveClick(); }));
    StatsGrid->setAlignmentProvider(guardedReturning(Qt::Alignment(Qt::AlignLeft),
                                                     [this](int row, int col) { return StatsGridGetAlignment(row, col); }));

    // Shifts on the timeline
    Planner->setDragOverHandler(guardedReturning(false, [this] { return PlannerDragOver(); }));
    connect(Planner, &TPlanner::dropped, this, guarded([this] { PlannerDragDrop(); }));
    connect(Planner, &TPlanner::positionDropped, this,
            guarded([this](int positionId, const QDateTime& at) { PlannerPositionDrop(positionId, at); }));
    connect(WeekView, &TWeekView::positionDropped, this,
            guarded([this](int positionId, QDate day) { WeekViewPositionDrop(positionId, day); }));
    connect(Planner, &TPlanner::itemMoved, this, guarded([this](TPlannerItem* i) { PlannerItemMove(i); }));
    connect(Planner, &TPlanner::itemSized, this, guarded([this](TPlannerItem* i) { PlannerItemSize(i); }));
    connect(Planner, &TPlanner::itemDblClicked, this, guarded([this](TPlannerItem* i) { PlannerItemDblClick(i); }));
    // The balloon's fallback is an empty string.
    Planner->setBalloonTextProvider(guardedReturning(QString(), [this](TPlannerItem* i) { return PlannerItemBalloon(i); }));
    connect(Edit1, &QAction::triggered, this, guarded([this] { Edit1Click(); }));
    connect(Delete1, &QAction::triggered, this, guarded([this] { Delete1Click(); }));
    connect(WhoCanTake1, &QAction::triggered, this, guarded([this] { WhoCanTake1Click(); }));
    connect(WhoCanTakeTime1, &QAction::triggered, this, guarded([this] { WhoCanTakeTime1Click(); }));
    // Checked each time the empty-space menu opens: the action is enabled only when the planner
    // reports a valid stretch under the menu.
    connect(tmsPopEmpty, &QMenu::aboutToShow, this, [this] { WhoCanTakeTime1->setEnabled(Planner->menuStretch().isValid()); });
    connect(Planner, &TPlanner::itemDeleteRequested, this, guarded([this] { Delete1Click(); }));
    // Empty text hides the notice.
    connect(lblNoticeClose, &TLinkLabel::clicked, this, [this] { ShowNotice(QString()); });
    connect(lblPreferences, &TLinkLabel::clicked, this, guarded([this] { lblPreferencesClick(); }));
    connect(lblFillOpenShifts, &TLinkLabel::clicked, this, guarded([this] { lblFillOpenShiftsClick(); }));
    connect(lblNewOpenShift, &TLinkLabel::clicked, this, guarded([this] { NewOpenShiftClick(); }));
    // The Misc Items link and the bar menu's action run the same handler.
    connect(NewOpenShift1, &QAction::triggered, this, guarded([this] { NewOpenShiftClick(); }));
    // Also from the empty part of the rows.
    tmsPopEmpty->addSeparator();
    tmsPopEmpty->addAction(NewOpenShift1);
    connect(AddShiftforEmployee1, &QAction::triggered, this, guarded([this] { AddShiftforEmployee1Click(); }));

    // Employee list
    connect(lbEmps, &QListWidget::itemDoubleClicked, this, guarded([this] { lbEmpsDblClick(); }));
    // The position arrives in viewport coordinates, which is why it is mapped from the viewport
    // and not from the list.
    connect(lbEmps, &QWidget::customContextMenuRequested, this,
            guarded([this](QPoint pos) { tmsEmpPopup->popup(lbEmps->viewport()->mapToGlobal(pos)); }));
    connect(EditEmployeeRecord1, &QAction::triggered, this, guarded([this] { EditEmployeeRecord1Click(); }));
    connect(lblEditEmployee, &TLinkLabel::clicked, this, guarded([this] { lblEditEmployeeClick(); }));
    connect(lblNewEmployee, &TLinkLabel::clicked, this, guarded([this] { lblNewEmployeeClick(); }));

    // Schedules, positions, printing, reset
    connect(lblNewSchedule, &TLinkLabel::clicked, this, guarded([this] { lblNewScheduleClick(); }));
    connect(lblDelete, &TLinkLabel::clicked, this, guarded([this] { lblDeleteClick(); }));
    connect(Label8, &TLinkLabel::clicked, this, guarded([this] { Label8Click(); }));
    connect(Label1, &TLinkLabel::clicked, this, guarded([this] { Label1Click(); }));
    connect(lblPrintSchedule, &TLinkLabel::clicked, this, guarded([this] { lblPrintScheduleClick(); }));
    // The week view's own signals are connected last, after every control they could touch exists.
    connectWeekHandlers();
}

// Right-button presses and double-clicks on the list viewport are consumed by returning true, so
// they neither change the selection nor double-click an entry. A resize of Planner places the
// first-run guide again, and the event still goes on to the base class.
bool TfrmSchedule::eventFilter(QObject* watched, QEvent* event)
{
    // A right click opens the employee menu without changing the chosen entry.
    if (watched == lbEmps->viewport() && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    if (watched == Planner && event->type() == QEvent::Resize)
        placeFirstRunGuide();
    return QWidget::eventFilter(watched, event);
}

// The workspace is read once here. The counts are taken before positions and employees are moved
// out, because a moved-from vector's size is no longer meaningful. The schedule list is passed by
// reference, and the pending-update state is checked last, after every list is filled.
void TfrmSchedule::FormCreate()
{
    WorkspaceData::Reference reference = WorkspaceData::openWorkspace();
    const WorkspaceData::Counts counts{int(reference.positions.size()), int(reference.employees.size()),
                                       int(reference.schedules.size())};
    showPositions(std::move(reference.positions));
    EmployeesShown = std::move(reference.employees);
    showEmployeeList();
    showScheduleList(reference.schedules);
    showFirstRunGuide(counts);
    checkUpdatePending();
}

// The window state is saved before anything else, so it is kept even if FormClose raises. The base
// closeEvent accepts the close, which with WA_DeleteOnClose leads to deletion.
void TfrmSchedule::closeEvent(QCloseEvent* event)
{
    saveWindowState();
    QWidget::closeEvent(event);
    ProgramErrors::run([this] { FormClose(); });
}

// The global is cleared before whenClosed runs, so code it triggers no longer reaches this closing
// window through frmSchedule. whenClosed may be unset, and is then skipped.
void TfrmSchedule::FormClose()
{
    if (frmSchedule == this)
        frmSchedule = nullptr;
    if (whenClosed)
        whenClosed();
}
