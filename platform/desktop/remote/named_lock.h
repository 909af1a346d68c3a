#pragma once
// A named lock shared by all processes of one user: the single-instance
// guard. It is an exclusive flock on "<runtime folder>/<name>.lock", so the
// kernel releases it when the holder ends in any way (exit, crash, kill).
//
//   auto result = NamedLock::acquire("editor");
//   if (result.status == NamedLock::Status::taken) { ...another instance... }
//
// Names are 1 to 64 characters of [A-Za-z0-9._-] and do not start with '.'.

#include <string>
#include <string_view>

#include "platform/os/unique_fd.h"

namespace platform::desktop {

class NamedLock {
 public:
  enum class Status { acquired, taken, failed };
  struct Result;

  // Try once, without waiting.
  static Result acquire(std::string_view name);

  NamedLock() = default;

  bool held() const { return fd_.valid(); }
  // Closing the only descriptor drops the flock.
  void release() { fd_.reset(); }

 private:
  explicit NamedLock(os::UniqueFd fd) : fd_(std::move(fd)) {}
  os::UniqueFd fd_;
};

struct NamedLock::Result {
  Status status = Status::failed;
  NamedLock lock;     // held when status is acquired
  std::string error;  // what failed, when status is failed
};

bool valid_lock_name(std::string_view name);

}  // namespace platform::desktop
