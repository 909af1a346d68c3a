/*
 * Closes descriptors on reset and on close(), the second also reporting the close result.
 */
#include "platform/os/unique_fd.h"

#include <unistd.h>

namespace platform::os {

void UniqueFd::reset(int fd) {
  int old = std::exchange(fd_, fd);
  // Resetting to the descriptor already held does not close it.
  if (old >= 0 && old != fd) ::close(old);
}

int UniqueFd::close() {
  int old = release();
  // Released first, so the object holds none even when close fails.
  return old >= 0 ? ::close(old) : 0;
}

}  // namespace platform::os
