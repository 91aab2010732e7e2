/*
 * Lists a schedule's open shifts and lets the user add one, solve a fill off the window's thread,
 * review it, then accept or discard it. loadOpen rebuilds m_instance from OpenShiftStore facts and
 * drops any proposal. propose starts a QThread that runs the exact solver on a copy of that
 * instance and writes into a shared Result; fillFinished moves that Result into m_result, redraws
 * and emits proposalChanged. showRows paints both grids and the totals from m_instance, m_result
 * and m_proposed, and setBusy keeps the buttons in step with a running solve. Accepting wraps the
 * proposal in a FillCommand pushed onto the caller's undo stack.
 */
#include "UfrmFill.h"

#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "planning/Preferences.h"
#include "planning/autofill/FillCommand.h"
#include "planning/autofill/Roster.h"
#include "planning/autofill/ShopInstance.h"
#include "planning/autofill/Solver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimeEdit>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Autofill;

namespace {

// Read-only cell: enabled and selectable but not editable. Marked cells are bold on a highlight
// background and are used for changed assignments and for new week totals.
QTableWidgetItem* cell(const QString& text, bool marked = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (marked) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        item->setBackground(QColor(0xFF, 0xF2, 0xB3));
    }
    return item;
}

// Time of day only, in the locale's short form; the date has its own column.
QString timeText(const QDateTime& t)
{
    return QLocale().toString(t.time(), QLocale::ShortFormat);
}

// How sure a proposal is.
QString statusText(const Result& r)
{
    // gap is a fraction shown as a percent with two significant digits, e.g. 0.0123 gives "within
    // 1.2 % of the best". Any status other than Optimal or Cancelled gets this gap text.
    return r.status == Status::Optimal ? QStringLiteral("the best there is")
        : r.status == Status::Cancelled ? QStringLiteral("cancelled: the best found so far")
                                        : QStringLiteral("within %1 % of the best").arg(r.gap * 100, 0, 'g', 2);
}

} // namespace

// m_rules is built from m_limits, so m_limits must stay declared before m_rules for this
// initializer order to hold.
TfrmFill::TfrmFill(int schedulerId, QUndoStack* undoStack, QString* undoRefusal, QWidget* parent)
    : QDialog(parent)
    , m_schedulerId(schedulerId)
    , m_undoStack(undoStack)
    , m_undoRefusal(undoRefusal)
    , m_limits(Preferences::limits())
    , m_rules{m_limits.restMinutes, m_limits.daysInRow, m_limits.weekStart}
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Open Shifts"));
    resize(900, 620);
    auto* col = new QVBoxLayout(this);

    auto* add = new QHBoxLayout;
    cboPosition = new QComboBox(this);
    dtDay = new QDateEdit(this);
    dtDay->setDisplayFormat(LocaleFormat::shortDateFormat());
    dtDay->setCalendarPopup(true);
    dtStart = new QTimeEdit(QTime(9, 0), this);
    dtEnd = new QTimeEdit(QTime(17, 0), this);
    btnNewOpen = new QPushButton(QStringLiteral("New open shift"), this);
    add->addWidget(new QLabel(QStringLiteral("Position"), this));
    add->addWidget(cboPosition);
    add->addWidget(dtDay);
    add->addWidget(dtStart);
    add->addWidget(new QLabel(QStringLiteral("to"), this));
    add->addWidget(dtEnd);
    add->addWidget(btnNewOpen);
    add->addStretch(1);
    col->addLayout(add);

    // Six columns: day, time, position, proposed employee, cost, and the solver's reason for a
    // shift left open.
    gridOpen = new QTableWidget(0, 6, this);
    gridOpen->setHorizontalHeaderLabels({QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Position"),
                                         QStringLiteral("Proposed"), QStringLiteral("Cost"), QStringLiteral("Why open")});
    gridOpen->horizontalHeader()->setStretchLastSection(true);
    gridOpen->verticalHeader()->hide();
    col->addWidget(gridOpen, 3);

    lblTotals = new QLabel(this);
    lblTotals->setWordWrap(true);
    col->addWidget(lblTotals);

    gridWeek = new QTableWidget(0, 3, this);
    gridWeek->setHorizontalHeaderLabels(
        {QStringLiteral("Employee"), QStringLiteral("Week now"), QStringLiteral("Week with the proposal")});
    gridWeek->horizontalHeader()->setStretchLastSection(true);
    gridWeek->verticalHeader()->hide();
    col->addWidget(gridWeek, 2);

    auto* buttons = new QHBoxLayout;
    btnFill = new QPushButton(QStringLiteral("Fill open shifts"), this);
    btnReplan = new QPushButton(QStringLiteral("Re-plan"), this);
    btnReplan->setToolTip(QStringLiteral("Fill the open shifts, and move shifts that are not locked where that gains"));
    pbFill = new QProgressBar(this);
    // A range of 0..0 turns the bar into an indefinite busy indicator, since the solve reports no
    // progress count.
    pbFill->setRange(0, 0);
    pbFill->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnAccept = new QPushButton(QStringLiteral("Accept"), this);
    btnDiscard = new QPushButton(QStringLiteral("Discard"), this);
    auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(btnFill);
    buttons->addWidget(btnReplan);
    buttons->addWidget(pbFill, 1);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnDiscard);
    buttons->addWidget(btnClose);
    col->addLayout(buttons);

    using ProgramErrors::guarded;
    // Each handler runs through ProgramErrors::guarded; Close only rejects the dialog.
    connect(btnNewOpen, &QPushButton::clicked, this, guarded([this] { btnNewOpenClick(); }));
    connect(btnFill, &QPushButton::clicked, this, guarded([this] { btnFillClick(); }));
    connect(btnReplan, &QPushButton::clicked, this, guarded([this] { btnReplanClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, guarded([this] { btnCancelClick(); }));
    connect(btnAccept, &QPushButton::clicked, this, guarded([this] { btnAcceptClick(); }));
    connect(btnDiscard, &QPushButton::clicked, this, guarded([this] { btnDiscardClick(); }));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The buttons are set up before loadOpen, so the busy widgets start hidden; loadOpen then
    // fills the grids and the position list.
    setBusy(false);
    loadOpen();
}

TfrmFill::~TfrmFill()
{
    // Asks a running solve to stop, then waits for it, so the worker, which reads m_cancel through
    // this, has ended before the members go.
    m_cancel = true;
    waitForFill();
}

void TfrmFill::waitForFill()
{
    // fillFinished blocks on the thread and takes its result; with no solve running it returns at
    // once.
    fillFinished();
}

void TfrmFill::setBusy(bool busy)
{
    pbFill->setVisible(busy);
    btnCancel->setVisible(busy);
    btnFill->setEnabled(!busy);
    btnReplan->setEnabled(!busy);
    btnNewOpen->setEnabled(!busy);
    // Accept needs a finished proposal that would write something; Discard needs only a proposal.
    btnAccept->setEnabled(!busy && m_proposed && proposesChange());
    btnDiscard->setEnabled(!busy && m_proposed);
}

bool TfrmFill::proposesChange() const
{
    // A shift counts as a change when the proposal gives it an employee other than its current
    // one. An open shift has current 0, so any non-zero assignment to it counts, and shifts the
    // proposal leaves out never count.
    for (const OpenShift& s : m_instance.shifts) {
        if (m_result.assigned.contains(s.id) && m_result.assigned.value(s.id) != s.current)
            return true;
    }
    return false;
}

void TfrmFill::loadOpen(bool replan)
{
    // Facts are read again on every call, so a reload picks up what was written since; factsMargin
    // is passed through unchanged.
    const OpenShiftStore::Facts facts = m_store.facts(m_schedulerId, factsMargin);
    m_replan = replan;
    m_instance = instanceFrom(facts, m_limits, m_rules, replan);
    // The position list and default day are set only on the first load, so later reloads keep the
    // user's choices.
    if (cboPosition->count() == 0) {
        QList<int> ids = facts.positionNames.keys();
        std::sort(ids.begin(), ids.end());
        for (int id : ids)
            cboPosition->addItem(facts.positionNames.value(id), id);
        // Defaults to the first day in the facts, or to today when there is none.
        dtDay->setDate(facts.first.isValid() ? facts.first : QDate::currentDate());
    }
    // Any earlier proposal is dropped, and proposalChanged with an empty list tells listeners so.
    m_proposed = false;
    m_result = Result();
    showRows();
    setBusy(false);
    emit proposalChanged({});
}

void TfrmFill::showRows()
{
    // Rows are ordered by start time on a copy, leaving m_instance's order as it is.
    QList<OpenShift> shifts = m_instance.shifts;
    std::sort(shifts.begin(), shifts.end(), [](const OpenShift& a, const OpenShift& b) { return a.start < b.start; });
    QHash<int, const Employee*> byId;
    for (const Employee& e : m_instance.employees)
        byId.insert(e.serverId, &e);
    // Who works each shift with the proposal: a re-planned shift nobody
    // else was given stays with its employee.
    QHash<int, int> with = m_result.assigned;
    // openCount and filled count open shifts (current 0) and those the solver assigned. moved
    // counts held shifts whose proposed employee differs, and costNow prices held shifts at their
    // present employee.
    int openCount = 0, filled = 0, moved = 0;
    Decimal4 costNow, costWith;
    for (const OpenShift& s : shifts) {
        if (s.current == 0) {
            ++openCount;
            filled += m_result.assigned.contains(s.id) ? 1 : 0;
            continue;
        }
        // Before any proposal, every held shift keeps its employee, even if m_result still lists
        // one.
        if (!with.contains(s.id) || !m_proposed)
            with.insert(s.id, s.current);
        moved += with.value(s.id) != s.current ? 1 : 0;
        if (const Employee* e = byId.value(s.current))
            costNow += costOf(*e, s);
    }
    gridOpen->setRowCount(int(shifts.size()));
    int hoursMinutes = 0;
    for (int r = 0; r < shifts.size(); ++r) {
        const OpenShift& s = shifts[r];
        const Employee* e = byId.value(with.value(s.id));
        const Employee* now = byId.value(s.current);
        // changed is true for an open shift given someone and for a held shift given someone else;
        // a held shift that stays is not changed.
        const bool changed = e && e != now;
        // A move reads "Ann -> Bob"; a shift that stays shows its employee unmarked.
        const QString who = e && now && changed ? now->name + QStringLiteral(" -> ") + e->name : e ? e->name : QString();
        gridOpen->setItem(r, 0, cell(LocaleFormat::shortDate(s.start.date())));
        gridOpen->setItem(r, 1, cell(timeText(s.start) + QStringLiteral(" - ") + timeText(s.end)));
        gridOpen->setItem(r, 2, cell(m_instance.positionNames.value(s.positionId)));
        // An open shift left open shows an empty, unmarked cell; an open shift given Bob shows
        // just "Bob", marked.
        gridOpen->setItem(r, 3, cell(who, changed));
        gridOpen->setItem(r, 4, cell(e ? costOf(*e, s).format2() : QString(), changed));
        // Only open shifts show a reason; held shifts leave the column blank.
        gridOpen->setItem(r, 5, cell(s.current == 0 ? m_result.reasons.value(s.id) : QString()));
        // hoursMinutes adds up the lengths of the open shifts that get someone, as the hours the
        // proposal adds; costWith prices every row that ends with an employee.
        if (e && s.current == 0)
            hoursMinutes += lengthMinutes(s);
        if (e)
            costWith += costOf(*e, s);
    }
    gridOpen->resizeColumnsToContents();

    // The current plan: what the employees already work in the schedule's weeks.
    Decimal4 planHours;
    // now is used only for weekOf; after places each shift with its proposed employee, and before
    // places it with its current one.
    const Roster now(m_instance);
    Roster after(m_instance);
    QHash<int, int> index;
    for (int i = 0; i < m_instance.employees.size(); ++i)
        index.insert(m_instance.employees[i].serverId, i);
    QDate week;
    Roster before(m_instance);
    for (const OpenShift& s : shifts) {
        // week is the week of the earliest shift, since the shifts are sorted by start.
        if (!week.isValid())
            week = now.weekOf(s.start.date());
        if (with.contains(s.id))
            after.place(index.value(with.value(s.id)), s);
        if (s.current != 0 && index.contains(s.current))
            before.place(index.value(s.current), s);
    }
    // planHours adds the hours each employee already has placed in that week.
    for (const Employee& e : m_instance.employees) {
        for (const PlacedShift& p : e.placed) {
            if (week.isValid() && now.weekOf(p.start.date()) == week)
                planHours += p.hours;
        }
    }
    // Re-plan totals count the held shifts as shifts.size() - openCount, e.g. 10 shifts with 3
    // open reads "7 shifts that are not locked".
    if (m_replan) {
        const QString status = statusText(m_result);
        lblTotals->setText(
            !m_proposed ? QStringLiteral("%1 open shifts, %2 shifts that are not locked.").arg(openCount).arg(shifts.size() - openCount)
                        : QStringLiteral("Re-plan (%1): %2 of %3 open shifts filled, %4 of %5 shifts not locked move. "
                                         "Cost of these shifts now %6; with the re-plan %7.")
                              .arg(status)
                              .arg(filled)
                              .arg(openCount)
                              .arg(moved)
                              .arg(shifts.size() - openCount)
                              .arg(costNow.format2(), costWith.format2()));
    } else if (!m_proposed) {
        lblTotals->setText(QStringLiteral("%1 open shifts. The week now: %2 hours.")
                               .arg(shifts.size())
                               .arg(planHours.format2()));
    } else {
        const QString status = statusText(m_result);
        // The hours with the proposal are the week's plan hours plus the hours of the open shifts
        // that were filled.
        lblTotals->setText(QStringLiteral("Proposal (%1): %2 of %3 open shifts filled, %4 hours, cost %5. "
                                          "The week now: %6 hours; with the proposal: %7 hours.")
                               .arg(status)
                               .arg(m_result.assigned.size())
                               .arg(shifts.size())
                               .arg(hoursOf(hoursMinutes).format2(), m_result.cost.format2(), planHours.format2(),
                                    (planHours + hoursOf(hoursMinutes)).format2()));
    }

    gridWeek->setRowCount(0);
    // The week table is filled only for a proposal with a known week.
    if (!m_proposed || !week.isValid())
        return;
    for (int i = 0; i < m_instance.employees.size(); ++i) {
        const qint64 was = before.weekMinutes(i, week);
        const qint64 then = after.weekMinutes(i, week);
        // Only employees whose week total changes get a row, with current minutes beside proposed
        // minutes, both shown as hours.
        if (was == then)
            continue;
        const int r = gridWeek->rowCount();
        gridWeek->insertRow(r);
        gridWeek->setItem(r, 0, cell(m_instance.employees[i].name));
        gridWeek->setItem(r, 1, cell(hoursOf(int(was)).format2()));
        gridWeek->setItem(r, 2, cell(hoursOf(int(then)).format2(), true));
    }
    gridWeek->resizeColumnsToContents();
}

void TfrmFill::btnNewOpenClick()
{
    const QDate day = dtDay->date();
    // The day and both times are combined as UTC.
    QDateTime start(day, dtStart->time(), Qt::UTC);
    QDateTime end(day, dtEnd->time(), Qt::UTC);
    // A shift whose end is not after its start runs into the next day: 22:00 to 06:00 ends at
    // 06:00 the day after, and equal times give a 24-hour shift.
    if (end <= start)
        end = end.addDays(1); // ends the next day, as any shift
    OpenShiftStore::OpenShift s{0, m_schedulerId, cboPosition->currentData().toInt(), day, start, end};
    // An empty position list gives currentData() an invalid QVariant, which toInt() turns into 0.
    if (s.positionId == 0) {
        Messages::error(QStringLiteral("Choose a position for the open shift."));
        return;
    }
    if (!m_store.add(s)) {
        Messages::error(QStringLiteral("The schedule was deleted on another workstation."));
        return;
    }
    // Reloads so the new shift appears; any proposal is dropped.
    loadOpen();
}

void TfrmFill::btnFillClick()
{
    propose(false);
}

void TfrmFill::btnReplanClick()
{
    propose(true);
}

void TfrmFill::propose(bool replan)
{
    // Rebuilds from the current facts first, in re-plan form when asked, so the solve runs on what
    // the store holds now.
    loadOpen(replan);
    if (m_instance.shifts.isEmpty()) {
        Messages::error(replan ? QStringLiteral("This schedule has no open shifts and no shifts that are not locked.")
                               : QStringLiteral("This schedule has no open shifts to fill."));
        return;
    }
    // A cancel left over from an earlier solve is cleared before the new one starts.
    m_cancel = false;
    setBusy(true);
    // The worker gets its own copy of the instance and a Result held by shared_ptr, so it never
    // touches m_instance or m_result while the window redraws.
    const Instance instance = m_instance;
    auto result = std::make_shared<Result>();
    m_pending = result;
    // The worker reads m_cancel through this; the solver sees it through SolveControl::cancel.
    m_thread = QThread::create([this, instance, result] {
        SolveControl control;
        control.cancel = &m_cancel;
        *result = exactSolver()->solve(instance, control);
    });
    // finished is delivered to this on the window's thread, where fillFinished takes the result.
    connect(m_thread, &QThread::finished, this, [this] { fillFinished(); });
    m_thread->start();
}

void TfrmFill::fillFinished()
{
    // Returns at once when no solve is running, including a second call after the result was
    // already taken.
    if (!m_thread)
        return;
    // wait ensures the worker has written *m_pending before it is read.
    m_thread->wait();
    m_result = *m_pending;
    // Uses deleteLater rather than delete, since this can run inside the handler of the thread's
    // own finished signal.
    m_thread->deleteLater();
    m_thread = nullptr;
    m_proposed = true;
    showRows();
    setBusy(false);
    // A cancelled solve is shown too, as the best found so far.
    emit proposalChanged(Planning::proposedShifts(m_instance, m_result.assigned));
}

void TfrmFill::btnCancelClick()
{
    // Only sets the flag; the solver stops when it checks it, and fillFinished then runs as it
    // does for a normal end.
    m_cancel = true;
}

void TfrmFill::btnAcceptClick()
{
    // Cleared so that any refusal shown below comes from this command only.
    m_undoRefusal->clear();
    auto command = std::make_unique<FillCommand>(m_store, m_schedulerId, m_instance, m_result.assigned, m_limits,
                                                 m_rules, m_undoRefusal, m_replan);
    // When isWritten is false the command refused, and its reason is in *m_undoRefusal.
    if (!command->isWritten()) {
        Messages::error(*m_undoRefusal);
        propose(m_replan); // a new proposal on what the database holds now
        return;
    }
    // The undo stack takes ownership; the reload then shows the written shifts as held.
    m_undoStack->push(command.release());
    loadOpen();
    emit written();
}

void TfrmFill::btnDiscardClick()
{
    // Discard only reloads, which drops the proposal without writing anything.
    loadOpen();
}
