// The X11 display backend (XCB): skinned top-level windows without the window
// manager's frame, painted with the kit's pixels, with pointer input going
// into the same path as injected input.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/display_backend.h"

namespace platform::desktop {

// Connects to the X server named by DISPLAY; nullptr with the reason.
std::unique_ptr<DisplayBackend> connect_x11(std::string& error);

}  // namespace platform::desktop
