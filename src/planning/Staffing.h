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
};

struct SlotStaff {
    int total = 0; // employees on, each counted once
    QList<QPair<int, int>> perPosition; // position id and employees on, by position id
};

// Slot k covers the unit minutes from (firstSlot + k) * unit after midnight of
// day. A shift is on in a slot when they share some time: a shift ending as
// the slot starts is not.
QList<SlotStaff> staffing(QDate day, int unit, int firstSlot, int slotCount, const QList<StaffedShift>& shifts);

} // namespace Planning
