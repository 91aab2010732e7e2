#include "WeekModel.h"

WeekModel::WeekModel(QObject* parent) : QAbstractTableModel(parent) {}

void WeekModel::setOverview(WeekOverview overview)
{
    beginResetModel();
    m_week = std::move(overview);
    endResetModel();
}

void WeekModel::setOverWeeklyLimit(const QSet<int>& serverIds)
{
    m_overLimit = serverIds;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {OverWeeklyLimitRole});
}

int WeekModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_week.days().empty() ? 0 : int(m_week.rows().size()) + 1;
}

int WeekModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_week.days().empty() ? 0 : costColumn() + 1;
}

QDate WeekModel::dateAt(const QModelIndex& index) const
{
    const int day = index.column() - 1;
    return index.isValid() && day >= 0 && day < int(m_week.days().size()) ? m_week.days()[day] : QDate();
}

QVariant WeekModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int col = index.column();
    const bool total = index.row() == totalRow();
    const int day = col - 1;
    const bool dayCol = day >= 0 && day < int(m_week.days().size());

    switch (role) {
    case DateRole:
        return dayCol ? QVariant(m_week.days()[day]) : QVariant();
    case TotalRowRole:
        return total;
    case ServerIdRole:
        return total ? QVariant() : QVariant(m_week.rows()[index.row()].serverId);
    case OverWeeklyLimitRole:
        return !total && m_overLimit.contains(m_week.rows()[index.row()].serverId);
    case Qt::TextAlignmentRole:
        if (col == hoursColumn() || col == costColumn() || (total && dayCol))
            return int(Qt::AlignRight | Qt::AlignTop);
        return int(Qt::AlignLeft | Qt::AlignTop);
    case ShiftLinesRole:
    case ShiftColorsRole: {
        if (total || !dayCol)
            return {};
        QStringList lines;
        QVariantList colors;
        for (int i : m_week.rows()[index.row()].cells[day]) {
            lines << WeekOverview::shiftLine(m_week.shifts()[i]);
            colors << m_week.shifts()[i].color();
        }
        return role == ShiftLinesRole ? QVariant(lines) : QVariant(colors);
    }
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        break;
    default:
        return {};
    }

    if (total) {
        if (col == 0)
            return QStringLiteral("Total");
        if (col == hoursColumn())
            return m_week.totalHours().format2();
        if (col == costColumn())
            return m_week.totalCost().format2();
        return QStringLiteral("%1 hrs\n%2").arg(m_week.dayHours(day).format2(), m_week.dayCost(day).format2());
    }
    const WeekOverview::Row& row = m_week.rows()[index.row()];
    if (col == 0)
        return row.name;
    if (col == hoursColumn())
        return row.hours.format2();
    if (col == costColumn())
        return row.cost.format2();
    return data(index, ShiftLinesRole).toStringList().join(QLatin1Char('\n'));
}

QVariant WeekModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("Employee");
    if (section == hoursColumn())
        return QStringLiteral("Hrs.");
    if (section == costColumn())
        return QStringLiteral("Cost");
    if (section - 1 >= 0 && section - 1 < int(m_week.days().size()))
        return WeekOverview::dayTitle(m_week.days()[section - 1]);
    return {};
}
