/*
 * Makes an accepted fill or re-plan proposal one undoable step on the open shift store. The
 * constructor writes the proposal at once, so the first redo from the push does nothing. Undo
 * gives placed and moved shifts back, and a later redo rebuilds a proposal from them and writes it
 * again. A refused write or give-back marks the command obsolete and, when a refusal string was
 * given, fills it.
 */
#include "FillCommand.h"

#include "Roster.h"
#include "ShopInstance.h"

namespace Autofill {

FillCommand::FillCommand(OpenShiftStore& store, int schedulerId, const Instance& proposed,
                         const QHash<int, int>& assigned, const Planning::Limits& limits, const ShopRules& rules,
                         QString* refusal, bool replan)
    : QUndoCommand(replan ? QStringLiteral("Re-plan") : QStringLiteral("Fill %1 open shifts").arg(assigned.size()))
    , m_store(store)
    , m_schedulerId(schedulerId)
    , m_limits(limits)
    , m_rules(rules)
    , m_refusal(refusal)
    , m_replan(replan)
{
    QHash<int, OpenShift> byId;
    for (const OpenShift& s : proposed.shifts)
        byId.insert(s.id, s);
    for (auto it = assigned.begin(); it != assigned.end(); ++it) {
        // A key missing from proposed gives a default shift whose current is 0, so it makes no
        // move.
        const OpenShift s = byId.value(it.key());
        // Only a worked shift given to someone else becomes a move; an open shift, or a worked one
        // kept by its own employee, makes none.
        if (s.current != 0 && s.current != it.value())
            m_moves << OpenShiftStore::Move{-s.id, s.positionId, s.start, s.end, s.current, it.value(), {}, {}};
    }
    m_written = write(proposed, assigned);
}

bool FillCommand::write(const Instance& proposed, const QHash<int, int>& assigned)
{
    QList<OpenShiftStore::Take> takes;
    for (auto it = assigned.begin(); it != assigned.end(); ++it) {
        // Positive keys are open shifts to take; negative ones are worked shifts, which go in as
        // the moves built in the constructor.
        if (it.key() > 0)
            takes << OpenShiftStore::Take{it.key(), it.value()};
    }
    const auto o = m_store.accept(
        m_schedulerId, factsMargin, takes, m_moves,
        [&](const OpenShiftStore::Facts& now) {
            // The store passes the facts it read inside its transaction, and the write goes
            // through only if the proposal still holds on an instance rebuilt from them.
            return stillHolds(proposed, assigned, instanceFrom(now, m_limits, m_rules, m_replan));
        },
        &m_placed);
    if (o != OpenShiftStore::Outcome::Saved && m_refusal)
        *m_refusal = OpenShiftStore::message(o);
    return o == OpenShiftStore::Outcome::Saved;
}

void FillCommand::redo()
{
    // The first redo comes from the push, after the proposal was written.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    // Again the shifts given back by undo, under their new ids, and the
    // moves, each from the employee it went back to.
    Instance proposed;
    QHash<int, int> assigned;
    for (const OpenShiftStore::Placed& p : m_placed) {
        proposed.shifts << OpenShift{p.was.id, p.was.positionId, p.was.start, p.was.end};
        assigned.insert(p.was.id, p.serverId);
    }
    for (const OpenShiftStore::Move& m : m_moves) {
        proposed.shifts << OpenShift{-m.scheduleId, m.positionId, m.start, m.end, m.fromServerId};
        assigned.insert(-m.scheduleId, m.toServerId);
    }
    // A redo that can no longer be written is marked obsolete so the undo stack drops it rather
    // than keeping a step it cannot replay.
    if (!write(proposed, assigned))
        setObsolete(true);
}

void FillCommand::undo()
{
    if (m_store.giveBack(m_placed, m_moves) != OpenShiftStore::Outcome::Saved) {
        if (m_refusal)
            *m_refusal = QStringLiteral("The filled shifts were changed since; they are left as they are.");
        setObsolete(true);
    }
}

} // namespace Autofill
