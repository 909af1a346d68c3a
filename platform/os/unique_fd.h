// Owner of one file descriptor: closes it when destroyed or reset, moves but
// never copies. -1 means "none".
#pragma once

#include <utility>

namespace platform::os {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  explicit operator bool() const { return valid(); }

  // Gives the descriptor up without closing it.
  int release() { return std::exchange(fd_, -1); }
  // Closes the held descriptor (if any) and takes fd.
  void reset(int fd = -1);
  // Closes the held descriptor and answers close()'s result (0 when none
  // was held), for callers that must know whether buffered data reached
  // the file.
  int close();

 private:
  int fd_ = -1;
};

}  // namespace platform::os
