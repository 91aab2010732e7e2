#pragma once

#include "CheckedCommand.h"
#include "data/ShiftStore.h"

#include <QString>
#include <QUndoCommand>
#include <QList>
#include <memory>
#include <vector>

// One command per kind of shift change, holding the shift before and after.
// Each undo and redo writes through ShiftStore, with the checks of any other
// write: a shift changed or deleted elsewhere since is not written over. A
// refused command says why in *refusal and makes itself obsolete, so that
// the stack drops it and stays true to the database.
namespace ShiftCommands {

// A shift's ScheduleID as it is now. Undoing a delete (or redoing a new
// shift) inserts the row again under a new id; every command about that
// shift shares the key and follows it.
using Base = CheckedCommand<ShiftStore::Outcome, &ShiftStore::message>;
using Key = Base::Key;

// A move or a stretch: new times and hours.
class Times : public Base {
public:
    Times(Key key, const QString& text, QString* refusal, const ShiftStore::Times& before, const FbValue& hoursBefore,
          const ShiftStore::Times& after, const FbValue& hoursAfter);

protected:
    ShiftStore::Outcome forward() override;
    ShiftStore::Outcome backward() override;

private:
    ShiftStore::Times m_before, m_after;
    FbValue m_hoursBefore, m_hoursAfter;
};

// A save of the shift dialog over an existing shift.
class Edit : public Base {
public:
    Edit(Key key, const QString& text, QString* refusal, const ShiftStore::Shift& before, const ShiftStore::Shift& after);

protected:
    ShiftStore::Outcome forward() override;
    ShiftStore::Outcome backward() override;

private:
    ShiftStore::Shift m_before, m_after;
};

// A new shift (forward) or a deleted one (backward): the row comes and goes.
class Presence : public Base {
public:
    Presence(Key key, const QString& text, QString* refusal, const ShiftStore::Shift& row, bool created);

protected:
    ShiftStore::Outcome forward() override;
    ShiftStore::Outcome backward() override;

private:
    ShiftStore::Outcome insert();
    ShiftStore::Outcome remove();

    ShiftStore::Shift m_row;
    bool m_created;
};

// Several shifts in one step (a paste, a copied day or week, a move, a
// delete or a change of position of a selection): every row written in one
// transaction, all of them or none. Rows are before/after pairs; a missing
// side means the row is not there (added rows have no before, deleted ones
// no after).
class Many : public Base {
public:
    enum class Kind { Added, Changed, Removed };
    // keys[i] follows rows[i]; the first key stands for the step.
    Many(std::vector<Key> keys, const QString& text, QString* refusal, Kind kind, QList<ShiftStore::Shift> before,
         QList<ShiftStore::Shift> after);
    int rows() const { return int(m_keys.size()); }

protected:
    ShiftStore::Outcome forward() override;
    ShiftStore::Outcome backward() override;

private:
    ShiftStore::Outcome add(const QList<ShiftStore::Shift>& rows);
    ShiftStore::Outcome remove(QList<ShiftStore::Shift> rows);
    ShiftStore::Outcome change(QList<ShiftStore::Shift> from, QList<ShiftStore::Shift> to);
    void withKeys(QList<ShiftStore::Shift>& rows) const;

    std::vector<Key> m_keys;
    Kind m_kind;
    QList<ShiftStore::Shift> m_before, m_after;
};

} // namespace ShiftCommands
