// A window's icon for the window manager and task bars: the _NET_WM_ICON
// cardinals (width, height, then non-premultiplied ARGB rows) of the icon's
// PNG.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::desktop::x11 {

// Empty when the icon is not named or its PNG cannot be read.
std::vector<std::uint32_t> net_wm_icon(std::string_view icon);

}  // namespace platform::desktop::x11
