#include "ShiftCommands.h"

namespace ShiftCommands {

Times::Times(Key key, const QString& text, QString* refusal, const ShiftStore::Times& before, const FbValue& hoursBefore,
             const ShiftStore::Times& after, const FbValue& hoursAfter)
    : Base(std::move(key), text, refusal), m_before(before), m_after(after), m_hoursBefore(hoursBefore),
      m_hoursAfter(hoursAfter)
{
}

ShiftStore::Outcome Times::forward()
{
    return ShiftStore().moveTimes(*m_key, m_before, m_after, m_hoursAfter);
}

ShiftStore::Outcome Times::backward()
{
    return ShiftStore().moveTimes(*m_key, m_after, m_before, m_hoursBefore);
}

Edit::Edit(Key key, const QString& text, QString* refusal, const ShiftStore::Shift& before, const ShiftStore::Shift& after)
    : Base(std::move(key), text, refusal), m_before(before), m_after(after)
{
}

ShiftStore::Outcome Edit::forward()
{
    m_before.id = m_after.id = *m_key;
    return ShiftStore().update(m_before, m_after);
}

ShiftStore::Outcome Edit::backward()
{
    m_before.id = m_after.id = *m_key;
    return ShiftStore().update(m_after, m_before);
}

Presence::Presence(Key key, const QString& text, QString* refusal, const ShiftStore::Shift& row, bool created)
    : Base(std::move(key), text, refusal), m_row(row), m_created(created)
{
}

ShiftStore::Outcome Presence::forward()
{
    return m_created ? insert() : remove();
}

ShiftStore::Outcome Presence::backward()
{
    return m_created ? remove() : insert();
}

ShiftStore::Outcome Presence::insert()
{
    ShiftStore::Shift row = m_row;
    const ShiftStore::Outcome o = ShiftStore().insert(row);
    if (o == ShiftStore::Outcome::Saved)
        *m_key = row.id;
    return o;
}

ShiftStore::Outcome Presence::remove()
{
    ShiftStore::Shift row = m_row;
    row.id = *m_key;
    return ShiftStore().remove(row);
}

} // namespace ShiftCommands
