#pragma once
// Memory inside another process of this desktop, for requests whose data
// lives with the window that answers them (a list view's cell texts).
//
//   auto process = RemoteProcess::open(pid, PROCESS_VM_OPERATION | PROCESS_VM_READ |
//                                          PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, &error);
//   RemoteAddress block = process->allocate(60);
//   process->write(block, bytes);  ... send the window a request naming `block` ...
//   process->read(block, 60);  process->free(block);  process->close();
//
// Opening fails when the process has no peer socket (ended, never served its
// windows) or belongs to another user. Each call answers within
// PeerRouter::kQueryLimit; when the process ends, every later call fails.
// Blocks still allocated are freed by the other process when this handle
// closes (or this process ends). Thread-safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/remote/peer_socket.h"
#include "platform/desktop/remote/remote_access_rights.h"
#include "platform/desktop/remote/remote_arena.h"

namespace platform::desktop {

class RemoteProcess {
 public:
  // nullptr on failure, with the reason in *error.
  static std::unique_ptr<RemoteProcess> open(std::uint32_t pid, std::uint32_t access,
                                             std::string* error = nullptr);
  ~RemoteProcess() = default;

  std::uint32_t pid() const { return pid_; }
  // 0 on failure.
  RemoteAddress allocate(std::uint32_t size);
  bool write(RemoteAddress address, std::string_view bytes);
  std::optional<std::string> read(RemoteAddress address, std::uint32_t size);
  bool free(RemoteAddress address);
  void close();

 private:
  RemoteProcess(std::uint32_t pid, PeerSocket sock) : pid_(pid), sock_(std::move(sock)) {}
  std::optional<std::string> exchange(const std::string& frame);

  std::uint32_t pid_;
  std::mutex mutex_;
  PeerSocket sock_;
};

}  // namespace platform::desktop
