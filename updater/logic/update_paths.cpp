#include "updater/logic/update_paths.h"

namespace morvask {

UpdatePaths PathsFor(std::string_view soft_path, const std::filesystem::path& own_folder) {
  std::filesystem::path folder(soft_path);
  if (soft_path.empty() || !folder.is_absolute()) folder = own_folder;
  return {folder.lexically_normal()};
}

}  // namespace morvask
