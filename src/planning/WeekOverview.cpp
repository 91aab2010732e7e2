/*
 * Builds the per-employee, per-day view of one schedule range: one row per employee holding each
 * day's shift indices sorted by start, plus per-day and overall sums of hours, cost, regular and
 * overtime cost, and the count of distinct people per day. Rows come first from shifts, then from
 * staff with no shift, and are then ordered. Accessors address days by offset from the first day,
 * and span folds the day sums over a range, counting sales only on days with positive sales. The
 * static helpers format shift times and day titles for the locale.
 */
#include "WeekOverview.h"

#include "Labour.h"
#include "data/LocaleFormat.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <set>

WeekOverview::WeekOverview(ScheduleShifts data, const std::vector<StaffMember>& staff) : m_data(std::move(data))
{
    // days() gives an inclusive range; an invalid end leaves the overview with no days, which the
    // table shows as empty.
    const auto [first, last] = m_data.days();
    if (first.isValid() && last.isValid())
        for (QDate d = first; d <= last; d = d.addDays(1))
            m_days.push_back(d);
    m_dayHours.assign(m_days.size(), Decimal4());
    m_dayCost.assign(m_days.size(), Decimal4());
    m_dayRegular.assign(m_days.size(), Decimal4());
    m_dayOvertimeHours.assign(m_days.size(), Decimal4());
    m_dayOvertimeCost.assign(m_days.size(), Decimal4());

    std::map<int, size_t> rowOf;
    std::vector<std::set<int>> heads(m_days.size());
    // Cells store indices into m_data.shifts, not copies, so they hold only while that list is
    // unchanged.
    for (int i = 0; i < int(m_data.shifts.size()); ++i) {
        const ShiftRecord& s = m_data.shifts[i];
        auto it = rowOf.find(s.serverId);
        if (it == rowOf.end()) {
            Row row;
            row.serverId = s.serverId;
            row.name = s.employeeName();
            row.firstName = s.firstName;
            row.lastName = s.lastName;
            row.onFile = s.employeeOnFile;
            row.cells.resize(m_days.size());
            it = rowOf.emplace(s.serverId, m_rows.size()).first;
            m_rows.push_back(std::move(row));
        }
        Row& row = m_rows[it->second];
        // Each shift's date must lie in the range, as its day index is used without a check.
        const int day = dayIndex(s.date);
        row.cells[day].push_back(i);
        // A set per day counts an employee once even with two shifts that day.
        heads[day].insert(s.serverId);
        const Decimal4 cost = s.cost();
        row.hours += s.hours;
        row.cost += cost;
        m_dayHours[day] += s.hours;
        m_dayCost[day] += cost;
        row.overtimeHours += s.overtimeHours;
        row.overtimeCost += s.overtimeCost;
        m_dayRegular[day] += s.regularCost();
        m_dayOvertimeHours[day] += s.overtimeHours;
        m_dayOvertimeCost[day] += s.overtimeCost;
        m_totalHours += s.hours;
        m_totalCost += cost;
    }
    for (const std::set<int>& h : heads)
        m_dayHeads.push_back(int(h.size()));
    for (const StaffMember& m : staff) {
        if (rowOf.contains(m.serverId))
            continue;
        ShiftRecord named; // named as a shift of theirs would be
        named.firstName = m.firstName;
        named.lastName = m.lastName;
        Row row;
        row.serverId = m.serverId;
        row.firstName = m.firstName;
        row.lastName = m.lastName;
        row.name = named.employeeName();
        row.cells.resize(m_days.size());
        rowOf.emplace(m.serverId, m_rows.size());
        m_rows.push_back(std::move(row));
    }
    // Stable sorts, so shifts with the same start keep their order in the shift list.
    for (Row& row : m_rows)
        for (auto& cell : row.cells)
            std::stable_sort(cell.begin(), cell.end(),
                             [this](int a, int b) { return m_data.shifts[a].start < m_data.shifts[b].start; });
    // Last name, then first name, as a staff list reads; employees no
    // longer on file under the others.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        if (a.onFile != b.onFile)
            return a.onFile;
        if (int c = QString::localeAwareCompare(a.lastName, b.lastName))
            return c < 0;
        if (int c = QString::localeAwareCompare(a.firstName, b.firstName))
            return c < 0;
        // Equal names fall back to the id, so the order does not depend on input order.
        return a.serverId < b.serverId;
    });
}

int WeekOverview::rowOf(int serverId) const
{
    // Searches the sorted rows, so the index matches the table row.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].serverId == serverId)
            return int(i);
    return -1;
}

int WeekOverview::dayIndex(QDate day) const
{
    if (m_days.empty() || !day.isValid())
        return -1;
    // Example: with days from the 1st to the 7th, the 3rd gives 2 and the 8th gives -1.
    const qint64 i = m_days.front().daysTo(day);
    return i >= 0 && i < qint64(m_days.size()) ? int(i) : -1;
}

std::optional<Decimal4> WeekOverview::daySales(int day) const
{
    // at() throws for a day outside the range rather than reading past it.
    const auto it = m_data.sales.find(m_days.at(day));
    return it == m_data.sales.end() ? std::nullopt : std::optional<Decimal4>(it->second);
}

std::optional<Decimal4> WeekOverview::dayLabourPercent(int day) const
{
    return Planning::labourPercent(dayLabourCost(day), daySales(day));
}

WeekOverview::Span WeekOverview::span(int first, int last) const
{
    Span s;
    // A first below 0 starts at day 0, and a last past the end stops at the last day.
    for (int d = std::max(first, 0); d <= last && d < int(m_days.size()); ++d) {
        s.regularCost += dayRegularCost(d);
        s.overtimeHours += dayOvertimeHours(d);
        s.overtimeCost += dayOvertimeCost(d);
        // A zero or missing figure leaves that day out of both sales and cost, so the percentage
        // compares like with like.
        if (const auto sales = daySales(d); sales && sales->raw() > 0) {
            s.sales = s.sales.value_or(Decimal4()) + *sales;
            s.costOfDaysWithSales += dayLabourCost(d);
            ++s.daysWithSales;
        }
    }
    return s;
}

std::optional<Decimal4> WeekOverview::Span::labourPercent() const
{
    return Planning::labourPercent(costOfDaysWithSales, sales);
}

QString WeekOverview::shiftTimes(const ShiftRecord& shift)
{
    const QLocale locale;
    return locale.toString(shift.start.time(), QLocale::ShortFormat) + QStringLiteral(" - ")
        + locale.toString(shift.end.time(), QLocale::ShortFormat);
}

QString WeekOverview::shiftLine(const ShiftRecord& shift)
{
    return shiftTimes(shift) + QLatin1Char(' ') + shift.positionName();
}

QString WeekOverview::compactTime(QTime t)
{
    const QLocale locale;
    // A short format with no AM/PM marker marks a 24 hour locale, which keeps its own format.
    if (!locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive))
        return locale.toString(t, QLocale::ShortFormat);
    // The shop's 12 hour habit: "11a", "7:30p", "12p" for noon.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString s = QString::number(h12);
    if (t.minute() != 0)
        s += u':' + QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0'));
    return s + (t.hour() < 12 ? u'a' : u'p');
}

QString WeekOverview::compactTimes(const ShiftRecord& shift)
{
    return compactTime(shift.start.time()) + QChar(0x2013) + compactTime(shift.end.time());
}

QString WeekOverview::dayTitle(QDate day)
{
    // The weekday name follows the locale, the date the app's short format.
    return QLocale().toString(day, QStringLiteral("ddd ")) + LocaleFormat::shortDate(day);
}
