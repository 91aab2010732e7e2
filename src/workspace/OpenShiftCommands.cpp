/*
 * Runs each open-shift undo step as one OpenShiftStore write under the id its shared key holds
 * now; a step that makes a new row writes that row's id back into the key.
 */
#include "OpenShiftCommands.h"

namespace OpenShiftCommands {

using Outcome = OpenShiftStore::Outcome;

Outcome Presence::insert()
{
    OpenShiftStore::OpenShift row = m_row;
    // add reports only success or failure, so any failure is returned as OpenShiftChanged.
    if (!OpenShiftStore().add(row))
        return Outcome::OpenShiftChanged;
    *m_key = row.id;
    return Outcome::Saved;
}

Outcome Presence::remove()
{
    return OpenShiftStore().remove(atKey(m_row, m_key));
}

Outcome Times::forward()
{
    return OpenShiftStore().move(atKey(m_before, m_key), atKey(m_after, m_key));
}

Outcome Times::backward()
{
    return OpenShiftStore().move(atKey(m_after, m_key), atKey(m_before, m_key));
}

Outcome Assign::forward()
{
    OpenShiftStore::Placed placed;
    const Outcome o = OpenShiftStore().assign(atKey(m_placed.was, m_key), m_placed.serverId, &placed);
    if (o == Outcome::Saved)
        m_placed = placed;
    return o;
}

Outcome Assign::backward()
{
    QList<OpenShiftStore::Placed> back{m_placed};
    const Outcome o = OpenShiftStore().giveBack(back);
    if (o == Outcome::Saved) {
        // giveBack may rewrite the entry it is given, so the open row's id it leaves becomes the
        // key for later steps.
        m_placed = back.value(0);
        *m_key = m_placed.was.id;
    }
    return o;
}

} // namespace OpenShiftCommands
