/*
 * Builds the config file's path and the SoftPath text from the program folder.
 */
#include "client/formats/config_layout.h"

namespace tolvane::market {

std::filesystem::path ConfigFilePath(const std::filesystem::path& exe_folder) {
  return exe_folder / kConfigFileName;
}

std::string SoftPathText(const std::filesystem::path& exe_folder) {
  std::string text = exe_folder.string();
  // An empty path gives "/", and "/opt/app" gives "/opt/app/".
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace tolvane::market
