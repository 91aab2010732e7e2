#pragma once

#include <QDate>
#include <QStringList>

// A shop's busy week for "who can take this shift": employees who all hold
// one position, a week of shifts spread over them, every employee
// unavailable one evening and every fifth off one day. The statements that
// make it, to run in one transaction on a shop database.
struct BusyWeek {
    int positionId = 90; // ids clear of the demo shop's
    int schedulerId = 90;
    int firstServerId = 1001;
    int employees = 60;
    int shifts = 400;
    QDate monday = QDate(2026, 3, 9);

    QStringList statements() const;
};
