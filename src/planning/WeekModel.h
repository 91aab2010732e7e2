#pragma once

#include "WeekOverview.h"

#include <QAbstractTableModel>
#include <QSet>

// The week overview as a table: column 0 the employee, then one column per
// day, then the employee's hours and labour cost; the last row holds the
// totals per day.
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
    };

    explicit WeekModel(QObject* parent = nullptr);

    void setOverview(WeekOverview overview);
    const WeekOverview& overview() const { return m_week; }
    // The employees the weekly hours check finds over its limit.
    void setOverWeeklyLimit(const QSet<int>& serverIds);

    int dayColumn(int day) const { return 1 + day; }
    int hoursColumn() const { return 1 + int(m_week.days().size()); }
    int costColumn() const { return hoursColumn() + 1; }
    int totalRow() const { return int(m_week.rows().size()); }
    // The day of a cell; an invalid date outside the day columns.
    QDate dateAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    WeekOverview m_week;
    QSet<int> m_overLimit;
};
