/*
 * Removes the Schedule row whose ScheduleID matches the given id, through run.
 */
#include "Store.h"

void Store::remove(int id)
{
    run(QStringLiteral("DELETE FROM Schedule WHERE ScheduleID = ") + QString::number(id) + QStringLiteral(";"));
}
