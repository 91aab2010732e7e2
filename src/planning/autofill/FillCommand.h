#pragma once

#include "Instance.h"
#include "data/OpenShiftStore.h"
#include "planning/WorkHours.h"

#include <QUndoCommand>

// Accepting a fill's (or a re-plan's) proposal as one undoable step. Every write goes
// through the open shift store in one transaction that reads the facts again
// and refuses when the proposal no longer keeps the rules or its shifts are
// no longer open as they were; undo gives the shifts back as open ones.
namespace Autofill {

class FillCommand : public QUndoCommand {
public:
    // Writes the proposal on store's connection; isWritten() says whether it
    // was, and refusal why not.
    // With replan, proposed is a re-plan's instance: its worked shifts given
    // to another employee are moved, those left to their own stay; undo
    // gives each moved shift back to its employee at the rate it had.
    FillCommand(OpenShiftStore& store, int schedulerId, const Instance& proposed, const QHash<int, int>& assigned,
                const Planning::Limits& limits, const ShopRules& rules, QString* refusal, bool replan = false);

    bool isWritten() const { return m_written; }
    const QList<OpenShiftStore::Placed>& placed() const { return m_placed; }
    const QList<OpenShiftStore::Move>& moves() const { return m_moves; }

    void redo() override;
    void undo() override;

private:
    bool write(const Instance& proposed, const QHash<int, int>& assigned);

    OpenShiftStore m_store;
    int m_schedulerId;
    Planning::Limits m_limits;
    ShopRules m_rules;
    QString* m_refusal;
    QList<OpenShiftStore::Placed> m_placed;
    QList<OpenShiftStore::Move> m_moves;
    bool m_replan;
    bool m_written = false;
    bool m_pushed = false;
};

} // namespace Autofill
