#pragma once

#include "CheckedCommand.h"
#include "data/ShiftLockStore.h"

#include <functional>

// "Locked" on a shift, on or off, as one undo step through the lock store.
// shown is told what the database now holds, so that the bar and the week
// grid follow without reading the day again.
class LockCommand : public CheckedCommand<ShiftLockStore::Outcome, &ShiftLockStore::message> {
public:
    LockCommand(Key key, bool locked, QString* refusal, std::function<void(int, bool)> shown)
        : CheckedCommand(std::move(key), locked ? QStringLiteral("Lock Shift") : QStringLiteral("Unlock Shift"), refusal)
        , m_locked(locked)
        , m_shown(std::move(shown))
    {
    }

protected:
    ShiftLockStore::Outcome forward() override { return set(m_locked); }
    ShiftLockStore::Outcome backward() override { return set(!m_locked); }

private:
    ShiftLockStore::Outcome set(bool locked)
    {
        const ShiftLockStore::Outcome o = ShiftLockStore().setLocked(*m_key, locked);
        if (o == ShiftLockStore::Outcome::Saved && m_shown)
            m_shown(*m_key, locked);
        return o;
    }

    bool m_locked;
    std::function<void(int, bool)> m_shown;
};
