#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>

// How many employees are on in each slot of the timeline, per position.
namespace Planning {

struct StaffedShift {
    int serverId = 0;
    int positionId = 0;
    QDateTime start; // wall clock, Qt::UTC
    QDateTime end;
    bool open = false; // an open shift: needed, nobody on it yet
};

struct SlotStaff {
    int total = 0; // employees on, each counted once
    int needed = 0; // open shifts on, each counted: people still wanted
    QList<QPair<int, int>> perPosition; // position id and employees on, by position id
};

// Slot k covers the unit minutes from (firstSlot + k) * unit after midnight of
// day. A shift is on in a slot when they share some time: a shift ending as
// the slot starts is not. Open shifts add to needed only, never to the
// employees on.
QList<SlotStaff> staffing(QDate day, int unit, int firstSlot, int slotCount, const QList<StaffedShift>& shifts);

} // namespace Planning
