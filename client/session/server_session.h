#pragma once
// One TCP session with the server, without windows.
//
// A session owns its connection. Connect is bounded in time; after it, the
// receive thread (detached, so it never holds the process up at exit)
// reassembles messages by NUL and hands each one, converted to UTF-8, to
// on_message; when the connection ends it closes the socket (it is the only
// one that closes it) and calls on_end once with the reason. Any thread may
// Send (whole, under a lock, never raising SIGPIPE) or Shutdown, which wakes
// the receive thread. Both callbacks run on the receive thread: a window
// layer posts what they carry to its UI thread.
//
// A new login makes a new session; a stale session's thread only ever
// touches its own connection.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/tcp_client.h"

namespace tolvane::session {

enum class SessionEnd {
  kClosedByServer,  // the server closed the connection
  kReceiveFailed,   // a receive error (reset, network down)
  kShutDownHere,    // our side called Shutdown
};

struct SessionCallbacks {
  std::function<void(const std::string& utf8_message)> on_message;
  std::function<void(SessionEnd)> on_end;
};

class ServerSession : public std::enable_shared_from_this<ServerSession> {
 public:
  static std::shared_ptr<ServerSession> Create(SessionCallbacks callbacks);
  ~ServerSession();
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // Connects to a dotted IPv4 address within the time limit.
  platform::net::ConnectResult Connect(std::string_view address, std::uint16_t port,
                                       std::chrono::milliseconds limit = std::chrono::seconds(10));

  // Starts the receive thread after a successful Connect; false when not
  // connected, already started, or the thread cannot be started (the
  // connection is then closed).
  bool StartReceiving();

  // Sends wire bytes (see outgoing_lines.h) whole; false when the connection
  // is closed or the send fails.
  bool Send(std::string_view wire_bytes);

  // Ends the session from our side; the receive thread then closes the
  // connection and reports kShutDownHere. Safe from any thread, repeatable.
  void Shutdown();

  bool IsOpen() const { return client_.is_open(); }

 private:
  explicit ServerSession(SessionCallbacks callbacks) : callbacks_(std::move(callbacks)) {}
  static void ReceiveLoop(std::shared_ptr<ServerSession> self);

  SessionCallbacks callbacks_;
  platform::net::TcpClient client_;
  std::atomic<bool> receiving_{false};
  std::atomic<bool> shutdown_requested_{false};
};

}  // namespace tolvane::session
