/*
 * Finds the running executable's folder through /proc/self/exe and creates the temp and info work
 * folders under it.
 */
#include "client/folder/exe_folder.h"

#include <system_error>

namespace tolvane {

std::filesystem::path FindExeFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current working folder is returned instead.
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

bool EnsureWorkFolders(const std::filesystem::path& exe_folder, std::string* error) {
  // Stops at the first folder that cannot be made; a folder that already exists is no error.
  for (const char* name : {"temp", "info"}) {
    std::error_code ec;
    std::filesystem::create_directories(exe_folder / name, ec);
    if (ec) {
      if (error) *error = "创建文件夹失败: " + (exe_folder / name).string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace tolvane
