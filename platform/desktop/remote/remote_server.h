#pragma once
// Serves this process's windows and memory arena to other processes of the
// same user, on one listening socket. Each accepted connection gets a thread
// of its own that answers its requests in turn (remote_protocol.h), so a
// send that waits for a slow handler holds up only its own connection.
//
// Requests are carried out with the runtime's own verbs: posts with post(),
// sends with send_local() (the handler runs on the window's thread; the
// server thread waits like any sender), queries from local_window_info and
// friends. List-view requests for a window with a registered
// ListViewDataProvider are answered from the provider on the window's thread.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/desktop/remote/peer_socket.h"

namespace platform::desktop {

class RemoteServer {
 public:
  RemoteServer() = default;
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;
  ~RemoteServer();

  bool start(const std::filesystem::path& socket_path, std::string* error);
  // Stops accepting and removes the socket file. Open connections end when
  // their peers close them.
  void stop();
  bool running() const { return thread_.joinable(); }

 private:
  PeerListener listener_;
  std::thread thread_;
};

// Waits until every request read by any connection has been answered, or
// the limit passed; true when none is left. Used at exit, so that the answer
// to a send whose handler ended the process (a close) still reaches its
// sender.
bool wait_for_remote_answers(std::chrono::milliseconds limit);

// Answers one request frame; `owner` tags memory the connection allocates and
// `rights` is the connection's memory access (0 until opened). Exposed for
// tests of the protocol without sockets.
std::string answer_remote_request(std::string_view frame, std::uint64_t owner, std::uint32_t& rights);

}  // namespace platform::desktop
