/*
 * Wraps one TCP connection whose descriptor is guarded by mutex_ and a count of operations in
 * progress. connect() makes the connection non-blocking with a polled deadline, then installs the
 * descriptor under the lock. send_all() and receive() take the descriptor through acquire() and
 * hand it back with release(). close() takes the descriptor away, shuts it down to wake those
 * operations, and waits for the count to reach zero before the descriptor is closed.
 */
#include "platform/net/tcp_client.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

ConnectResult failed(std::string text) { return {false, std::move(text)}; }

std::string endpoint(std::string_view address, std::uint16_t port) {
  return std::string(address) + ":" + std::to_string(port);
}

}  // namespace

TcpClient::~TcpClient() { close(); }

ConnectResult TcpClient::connect(std::string_view address, std::uint16_t port,
                                 std::chrono::milliseconds limit) {
  const std::string where = "connect to " + endpoint(address, port);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  const std::string text(address);
  if (address.find('\0') != std::string_view::npos || inet_pton(AF_INET, text.c_str(), &peer.sin_addr) != 1)
    return failed(where + ": not a dotted IPv4 address");
  if (is_open()) return failed(where + ": already connected");

  // Non-blocking, so connect returns at once and the time limit can be enforced with poll.
  os::UniqueFd owned(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  const int fd = owned.get();
  if (fd < 0) return failed(where + ": cannot create a socket: " + std::strerror(errno));

  auto give_up = [&](const std::string& why) { return failed(where + ": " + why); };

  if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    if (errno != EINPROGRESS) return give_up(std::strerror(errno));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      // The time left is recomputed on each pass, so a poll interrupted by a signal does not
      // restart the full limit.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return give_up("timed out");
      pollfd waiter{fd, POLLOUT, 0};
      const int ready = ::poll(&waiter, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return give_up(std::string("poll failed: ") + std::strerror(errno));
      if (ready == 0) return give_up("timed out");
      break;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Writable only means the attempt ended; SO_ERROR tells whether it succeeded.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) return give_up(std::strerror(error));
  }
  // Made blocking again, because send_all and receive rely on blocking calls.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return give_up(std::string("cannot make the socket blocking: ") + std::strerror(errno));

  std::lock_guard lock(mutex_);
  // Checked again under the lock, since another connect may have finished after the unlocked
  // is_open check; the new socket then closes with owned.
  if (fd_) return failed(where + ": already connected");
  fd_ = std::move(owned);
  return {true, {}};
}

int TcpClient::acquire() {
  std::lock_guard lock(mutex_);
  if (!fd_) return -1;
  ++users_;
  return fd_.get();
}

void TcpClient::release() {
  std::lock_guard lock(mutex_);
  // Wakes close() when the last operation in progress hands the descriptor back.
  if (--users_ == 0) idle_.notify_all();
}

bool TcpClient::send_all(std::string_view bytes) {
  // Held for the whole message, so two senders' bytes never interleave on the connection.
  std::lock_guard sending(send_mutex_);
  const int fd = acquire();
  if (fd < 0) return false;
  bool ok = true;
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error here.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  release();
  return ok;
}

long TcpClient::receive(std::span<char> buffer) {
  const int fd = acquire();
  if (fd < 0) return -1;
  ssize_t n;
  do {
    n = ::recv(fd, buffer.data(), buffer.size(), 0);
  } while (n < 0 && errno == EINTR);
  release();
  return n < 0 ? -1 : static_cast<long>(n);
}

void TcpClient::shutdown() {
  std::lock_guard lock(mutex_);
  if (fd_) ::shutdown(fd_.get(), SHUT_RDWR);
}

void TcpClient::close() {
  std::unique_lock lock(mutex_);
  if (!fd_) return;
  // Once moved out, new acquire calls get -1, while calls in progress still hold the same number,
  // which stays open until they finish.
  os::UniqueFd fd = std::move(fd_);
  ::shutdown(fd.get(), SHUT_RDWR);  // wakes a blocked receive or send
  // The wait releases mutex_, so operations in progress can take it in release(); fd is closed on
  // return, after the last user.
  idle_.wait(lock, [this] { return users_ == 0; });
}

bool TcpClient::is_open() const {
  std::lock_guard lock(mutex_);
  return fd_.valid();
}

}  // namespace platform::net
