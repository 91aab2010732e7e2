/*
 * Carries out each shift undo step as ShiftStore or ShiftBatch writes, under the ids the shared
 * keys hold at that moment rather than the ids known when the step was made. Single-shift steps
 * write one row; Many writes a list in one batch and, on adding, hands each new id back to its
 * key. Example: a shift deleted as id 42 and undone comes back as 57; its key becomes 57, so
 * redoing the delete removes 57.
 */
#include "ShiftCommands.h"

#include "data/ShiftBatch.h"

namespace ShiftCommands {

Times::Times(Key key, const QString& text, QString* refusal, const ShiftStore::Times& before, const FbValue& hoursBefore,
             const ShiftStore::Times& after, const FbValue& hoursAfter)
    : Base(std::move(key), text, refusal), m_before(before), m_after(after), m_hoursBefore(hoursBefore),
      m_hoursAfter(hoursAfter)
{
}

ShiftStore::Outcome Times::forward()
{
    // Hours go with the target times: forward writes hoursAfter, backward hoursBefore; the times
    // the row should hold now are passed first.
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
    // Both copies take the current id, since an undone delete may have put the shift back under a
    // new one.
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
    // Inserting a copy leaves m_row's id as it was; only the key learns the new id.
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

Many::Many(std::vector<Key> keys, const QString& text, QString* refusal, Kind kind, QList<ShiftStore::Shift> before,
           QList<ShiftStore::Shift> after)
    : Base(keys.empty() ? std::make_shared<int>(0) : keys.front(), text, refusal), m_keys(std::move(keys)), m_kind(kind),
      m_before(std::move(before)), m_after(std::move(after))
{
}

ShiftStore::Outcome Many::forward()
{
    switch (m_kind) {
    case Kind::Added:
        return add(m_after);
    case Kind::Removed:
        return remove(m_before);
    case Kind::Changed:
        return change(m_before, m_after);
    }
    // Reached only if m_kind holds a value outside the enum.
    return ShiftStore::Outcome::Saved;
}

ShiftStore::Outcome Many::backward()
{
    switch (m_kind) {
    case Kind::Added:
        return remove(m_after);
    case Kind::Removed:
        return add(m_before);
    case Kind::Changed:
        return change(m_after, m_before);
    }
    return ShiftStore::Outcome::Saved;
}

void Many::withKeys(QList<ShiftStore::Shift>& rows) const
{
    // rows[i] is matched to m_keys[i] by position, so the list must not be longer than the keys.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].id = *m_keys[size_t(i)];
}

ShiftStore::Outcome Many::add(const QList<ShiftStore::Shift>& rows)
{
    QList<ShiftStore::Shift> written = rows;
    // On refusal the keys are left as they were.
    if (const auto refused = ShiftBatch().add(written))
        return refused->outcome;
    // Every command about these shifts follows them to their new ids.
    for (qsizetype i = 0; i < written.size(); ++i)
        *m_keys[size_t(i)] = written[i].id;
    return ShiftStore::Outcome::Saved;
}

ShiftStore::Outcome Many::remove(QList<ShiftStore::Shift> rows)
{
    // rows is a copy, so stamping the current ids leaves m_before and m_after untouched.
    withKeys(rows);
    const auto refused = ShiftBatch().remove(rows);
    return refused ? refused->outcome : ShiftStore::Outcome::Saved;
}

ShiftStore::Outcome Many::change(QList<ShiftStore::Shift> from, QList<ShiftStore::Shift> to)
{
    withKeys(from);
    withKeys(to);
    const auto refused = ShiftBatch().change(from, to);
    return refused ? refused->outcome : ShiftStore::Outcome::Saved;
}

} // namespace ShiftCommands
