#include "data/Store.h"

// "SELECT" in a comment is no statement.
void Dialog::save()
{
    if (position < 0)
        error(QStringLiteral("Please select a Position"));
    if (ask(QStringLiteral("You are about to delete a Shift from the current Schedule; update the list?")))
        Store::remove(id);
}
