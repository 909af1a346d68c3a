#pragma once
// The peer sockets in the runtime folder: "peer-<pid>.sock", one per process
// that serves its windows to other processes. Connecting to a peer cleans up
// after processes that died without removing their socket: a socket nobody
// listens on, or whose process is gone, is removed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/remote/peer_socket.h"

namespace platform::desktop {

class PeerDirectory {
 public:
  explicit PeerDirectory(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path socket_path(std::uint32_t pid) const;

  // Process ids that have a socket here, ascending.
  std::vector<std::uint32_t> peers() const;

  // Connects to the peer of pid; a stale socket is removed and answers
  // no_listener. The socket is checked for the peer's user id.
  PeerSocket::Connect connect(std::uint32_t pid, PeerSocket& out, std::string* error) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace platform::desktop
