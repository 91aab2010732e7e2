#pragma once

#include "Labour.h"
#include "ProposalTotals.h"
#include "WeekMarks.h"
#include "WeekOverview.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>

// The week overview as a table: column 0 the employee, then one column per
// day, then the employee's hours and labour cost; under the employees the
// open shifts when shown, a row of totals per day and one of the people on
// each day. With labour shown,
// rows under those hold the regular
// cost, the overtime, the projected sales (typed in there) and the labour
// share of sales per day, and the budget left when one is set.
class WeekModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ShiftLinesRole = Qt::UserRole + 1, // QStringList, one line per shift of the cell
        ShiftColorsRole, // QVariantList of QColor, the positions' colours, line by line
        DateRole, // QDate of a day column
        ServerIdRole, // int, on employee rows
        OverWeeklyLimitRole, // bool, on employee rows: marked by the hours check when it is set
        TotalRowRole, // bool
        SalesRowRole, // bool: the row of projected sales, typed into
        LabourRowRole, // bool: one of the rows under the totals
        OpenRowRole, // bool: the row of open shifts
        ProposedLinesRole, // QVariantList of bool on the open row: the line is a fill's proposal
        CompactLinesRole, // QStringList: "11a–7:30p Cook", one line per shift
        ShiftIdsRole, // QVariantList of qint64, the cell's shifts, line by line
        OffRole, // bool: an employee's day without a shift
        CellMarksRole, // int: CellMark flags
        ShiftMarksRole, // QVariantList of int: ShiftMark flags, line by line
        HeadsRowRole, // bool: the row of people on per day
    };
    enum CellMark { ApprovedOffMark = 1, RequestedOffMark = 2, UnavailableMark = 4 };
    enum ShiftMark { RuleBreakMark = 1, DoubleBookedMark = 2, OpenShiftMark = 4, ProposalMark = 8, LockedMark = 16 };
    enum LabourLine { RegularLine, OvertimeLine, SalesLine, PercentLine, BudgetLine };

    explicit WeekModel(QObject* parent = nullptr);

    // The open shifts, on a row of their own ("Open") above the totals,
    // shown while openRowShown, also with none.
    struct OpenLine {
        QDate day;
        QString text;
        QString compact; // as the grid shows it: "10a–2p Cook"
        QColor color;
        bool proposed = false;
    };
    void setOpenShifts(bool openRowShown, QList<OpenLine> lines);
    // -1 while the row is not shown.
    int openRow() const { return m_openShown ? int(m_week.rows().size()) : -1; }

    // A fill's proposal, not written yet: each employee's hours and cost
    // and the day totals read "now → with the proposal" in a tint. Kept
    // across setOverview until set again (empty: none).
    void setProposal(QList<Planning::ProposedShift> proposal);
    const QList<Planning::ProposedShift>& proposal() const { return m_proposal; }

    void setOverview(WeekOverview overview);
    const WeekOverview& overview() const { return m_week; }
    // The employees the weekly hours check finds over its limit.
    void setOverWeeklyLimit(const QSet<int>& serverIds);
    // Time off, unavailability and broken rules, shown in their cells.
    void setMarks(Planning::WeekMarks marks);
    // The shifts locked against a re-plan, by ScheduleID.
    void setLocked(QSet<int> locked);
    const QSet<int>& locked() const { return m_locked; }
    const Planning::WeekMarks& marks() const { return m_marks; }
    // Shows the labour rows, with the overview's labour figures measured
    // against settings; weekStart counts the weeks of the budget.
    void setLabour(const Planning::LabourSettings& settings, Qt::DayOfWeek weekStart);
    bool labourShown() const { return m_labour.has_value(); }
    int labourRow(LabourLine line) const { return headsRow() + 1 + int(line); }
    // Sales typed or pasted into the days from first on, one text a day: all
    // checked before any is passed on, as salesEntered or salesRefused.
    void enterSales(QDate first, const QStringList& texts);

    int dayColumn(int day) const { return 1 + day; }
    int hoursColumn() const { return 1 + int(m_week.days().size()); }
    int costColumn() const { return hoursColumn() + 1; }
    int totalRow() const { return int(m_week.rows().size()) + (m_openShown ? 1 : 0); }
    int headsRow() const { return totalRow() + 1; }
    // The employee of a row; 0 on the rows under them.
    int serverAt(int row) const;
    // The cell of an employee's day; invalid when there is none.
    QModelIndex cellOf(int serverId, QDate day) const;
    // The day of a cell; an invalid date outside the day columns.
    QDate dateAt(const QModelIndex& index) const;
    // What follows the line of a shift with a note, and a day note in the header.
    static QString noteMark();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The sales to keep for these days; an empty amount removes a day's figure.
    void salesEntered(const LabourStore::SalesEntries& days);
    void salesRefused(const QString& message);

private:
    int labourLines() const;
    QVariant openData(int col, int role) const;
    QVariant labourData(LabourLine line, int col, int role) const;
    QVariant headsData(int col, int role) const;
    QVariant cellData(const WeekOverview::Row& row, int day, int role) const;
    // What the proposal adds to the row's (or, on the totals row, to the
    // day's or the schedule's) figures shown in col.
    Planning::Added proposedIn(int row, int col) const;
    Decimal4 budgetLeft() const;

    WeekOverview m_week;
    QSet<int> m_overLimit;
    Planning::WeekMarks m_marks;
    QSet<int> m_locked;
    std::optional<Planning::LabourSettings> m_labour;
    Qt::DayOfWeek m_weekStart = Qt::Monday;
    bool m_openShown = false;
    QList<OpenLine> m_open;
    QList<Planning::ProposedShift> m_proposal;
};
