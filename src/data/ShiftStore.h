#pragma once

#include "FbValue.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FbConnection;
class FbQuery;
class FbTransaction;
class ScopedQuery;

// The writes of one shift (a row of Schedule). Each runs in one transaction
// of its own that first checks, in that transaction, what the write builds
// on: the schedule, employee and position of a new shift, and for a change
// or a delete that the row still holds what this workstation loaded. What
// another workstation changed meanwhile is never overwritten silently.
class ShiftStore {
public:
    struct Times {
        QDateTime start; // wall clock, Qt::UTC
        QDateTime end;
        bool operator==(const Times&) const = default;
    };

    // A shift as loaded from, or to be written to, the database.
    struct Shift {
        int id = 0; // ScheduleID; set by insert
        int schedulerId = 0;
        int serverId = 0;
        int positionId = 0;
        QDate date; // ScheduleDate
        Times times;
        FbValue closing; // ScheduleClose; the point-of-sale product may leave it null
        FbValue rate; // a Decimal4 or plain decimal text
        FbValue hours; // TotalHours, likewise
        QString note; // the manager's note; written with the shift
    };

    enum class Outcome {
        Saved,
        ScheduleGone, // the schedule the shift belongs to was deleted
        EmployeeGone,
        PositionGone,
        ChangedElsewhere, // another workstation changed the shift since it was loaded
        DeletedElsewhere, // another workstation deleted it
    };

    // Works on db; the program's own connection when none is given.
    ShiftStore();
    explicit ShiftStore(FbConnection& db) : m_db(db) {}

    // "SELECT <every column of a Shift> FROM Schedule ", and the Shift of a
    // row read with it.
    static const QString SelectColumns;
    static Shift fromRow(const FbQuery& q);

    // The shift as it is in the database now; nullopt when there is none.
    std::optional<Shift> load(int id);

    // The shift the edit dialog starts from, read in a snapshot transaction
    // of its own that stays open while the dialog shows (until close() or
    // the end of this). Its row carries no note.
    class EditRead {
    public:
        explicit EditRead(int id);
        ~EditRead();
        EditRead(const EditRead&) = delete;
        EditRead& operator=(const EditRead&) = delete;
        // nullopt when there is no such shift.
        const std::optional<Shift>& row() const { return m_row; }
        void close();

    private:
        std::unique_ptr<ScopedQuery> m_query;
        std::optional<Shift> m_row;
    };

    // A new shift; s.id is set when it is saved.
    Outcome insert(Shift& s);
    // Writes now over the shift when it still has the times, employee,
    // position, closing flag and rate of loaded; now.date, when valid, is
    // the shift's day (a shift moved to another day).
    Outcome update(const Shift& loaded, const Shift& now);
    // New times and hours for shift id, when it still has loadedTimes.
    Outcome moveTimes(int id, const Times& loadedTimes, const Times& now, const FbValue& hours);
    // Deletes shift loaded.id when it still holds everything loaded holds
    // (times, day, schedule, employee, position, closing flag and rate).
    Outcome remove(const Shift& loaded);

    // The same writes inside a transaction of the caller's, so that several
    // rows go in together or not at all.
    static Outcome insertIn(FbTransaction& tr, Shift& s);
    static Outcome updateIn(FbTransaction& tr, const Shift& loaded, const Shift& now);
    static Outcome removeIn(FbTransaction& tr, const Shift& loaded);
    // Runs body in one transaction, committed only when it returns Saved; a
    // lock held elsewhere is told in the shift's words.
    Outcome transact(const std::function<Outcome(FbTransaction&)>& body);

    // What the user is told for an outcome other than Saved.
    static QString message(Outcome o);
    // The text a lock conflict on a shift starts with.
    static QString busyMessage();
    // ... and one on the employee (EmployeeGone) or position (PositionGone)
    // a new shift needs, which another workstation is changing or deleting.
    static QString recordBusyMessage(Outcome about);

private:
    static std::optional<Outcome> targetsGone(FbTransaction& tr, const Shift& loaded, const Shift& now, int server);
    FbConnection& m_db;
};
