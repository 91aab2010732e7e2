#pragma once

#include "data/ShiftStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// The shifts last copied, kept for pasting. The rows are kept as copied; a
// paste places them again relative to the earliest of them, so several
// shifts keep their distances in days and hours and each its length,
// position, closing flag and hours.
namespace Planning {

// Where a paste lands.
struct PasteTarget {
    int schedulerId = 0;
    QDate day; // where the earliest copied shift lands
    // Its start there; none keeps every shift's time of day.
    std::optional<QTime> start;
    // The employee the shifts go to; 0 keeps each shift's own. Only a copy
    // of one employee's shifts goes to another employee: the shifts of
    // several people keep their people.
    int serverId = 0;
};

class ShiftClipboard {
public:
    // The one the whole program shares.
    static ShiftClipboard& shared();

    // shifts as copied; lines is what other programs get as text, one line
    // per shift.
    void set(QList<ShiftStore::Shift> shifts, const QString& text = QString());
    const QList<ShiftStore::Shift>& shifts() const { return m_shifts; }
    QString text() const { return m_text; }
    bool isEmpty() const { return m_shifts.isEmpty(); }
    void clear() { set({}); }

    // The copied shifts placed at target: new rows (no id) of the target's
    // schedule. The rates stay as copied; a change of employee is for the
    // caller to price.
    static QList<ShiftStore::Shift> placed(const QList<ShiftStore::Shift>& copied, const PasteTarget& target);
    QList<ShiftStore::Shift> placed(const PasteTarget& target) const { return placed(m_shifts, target); }

    // The same shifts a number of days later (a duplicate onto the next day
    // is days = 1), in the same schedule.
    static QList<ShiftStore::Shift> shiftedByDays(const QList<ShiftStore::Shift>& shifts, int days);

private:
    QList<ShiftStore::Shift> m_shifts;
    QString m_text;
};

} // namespace Planning
