#pragma once

#include "planning/ScheduleShifts.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The week at a glance: one row per employee with shifts in the schedule,
// one column per day, each cell the shifts of that day, and the totals of
// hours and labour cost per employee and per day.
class WeekOverview {
public:
    struct Row {
        int serverId = 0;
        QString name;
        QString firstName;
        QString lastName;
        bool onFile = true;
        std::vector<std::vector<int>> cells; // per day: indexes into shifts(), by start
        Decimal4 hours;
        Decimal4 cost;
        Decimal4 overtimeHours;
        Decimal4 overtimeCost;
    };

    WeekOverview() = default;
    explicit WeekOverview(ScheduleShifts data);

    const ScheduleShifts& schedule() const { return m_data; }
    const std::vector<ShiftRecord>& shifts() const { return m_data.shifts; }
    // Every day from the schedule's start to its end, widened to any shift outside.
    const std::vector<QDate>& days() const { return m_days; }
    const std::vector<Row>& rows() const { return m_rows; }
    Decimal4 dayHours(int day) const { return m_dayHours.at(day); }
    Decimal4 dayCost(int day) const { return m_dayCost.at(day); }
    Decimal4 totalHours() const { return m_totalHours; }
    Decimal4 totalCost() const { return m_totalCost; }
    int dayIndex(QDate day) const; // -1 outside

    // Labour against sales, once the schedule's labour figures are added:
    // cost with overtime priced, split into regular and overtime.
    Decimal4 dayRegularCost(int day) const { return m_dayRegular.at(day); }
    Decimal4 dayOvertimeHours(int day) const { return m_dayOvertimeHours.at(day); }
    Decimal4 dayOvertimeCost(int day) const { return m_dayOvertimeCost.at(day); }
    Decimal4 dayLabourCost(int day) const { return dayRegularCost(day) + dayOvertimeCost(day); }
    std::optional<Decimal4> daySales(int day) const;
    std::optional<Decimal4> dayLabourPercent(int day) const;
    bool hasSales() const { return !m_data.sales.empty(); }
    // Over the days first..last (indexes, both included): the labour cost and
    // sales of the days that have sales, and their labour share.
    struct Span {
        Decimal4 regularCost;
        Decimal4 overtimeHours;
        Decimal4 overtimeCost;
        Decimal4 labourCost() const { return regularCost + overtimeCost; }
        std::optional<Decimal4> sales; // none when no day has a figure
        Decimal4 costOfDaysWithSales;
        int daysWithSales = 0;
        std::optional<Decimal4> labourPercent() const;
    };
    Span span(int first, int last) const;
    Span total() const { return m_days.empty() ? Span() : span(0, int(m_days.size()) - 1); }

    // "9:00 AM - 5:00 PM Cook": what a cell shows of one shift.
    static QString shiftLine(const ShiftRecord& shift);
    // "9:00 AM - 5:00 PM"
    static QString shiftTimes(const ShiftRecord& shift);
    // A day as the column headers show it: "Mon 1/5/2026".
    static QString dayTitle(QDate day);

private:
    ScheduleShifts m_data;
    std::vector<QDate> m_days;
    std::vector<Row> m_rows;
    std::vector<Decimal4> m_dayHours;
    std::vector<Decimal4> m_dayCost;
    std::vector<Decimal4> m_dayRegular;
    std::vector<Decimal4> m_dayOvertimeHours;
    std::vector<Decimal4> m_dayOvertimeCost;
    Decimal4 m_totalHours;
    Decimal4 m_totalCost;
};
