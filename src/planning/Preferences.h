#pragma once

#include "WorkHours.h"

// The program's own preferences, kept per user with QSettings in an INI file
// of the user's configuration folder. The shop's settings file is not
// touched: it stays read only.
namespace Preferences {

Planning::Limits limits();
void setLimits(const Planning::Limits& limits);

} // namespace Preferences
