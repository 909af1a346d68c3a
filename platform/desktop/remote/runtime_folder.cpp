/*
 * Works out the per-user runtime folder from the identity's suite and the environment, then
 * creates and checks it before handing it out. runtime_folder picks a suite override first, then
 * $XDG_RUNTIME_DIR when usable_base accepts it, else a /tmp path carrying the effective uid.
 * Whichever path is chosen goes through ensure_private_folder, which throws through refuse at the
 * first check that fails.
 */
#include "platform/desktop/remote/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/desktop/app_identity.h"

namespace platform::desktop {
namespace {

[[noreturn]] void refuse(const std::filesystem::path& folder, const std::string& why) {
  throw std::runtime_error("runtime folder " + folder.string() + ": " + why);
}

// $XDG_RUNTIME_DIR is only used when it is a directory of our own.
bool usable_base(const char* path) {
  struct stat st {};
  // stat follows links, so the XDG base may be a symlink to an owned directory; a relative value
  // is not used.
  return path[0] == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

void ensure_private_folder(const std::filesystem::path& folder) {
  if (folder.empty() || !folder.is_absolute()) refuse(folder, "not an absolute path");
  // EEXIST is tolerated so that an existing folder goes on to the checks below; umask can only
  // narrow the 0700 mode.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    refuse(folder, std::string("cannot create: ") + std::strerror(errno));
  struct stat st {};
  // lstat does not follow links, so a symlink planted at the path counts as not a directory.
  if (::lstat(folder.c_str(), &st) != 0)
    refuse(folder, std::string("cannot inspect: ") + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) refuse(folder, "not a directory");
  if (st.st_uid != ::geteuid()) refuse(folder, "owned by another user");
  // Any group or other bit refuses: mode 0755 fails here, 0700 passes.
  if ((st.st_mode & 077) != 0) refuse(folder, "accessible to group or others");
}

std::filesystem::path runtime_folder() {
  const std::string& suite = app_identity().suite;
  if (suite.empty()) throw std::runtime_error("runtime folder: the program's identity names no suite");
  std::filesystem::path folder;
  if (const char* over = suite_env("DESKTOP"); over && *over) {
    folder = over;
  } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && usable_base(xdg)) {
    folder = std::filesystem::path(xdg) / suite;
  } else {
    // Suite "x" with euid 1000 gives /tmp/x-1000.
    folder = "/tmp/" + suite + "-" + std::to_string(::geteuid());
  }
  ensure_private_folder(folder);
  return folder;
}

}  // namespace platform::desktop
