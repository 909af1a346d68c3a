/*
 * Maps an icon name to a file path. Empty gives an empty path, all digits gives icons/<n>.png
 * beside the executable, a relative name resolves beside it, and an absolute name stays as it is.
 */
#include "platform/desktop/icon_file.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform::desktop {

std::filesystem::path icon_file(std::string_view icon) {
  if (icon.empty()) return {};
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  const bool number =
      std::all_of(icon.begin(), icon.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  if (number) return folder / "icons" / (std::string(icon) + ".png");
  std::filesystem::path p(icon);
  return p.is_absolute() ? p : folder / p;
}

}  // namespace platform::desktop
