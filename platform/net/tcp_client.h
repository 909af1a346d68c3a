#pragma once

// One TCP connection to a dotted IPv4 address.
//
// Threads: one thread receives (a blocking receive); any thread may send
// (each send_all goes out whole, under a lock, so messages never interleave)
// or call shutdown(), which wakes a blocked receiver and sender. The owner
// closes it once; afterwards every send, receive and close is a harmless
// no-op. close() shuts the connection down and waits for a receive or send
// in progress to return before it releases the descriptor, so a descriptor
// number is never used after it was handed back to the system.
// Writing to a connection the peer closed never raises SIGPIPE.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/unique_fd.h"

namespace platform::net {

struct ConnectResult {
  bool ok = false;
  std::string error;  // what failed and where; empty on success
  explicit operator bool() const { return ok; }
};

class TcpClient {
 public:
  TcpClient() = default;
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Connects to a dotted-decimal IPv4 address ("192.0.2.7"); anything
  // else (host names, IPv6, short forms) is refused. Fails when the
  // connection isn't made within the time limit, or when already open.
  ConnectResult connect(std::string_view address, std::uint16_t port,
                        std::chrono::milliseconds limit = std::chrono::milliseconds{15'000});

  // Sends every byte; false when the connection is closed or fails.
  bool send_all(std::string_view bytes);

  // One receive call into the (non-empty) buffer: the count received,
  // 0 when the peer closed the connection (or after shutdown), -1 on
  // error or when closed. Message framing is the caller's.
  long receive(std::span<char> buffer);

  // Shuts both directions down; the descriptor stays until close().
  void shutdown();

  // Releases the connection; later calls do nothing.
  void close();

  bool is_open() const;

 private:
  // Takes the descriptor for one operation; -1 when closed.
  int acquire();
  void release();

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  os::UniqueFd fd_;
  int users_ = 0;
  std::mutex send_mutex_;
};

}  // namespace platform::net
