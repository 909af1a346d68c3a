// Where a drop-down menu goes: at its drop point, moved up when it runs off
// the bottom of the work area and left when it runs off the right; a menu
// taller (wider) than the work area goes to the work area's top (left).
// Only the bottom and right edges are corrected.
#pragma once

#include "platform/desktop/geometry.h"

namespace tolvane {

platform::desktop::Rect PlaceMenu(platform::desktop::Rect wanted, platform::desktop::Rect work);

}  // namespace tolvane
