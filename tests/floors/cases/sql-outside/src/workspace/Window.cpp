/*
 * Shows the Rate rows of CurrentPositions whose ServerID matches id.
 */
#include "data/Store.h"

void Window::load()
{
    show(Store::rows(QStringLiteral("SELECT Rate FROM CurrentPositions WHERE ServerID = ") + QString::number(id)));
}
