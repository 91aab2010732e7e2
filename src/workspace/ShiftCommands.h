#pragma once

#include "CheckedCommand.h"
#include "data/ShiftStore.h"

#include <QString>
#include <QUndoCommand>
#include <memory>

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

} // namespace ShiftCommands
