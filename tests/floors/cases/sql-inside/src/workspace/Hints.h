/*
 * Gives the workspace one fixed hint on updating the schedule grid.
 */
#pragma once

inline QString hint() { return QStringLiteral("Select shifts from the timeline, then Update Schedule Grid"); }
