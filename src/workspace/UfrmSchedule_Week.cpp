/*
 * Switches the workspace between the day timeline and a week overview, and drives the week's
 * notes, printing and export. buildDayWeekArea makes the tab bar and the stacked pages, and
 * connectWeekHandlers then routes the week view's requests to the workspace handlers. LoadWeekView
 * reads and prices the schedule, gathers staff, rates and surrounding shifts, and hands the
 * overview, weekly-limit marks, locks and open shifts to the week model. It runs when the week tab
 * is chosen, after edits through RefreshWeekIfShown, and once per burst of schedule changes.
 * Export loads the priced schedule, asks for a path and type, asks before replacing files, then
 * writes the chosen format.
 */
#include "UfrmSchedule.h"

#include "uikit/HourglassCursor.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/LocaleFormat.h"
#include "data/SqlText.h"
#include "dialogs/UMisc.h"
#include "export/ScheduleExport.h"
#include "PricedSchedule.h"
#include "planning/PlanningQueries.h"
#include "planning/Preferences.h"
#include "planning/WeekModel.h"
#include "report/WeekReport.h"
#include "planning/WhoCanTake.h"
#include "data/AvailabilityStore.h"
#include "data/NoteStore.h"
#include "data/StaffData.h"
#include "report/UfrmRBPreview.h"
#include "uikit/DocumentsFolder.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"

#include <QLocale>
#include <QPrinterInfo>
#include "widgets/WeekView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// These serve as indices both of the tab bar and of the stacked widget; tabs and pages are added
// in the same order, so one index picks both.
enum { DayTab = 0, WeekTab = 1 };

} // namespace

// Planner must already exist, because it goes into the day page here; the returned widget holds
// the tab bar and print link above the stack of day page and week view.
QWidget* TfrmSchedule::buildDayWeekArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* box = new QVBoxLayout(area);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 8, 0);
    tabDayWeek = new QTabBar(area);
    tabDayWeek->setObjectName(QStringLiteral("tabDayWeek"));
    tabDayWeek->addTab(QStringLiteral("Day"));
    tabDayWeek->addTab(QStringLiteral("Week"));
    tabDayWeek->setDrawBase(false);
    tabDayWeek->setExpanding(false);
    bar->addWidget(tabDayWeek);
    bar->addStretch(1);
    lblPrintWeek = new TLinkLabel(QStringLiteral("Print Week Overview"), area);
    QFont f = lblPrintWeek->font();
    f.setUnderline(true);
    lblPrintWeek->setFont(f);
    lblPrintWeek->setToolTip(QStringLiteral("Print the week overview of the current schedule"));
    // Hidden at first; tabDayWeekChange shows it only while the week tab is current.
    lblPrintWeek->setVisible(false);
    bar->addWidget(lblPrintWeek);
    box->addLayout(bar);

    stkDayWeek = new QStackedWidget(area);
    // The day page: the timeline with its notice and staffing strip below.
    auto* dayPage = new QWidget(stkDayWeek);
    auto* dayBox = new QVBoxLayout(dayPage);
    dayBox->setContentsMargins(0, 0, 0, 0);
    dayBox->setSpacing(0);
    // Stretch factor 1 gives the timeline whatever height the notice and strip leave.
    dayBox->addWidget(Planner, 1);
    buildNoticeAndStrip(dayBox);
    stkDayWeek->addWidget(dayPage);
    WeekView = new TWeekView(stkDayWeek);
    WeekView->setObjectName(QStringLiteral("WeekView"));
    stkDayWeek->addWidget(WeekView);
    box->addWidget(stkDayWeek, 1);
    return area;
}

// Must run after buildDayWeekArea, which makes tabDayWeek, WeekView and lblPrintWeek;
// lblExportSchedule and ccboSchedules must exist too.
void TfrmSchedule::connectWeekHandlers()
{
    using ProgramErrors::guarded;
    connect(tabDayWeek, &QTabBar::currentChanged, this, guarded([this] { tabDayWeekChange(); }));
    connect(WeekView, &TWeekView::dayActivated, this, guarded([this](QDate day) { WeekViewDayActivated(day); }));
    connect(WeekView, &TWeekView::openCellActivated, this, guarded([this](QDate day) { NewOpenShiftOn(day); }));
    connect(WeekView, &TWeekView::dayNoteRequested, this, guarded([this](QDate day) { WeekViewDayNote(day); }));
    connect(lblPrintWeek, &TLinkLabel::clicked, this, guarded([this] { lblPrintWeekClick(); }));
    connect(lblExportSchedule, &TLinkLabel::clicked, this, guarded([this] { lblExportScheduleClick(); }));
    connect(WeekView->weekModel(), &WeekModel::salesEntered, this,
            guarded([this](const LabourStore::SalesEntries& days) { WeekViewSalesEntered(days); }));
    connect(WeekView, &TWeekView::newShiftAsked, this,
            guarded([this](int serverId, QDate day) { WeekViewNewShift(serverId, day); }));
    connect(WeekView, &TWeekView::editShiftAsked, this, guarded([this](qint64 id) { WeekViewEditShift(id); }));
    connect(WeekView, &TWeekView::deleteShiftAsked, this, guarded([this](qint64 id) { WeekViewDeleteShift(id); }));
    connect(WeekView, &TWeekView::moveShiftAsked, this,
            guarded([this](qint64 id, int serverId, QDate day) { WeekViewMoveShift(id, serverId, day); }));
    connect(WeekView, &TWeekView::pasteAsked, this,
            guarded([this](int serverId, QDate day) { WeekViewPaste(serverId, day); }));
    connect(WeekView->weekModel(), &WeekModel::salesRefused, this,
            guarded([](const QString& message) { Messages::error(message); }));
    // Another schedule opened while the week shows (chosen, made or
    // deleted): show its week once the workspace has opened it.
    connect(ccboSchedules, &QComboBox::currentIndexChanged, this, [this] {
        // Only while the week tab shows; the reloadQueued flag on the view makes several index
        // changes before the event loop runs queue a single reload.
        if (tabDayWeek->currentIndex() != WeekTab || WeekView->property("reloadQueued").toBool())
            return;
        WeekView->setProperty("reloadQueued", true);
        // Queued so the reload runs after the other handlers of the same index change; the flag is
        // cleared first and the tab checked again, since the user may have gone back to the day
        // meanwhile.
        QMetaObject::invokeMethod(this, guarded([this] {
                                      WeekView->setProperty("reloadQueued", false);
                                      if (tabDayWeek->currentIndex() == WeekTab)
                                          LoadWeekView();
                                  }),
                                  Qt::QueuedConnection);
    });
}

void TfrmSchedule::tabDayWeekChange()
{
    const bool week = tabDayWeek->currentIndex() == WeekTab;
    // The week is loaded before its page is shown, so stale figures never appear first.
    if (week)
        LoadWeekView();
    stkDayWeek->setCurrentIndex(week ? WeekTab : DayTab);
    lblPrintWeek->setVisible(week);
}

namespace {

// The employees over the weekly limit in any week the overview touches,
// counting their shifts in every schedule, as the employee list does.
// The shifts of those weeks are the ones the labour figures were priced with.
QSet<int> overWeeklyLimit(const WeekOverview& week, const std::vector<PaidShift>& weekShifts, const Planning::Limits& limits)
{
    // An empty overview marks no one.
    QSet<int> over;
    if (week.days().empty())
        return over;
    // Weeks run from the week start holding the first day, seven days at a time, through the last
    // day, and each is tallied alone; for days Wednesday to the next Tuesday with Monday weeks, if
    // weekStartOf gives the Monday before, two weeks are tallied and anyone over in either is
    // marked.
    const QDate first = Planning::weekStartOf(week.days().front(), limits.weekStart);
    const QDate last = week.days().back();
    QList<Planning::HoursRow> rows;
    rows.reserve(qsizetype(weekShifts.size()));
    for (const PaidShift& s : weekShifts)
        rows.append({s.serverId, s.date, s.hours});
    for (QDate start = first; start <= last; start = start.addDays(7)) {
        const QHash<int, Planning::EmployeeHours> hours = Planning::tally(rows, {}, start, limits);
        for (auto it = hours.begin(); it != hours.end(); ++it)
            if (it->overWeek)
                over.insert(it.key());
    }
    return over;
}

// The schedule's shifts with their overtime priced and its projected sales.
PricedSchedule loadPricedWeek(int schedulerId)
{
    const Planning::Limits limits = Preferences::limits();
    // Reads and prices the schedule with the current preferences on every call; print and export
    // each get a fresh copy.
    return pricedSchedule(WorkspaceData::loadWeek(schedulerId, limits.weekStart), limits, Preferences::labour());
}

} // namespace

void TfrmSchedule::LoadWeekView()
{
    HourglassCursor wait;
    WeekModel* model = WeekView->weekModel();
    // The cell in hand stays in hand across the reload.
    const int currentServer = model->serverAt(WeekView->currentIndex().row());
    const QDate currentDay = model->dateAt(WeekView->currentIndex());
    const Planning::Limits limits = Preferences::limits();
    PricedSchedule priced;
    WeekOverview week;
    QList<Planning::ShiftSpan> around;
    QHash<int, Planning::StaffRecords> records;
    QList<OpenShiftStore::OpenShift> openShifts;
    // Cleared first, so with no schedule or no valid days the rates stay empty.
    WeekRatesShown.clear();
    QSet<int> locked;
    // With no schedule, the model gets an empty overview, no marks, no locks and no open shifts,
    // which clears the view.
    if (CurrentScheduleID != 0) {
        WorkspaceData::ScheduleLabour read = WorkspaceData::loadWeek(CurrentScheduleID, limits.weekStart);
        openShifts = std::move(read.openShifts);
        locked = read.locked;
        priced = pricedSchedule(std::move(read), limits, Preferences::labour());
        // priced is kept whole because overWeeklyLimit below uses its labour shifts.
        ScheduleShifts schedule = priced.schedule;
        const ScheduleShifts::Days days = schedule.days();
        std::vector<WeekOverview::StaffMember> staff;
        // Both ends must be valid; otherwise staff, rates, surrounding shifts and records stay
        // empty and the overview has no staff.
        if (days.first.isValid() && days.last.isValid()) {
            // The days the rules look at around the first and the last day.
            const QDate from = Planning::daysForRules(days.first, limits).first;
            const QDate to = Planning::daysForRules(days.last, limits).last;
            // Shifts across that wider span, from any schedule, with their position and schedule
            // names, feed the marks for rules that look past the schedule's own days.
            AvailabilityStore::StaffWeek read = AvailabilityStore().staffWeek(from, to);
            for (const AvailabilityStore::StaffMember& m : read.staff) {
                staff.push_back({m.serverId, m.firstName, m.lastName});
                WeekRatesShown.insert(m.serverId, m.rates);
            }
            for (const AvailabilityStore::ShiftRow& r : read.shifts)
                around.append({r.id, r.serverId, r.start, r.end, r.positionName, r.scheduleName, r.positionId,
                               r.schedulerId, r.hours});
            records = std::move(read.records);
        }
        week = WeekOverview(std::move(schedule), staff);
    }
    // Uses the priced labour shifts, which cover the weeks the overview touches, so the marks
    // agree with the labour figures.
    const QSet<int> over = overWeeklyLimit(week, priced.labour.shifts, limits);
    Planning::WeekMarks marks = Planning::WeekMarks::build(week, around, records, limits);
    model->setOverview(std::move(week));
    model->setOverWeeklyLimit(over);
    model->setMarks(std::move(marks));
    model->setLocked(std::move(locked));
    // Labour figures are set only for a loaded schedule.
    if (CurrentScheduleID != 0)
        model->setLabour(Preferences::labour(), limits.weekStart);
    // The row shows once the schedule has open shifts; "New Open Shift..."
    // makes the first.
    const QList<WeekModel::OpenLine> open = OpenShiftLines(openShifts);
    model->setOpenShifts(!open.isEmpty(), open);
    if (const QModelIndex again = model->cellOf(currentServer, currentDay); again.isValid())
        WeekView->setCurrentIndex(again);
}

void TfrmSchedule::RefreshWeekIfShown()
{
    // tabDayWeek is null until buildDayWeekArea has run, so calls before then reload nothing.
    if (tabDayWeek && tabDayWeek->currentIndex() == WeekTab)
        LoadWeekView();
}

void TfrmSchedule::WeekViewDayActivated(QDate day)
{
    const QString text = LocaleFormat::shortDate(day);
    // Finds the day by its short date text in column 1 of the day list; a day not listed leaves
    // everything as it was.
    for (int i = 0; i < ccboDay->count(); ++i) {
        if (ccboDay->text(i, 1) == text) {
            ccboDay->setCurrentIndex(i);
            // Switching the tab also runs tabDayWeekChange, which shows the day page before the
            // timeline loads.
            tabDayWeek->setCurrentIndex(DayTab);
            LoadScheduleGrid();
            return;
        }
    }
}

void TfrmSchedule::WeekViewDayNote(QDate day)
{
    if (CurrentScheduleID == 0)
        return;
    // Cancelling, or returning this text unchanged once trimmed, writes nothing.
    const QString before = WeekView->weekModel()->overview().schedule().dayNote(day);
    QString typed = before;
    // Repeats until the trimmed note is short enough, or the user cancels or restores the old
    // text.
    for (;;) {
        const std::optional<QString> note = Messages::inputQuery(
            QStringLiteral("Day Note"), QStringLiteral("Note for ") + WeekOverview::dayTitle(day) + QStringLiteral(":"),
            typed);
        if (!note || note->trimmed() == before)
            return;
        typed = note->trimmed();
        // Too long: said, and the typed text offered again, so nothing is lost.
        const QString tooLong = NoteStore::tooLongMessage(typed);
        if (tooLong.isEmpty())
            break;
        Messages::error(tooLong);
    }
    // Stored, then the week reloaded so the note shows in the overview.
    NoteStore::setDayNote(CurrentScheduleID, day, typed);
    LoadWeekView();
}

void TfrmSchedule::lblPrintWeekClick()
{
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Current Schedule Loaded"));
        return;
    }
    // The printer's own paper, A4 or Letter, turned to landscape.
    const QPageSize printerPaper = QPrinterInfo::defaultPrinter().defaultPageSize();
    // When the default printer gives no valid page size, Letter is used under the US measurement
    // system and A4 otherwise.
    const QPageSize paper = printerPaper.isValid() ? printerPaper
        : QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
    // The report is built from a freshly loaded, priced schedule, not from what the week view
    // shows.
    WeekReport report(WeekOverview(loadPricedWeek(CurrentScheduleID).schedule), paper);
    TfrmRBPreview::showReport(report.rpt);
}

namespace {

// The file box asked about the name typed; a suffix added after it makes
// another name, which is asked about here.
bool mayReplace(const QStringList& paths)
{
    // Only paths that already exist are listed; when none do, nothing is asked.
    QStringList existing;
    for (const QString& p : paths)
        if (QFileInfo::exists(p))
            existing << QDir::toNativeSeparators(p);
    if (existing.isEmpty())
        return true;
    // The default answer is No, so pressing Enter keeps the files.
    return Messages::confirm((existing.size() == 1 ? QStringLiteral("This file already exists:\n")
                                                   : QStringLiteral("These files already exist:\n"))
                             + existing.join(QLatin1Char('\n')) + QStringLiteral("\n\nReplace ")
                             + (existing.size() == 1 ? QStringLiteral("it?") : QStringLiteral("them?")),
                             Messages::Default::No);
}

} // namespace

void TfrmSchedule::lblExportScheduleClick()
{
    using namespace ScheduleExport;
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Current Schedule Loaded"));
        return;
    }
    ScheduleShifts schedule;
    {
        HourglassCursor wait;
        // Loaded before the dialog opens, so the schedule name can form the suggested file name.
        schedule = loadPricedWeek(CurrentScheduleID).schedule;
    }
    QFileDialog dialog(this, QStringLiteral("Export Schedule"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    for (const FileType& t : fileTypes())
        filters << t.filter;
    dialog.setNameFilters(filters);
    dialog.setDirectory(documentsFolder());
    dialog.selectFile(fileName(schedule.name, QStringLiteral("Schedule")) + QStringLiteral(".xlsx"));
    // Maps a name filter to its file type's suffix; the empty typed name lets the filter alone
    // decide the type.
    auto suffixOf = [](const QString& filter) { return fileTypes().at(size_t(formatFor(filter, QString()))).suffix; };
    // Changing the filter swaps the suffix on the typed name, so "week.xlsx" becomes "week." plus
    // the new type's suffix; an empty base name is left alone.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, suffixOf](const QString& filter) {
        const QFileInfo chosen(dialog.selectedFiles().value(0));
        if (!chosen.completeBaseName().isEmpty())
            dialog.selectFile(chosen.completeBaseName() + QLatin1Char('.') + suffixOf(filter));
    });
    // Cancelling, or accepting with no file, ends the export.
    if (Messages::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A suffix typed decides the type ("week.csv" is a .csv), else the
    // type chosen, whose suffix then goes on the name.
    const QString typed = dialog.selectedFiles().constFirst();
    const Format format = formatFor(dialog.selectedNameFilter(), typed);
    const QString path = pathFor(format, typed);
    const QString shown = QDir::toNativeSeparators(path);

    // One calendar per employee goes into the chosen folder, each named from the typed base name;
    // every existing file is asked about at once.
    if (format == Format::CalendarsPerEmployee) {
        const QFileInfo file(path);
        const std::vector<CalendarFile> files = calendarFiles(schedule, file.absolutePath(), file.completeBaseName());
        // Nothing is written when no employee on file has a shift.
        if (files.empty()) {
            Messages::information(QStringLiteral("No employee on file has shifts in this schedule: no calendar was written."));
            return;
        }
        QStringList paths;
        for (const CalendarFile& f : files)
            paths << f.path;
        if (!mayReplace(paths))
            return;
        QStringList names;
        {
            HourglassCursor wait;
            for (const QString& f : writeCalendars(schedule, files))
                names << QFileInfo(f).fileName();
        }
        // The message counts the names writeCalendars returned, which may differ from the files
        // planned.
        Messages::information(QStringLiteral("%1 calendar files were written to %2:\n")
                                  .arg(names.size())
                                  .arg(QDir::toNativeSeparators(file.absolutePath()))
                              + names.join(QLatin1Char('\n')));
        return;
    }
    // The file box already asked about the typed name, so only a path that pathFor changed, for
    // example by adding a suffix, is asked about again.
    if (path != typed && !mayReplace({path}))
        return;
    if (format == Format::CalendarOneEmployee) {
        const int serverId = PickFromList(StaffData::employeesOnSchedule(CurrentScheduleID),
                                          QStringLiteral("Choose the employee whose shifts go into the calendar"));
        // A result of zero or less is taken as no employee chosen, and nothing is written.
        if (serverId <= 0)
            return;
        {
            HourglassCursor wait;
            writeCalendar(schedule, serverId, path);
        }
        Messages::information(QStringLiteral("The calendar of %1 was written to %2")
                                  .arg(Planning::employeeName(serverId), shown));
        return;
    }
    // Each remaining format writes one file and sets the subject of the closing message.
    QString what;
    {
        HourglassCursor wait;
        switch (format) {
        case Format::Xlsx:
            writeXlsx(schedule, path);
            what = QStringLiteral("The schedule workbook");
            break;
        case Format::Csv:
            writeCsv(schedule, path);
            what = QStringLiteral("The shift list");
            break;
        case Format::WeekHtml:
            writeWeekHtml(WeekOverview(schedule), path);
            what = QStringLiteral("The week overview");
            break;
        case Format::WeekPdf:
            writeWeekPdf(WeekOverview(schedule), path);
            what = QStringLiteral("The week overview");
            break;
        // Both were handled and returned from above; they are named here so the switch lists them.
        case Format::CalendarsPerEmployee:
        case Format::CalendarOneEmployee:
            break;
        }
    }
    // what is set by every format that reaches this line.
    Messages::information(what + QStringLiteral(" was written to ") + shown);
}
