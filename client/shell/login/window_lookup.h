// Named controls of another kit window of this thread, found by its handle.
#pragma once

#include <string_view>

#include "platform/desktop/message.h"
#include "platform/kit/control.h"

namespace tolvane::shell {

// The control, or nullptr when the window is 0, gone, not a kit window or
// has no such control.
platform::kit::Control* FindControlIn(platform::desktop::Hwnd window, std::string_view name);

}  // namespace tolvane::shell
