#pragma once

#include "Decimal4.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class FbConnection;
class FbTransaction;

// Open shifts (QS_OPEN_SHIFTS) and what a fill of them reads and writes, as
// plain rows. An open shift becomes a row of Schedule only when it is given
// to an employee.
class OpenShiftStore {
public:
    struct OpenShift {
        int id = 0;
        int schedulerId = 0;
        int positionId = 0;
        QDate date; // the day of its start
        QDateTime start; // wall clock, Qt::UTC
        QDateTime end;
        bool operator==(const OpenShift&) const = default;
    };

    // What a fill of one schedule's open shifts works from, read in one
    // snapshot: the open shifts, the employees and their positions, what
    // they already work from `margin` days before the schedule to as many
    // after, their approved time off and their weekly availability.
    struct Facts {
        struct Employee {
            int serverId = 0;
            QString name;
            bool active = true;
            std::optional<Decimal4> weeklyLimit; // their own; else the preference's
        };
        struct Rate {
            int serverId = 0;
            int positionId = 0;
            Decimal4 rate;
        };
        struct Worked {
            int serverId = 0;
            QDate date;
            QDateTime start;
            QDateTime end;
            Decimal4 hours;
            int scheduleId = 0;
            int schedulerId = 0;
            int positionId = 0;
            Decimal4 rate;
            bool operator==(const Worked&) const = default;
        };
        struct TimeOff {
            int serverId = 0;
            QDateTime start;
            QDateTime end;
        };
        struct Weekly {
            int serverId = 0;
            int weekday = 1; // 1 Monday .. 7 Sunday
            int startMinute = 0;
            int endMinute = 0;
            bool preferred = false; // else unavailable
            QDate validFrom; // null: always
        };
        int schedulerId = 0;
        QDate first; // the schedule's days
        QDate last;
        QList<OpenShift> open;
        QList<Employee> employees;
        QList<Rate> rates;
        QList<Worked> worked;
        QList<TimeOff> timeOff;
        QList<Weekly> availability;
        QHash<int, QString> positionNames;
        QSet<int> locked; // the schedule's shifts the manager locked
    };

    struct Take {
        int openShiftId = 0;
        int serverId = 0;
    };
    // A take written: the Schedule row it made and the open shift it was.
    struct Placed {
        int scheduleId = 0;
        int serverId = 0;
        OpenShift was;
    };

    // A shift of the schedule given to another employee by a re-plan. The
    // write fills in the rates: the one it had and the new employee's for
    // the position.
    struct Move {
        int scheduleId = 0;
        int positionId = 0;
        QDateTime start;
        QDateTime end;
        int fromServerId = 0;
        int toServerId = 0;
        Decimal4 fromRate;
        Decimal4 toRate;
    };

    enum class Outcome {
        Saved,
        ChangedElsewhere, // another workstation changed what the proposal was made from
        OpenShiftChanged, // the open shift is no longer as this workstation loaded it
    };

    struct Position {
        int id = 0;
        QString name;
        qint64 color = 0; // as stored
    };

    OpenShiftStore();

    // Its length in hours, as a shift's TotalHours holds it.
    static Decimal4 hours(const OpenShift& s);

    explicit OpenShiftStore(FbConnection& db) : m_db(db) {}

    // The schedule's open shifts by start: what the workspace's day and
    // week statements are held to.
    QList<OpenShift> ofSchedule(int schedulerId);
    // Sets s.id; false when the schedule is gone.
    bool add(OpenShift& s);
    // False when it is gone already.
    bool remove(int id);

    // Checked writes: each names the open shift as this workstation loaded it
    // and writes only while it is still so.
    Outcome move(const OpenShift& loaded, const OpenShift& now);
    Outcome remove(const OpenShift& loaded);
    // Gives the open shift to serverId: in one transaction it becomes a
    // Schedule row at their rate for the position; *placed says which.
    Outcome assign(const OpenShift& loaded, int serverId, Placed* placed);

    Facts facts(int schedulerId, int margin);

    // In one transaction: reads the facts again, and when every open shift
    // of the takes is still there as it was and stillAllowed accepts the
    // facts, moves each take into Schedule with the employee's rate for the
    // position. Otherwise writes nothing.
    Outcome accept(int schedulerId, int margin, const QList<Take>& takes,
                   const std::function<bool(const Facts&)>& stillAllowed, QList<Placed>* placed);
    // As accept, and in the same transaction each move, while its shift is
    // still worked by its employee at the position and times it had.
    Outcome accept(int schedulerId, int margin, const QList<Take>& takes, QList<Move>& moves,
                   const std::function<bool(const Facts&)>& stillAllowed, QList<Placed>* placed);
    // Takes back what accept wrote: the Schedule rows, when still as written,
    // become open shifts again (under new ids). Otherwise writes nothing.
    Outcome giveBack(QList<Placed>& placed);
    // As giveBack, and each move taken back (the shift to its employee and
    // rate before), in one transaction; nothing when one of them changed.
    Outcome giveBack(QList<Placed>& placed, const QList<Move>& moves);

    static QString message(Outcome o);

private:
    Facts factsIn(FbTransaction& tr, int schedulerId, int margin);

    FbConnection& m_db;
};
