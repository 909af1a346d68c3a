/*
 * Gives a process a lock named by a short string, held as an exclusive flock on a "<name>.lock"
 * file in the runtime folder. acquire checks the name, opens or creates the file and tries the
 * lock once without waiting. The Result tells whether the lock was acquired, is taken by another
 * holder, or failed with an error text. Only an acquired result carries a NamedLock, which owns
 * the descriptor; the lock lasts until release, destruction or a move-assignment closes it.
 */
#include "platform/desktop/named_lock.h"

#include "platform/desktop/runtime_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform::desktop {

// A valid name has 1 to 64 letters, digits, '.', '_' or '-' and does not start with '.'. So it
// cannot hold a path separator, and it cannot name "." or "..".
bool valid_lock_name(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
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
  // O_NOFOLLOW refuses a symlink placed at the lock path. O_CLOEXEC keeps the descriptor, and with
  // it the lock, from passing into programs started by exec.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    result.error = "named lock: cannot open " + path.string() + ": " + std::strerror(errno);
    return result;
  }
  // A signal that interrupts flock makes it try again. EWOULDBLOCK means another open file holds
  // the lock, which is reported as taken with no error text.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      result.status = Status::taken;
    } else {
      result.error = "named lock: cannot lock " + path.string() + ": " + std::strerror(err);
    }
    return result;
  }
  result.status = Status::acquired;
  result.lock = NamedLock(fd);
  return result;
}

NamedLock::NamedLock(NamedLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

// Any lock this object already holds is released before it takes the other's descriptor.
NamedLock& NamedLock::operator=(NamedLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

NamedLock::~NamedLock() { release(); }

void NamedLock::release() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
  }
}

}  // namespace platform::desktop
