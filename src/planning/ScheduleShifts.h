#pragma once

#include "data/LabourStore.h"
#include "data/ScheduleData.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

// One shift of a schedule as the exports and the week overview need it:
// plain values, no database handle, so they can be made and checked
// without a window or a server.
struct ShiftRecord : ScheduleData::ShiftRow {
    // Of hours, those priced as overtime, and what they cost at the
    // multiplier; zero until the labour figures are added.
    Decimal4 overtimeHours;
    Decimal4 overtimeCost;

    // As the timeline shows them, on one line: "(employee no longer on
    // file)" for a shift whose employee is gone.
    QString employeeName() const;
    QString positionName() const;
    Decimal4 cost() const { return rate * hours; }
    Decimal4 regularCost() const { return rate * (hours - overtimeHours); }
    // What the shift costs with its overtime priced.
    Decimal4 labourCost() const { return regularCost() + overtimeCost; }
    QColor color() const;
};

// A name on one line: a line break stored in a name must not split a row
// of a hand-out.
QString oneLine(const QString& text);

// "Yes" or "No", as the report prints the closing flag.
QString closingText(bool closing);

struct ScheduleShifts : ScheduleData::Schedule {
    // In order of day, then start.
    std::vector<ShiftRecord> shifts;
    // Projected sales of the days that have a figure.
    LabourStore::DaySales sales;
    // The manager's notes on days of the schedule.
    NoteStore::DayNotes dayNotes;
    QString dayNote(QDate day) const;

    ScheduleShifts() = default;
    // The schedule as the data floor read it.
    explicit ScheduleShifts(ScheduleData::ScheduleRows rows);

    // From start to end, widened to any shift outside; invalid without either.
    struct Days {
        QDate first;
        QDate last;
    };
    Days days() const;
};

// The text colour for a position's colour: navy on light, white on dark.
QColor contrastTextColor(const QColor& background);
