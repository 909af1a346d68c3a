// Icons of windows and tray icons are named by a resource id ("103") or a
// file name. A resource id is the PNG of that number in the "icons" folder
// beside the executable; a relative file name is taken from beside it too.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform::desktop {

std::filesystem::path icon_file(std::string_view icon);

}  // namespace platform::desktop
