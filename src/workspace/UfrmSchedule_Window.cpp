/*
 * Keeps the schedule window's layout and working place between sessions, and supports the user
 * while working. saveWindowState writes geometry, splitter, tool panel lock, open panel and, when
 * a schedule is open, that schedule and its day to QSettings; restoreWindowState and
 * reopenLastSchedule read them back, and showEvent maximises a window that had no saved geometry.
 * A snapshot of the filter controls, taken when the grid is shown, is compared with them on each
 * change to mark Update as pending. Also minimum size, keyboard shortcuts, bounding of a typed
 * Time Line Range, and a first-run guide floating over the planner.
 */
#include "UfrmSchedule.h"

#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "uikit/DropDownBelow.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QShowEvent>
#include <QSplitter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// All keys live in one settings store; the schedule and day keys are removed whenever no schedule
// is open at saving.
const QString GeometryKey = QStringLiteral("Workspace/Geometry");
const QString SplitterKey = QStringLiteral("Workspace/Splitter");
const QString LockedKey = QStringLiteral("Workspace/PanelLocked");
const QString PanelKey = QStringLiteral("Workspace/Panel");
const QString ScheduleKey = QStringLiteral("Workspace/Schedule");
const QString DayKey = QStringLiteral("Workspace/Day");

// Rows of the statistics grid in view at the first start: the header, four
// positions and the totals.
constexpr int FirstStatsRows = 6;

} // namespace

// ---------------------------------------------------------------- window state

void TfrmSchedule::restoreWindowState()
{
    const QSettings s(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    // restoreGeometry fails when nothing was saved or the data cannot be read, and only then is
    // the first show maximised. The size now is kept so showEvent can tell whether it was changed
    // before showing.
    m_maximiseOnShow = !restoreGeometry(s.value(GeometryKey).toByteArray());
    m_sizeAtCreation = size();
    if (!Splitter1->restoreState(s.value(SplitterKey).toByteArray())) {
        // With no saved splitter state, the statistics pane gets 6 × 21 + 16 = 142 px and the rest
        // goes above it. For example, a height of 800 and a 5 px handle gives 653 and 142, and
        // qMax keeps the top pane at least 1 px.
        const int stats = FirstStatsRows * 21 + 16; // rows, frame and margins
        Splitter1->setSizes({qMax(1, height() - stats - Splitter1->handleWidth()), stats});
    }
    // Panel state is touched only if it was saved before. A saved panel is opened only when locked
    // and its index is below panelCount, and it is opened before locking; an unlocked bar is
    // closed.
    if (s.contains(LockedKey)) {
        const bool locked = s.value(LockedKey).toBool();
        const int panel = s.value(PanelKey, 0).toInt();
        if (locked && panel >= 0 && panel < AdvToolPanelTab1->panelCount())
            AdvToolPanelTab1->openPanel(AdvToolPanelTab1->panel(panel), false);
        AdvToolPanelTab1->setLocked(locked);
        if (!locked)
            AdvToolPanelTab1->closePanel(false);
    }
}

void TfrmSchedule::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first time the window takes the whole screen, as the timeline needs
    // the width; unless whoever showed it gave it a size of its own.
    if (m_maximiseOnShow && !event->spontaneous()) {
        m_maximiseOnShow = false;
        if (size() == m_sizeAtCreation)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TfrmSchedule::saveWindowState() const
{
    QSettings s(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    s.setValue(GeometryKey, saveGeometry());
    s.setValue(SplitterKey, Splitter1->saveState());
    s.setValue(LockedKey, AdvToolPanelTab1->isLocked());
    // The open panel is stored by index; restoring checks it against panelCount, so a value out of
    // range opens nothing.
    s.setValue(PanelKey, AdvToolPanelTab1->indexOf(AdvToolPanelTab1->openedPanel()));
    if (CurrentScheduleID != 0) {
        s.setValue(ScheduleKey, CurrentScheduleID);
        s.setValue(DayKey, shownDate());
    } else {
        s.remove(ScheduleKey);
        s.remove(DayKey);
    }
}

void TfrmSchedule::reopenLastSchedule()
{
    const QSettings s(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    const int last = s.value(ScheduleKey, 0).toInt();
    int index = -1;
    // A last schedule of 0 stops the loop at once. Otherwise the last entry whose tag matches
    // gives the index.
    for (int i = 0; last != 0 && i < ccboSchedules->count(); ++i)
        if (ccboSchedules->tag(i) == last)
            index = i;
    if (index < 0)
        return; // deleted since, or none: the window starts as on a first day
    ccboSchedules->setCurrentIndex(index);
    // After opening, the saved day is matched by its short-date text in column 1 of the day list
    // from index 1, skipping index 0. The grid loads again only when that day is still listed.
    OpenSelectedSchedule(true);
    const QString day = LocaleFormat::shortDate(s.value(DayKey).toDate());
    for (int i = 1; i < ccboDay->count(); ++i) {
        if (ccboDay->text(i, 1) == day) {
            ccboDay->setCurrentIndex(i);
            LoadScheduleGrid();
            break;
        }
    }
}

void TfrmSchedule::applyMinimumSize()
{
    // The panels slide over the window outside its layouts, so their needs
    // are added by hand: the widest panel, and a locked panel's height.
    // In height the timeline's whole area: the day/week tabs, the timeline,
    // its staffing strip.
    const QSize area = stkDayWeek->parentWidget()->minimumSizeHint();
    // The width is the largest of the planner's minimum and each panel layout's minimum width.
    int width = Planner->minimumSizeHint().width();
    for (int i = 0; i < AdvToolPanelTab1->panelCount(); ++i)
        if (QLayout* l = AdvToolPanelTab1->panel(i)->layout())
            width = qMax(width, l->minimumSize().width());
    // The height is the timeline area, plus the panel bar's tab and panel heights, the splitter
    // handle, and the lower panel's larger minimum.
    const int height = area.height() + TAdvToolPanelTab::TabHeight + TAdvToolPanelTab::PanelHeight
        + Splitter1->handleWidth() + Panel1->minimumSizeHint().expandedTo(Panel1->minimumSize()).height();
    setMinimumSize(width, height);
}

void TfrmSchedule::editHoursAndMinutes()
{
    // Seconds are not read by the load: the fields stop at hours and minutes.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // ":ss" is removed before ":s" because the reverse order would leave an "s" behind. For
    // example, "h:mm:ss AP" becomes "h:mm AP".
    format.remove(QStringLiteral(":ss")).remove(QStringLiteral(":s"));
    for (QTimeEdit* t : {dtStart, dtEnd})
        t->setDisplayFormat(format);
    for (QComboBox* box : {cboPosition, cboInterval})
        dropDownBelow(box);
}

// ---------------------------------------------------------------- keys

void TfrmSchedule::installShortcuts()
{
    using ProgramErrors::guarded;
    // Each shortcut belongs to the window and its handler runs wrapped in guarded.
    const auto add = [this](QKeySequence keys, auto handler) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, guarded(std::move(handler)));
    };
    add(QKeySequence(Qt::Key_F5), [this] { lblUpdateClick(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { lblNewScheduleClick(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { lblPrintScheduleClick(); });
    // Ctrl+1 to Ctrl+3 open the first panels, and there are no more shortcuts than panels.
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int i = 0; i < AdvToolPanelTab1->panelCount() && i < 3; ++i)
        add(QKeySequence(Qt::CTRL | digits[i]), [this, i] { AdvToolPanelTab1->openPanel(AdvToolPanelTab1->panel(i)); });
}

// ---------------------------------------------------------------- pending load

TfrmSchedule::ShownFilters TfrmSchedule::currentFilters() const
{
    // Position and interval are kept as indexes and the day as column 1's text; comparing the
    // snapshots decides whether an update is pending.
    ShownFilters f;
    f.position = cboPosition->currentIndex();
    f.day = ccboDay->currentColumnText(1);
    f.startDate = dtStartDate->date();
    f.endDate = dtEndDate->date();
    f.start = dtStart->time();
    f.end = dtEnd->time();
    f.fit = ckFit->isChecked();
    f.interval = cboInterval->currentIndex();
    return f;
}

void TfrmSchedule::rememberShownFilters()
{
    // The snapshot is taken as the grid is shown. The planner's first header shows the weekday and
    // date, or nothing when no valid date is chosen.
    m_shownFilters = currentFilters();
    const QDate day = SelectedFilterDate();
    Planner->setHeaderCaption(0, day.isValid() ? LocaleFormat::weekdayName(day) + u' ' + LocaleFormat::shortDate(day) : QString());
    checkUpdatePending();
}

void TfrmSchedule::checkUpdatePending()
{
    // Without a chosen schedule "Update Schedule Grid" does nothing: nothing is pending.
    const bool pending = ccboSchedules->currentIndex() >= 0 && currentFilters() != m_shownFilters;
    // Fonts and colours change only when the pending state flips.
    if (pending == m_updatePending)
        return;
    m_updatePending = pending;
    QFont f = lblUpdate->font();
    f.setBold(pending);
    lblUpdate->setFont(f);
    lblUpdate->setAutoFillBackground(pending);
    QPalette p = lblUpdate->palette();
    // The colour is set in both states, but it is only painted while autoFillBackground is on,
    // that is, while an update is pending.
    p.setColor(QPalette::Window, QColor(0xFF, 0xE7, 0xA2));
    lblUpdate->setPalette(p);
}

void TfrmSchedule::connectPendingMark()
{
    // A change in any filter control or in the chosen schedule re-checks the pending state.
    const auto check = [this] { checkUpdatePending(); };
    connect(cboPosition, &QComboBox::currentIndexChanged, this, check);
    connect(ccboDay, &QComboBox::currentIndexChanged, this, check);
    connect(cboInterval, &QComboBox::currentIndexChanged, this, check);
    connect(dtStartDate, &QDateEdit::dateChanged, this, check);
    connect(dtEndDate, &QDateEdit::dateChanged, this, check);
    connect(dtStart, &QTimeEdit::timeChanged, this, check);
    connect(dtEnd, &QTimeEdit::timeChanged, this, check);
    connect(ckFit, &QCheckBox::toggled, this, check);
    connect(ccboSchedules, &QComboBox::currentIndexChanged, this, check);
}

// ---------------------------------------------------------------- ranges

void TfrmSchedule::boundTypedRange(QDateTime& S, QDateTime& E)
{
    if (ckFit->isChecked())
        return; // the shifts choose the range
    // A reversed range is shown swapped, and the message names the swapped ends.
    if (E < S) {
        Messages::information(QStringLiteral("The Time Line Range ends before it starts; the Schedule Grid shows it "
                                             "from %1 to %2.")
                                  .arg(LocaleFormat::shortDate(E.date()) + u' ' + LocaleFormat::longTime(E.time()),
                                       LocaleFormat::shortDate(S.date()) + u' ' + LocaleFormat::longTime(S.time())));
        std::swap(S, E);
    }
    // daysTo counts calendar days, so a range of exactly MaxRangeDays days whose end time is later
    // still counts as too long. For example, S on day 1 at 08:00 and E on day 1+MaxRangeDays at
    // 09:00 is cut to 08:00 that day.
    if (S.daysTo(E) > MaxRangeDays || (S.daysTo(E) == MaxRangeDays && S.addDays(MaxRangeDays) < E)) {
        Messages::information(QStringLiteral("The Time Line Range spans more than %1 days; the Schedule Grid shows "
                                             "the first %1 days.")
                                  .arg(MaxRangeDays));
        E = S.addDays(MaxRangeDays);
    }
}

// ---------------------------------------------------------------- first run

void TfrmSchedule::buildFirstRunGuide()
{
    // The guide is a child of Planner, laid over it rather than in a layout, and stays hidden
    // until showFirstRunGuide decides.
    FirstRunGuide = new QFrame(Planner);
    FirstRunGuide->setObjectName(QStringLiteral("FirstRunGuide"));
    FirstRunGuide->setFrameShape(QFrame::StyledPanel);
    FirstRunGuide->setAutoFillBackground(true);
    QPalette pal = FirstRunGuide->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xF4));
    FirstRunGuide->setPalette(pal);
    auto* box = new QVBoxLayout(FirstRunGuide);
    box->setContentsMargins(18, 14, 18, 14);
    box->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("Nothing to plan with yet. To begin:"), FirstRunGuide);
    QFont bold = heading->font();
    bold.setPointSize(10);
    bold.setBold(true);
    heading->setFont(bold);
    box->addWidget(heading);
    // Each step is a 10-point link label with a tooltip, added to the guide's column in order.
    const auto step = [this, box](const QString& text, const QString& hint) {
        auto* l = new TLinkLabel(text, FirstRunGuide);
        QFont f = l->font();
        f.setPointSize(10);
        l->setFont(f);
        l->setToolTip(hint);
        box->addWidget(l);
        return l;
    };
    lblGuidePositions = step(QStringLiteral("1. Manage Employee Positions: the jobs your staff work in"),
                             QStringLiteral("Create and edit employee Positions"));
    lblGuideEmployees = step(QStringLiteral("2. New Employee: the people, each with their positions"),
                             QStringLiteral("Click to Add a new employee"));
    lblGuideSchedule = step(QStringLiteral("3. New Schedule: the days to plan. Then open the Employees tab below the timeline\n"
                                           "    and drag a name onto the timeline, at the hour the shift starts"),
                            QStringLiteral("Create a new schedule"));
    using ProgramErrors::guarded;
    // Each link runs its action and then counts again, so the guide reflects what was just
    // created.
    connect(lblGuidePositions, &TLinkLabel::clicked, this, guarded([this] {
                Label1Click();
                UpdateFirstRunGuide();
            }));
    connect(lblGuideEmployees, &TLinkLabel::clicked, this, guarded([this] {
                lblNewEmployeeClick();
                UpdateFirstRunGuide();
            }));
    connect(lblGuideSchedule, &TLinkLabel::clicked, this, guarded([this] {
                lblNewScheduleClick();
                UpdateFirstRunGuide();
            }));
    FirstRunGuide->hide();
    Planner->installEventFilter(this);
}

void TfrmSchedule::UpdateFirstRunGuide()
{
    // Before the guide is built there is nothing to update.
    if (FirstRunGuide)
        showFirstRunGuide(WorkspaceData::counts());
}

void TfrmSchedule::showFirstRunGuide(const WorkspaceData::Counts& counts)
{
    if (!FirstRunGuide)
        return;
    const int positions = counts.positions;
    const int employees = counts.employees;
    const int schedules = counts.schedules;
    // Each step done is struck through; the guide goes once all three are.
    const auto done = [](TLinkLabel* l, bool isDone) {
        QFont f = l->font();
        f.setStrikeOut(isDone);
        l->setFont(f);
    };
    done(lblGuidePositions, positions > 0);
    done(lblGuideEmployees, employees > 0);
    done(lblGuideSchedule, schedules > 0);
    // The guide shows while any of the three counts is zero, and it is placed only when it shows.
    const bool show = positions == 0 || employees == 0 || schedules == 0;
    FirstRunGuide->setVisible(show);
    if (show)
        placeFirstRunGuide();
}

void TfrmSchedule::placeFirstRunGuide()
{
    if (!FirstRunGuide || FirstRunGuide->isHidden())
        return;
    const QRect body = Planner->bodyRect();
    QSize size = FirstRunGuide->sizeHint();
    // The guide is sized no larger than Planner. It is centred on the body, or on the whole
    // planner when the body is empty, and its top is then held between 0 and 16 px below the
    // body's top. For example, a body top of 40 and a centred top of 200 gives a top of 56.
    size = size.boundedTo(Planner->size());
    QRect r(QPoint(0, 0), size);
    r.moveCenter(body.isEmpty() ? Planner->rect().center() : body.center());
    r.moveTop(qMax(0, qMin(r.top(), body.top() + 16)));
    FirstRunGuide->setGeometry(r);
    FirstRunGuide->raise();
}
