/*
 * Implements the framed socket transport. PeerSocket::connect dials a path and checks the peer's
 * user; write_frame and read_frame move length-prefixed messages. PeerListener binds, accepts and
 * removes a listening socket, and check_socket_peer admits peers on both sides. The listener keeps
 * a wake pipe beside its socket: stop() writes to it and accept() polls both, so another thread
 * can end a blocked accept.
 */
#include "platform/desktop/remote/peer_socket.h"

#include "platform/desktop/journal.h"
#include "platform/desktop/remote/peer_credentials.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::desktop {
namespace {

bool make_address(const std::filesystem::path& path, sockaddr_un& addr, std::string* error) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string& s = path.native();
  // The path must leave room for the terminating NUL already placed by the memset, so a path that
  // exactly fills sun_path is refused.
  if (s.empty() || s.size() >= sizeof addr.sun_path) {
    if (error) *error = "socket path too long or empty: " + s;
    return false;
  }
  std::memcpy(addr.sun_path, s.data(), s.size());
  return true;
}

std::string errno_text(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

PeerSocket::Connect PeerSocket::connect(const std::filesystem::path& path, PeerSocket& out,
                                        std::string* error) {
  // out is emptied first, so after any failure the caller holds a closed socket.
  out.close();
  sockaddr_un addr;
  if (!make_address(path, addr, error)) return Connect::failed;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = errno_text("socket for", path);
    return Connect::failed;
  }
  PeerSocket sock(fd);
  // Non-blocking, so a peer that stopped accepting (its backlog full) fails
  // at once with EAGAIN instead of holding the caller.
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int r;
  do {
    r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    int err = errno;
    if (error) *error = errno_text("connect to", path);
    // A missing file and a refused connection both mean nobody listens; EAGAIN from a full backlog
    // and every other error give failed.
    return (err == ECONNREFUSED || err == ENOENT) ? Connect::no_listener : Connect::failed;
  }
  ::fcntl(fd, F_SETFL, flags);
  if (!check_socket_peer(fd, error)) {
    // sock goes out of scope on this return and closes the refused descriptor.
    if (error) *error = path.string() + ": " + *error;
    return Connect::refused_peer;
  }
  out = std::move(sock);
  return Connect::ok;
}

bool PeerSocket::write_frame(std::string_view bytes) {
  if (!fd_ || bytes.size() > kMaxPeerFrame) return false;
  std::string frame(4, '\0');
  auto n = static_cast<std::uint32_t>(bytes.size());
  // The length goes out least significant byte first: 300 bytes give the header 2C 01 00 00.
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  frame.append(bytes);
  std::size_t done = 0;
  while (done < frame.size()) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE; partial
    // sends loop until the whole frame is out.
    ssize_t w = ::send(fd_.get(), frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool PeerSocket::read_exact(char* data, std::size_t size, PeerDeadline deadline, Read& status) {
  std::size_t done = 0;
  while (done < size) {
    if (deadline) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        status = Read::timeout;
        return false;
      }
      pollfd p{fd_.get(), POLLIN, 0};
      // The cast to milliseconds truncates, so one is added to avoid waking just short of the
      // deadline; the cap keeps the value within int.
      int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30)));
      if (r < 0 && errno != EINTR) {
        status = Read::failed;
        return false;
      }
      // A poll timeout or interruption loops back to recheck the deadline.
      if (r <= 0) continue;
    }
    ssize_t n = ::recv(fd_.get(), data + done, size - done, 0);
    if (n == 0) {
      status = Read::closed;
      return false;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      status = errno == ECONNRESET ? Read::closed : Read::failed;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

PeerSocket::Read PeerSocket::read_frame(std::string& out, PeerDeadline deadline) {
  if (!fd_) return Read::failed;
  Read status = Read::ok;
  unsigned char head[4];
  if (!read_exact(reinterpret_cast<char*>(head), 4, deadline, status)) return status;
  std::uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (std::uint32_t{head[3]} << 24);
  // An oversized length is refused before anything of that size is allocated.
  if (n > kMaxPeerFrame) return Read::failed;
  out.assign(n, '\0');
  if (n > 0 && !read_exact(out.data(), n, deadline, status))
    return status == Read::closed ? Read::failed : status;
  return Read::ok;
}

PeerListener& PeerListener::operator=(PeerListener&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::move(other.fd_);
    wake_read_ = std::move(other.wake_read_);
    wake_write_ = std::move(other.wake_write_);
    path_ = std::move(other.path_);
  }
  return *this;
}

PeerListener::~PeerListener() { close(); }

bool PeerListener::listen(const std::filesystem::path& path, std::string* error) {
  close();
  os::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) {
    if (error) *error = errno_text("socket for", path);
    return false;
  }
  // Bound and listening under a side name first, then renamed into place, so
  // a connect that finds the name never meets a socket not yet listening.
  std::filesystem::path side = path;
  side += ".new";
  sockaddr_un side_addr;
  if (!make_address(side, side_addr, error)) {
    return false;
  }
  ::unlink(side.c_str());
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&side_addr), sizeof side_addr) != 0 ||
      ::listen(fd.get(), 64) != 0 || ::rename(side.c_str(), path.c_str()) != 0) {
    if (error) *error = errno_text("bind/listen on", path);
    ::unlink(side.c_str());
    return false;
  }
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (error) *error = errno_text("wake pipe for", path);
    ::unlink(path.c_str());
    return false;
  }
  fd_ = std::move(fd);
  wake_read_.reset(wake[0]);
  wake_write_.reset(wake[1]);
  path_ = path;
  return true;
}

PeerSocket PeerListener::accept() {
  // Out of descriptors, the waiting peer stays in the backlog and poll says
  // so at once: wait, longer each time up to a second, instead of spinning.
  int backoff_ms = 0;
  while (fd_.valid()) {
    pollfd p[2] = {{fd_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
    int r = ::poll(p, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return PeerSocket();
    }
    // The wake byte is never read, so after stop() every later accept() also returns at once.
    if (p[1].revents) return PeerSocket();
    if (!(p[0].revents & POLLIN)) {
      if (p[0].revents & (POLLERR | POLLNVAL)) return PeerSocket();
      continue;
    }
    int c = ::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      const int err = errno;
      if (err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM) {
        if (backoff_ms == 0) journal("peer-socket", "accept on " + path_.string() + " paused: " + std::strerror(err));
        // Waits grow 10, 20, 40 ... 640, then 1000 ms; the journal notes only the first pause and
        // the resume.
        backoff_ms = backoff_ms == 0 ? 10 : std::min(backoff_ms * 2, 1000);
        pollfd w{wake_read_.get(), POLLIN, 0};
        ::poll(&w, 1, backoff_ms);  // stop() still ends the wait at once
        continue;
      }
      // A connection that went away while queued, or a spurious wakeup, sends the loop back to
      // waiting.
      if (err == EINTR || err == ECONNABORTED || err == EAGAIN) continue;
      return PeerSocket();
    }
    if (backoff_ms != 0) journal("peer-socket", "accept on " + path_.string() + " resumed");
    backoff_ms = 0;
    PeerSocket sock(c);
    if (check_socket_peer(c, nullptr)) return sock;
    // a process of another user: dropped unanswered
  }
  return PeerSocket();
}

void PeerListener::stop() {
  // One byte is enough to make the pipe readable, so the write result is ignored.
  if (wake_write_) (void)!::write(wake_write_.get(), "x", 1);
}

void PeerListener::close() {
  if (fd_) {
    // The file is unlinked only when this object holds a socket, so an empty or moved-from
    // listener leaves the path alone.
    fd_.reset();
    ::unlink(path_.c_str());
  }
  wake_read_.reset();
  wake_write_.reset();
}

}  // namespace platform::desktop
