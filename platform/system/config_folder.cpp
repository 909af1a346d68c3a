/*
 * Resolves the user's configuration folder: an absolute XDG_CONFIG_HOME, else .config under the
 * home folder. The home folder comes from a non-empty HOME, then the password database, then the
 * root folder.
 */
#include "platform/system/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::system {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A failed lookup, or a user without an entry or home, falls back to the root folder.
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return "/";
}

}  // namespace

std::filesystem::path user_config_folder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    const std::filesystem::path p(xdg);
    if (p.is_absolute()) return p;  // relative values are to be ignored
  }
  return home_folder() / ".config";
}

std::filesystem::path program_config_folder(std::string_view program) {
  return user_config_folder() / program;
}

}  // namespace platform::system
