#pragma once

#include "Labour.h"
#include "WorkHours.h"

// The program's own preferences, kept per user with QSettings in an INI file
// of the user's configuration folder. The shop's settings file is not
// touched: it stays read only.
namespace Preferences {

Planning::Limits limits();
void setLimits(const Planning::Limits& limits);

// The overtime multiplier (1.5 unless changed; 1.0 when overtime is not
// priced), the labour % target range and the weekly labour budget.
Planning::LabourSettings labour();
void setLabour(const Planning::LabourSettings& labour);

} // namespace Preferences
