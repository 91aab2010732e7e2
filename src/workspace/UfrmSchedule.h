#pragma once

#include "data/OpenShiftStore.h"
#include "data/ShiftStore.h"
#include "data/WorkspaceData.h"
#include "planning/Rules.h"
#include "planning/Overlaps.h"
#include "planning/ProposalTotals.h"
#include "planning/PlanningQueries.h"
#include "planning/Labour.h"
#include "planning/Staffing.h"
#include "planning/WeekModel.h"
#include "planning/WorkHours.h"
#include "widgets/Planner.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimeEdit;
class TAdvToolPanel;
class TAdvToolPanelTab;
class TColumnComboBox;
class TDateEdit;
class TLinkLabel;
class TPlanner;
class TPlannerItem;
class TPositionList;
class TShader;
class TStringGrid;
class TWeekView;
class TStaffingStrip;
class QUndoCommand;
class QUndoStack;
class QVBoxLayout;

// The schedule workspace: the program's window from Continue to the end.
// Controls, state and operations are public: the dialogs and editors reach
// the workspace through frmSchedule and call its operations directly.
class TfrmSchedule : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSchedule(QWidget* parent = nullptr);
    ~TfrmSchedule() override;

    // What closing the workspace does beyond itself; the application sets it
    // to close the welcome window, the main window, which ends the program.
    static inline std::function<void()> whenClosed;

    // --- Controls, top to bottom ---
    TPlanner* Planner;
    // Under the timeline: a notice after a change that made a double
    // booking, then the staff on per slot.
    QWidget* pnlNotice;
    QLabel* lblNotice;
    TLinkLabel* lblNoticeUndo;
    TLinkLabel* lblNoticeClose;
    TStaffingStrip* StaffStrip;
    QMenu* tmsPopTimeLine;
    QAction* Delete1;
    QAction* Edit1;
    QAction* WhoCanTake1;
    QAction* NewOpenShift1;
    QAction* WhoCanTakeTime1; // on the menu of empty space
    QAction* actLocked;       // "Locked" on the bar menu: a re-plan leaves the shift as it is
    QMenu* mnuWeekShift;      // the week grid's menu of a shift
    QAction* actWeekLocked;   // "Locked" there

    TAdvToolPanelTab* AdvToolPanelTab1;
    TAdvToolPanel* AdvToolPanel1; // "Scheduling"
    TAdvToolPanel* AdvToolPanel2; // "Employees"
    TAdvToolPanel* AdvToolPanel3; // "Misc Items"

    // "Scheduling"
    QLabel* Label2;
    TColumnComboBox* ccboSchedules;
    TLinkLabel* lblNewSchedule;
    TLinkLabel* lblDelete;
    QLabel* Label3;
    QComboBox* cboPosition;
    QLabel* Label4;
    TColumnComboBox* ccboDay;
    QLabel* Label5;
    TDateEdit* dtStartDate;
    QLabel* Label6;
    TDateEdit* dtEndDate;
    QTimeEdit* dtStart;
    QTimeEdit* dtEnd;
    QCheckBox* ckFit;
    QLabel* Label7;
    QComboBox* cboInterval;
    TLinkLabel* lblUpdate;
    TLinkLabel* lblUndo;
    TLinkLabel* lblRedo;

    // "Employees"; each entry of lbEmps carries its ServerID as Qt::UserRole data.
    QCheckBox* ckEmpsActive;
    QListWidget* lbEmps;
    QLabel* lblHoursKey;
    QMenu* tmsEmpPopup;
    QAction* AddShiftforEmployee1;
    QAction* EditEmployeeRecord1;
    TLinkLabel* lblEditEmployee;
    TLinkLabel* lblNewEmployee;
    // "Positions", beside the employees: dragged onto the timeline or the
    // week grid's open row, a position makes an open shift there.
    TPositionList* lbPositions;

    // "Misc Items"
    TLinkLabel* lblPrintSchedule;
    TLinkLabel* Label1; // "Manage Employee Positions"
    TLinkLabel* Label8; // "Reset Database"
    TLinkLabel* lblExportSchedule; // "Export Schedule..."

    // "Day" shows the timeline, "Week" the week overview in its place.
    QTabBar* tabDayWeek;
    QStackedWidget* stkDayWeek;
    TWeekView* WeekView;
    TLinkLabel* lblPrintWeek;
    TLinkLabel* lblPreferences;
    TLinkLabel* lblFillOpenShifts;
    TLinkLabel* lblNewOpenShift;

    QSplitter* Splitter1;
    QWidget* Panel1;
    TShader* Shader1;
    TStringGrid* StatsGrid;
    // Under the statistics: sales, labour %, regular and overtime cost of
    // the shown day and its week, and the budget left.
    QLabel* lblLabour;

    // --- State: the open schedule; 0 and invalid while none is open ---
    int CurrentScheduleID = 0;
    QDateTime CurrentScheduleStart; // wall clock, Qt::UTC
    QDateTime CurrentScheduleEnd;

    // --- Operations ---
    void FillScheduleList();
    void FillPositionFilter();
    void FillDayFilter();
    // The day chosen in ccboDay; an invalid date when none is chosen.
    QDate SelectedFilterDate() const;
    // The day the timeline shows: what every write and every figure acts on,
    // whatever the day filter was changed to since the last load.
    QDate shownDate() const;
    void OpenSelectedSchedule(bool SelectionChanged);
    // Chooses the day shown in the day filter; ReloadShownDay loads it again.
    void ChooseShownDay();
    void ReloadShownDay();
    // No schedule open any more: an empty timeline, title and statistics.
    void ClearScheduleView();
    void FillEmployeeList();
    // The reference data as last read: the positions of the filter (with
    // their colours) and the employees of the list, in their orders.
    std::vector<WorkspaceData::PositionEntry> PositionsShown;
    std::vector<WorkspaceData::EmployeeEntry> EmployeesShown;
    // The day on the timeline as last loaded, and what was asked for.
    WorkspaceData::DayData ShownDay;
    // What a load of the shown day asks for now (filters as last applied,
    // the preferences).
    WorkspaceData::DayRequest shownDayRequest() const;
    // The shown day's data, loaded again when what it was loaded for no
    // longer holds or forgetShownDay was called (after a write here).
    const WorkspaceData::DayData& shownDay();
    void forgetShownDay()
    {
        m_shownDayLoaded.reset();
        m_dayFresh = false;
    }
    // What a load of day asks for, with the preferences as they are now.
    WorkspaceData::DayRequest dayRequestFor(QDate day, int positionId) const;
    // A day read elsewhere (by a write of a shift, or before a schedule's
    // filters were set): the next LoadScheduleGrid shows it without a read
    // of its own when it asks for the same.
    void takeShownDay(WorkspaceData::DayData&& d, const WorkspaceData::DayRequest& r);
    // The day a write read is shown without a load: the next load reads.
    void keepShownDayRead() { m_dayFresh = false; }
    // While it lives, a write of a shift reads the shown day again with it.
    std::unique_ptr<WorkspaceData::FollowDay> followShownDay();
    // The employee as the shown day names them: empty when gone or unknown.
    QString shownEmployeeName(int serverId) const;
    void LoadScheduleGrid();
    // The day's shift query of LoadScheduleGrid; positionId 0 for all positions.
    static QString ShiftQuerySql(int schedulerId, QDate day, int positionId);
    void UpdateShiftItem(TPlannerItem* Item);
    // Writes a moved or stretched shift's new times, when the shift still
    // has the times it was loaded with; otherwise says why not and reloads
    // the timeline. False when nothing was written.
    bool WriteShiftTimes(int scheduleId, const ShiftStore::Times& times, const QString& hours);
    // Each shift on the timeline as it was loaded, with the times it was
    // last written with here, by ScheduleID.
    QHash<int, ShiftStore::Shift> LoadedShifts;
    void FillStatsGrid();

    // The ServerID and text of the employee chosen in lbEmps; 0 and empty
    // when none is chosen.
    int SelectedEmployeeID() const;
    QString SelectedEmployeeText() const;

    // --- Event handlers: window, filters, timeline loading, lists ---
    void FormCreate();
    void FormClose();
    void ccboSchedulesChange();
    void dtStartDateAcceptDate(QDate& ADate);
    void ckFitClick();
    void lblUpdateClick();
    void ckEmpsActiveClick();
    Qt::Alignment StatsGridGetAlignment(int ARow, int ACol) const;

    // --- Shifts on the timeline (UfrmSchedule_Shifts.cpp) ---
    bool PlannerDragOver();
    void PlannerDragDrop();
    void AddShiftforEmployee1Click();
    void PlannerItemMove(TPlannerItem* Item);
    void PlannerItemSize(TPlannerItem* Item);
    void PlannerItemDblClick(TPlannerItem* Item);
    void Edit1Click();
    void Delete1Click();
    // Lists who can take the selected shift; a click gives it to them.
    void WhoCanTake1Click();
    // Lists who can take the stretch the timeline's menu was opened on, for
    // a position chosen in the list; a click gives them a new shift then.
    void WhoCanTakeTime1Click();
    QString PlannerItemBalloon(TPlannerItem* Item);
    void EditShift(TPlannerItem* Item);
    // The shift dialog over shift id of day; caption names it in the title.
    void EditShiftById(int id, const QString& caption, QDate day);

    // --- Open shifts on the timeline (UfrmSchedule_Open.cpp) ---
    // The open shifts of the day shown sit on a row of their own at the top;
    // their bars carry the open shift's id negated as Tag, so that no shift's
    // ScheduleID is ever taken for one.
    static QString openRowCaption() { return QStringLiteral("Open shifts"); }
    static bool isOpenBar(const TPlannerItem* item) { return item && item->Open; }
    // Each open shift on the timeline as loaded, by its id.
    QHash<int, OpenShiftStore::OpenShift> LoadedOpenShifts;
    // The fill's proposal while the fill window shows one: open shift id to
    // the employee's name.
    QHash<int, QString> ProposalShown;
    void ShowProposal(const QHash<int, QString>& proposal);
    // The open shifts of the day read under the position filter.
    QList<OpenShiftStore::OpenShift> OpenShiftsShown(const WorkspaceData::DayData& data, QDate day) const;
    // Puts the open shifts on a row above the shifts' rows.
    void AddOpenShiftRow(const QList<OpenShiftStore::OpenShift>& open);
    // Writes a new open shift and puts it on the undo stack; false when the
    // schedule is gone.
    bool AddOpenShift(OpenShiftStore::OpenShift s);
    void NewOpenShiftClick();
    // The new open shift dialog for day; the timeline and week follow.
    void NewOpenShiftOn(QDate day);
    // The week grid's row of open shifts, with the fill's proposal marked.
    QList<WeekModel::OpenLine> OpenShiftLines(const QList<OpenShiftStore::OpenShift>& open) const;
    // A moved or stretched open bar; dropped on a shift's row, it goes to
    // that row's employee.
    void OpenBarChanged(TPlannerItem* Item, bool sized);
    // Gives the open shift to serverId after the rule questions; false when
    // nothing was written.
    bool AssignOpenShift(int openShiftId, int serverId);
    void DeleteOpenShift(const TPlannerItem* Item);
    void WhoCanTakeOpenShift(const TPlannerItem* Item);
    // The employee of the shift row row; 0 for the open row or none.
    int RowEmployee(int row) const;
    std::shared_ptr<int> OpenShiftKey(int id);

    // --- Positions dropped as open shifts (UfrmSchedule_Positions.cpp) ---
    // A dropped position's open shift lasts as long as the one the "New
    // Open Shift" dialog starts with (9:00 AM to 5:00 PM); the week grid,
    // which has no time to drop on, starts it at that dialog's 9:00 AM.
    static constexpr int DroppedOpenShiftHours = 8;
    static QTime DroppedOpenShiftStart() { return QTime(9, 0); }
    void showPositionList();
    // A new open shift of positionId from start, one undo step, shown at
    // once; false when nothing was written.
    bool NewOpenShiftAt(int positionId, const QDateTime& start);
    void PlannerPositionDrop(int positionId, const QDateTime& at);
    void WeekViewPositionDrop(int positionId, QDate day);

    // --- A fill's proposal against the plan (UfrmSchedule_Proposal.cpp) ---
    // The proposal as priced by the fill window: marked like ShowProposal,
    // with its totals beside the plan's on the day shown (lblProposal) and
    // in the week grid. Empty: none any more (accepted or discarded).
    QList<Planning::ProposedShift> ProposedShown;
    void ShowPricedProposal(const QList<Planning::ProposedShift>& proposal);
    // A re-plan's moves: the bar of each shift it gives to someone else is
    // marked with that person's name, ScheduleID to name.
    QHash<int, QString> MovesShown;
    // Marks the bar with the fill's name for it (ProposalShown for an open
    // bar, MovesShown for a shift's), or takes an old mark off.
    void markProposed(TPlannerItem* item);
    void ClearProposal();
    // Above the statistics, while a proposal is shown: the shown day's hours
    // and cost now and with the proposal.
    QLabel* lblProposal;
    void ShowProposalTotals();

    // --- Several shifts at once: copy, paste, duplicate, copied days and
    // weeks, moves, deletes and position changes of a selection
    // (UfrmSchedule_Copy.cpp) ---
    QAction* actCopyShifts;      // Ctrl+C on the timeline
    QAction* actPasteShifts;     // Ctrl+V
    QAction* actDuplicateShifts; // Ctrl+D: onto the next day
    QAction* actCopyDay;         // "Copy This Day to Other Days..."
    QAction* actCopyWeek;        // "Copy a Week into This Schedule..."
    QMenu* mnuChangePosition;    // the selected shifts to another position
    QMenu* tmsPopEmpty;          // the timeline's menu of empty space
    TLinkLabel* lblCopyDay;
    TLinkLabel* lblCopyWeek;
    void CopyShiftsClick();
    void PasteShiftsClick();
    void DuplicateShiftsClick();
    void CopyDayClick();
    void CopyWeekClick();
    void ChangePositionClick(int positionId);
    void PlannerSelectionMoved(const QList<TPlannerItem*>& Items);
    void DeleteSelectedShifts();
    // Adds rows to the open schedule as one step named text: one question
    // for every rule they break, one transaction, one undo step. With
    // Skip those that would double-book are left out unless the manager
    // adds them anyway. The rows written (with ids); empty when nothing was.
    QList<ShiftStore::Shift> AddShifts(QList<ShiftStore::Shift> rows, const QString& text, bool skipDoubleBooked);
    // The shifts of the selected bars, as loaded.
    QList<ShiftStore::Shift> SelectedShifts() const;

    // --- Schedule creation, deletion, reset (UfrmSchedule_Schedules.cpp) ---
    void lblNewScheduleClick();
    void lblDeleteClick();
    void Label8Click();
    // The new Scheduler_ID, or 0 when none was made.
    int CreateBlankSchedule(const QString& Name, QDate StartDate, QDate EndDate);
    // The template's projected sales are copied scaled by SalesPercent.
    // AsOpenShifts: the template's shifts become open shifts of the copy.
    void CreateScheduleFromTemplate(const QString& Name, QDate NewStart,
                                    Decimal4 SalesPercent = Decimal4::fromRaw(100 * 10000), bool AsOpenShifts = false);

    // --- Staff records (UfrmSchedule_Staff.cpp) ---
    void lbEmpsDblClick();
    void lblEditEmployeeClick();
    void EditEmployeeRecord1Click();
    void lblNewEmployeeClick();
    void Label1Click();

    // --- Printing (UfrmSchedule_Print.cpp) ---
    void lblPrintScheduleClick();

    // --- Window state, keys, pending load, first run (UfrmSchedule_Window.cpp) ---
    // Where the window state is kept for the user (not the shop's settings file).
    static constexpr const char* SettingsOrganization = "Quendal";
    static constexpr const char* SettingsApplication = "QuendalScheduler";
    static constexpr int DesignWidth = 936;
    static constexpr int DesignHeight = 524;
    void restoreWindowState();
    void saveWindowState() const;
    // The schedule and day open when the window last closed, opened again;
    // nothing when that schedule is gone.
    void reopenLastSchedule();
    // True while the filters differ from what the timeline shows.
    bool isUpdatePending() const { return m_updatePending; }
    // The guidance shown on the timeline while the shop has nothing to plan
    // with; its three links lead to positions, employees and a new schedule.
    QFrame* FirstRunGuide = nullptr;
    TLinkLabel* lblGuidePositions = nullptr;
    TLinkLabel* lblGuideEmployees = nullptr;
    TLinkLabel* lblGuideSchedule = nullptr;
    void UpdateFirstRunGuide();
    // The widest span the timeline shows of a typed range.
    static constexpr int MaxRangeDays = 7;
    // --- Week overview and exports (UfrmSchedule_Week.cpp) ---
    void tabDayWeekChange();
    // Reads the open schedule's shifts into the week overview.
    void LoadWeekView();
    // Opens the day on the timeline.
    void WeekViewDayActivated(QDate day);
    // Asks for the note of a day of the open schedule and keeps it.
    void WeekViewDayNote(QDate day);
    void lblPrintWeekClick();
    void lblExportScheduleClick();
    // The week overview read again when it is shown: after an undo, a
    // reload or any change.
    void RefreshWeekIfShown();
    // --- Working in the week grid (UfrmSchedule_WeekEdit.cpp) ---
    // A new shift for the employee on day, in the shift dialog, with the
    // position and times they usually work.
    void WeekViewNewShift(int serverId, QDate day);
    void WeekViewEditShift(qint64 shiftId);
    void WeekViewDeleteShift(qint64 shiftId);
    // The shift to another day or employee, keeping its times of day.
    void WeekViewMoveShift(qint64 shiftId, int serverId, QDate day);
    // The shifts last copied as new ones of serverId, the first copied day on day.
    void WeekViewPaste(int serverId, QDate day);
    // Each active employee's rate per position, as the week last read them.
    QHash<int, QHash<int, Decimal4>> WeekRatesShown;
    // --- Undo and redo of shift changes (UfrmSchedule_Undo.cpp) ---
    QUndoStack* UndoStack;
    QAction* actUndo; // Ctrl+Z
    QAction* actRedo; // Ctrl+Shift+Z, Ctrl+Y
    void UndoClick();
    void RedoClick();
    // Another schedule opened, one deleted, a reset, the staff editors:
    // what the stack would write back may no longer make sense.
    void ClearUndo();
    // A change already written, put on the stack: text names it ("move of
    // Ann Lee's shift"); the kind is one of ShiftCommands.
    void RecordShiftChange(QUndoCommand* command);
    // The shared key of shift scheduleId, made on first use.
    std::shared_ptr<int> ShiftKey(int scheduleId);
    // Why the last undo or redo was refused; empty when it went through.
    QString UndoRefusal;

    // --- Double bookings, hours and staffing (UfrmSchedule_Planning.cpp) ---
    // Reads the shifts around the chosen day and marks the bars, the
    // employee list and the staffing strip from them.
    void ShowPlanningFigures();
    // Shifts of the open schedule still on from an earlier day, added to
    // the staffing strip's count with their positions' colours.
    void addStillOnFromBefore(QList<Planning::StaffedShift>& staffed, QHash<int, QColor>& colors,
                              const QList<Planning::ShiftSpan>& spans, QDate day);
    // The caption of a bar as the shown day read it.
    void ShowShiftCaption(TPlannerItem* Item);
    // The notice after a shift of serverId on the shown day, already
    // written and read again, went from hoursBefore to hoursAfter: a limit
    // it took the employee over.
    std::optional<QString> LimitNoticeAfterChange(int serverId, const QString& name, Decimal4 hoursBefore,
                                                  Decimal4 hoursAfter);
    // The shift dialog's questions before a save, from the shown day when it
    // holds what they need (the employee has a bar on it), else read.
    std::function<QStringList(int, QDate, const QDateTime&, const QDateTime&, Decimal4, int)> questionsFromShownDay();
    // Puts the last figures on the employee list (after it was refilled).
    void ShowEmployeeHours();
    // The non-blocking notice under the timeline; empty text hides it.
    void ShowNotice(const QString& text);
    QString NoticeText() const;
    void lblPreferencesClick();
    void lblFillOpenShiftsClick();
    // What a marked bar overlaps, named: "also on 9:00 AM-6:30 PM (Server)
    // in Demo Week; ...";
    // empty for a bar that is not marked.
    QString OverlapText(const TPlannerItem* Item);
    // The rules each shown shift breaks, by ScheduleID, as last shown
    // (double bookings left to OverlapsShown).
    QHash<int, QList<Planning::Verdict>> RuleBreaksShown;
    // The notice after a change of Item: a double booking and broken rules.
    QString ChangeNotice(const TPlannerItem* Item);
    // What each marked bar overlaps, by ScheduleID, as last shown.
    QHash<int, QList<Planning::ShiftSpan>> OverlapsShown;
    // Each employee's hours as last shown, by ServerID.
    QHash<int, Planning::EmployeeHours> EmployeeHoursShown;

    // --- Labour against sales (UfrmSchedule_Labour.cpp) ---
    // Prices the open schedule's shifts and shows the labour figures of the
    // shown day and its week under the statistics and on the employee list.
    void ShowLabourFigures();
    // Each employee's pay in the week of the shown day, as last shown.
    QHash<int, Planning::ShiftPay> OvertimeShown;
    // Keeps sales typed or pasted into the week view, then shows them.
    void WeekViewSalesEntered(const LabourStore::SalesEntries& days);
    Planning::Limits LimitsShown;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // The rules the shown shifts break and the rows' shaded hours, from the
    // shifts around them (every schedule) read for the days first to last.
    QList<TPlanner::RowShade> ruleMarks(const QList<Planning::ShiftSpan>& shown, const QList<Planning::ShiftSpan>& around,
                                        const QHash<int, Planning::StaffRecords>& records);
    // The shifts around the day as the planning rules take them.
    static Planning::ShiftWindow shiftWindowOf(const WorkspaceData::DayData& data);
    void buildSchedulingPanel();
    void buildEmployeesPanel();
    void buildMiscPanel();
    QWidget* buildDayWeekArea(QWidget* parent);
    void connectWeekHandlers();
    void buildNoticeAndStrip(QVBoxLayout* box);
    void buildUndo();
    void buildCopyPaste();
    // Writes a change of several loaded shifts to now as one step.
    bool changeShifts(const QList<ShiftStore::Shift>& loaded, const QList<ShiftStore::Shift>& now, const QString& text);
    void selectShifts(const QList<int>& ids);
    void showUndoLinks();
    void stepUndoStack(bool back);
    std::vector<std::weak_ptr<int>> m_shiftKeys;
    std::vector<std::weak_ptr<int>> m_openKeys;
    void connectHandlers();
    // The statistics grid's seven columns and their widths.
    void setStatsColumns();
    // One row without a caption.
    void showEmptyDay();
    // The header and an empty totals row; dayTitle heads the first column.
    void resetStatsGrid(const QString& dayTitle);
    void clearStatsGrid();

    // UfrmSchedule_Window.cpp
    struct ShownFilters {
        int position = -1;
        QString day;
        QDate startDate, endDate;
        QTime start, end;
        bool fit = false;
        int interval = -1;
        bool operator==(const ShownFilters&) const = default;
    };
    ShownFilters currentFilters() const;
    void rememberShownFilters();
    void checkUpdatePending();
    void connectPendingMark();
    void installShortcuts();
    void applyMinimumSize();
    void editHoursAndMinutes();
    void buildFirstRunGuide();
    void placeFirstRunGuide();
    // A reversed or too wide typed range, made one the timeline can show.
    void boundTypedRange(QDateTime& S, QDateTime& E);
    ShownFilters m_shownFilters;
    std::optional<WorkspaceData::DayRequest> m_shownDayLoaded;
    int m_shownPositionId = 0; // the position filter of the last load
    bool m_dayFresh = false; // ShownDay was read for the next load
    // After another workstation changed employees, positions or schedules.
    void refreshReferenceLists();
    void showScheduleList(const std::vector<WorkspaceData::ScheduleEntry>& schedules);
    void showPositions(std::vector<WorkspaceData::PositionEntry> positions);
    void showEmployeeList();
    void showFirstRunGuide(const WorkspaceData::Counts& counts);
    bool m_updatePending = false;
    bool m_maximiseOnShow = false; // no state kept yet: the first start
    QSize m_sizeAtCreation;        // a different size at show: sized by whoever showed it

    // UfrmSchedule_Locks.cpp: a shift locked against a re-plan
    void buildLocks();
    // Locks or unlocks the shift as one undo step.
    void setShiftLocked(int scheduleId, bool locked);
    // The bars and the week grid show what the database now holds.
    void showShiftLocked(int scheduleId, bool locked);
    qint64 m_weekMenuShift = 0; // the shift the week grid's menu is about
};

extern TfrmSchedule* frmSchedule;
