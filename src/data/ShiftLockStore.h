#pragma once

#include <QSet>
#include <QString>

class FbConnection;
class FbTransaction;

// Shifts the manager has locked against a re-plan (QS_SHIFT_LOCKS), by
// ScheduleID. The workspace reads a schedule's locks with its day and week
// (WorkspaceData); this is the write, and the read a fill makes.
class ShiftLockStore {
public:
    enum class Outcome {
        Saved,
        ShiftGone, // the shift was deleted on another workstation
    };

    ShiftLockStore();
    explicit ShiftLockStore(FbConnection& db) : m_db(db) {}

    // Locks or unlocks the shift, in one transaction that finds it still
    // there; locking a locked shift (or unlocking an unlocked one) is no
    // change and no error.
    Outcome setLocked(int scheduleId, bool locked);
    // The locked shifts of a schedule.
    QSet<int> lockedOf(int schedulerId);
    static QSet<int> lockedIn(FbTransaction& tr, int schedulerId);

    // Drops the locks of a schedule's shifts (0: every lock); run before its
    // shifts are deleted, in the same transaction.
    static QString deleteOfScheduleSql(int schedulerId);
    static QString message(Outcome o);

private:
    FbConnection& m_db;
};
