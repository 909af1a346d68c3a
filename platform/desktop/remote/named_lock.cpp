/*
 * Takes a per-user single-instance lock as a non-blocking exclusive flock on "<name>.lock" in the
 * runtime folder. acquire checks the name, builds the path, opens the file and tries the lock
 * once. Each failure comes back as a Result with status failed and error text; a won lock leaves
 * inside Result.lock, which owns the descriptor.
 */
#include "platform/desktop/remote/named_lock.h"

#include "platform/desktop/remote/runtime_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace platform::desktop {

bool valid_lock_name(std::string_view name) {
  // Empty names, names over 64 characters and names starting with '.' fail before any character is
  // looked at.
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

NamedLock::Result NamedLock::acquire(std::string_view name) {
  Result result;
  if (!valid_lock_name(name)) {
    result.error = "named lock: invalid name \"" + std::string(name) + "\"";
    return result;
  }
  std::filesystem::path path;
  try {
    path = runtime_folder() / (std::string(name) + ".lock");
  } catch (const std::exception& e) {
    result.error = std::string("named lock: ") + e.what();
    return result;
  }
  // O_NOFOLLOW makes open fail when the lock path is a symbolic link; a newly created file is
  // readable and writable by its owner only (0600).
  os::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    result.error = "named lock: cannot open " + path.string() + ": " + std::strerror(errno);
    return result;
  }
  // EWOULDBLOCK means another descriptor holds the lock, which is reported as taken with no error
  // text; EINTR simply retries.
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    if (err == EWOULDBLOCK) {
      result.status = Status::taken;
    } else {
      result.error = "named lock: cannot lock " + path.string() + ": " + std::strerror(err);
    }
    return result;
  }
  result.status = Status::acquired;
  result.lock = NamedLock(std::move(fd));
  return result;
}

}  // namespace platform::desktop
