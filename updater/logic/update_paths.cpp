/*
 * Chooses the client's folder from SoftPath, or else the updater's own folder, and normalizes it.
 */
#include "updater/logic/update_paths.h"

namespace morvask {

UpdatePaths PathsFor(std::string_view soft_path, const std::filesystem::path& own_folder) {
  std::filesystem::path folder(soft_path);
  if (soft_path.empty() || !folder.is_absolute()) folder = own_folder;
  folder = folder.lexically_normal();
  // A folder such as "C:/x/" becomes "C:/x".
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();  // the trailing separator
  return {folder};
}

}  // namespace morvask
