/*
 * Presents a WeekOverview as a flat Qt table whose row and column positions are all computed from
 * the overview's employee rows and days, plus two switches: whether the open row is shown and
 * whether labour settings are set. data() picks a helper by row band (labour lines below the heads
 * row, then heads, open, and employee or total rows), and each helper answers the custom roles the
 * views read. Setters that change the row count reset the model, while those that only change
 * marks, limits, locks or a proposal emit dataChanged over the whole table. Sales typed or pasted
 * into the sales row are checked in enterSales and leave only through signals, never stored here.
 */
#include "WeekModel.h"

#include "data/LocaleFormat.h"

WeekModel::WeekModel(QObject* parent) : QAbstractTableModel(parent) {}

void WeekModel::setOverview(WeekOverview overview)
{
    // A new overview can change both the day count and the employees, so the whole shape is reset;
    // the proposal, marks and locks are kept as they are.
    beginResetModel();
    m_week = std::move(overview);
    endResetModel();
}

void WeekModel::setOverWeeklyLimit(const QSet<int>& serverIds)
{
    m_overLimit = serverIds;
    // Only the limit flag changes, so views are told of that one role; with no days there are no
    // rows, and index(-1, -1) would make an invalid range.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {OverWeeklyLimitRole});
}

void WeekModel::setMarks(Planning::WeekMarks marks)
{
    m_marks = std::move(marks);
    // Marks feed several roles (cell marks, shift marks, tool tips), so no role list is given and
    // every role of every cell counts as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void WeekModel::setLocked(QSet<int> locked)
{
    m_locked = std::move(locked);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int WeekModel::serverAt(int row) const
{
    // The open, total, heads and labour rows all lie past the employee rows, so they fall outside
    // the range and give 0.
    return row >= 0 && row < int(m_week.rows().size()) ? m_week.rows()[row].serverId : 0;
}

QModelIndex WeekModel::cellOf(int serverId, QDate day) const
{
    const int row = m_week.rowOf(serverId);
    const int d = m_week.dayIndex(day);
    // Gives an invalid index when the employee has no row or the day lies outside the overview,
    // e.g. a date before days().front().
    return row < 0 || d < 0 ? QModelIndex() : index(row, dayColumn(d));
}

void WeekModel::setLabour(const Planning::LabourSettings& settings, Qt::DayOfWeek weekStart)
{
    // Labour lines are added or dropped under the heads row, so the row count changes and a reset
    // is needed rather than dataChanged.
    beginResetModel();
    m_labour = settings;
    m_weekStart = weekStart;
    endResetModel();
}

int WeekModel::labourLines() const
{
    if (!m_labour)
        return 0;
    // Four lines always, and the budget line only with a weekly budget: BudgetLine is the last
    // enumerator (4), so a set budget gives 5 rows and none gives 4.
    return m_labour->weeklyBudget ? BudgetLine + 1 : BudgetLine;
}

int WeekModel::rowCount(const QModelIndex& parent) const
{
    // Example: 3 employees, open row shown, labour with a budget: employees 0–2, open 3, total 4,
    // heads 5, labour 6–10, so 11 rows. With no days the table is empty whatever else is set.
    return parent.isValid() || m_week.days().empty() ? 0 : headsRow() + 1 + labourLines();
}

int WeekModel::columnCount(const QModelIndex& parent) const
{
    // Name, one column per day, then hours and cost: 7 days give columns 0–9, with hours in 8 and
    // cost in 9.
    return parent.isValid() || m_week.days().empty() ? 0 : costColumn() + 1;
}

QDate WeekModel::dateAt(const QModelIndex& index) const
{
    // Column 0 holds names, so day i sits in column i + 1; the hours and cost columns fall past
    // the days and give an invalid date.
    const int day = index.column() - 1;
    return index.isValid() && day >= 0 && day < int(m_week.days().size()) ? m_week.days()[day] : QDate();
}

QVariant WeekModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int col = index.column();
    // The bands are tested from the bottom up; openRow() is -1 while hidden so it never matches,
    // and what is left is an employee row or the totals row.
    if (index.row() > headsRow())
        return labourData(LabourLine(index.row() - headsRow() - 1), col, role);
    if (index.row() == headsRow())
        return headsData(col, role);
    if (index.row() == openRow())
        return openData(col, role);
    const bool total = index.row() == totalRow();
    const int day = col - 1;
    // False on column 0 and on the hours and cost columns, which show figures rather than shifts.
    const bool dayCol = day >= 0 && day < int(m_week.days().size());

    switch (role) {
    case DateRole:
        return dayCol ? QVariant(m_week.days()[day]) : QVariant();
    case OpenRowRole:
        return false;
    case TotalRowRole:
        return total;
    case SalesRowRole:
    case LabourRowRole:
    case HeadsRowRole:
        return false;
    case CompactLinesRole:
    case ShiftIdsRole:
    case OffRole:
    case CellMarksRole:
    case ShiftMarksRole:
        // The totals row has no cells of its own; these roles come only from an employee's day.
        return total || !dayCol ? QVariant() : cellData(m_week.rows()[index.row()], day, role);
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
            // A noted shift is marked; the note itself is on the cell's tool tip.
            const ShiftRecord& shift = m_week.shifts()[i];
            lines << WeekOverview::shiftLine(shift) + (shift.note.isEmpty() ? QString() : noteMark());
            colors << m_week.shifts()[i].color();
        }
        return role == ShiftLinesRole ? QVariant(lines) : QVariant(colors);
    }
    case Qt::ToolTipRole: {
        // A proposal tip wins over the cell's own tip; it can only appear where proposedIn finds
        // figures, i.e. the hours and cost columns and the totals row's day columns.
        if (const Planning::Added added = proposedIn(index.row(), col); !added.isEmpty())
            return QStringLiteral("With the fill's proposal: %1 shift(s) given, %2 hours, cost %3 more")
                .arg(added.given)
                .arg(added.hours.format2(), added.cost.format2());
        if (!total && dayCol)
            return cellData(m_week.rows()[index.row()], day, role);
        // Leaving the switch, a tool tip with nothing more to say repeats the cell's display text,
        // such as the employee's name.
        break;
    }
    case Qt::BackgroundRole:
        // The figures the proposal changes, in the fill window's tint.
        return proposedIn(index.row(), col).isEmpty() ? QVariant() : QVariant(QColor(0xFF, 0xF2, 0xB3));
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }

    // Empty where proposedIn finds nothing, so each figure below is then given an empty addition.
    const Planning::Added added = proposedIn(index.row(), col);
    if (total) {
        if (col == 0)
            return QStringLiteral("Total");
        if (col == hoursColumn())
            return Planning::nowAndWith(m_week.totalHours(), added.hours);
        if (col == costColumn())
            return Planning::nowAndWith(m_week.totalCost(), added.cost);
        // A day total shows two lines, hours then cost, each with what the proposal adds to that
        // day.
        return QStringLiteral("%1 hrs\n%2").arg(Planning::nowAndWith(m_week.dayHours(day), added.hours),
                                                 Planning::nowAndWith(m_week.dayCost(day), added.cost));
    }
    const WeekOverview::Row& row = m_week.rows()[index.row()];
    if (col == 0)
        return row.name;
    if (col == hoursColumn())
        return Planning::nowAndWith(row.hours, added.hours);
    if (col == costColumn())
        return Planning::nowAndWith(row.cost, added.cost);
    // A day cell's text reuses the shift lines, note marks included, one per line.
    return data(index, ShiftLinesRole).toStringList().join(QLatin1Char('\n'));
}

void WeekModel::setProposal(QList<Planning::ProposedShift> proposal)
{
    m_proposal = std::move(proposal);
    // The proposal touches hours, cost, tint and tool tip across many cells, so the whole table is
    // refreshed; the shape stays the same.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Planning::Added WeekModel::proposedIn(int row, int col) const
{
    // Only columns 1 to costColumn() can carry proposal figures; column 0 holds names.
    if (m_proposal.isEmpty() || m_week.days().empty() || col < 1 || col > costColumn())
        return {};
    const bool total = row == totalRow();
    // This also turns away the open, heads and labour rows, which all sit past the employee rows.
    if (!total && (row < 0 || row >= int(m_week.rows().size())))
        return {};
    const int day = col - 1;
    // col is at least 1 here, so day is at least 0 and only the upper bound needs testing.
    const bool dayCol = day < int(m_week.days().size());
    // An employee's day cells show shifts, not figures.
    if (!total && dayCol)
        return {};
    // On the totals row a day column covers that day alone, and the hours and cost columns cover
    // the whole range: with 7 days, col 3 covers days[2] only and col 8 covers days[0] to days[6].
    const QDate first = dayCol ? m_week.days()[day] : m_week.days().front();
    const QDate last = dayCol ? m_week.days()[day] : m_week.days().back();
    const int serverId = total ? 0 : m_week.rows()[row].serverId;
    // The totals row passes 0 in place of an employee, so an employee row whose id is 0 gets
    // nothing rather than being read the same way.
    if (!total && serverId == 0)
        return {};
    return Planning::addedBetween(m_proposal, first, last, serverId);
}

void WeekModel::setOpenShifts(bool openRowShown, QList<OpenLine> lines)
{
    // Showing or hiding the open row moves the totals, heads and labour rows, hence a reset.
    beginResetModel();
    m_openShown = openRowShown;
    m_open = std::move(lines);
    endResetModel();
}

QVariant WeekModel::openData(int col, int role) const
{
    const int day = col - 1;
    const bool dayCol = day >= 0 && day < int(m_week.days().size());
    switch (role) {
    case DateRole:
        return dayCol ? QVariant(m_week.days()[day]) : QVariant();
    case OpenRowRole:
        return true;
    case TotalRowRole:
    case SalesRowRole:
    case LabourRowRole:
    case OverWeeklyLimitRole:
        return false;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignTop);
    case ShiftLinesRole:
    case CompactLinesRole:
    case ShiftColorsRole:
    case ProposedLinesRole:
    case ShiftMarksRole: {
        if (!dayCol)
            return {};
        QStringList lines;
        QVariantList list;
        // Lines keep m_open's order, and every per-line role walks the same lines, so texts,
        // colours, proposal flags and marks line up index by index.
        for (const OpenLine& l : m_open) {
            if (l.day != m_week.days()[day])
                continue;
            // Each role takes one entry per line; a mark entry is OpenShiftMark, plus ProposalMark
            // on a proposed line, giving 4 or 12.
            if (role == ShiftLinesRole || role == CompactLinesRole)
                lines << (role == ShiftLinesRole ? l.text : l.compact);
            else if (role == ShiftColorsRole)
                list << l.color;
            else if (role == ProposedLinesRole)
                list << l.proposed;
            else
                list << int(OpenShiftMark | (l.proposed ? ProposalMark : 0));
        }
        return role == ShiftLinesRole || role == CompactLinesRole ? QVariant(lines) : QVariant(list);
    }
    case Qt::ToolTipRole:
        return dayCol ? QVariant(QStringLiteral("Open shifts: double-click an empty cell to add one")) : QVariant();
    case Qt::DisplayRole:
        if (col == 0)
            return QStringLiteral("Open");
        // The display text reuses the full shift lines, not the compact ones.
        return dayCol ? QVariant(openData(col, ShiftLinesRole).toStringList().join(QLatin1Char('\n'))) : QVariant();
    default:
        return {};
    }
}

QVariant WeekModel::cellData(const WeekOverview::Row& row, int day, int role) const
{
    const std::vector<int>& cell = row.cells[size_t(day)];
    // Marks are looked up only for employees on file; for others every mark flag is 0 and the tip
    // carries no reasons.
    const Planning::CellMarks* marks = row.onFile ? m_marks.at(row.serverId, m_week.days()[size_t(day)]) : nullptr;
    switch (role) {
    case OffRole:
        // An employee not on file never reads as off, even on an empty day.
        return row.onFile && cell.empty();
    case CellMarksRole: {
        int flags = 0;
        if (marks) {
            flags |= marks->approvedOff() ? ApprovedOffMark : 0;
            flags |= marks->requestedOff() ? RequestedOffMark : 0;
            // Flags combine: approved off plus unavailable gives 1 | 4 = 5.
            flags |= marks->unavailable.isEmpty() ? 0 : UnavailableMark;
        }
        return flags;
    }
    case Qt::ToolTipRole: {
        QStringList lines;
        // Unlike ShiftLinesRole, the note is spelled out here on a line of its own instead of the
        // mark.
        for (int i : cell) {
            const ShiftRecord& shift = m_week.shifts()[i];
            lines << WeekOverview::shiftLine(shift);
            if (!shift.note.isEmpty())
                lines << QStringLiteral("Note: ") + shift.note;
        }
        if (marks)
            lines << marks->reasons();
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
    }
    default:
        break;
    }
    QVariantList list;
    QStringList texts;
    // Each remaining role gives one entry per shift, in the cell's start-time order, so the lists
    // line up with ShiftLinesRole.
    for (int i : cell) {
        const ShiftRecord& s = m_week.shifts()[i];
        if (role == CompactLinesRole) {
            texts << WeekOverview::compactTimes(s) + u' ' + s.positionName();
        } else if (role == ShiftIdsRole) {
            list << s.shiftId;
        } else {
            // ShiftMarksRole lands here; a shift can carry several flags, e.g. a broken rule on a
            // locked shift gives 1 | 16 = 17.
            int flags = 0;
            if (marks && marks->breaks.contains(s.shiftId))
                flags |= RuleBreakMark;
            if (marks && marks->overlaps.contains(s.shiftId))
                flags |= DoubleBookedMark;
            if (m_locked.contains(int(s.shiftId)))
                flags |= LockedMark;
            list << flags;
        }
    }
    return role == CompactLinesRole ? QVariant(texts) : QVariant(list);
}

QVariant WeekModel::headsData(int col, int role) const
{
    const int day = col - 1;
    const bool dayCol = day >= 0 && day < int(m_week.days().size());
    switch (role) {
    case HeadsRowRole:
        return true;
    case DateRole:
        return dayCol ? QVariant(m_week.days()[day]) : QVariant();
    case TotalRowRole:
    case SalesRowRole:
    case LabourRowRole:
        return false;
    case Qt::TextAlignmentRole:
        return int((col == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return dayCol ? QStringLiteral("People with a shift on this day") : QVariant();
    case Qt::DisplayRole:
        if (col == 0)
            return QStringLiteral("People on");
        // dayHeads counts each employee once per day, however many shifts they have there.
        return dayCol ? QVariant(QString::number(m_week.dayHeads(day))) : QVariant(QString());
    default:
        return {};
    }
}

QString WeekModel::noteMark()
{
    // The leading space separates the mark from a shift line; the header trims it off and adds its
    // own space.
    return QStringLiteral(" \u270E");
}

QVariant WeekModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Day columns are handled first for both display and tool tip, because a day note changes
    // both.
    const bool dayColumn = orientation == Qt::Horizontal && section - 1 >= 0 && section - 1 < int(m_week.days().size());
    if (dayColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        const QDate day = m_week.days()[section - 1];
        const QString note = m_week.schedule().dayNote(day);
        if (role == Qt::ToolTipRole)
            return note.isEmpty() ? QStringLiteral("Double-click to add a note for this day")
                                  : QStringLiteral("Note: ") + note + QStringLiteral("\n(double-click to change it)");
        if (note.isEmpty())
            return WeekOverview::dayTitle(day);
        // The header stays two lines high: a long note shows in full on hover.
        constexpr int shown = 28;
        const QString line = oneLine(note);
        // A note longer than 28 characters keeps its first 27 and adds an ellipsis, so the shown
        // text is never over 28: a 40 character note shows 27 plus the ellipsis.
        return WeekOverview::dayTitle(day) + QLatin1Char('\n') + noteMark().trimmed() + QLatin1Char(' ')
            + (line.size() > shown ? line.left(shown - 1) + QStringLiteral("\u2026") : line);
    }
    // Row headers and any other role fall back to the base class.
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

Decimal4 WeekModel::budgetLeft() const
{
    // The budget is per week: a schedule over more weeks has one for each.
    QSet<QDate> weeks;
    // Counting the distinct week starts of the days counts the weeks they touch: 9 days from a
    // Saturday, with weeks from Monday, touch 2 weeks.
    for (QDate d : m_week.days())
        weeks.insert(Planning::weekStartOf(d, m_weekStart));
    Decimal4 budget;
    // A weekly budget of 1000 over 2 weeks gives 2000 before the labour cost is taken off;
    // m_labour must be set, as it is whenever labour rows exist to call this.
    for (qsizetype i = 0; i < weeks.size(); ++i)
        budget += m_labour->weeklyBudget.value_or(Decimal4());
    return budget - m_week.total().labourCost();
}

QVariant WeekModel::labourData(LabourLine line, int col, int role) const
{
    const int day = col - 1;
    const bool dayCol = day >= 0 && day < int(m_week.days().size());
    const WeekOverview::Span total = m_week.total();
    switch (role) {
    case DateRole:
        return dayCol ? QVariant(m_week.days()[day]) : QVariant();
    case SalesRowRole:
        return line == SalesLine;
    case LabourRowRole:
        return true;
    case TotalRowRole:
        return false;
    case Qt::TextAlignmentRole:
        return int((col == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        // A negative remainder means spending went past the budget.
        if (line == BudgetLine && col == costColumn() && budgetLeft().raw() < 0)
            return Planning::bandColor(Planning::TargetBand::Above); // spent past the budget
        if (line != PercentLine || col == 0 || col == hoursColumn())
            return {};
        // The percent line is tinted by the band its value falls in, per day or for the whole
        // range; an invalid colour means no tint.
        const QColor c = Planning::bandColor(Planning::bandOf(
            dayCol ? m_week.dayLabourPercent(day) : total.labourPercent(), *m_labour));
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::EditRole:
        if (line == SalesLine && dayCol) {
            const auto sales = m_week.daySales(day);
            // The editor gets formatPlain rather than the format2 used for display, or an empty
            // text when the day has no sales yet.
            return sales ? sales->formatPlain() : QString();
        }
        return {};
    case Qt::ToolTipRole:
        if (line == SalesLine && col > 0)
            return QStringLiteral("Projected sales: type them in, or paste a column from a spreadsheet");
        if (line == PercentLine && col > 0 && col != hoursColumn()) {
            // The whole-range percent divides only the cost of days with positive sales, so its
            // tip names how many days that was when some lack sales.
            const Decimal4 cost = dayCol ? m_week.dayLabourCost(day) : total.costOfDaysWithSales;
            const auto sales = dayCol ? m_week.daySales(day) : total.sales;
            if (!sales)
                return QStringLiteral("No projected sales");
            QString tip = QStringLiteral("Labour cost ") + cost.format2() + QStringLiteral(" of sales ")
                + sales->format2();
            if (!dayCol && total.daysWithSales < int(m_week.days().size()))
                tip += QStringLiteral(" (the %1 days with sales)").arg(total.daysWithSales);
            const QString target = Planning::targetText(*m_labour);
            return target.isEmpty() ? tip : tip + QStringLiteral("; ") + target;
        }
        if (line == OvertimeLine && col > 0)
            return QStringLiteral("Overtime hours, and their cost at %1 times the rate")
                .arg(m_labour->overtimeMultiplier.formatPlain());
        return {};
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }

    if (col == 0) {
        switch (line) {
        case RegularLine:
            return QStringLiteral("Regular cost");
        case OvertimeLine:
            return QStringLiteral("Overtime");
        case SalesLine:
            return QStringLiteral("Sales");
        case PercentLine:
            return QStringLiteral("Labour %");
        case BudgetLine:
            return QStringLiteral("Budget left");
        }
    }
    const bool hours = col == hoursColumn();
    switch (line) {
    case RegularLine:
        // The hours column stays blank on the regular line; only the cost column carries the
        // range's regular cost.
        return dayCol ? m_week.dayRegularCost(day).format2() : hours ? QString() : total.regularCost.format2();
    case OvertimeLine:
        // A day without overtime shows nothing rather than zeros.
        if (dayCol)
            return m_week.dayOvertimeHours(day).raw() == 0
                ? QString()
                : QStringLiteral("%1 hrs\n%2").arg(m_week.dayOvertimeHours(day).format2(),
                                                    m_week.dayOvertimeCost(day).format2());
        // In the summary columns, hours go under Hrs. and cost under Cost.
        return hours ? total.overtimeHours.format2() : total.overtimeCost.format2();
    case SalesLine:
        if (dayCol) {
            const auto sales = m_week.daySales(day);
            return sales ? sales->format2() : QString();
        }
        return hours || !total.sales ? QString() : total.sales->format2();
    case PercentLine:
        if (hours)
            return {};
        return Planning::percentText(dayCol ? m_week.dayLabourPercent(day) : total.labourPercent());
    case BudgetLine:
        // The budget is for the whole range, so only the cost column shows it.
        return col == costColumn() ? budgetLeft().format2() : QString();
    }
    return {};
}

Qt::ItemFlags WeekModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // labourRow gives a row number even with labour hidden, so m_labour is checked first; only day
    // cells of the sales row can be edited.
    if (m_labour && index.row() == labourRow(SalesLine) && dateAt(index).isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool WeekModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // One typed figure goes through the same checks as a paste of one.
    enterSales(dateAt(index), {value.toString()});
    // Shown once kept: the workspace writes the figure and reloads.
    return false;
}

void WeekModel::enterSales(QDate first, const QStringList& texts)
{
    LabourStore::SalesEntries days;
    // An unknown start date is dropped without a message.
    const int from = m_week.dayIndex(first);
    if (from < 0)
        return;
    // Everything is checked before anything is sent, so a bad entry anywhere leaves every day
    // unchanged.
    for (int i = 0; i < texts.size(); ++i) {
        // Example: 5 figures pasted from day 4 of 7 fit only days 4–6, so at i = 3 the paste is
        // refused as 5 figures for 3 days.
        if (from + i >= int(m_week.days().size())) {
            emit salesRefused(QStringLiteral("%1 figures were given for %2 days from %3. Nothing was changed.")
                                  .arg(texts.size())
                                  .arg(int(m_week.days().size()) - from)
                                  .arg(LocaleFormat::shortDate(first)));
            return;
        }
        const auto amount = Planning::parseAmount(texts[i]);
        if (!amount) {
            emit salesRefused(QStringLiteral("\"%1\" is not an amount of sales. Nothing was changed.")
                                  .arg(texts[i].trimmed()));
            return;
        }
        days.emplace_back(m_week.days()[from + i], *amount);
    }
    // With no texts this sends an empty list.
    emit salesEntered(days);
}
