/*
 * Keeps the skin folder for the whole process behind one mutex, so the setter and readers on any
 * thread trade whole copies of the path. A read before any set gives an empty path.
 */
#include "platform/kit/skin_folder.h"

#include <mutex>

namespace platform::kit {

namespace {
std::mutex& folder_mutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& folder_value() {
  static auto* p = new std::filesystem::path();  // never destroyed: read at any time
  return *p;
}
}  // namespace

void set_skin_folder(const std::filesystem::path& folder) {
  std::lock_guard lock(folder_mutex());
  folder_value() = folder;
}

std::filesystem::path skin_folder() {
  std::lock_guard lock(folder_mutex());
  return folder_value();
}

}  // namespace platform::kit
