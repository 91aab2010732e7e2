#pragma once

#include "data/PositionColor.h"

#include <array>

namespace PositionColors {

// The forty cells of the positions editor's palette, in order.
extern const std::array<quint32, 40> Palette;

} // namespace PositionColors
