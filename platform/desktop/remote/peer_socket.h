#pragma once
// Framed messages over a Unix-domain stream socket between two processes of
// the same user. A frame is a 4-byte little-endian length and that many
// bytes (at most kMaxPeerFrame). Both ends check the peer's user id: the
// connecting side right after connect, the listening side on accept; a
// refused peer is closed before any frame is read or written.

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/unique_fd.h"

namespace platform::desktop {

inline constexpr std::size_t kMaxPeerFrame = 16u << 20;

using PeerDeadline = std::optional<std::chrono::steady_clock::time_point>;

class PeerSocket {
 public:
  enum class Connect { ok, no_listener, refused_peer, failed };
  enum class Read { ok, closed, timeout, failed };

  PeerSocket() = default;
  explicit PeerSocket(int fd) : fd_(fd) {}

  // no_listener: nothing listens there (missing file, or a stale socket of a
  // process that died); refused_peer: somebody else's process.
  static Connect connect(const std::filesystem::path& path, PeerSocket& out, std::string* error);

  bool write_frame(std::string_view bytes);
  Read read_frame(std::string& out, PeerDeadline deadline = std::nullopt);

  bool is_open() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }
  void close() { fd_.reset(); }

 private:
  bool read_exact(char* data, std::size_t size, PeerDeadline deadline, Read& status);
  os::UniqueFd fd_;
};

class PeerListener {
 public:
  PeerListener() = default;
  PeerListener(PeerListener&& other) noexcept = default;
  PeerListener& operator=(PeerListener&& other) noexcept;
  PeerListener(const PeerListener&) = delete;
  PeerListener& operator=(const PeerListener&) = delete;
  ~PeerListener();

  // Binds a fresh socket at path (an old file there is replaced) and listens.
  bool listen(const std::filesystem::path& path, std::string* error);

  // Waits for the next admitted peer. Peers of another user are closed and
  // skipped. Returns an empty socket when stopped (or on a listening error).
  PeerSocket accept();

  // Wakes accept() for good; safe from any thread.
  void stop();

  // Stops, closes and removes the socket file.
  void close();

  const std::filesystem::path& path() const { return path_; }

 private:
  os::UniqueFd fd_;
  os::UniqueFd wake_read_, wake_write_;  // stop() writes, accept() polls
  std::filesystem::path path_;
};

}  // namespace platform::desktop
