#pragma once

#include "Decimal4.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class FbConnection;
class FbTransaction;

// Plain rows of the scheduler's own tables: when an employee can work,
// time off, and an employee's own weekly limit.
namespace Planning {

// A weekly stretch on weekday (1 Monday .. 7 Sunday) from startMinute to
// endMinute (minutes from midnight, up to 1440), from validFrom on if set.
struct Availability {
    enum Kind { Unavailable = 1, Prefers = 2 };
    int serverId = 0;
    int weekday = 1;
    int startMinute = 0;
    int endMinute = 0;
    Kind kind = Unavailable;
    QDate validFrom;
    bool appliesOn(QDate day) const { return day.dayOfWeek() == weekday && (!validFrom.isValid() || day >= validFrom); }
    bool operator==(const Availability&) const = default;
};

struct TimeOff {
    enum State { Requested = 0, Approved = 1, Refused = 2 };
    int id = 0; // 0 until stored
    int serverId = 0;
    QDateTime start; // wall clock, Qt::UTC
    QDateTime end;
    QString reason;
    State state = Requested;
    bool operator==(const TimeOff&) const = default;
};

// What one employee has in those tables.
struct StaffRecords {
    QList<Availability> availability;
    QList<TimeOff> timeOff;
    std::optional<Decimal4> weeklyLimit;
};

} // namespace Planning

// Reads and writes availability, time off and per-employee limits. Rows of
// employees that no longer exist are left out of every read (the
// point-of-sale product deletes employees without knowing of these tables)
// and removed by removeOrphans.
class AvailabilityStore {
public:
    // An employee who holds a position, with what the rules need to know.
    struct Holder {
        int serverId = 0;
        QString name;
        bool active = true;
        Decimal4 rate;
        std::optional<Decimal4> weeklyLimit;
    };
    // A shift of any schedule, as the rules see it.
    struct ShiftRow {
        int id = 0;
        int serverId = 0;
        int positionId = 0;
        int schedulerId = 0;
        QDateTime start;
        QDateTime end;
        Decimal4 hours;
        QString positionName;
        QString scheduleName;
    };
    // Everything "who can take this shift" needs.
    struct PositionWeek {
        QList<Holder> holders;
        QList<ShiftRow> shifts;
        QHash<int, Planning::StaffRecords> records;
    };

    AvailabilityStore(); // the program's connection
    explicit AvailabilityStore(FbConnection& db) : m_db(db) {}

    // One employee's records, in the employee editor's transaction.
    Planning::StaffRecords load(FbTransaction& tr, int serverId);
    // Replaces the employee's records with r, in tr (not committed here).
    void save(FbTransaction& tr, int serverId, const Planning::StaffRecords& r);

    // The records of the employees in serverIds (every employee when empty)
    // that matter from first to last.
    QHash<int, Planning::StaffRecords> recordsBetween(QDate first, QDate last, const QList<int>& serverIds = {});
    // The holders of positionId, with their shifts, availability and time off
    // from first to last: one kept statement in the shared reading
    // transaction, so one execute and one fetch on the wire.
    PositionWeek positionWeek(int positionId, QDate first, QDate last);

    // Deletes the rows of employees that are gone; the number deleted.
    qint64 removeOrphans();

    // Statements run by this store since the program started, for the bench.
    static qint64 statementsRun();

private:
    FbConnection& m_db;
};
