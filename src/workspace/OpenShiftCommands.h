#pragma once

#include "CheckedCommand.h"
#include "data/OpenShiftStore.h"


// The undo steps of open shifts: made, deleted, moved or stretched, and given
// to an employee, each through OpenShiftStore's checked writes.
namespace OpenShiftCommands {

using Base = CheckedCommand<OpenShiftStore::Outcome, &OpenShiftStore::message>;
using Key = Base::Key;

// The open shift as it is now, under the key's id.
inline OpenShiftStore::OpenShift atKey(OpenShiftStore::OpenShift s, const Key& key)
{
    s.id = *key;
    return s;
}

// A new open shift (forward) or a deleted one (backward).
class Presence : public Base {
public:
    Presence(Key key, const QString& text, QString* refusal, const OpenShiftStore::OpenShift& row, bool created)
        : Base(std::move(key), text, refusal), m_row(row), m_created(created)
    {
    }

protected:
    OpenShiftStore::Outcome forward() override { return m_created ? insert() : remove(); }
    OpenShiftStore::Outcome backward() override { return m_created ? remove() : insert(); }

private:
    OpenShiftStore::Outcome insert();
    OpenShiftStore::Outcome remove();

    OpenShiftStore::OpenShift m_row;
    bool m_created;
};

// A move or a stretch.
class Times : public Base {
public:
    Times(Key key, const QString& text, QString* refusal, const OpenShiftStore::OpenShift& before,
          const OpenShiftStore::OpenShift& after)
        : Base(std::move(key), text, refusal), m_before(before), m_after(after)
    {
    }

protected:
    OpenShiftStore::Outcome forward() override;
    OpenShiftStore::Outcome backward() override;

private:
    OpenShiftStore::OpenShift m_before, m_after;
};

// The open shift given to an employee: a shift of the schedule now. Undone,
// it is open again.
class Assign : public Base {
public:
    Assign(Key key, const QString& text, QString* refusal, const OpenShiftStore::Placed& placed)
        : Base(std::move(key), text, refusal), m_placed(placed)
    {
    }
    const OpenShiftStore::Placed& placed() const { return m_placed; }

protected:
    OpenShiftStore::Outcome forward() override;
    OpenShiftStore::Outcome backward() override;

private:
    OpenShiftStore::Placed m_placed;
};

} // namespace OpenShiftCommands
