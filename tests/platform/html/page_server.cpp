#include "tests/platform/html/page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace html_test {

PageServer::PageServer() {
  // sin_port stays zero, so bind takes any free port and getsockname below reports which one.
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The || chain runs the steps in order, so getsockname and pipe only run once bind and listen
  // have succeeded; the first failure throws.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      pipe(wake_) != 0)
    throw std::runtime_error("page server: cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  // Started last, so serve() sees the listener and both pipe ends already open.
  thread_ = std::thread([this] { serve(); });
}

PageServer::~PageServer() {
  (void)!write(wake_[1], "x", 1);
  thread_.join();
  // Held sockets are closed only after the join, when the server thread can no longer append to
  // held_.
  for (int fd : held_) close(fd);
  close(listener_);
  close(wake_[0]);
  close(wake_[1]);
}

void PageServer::add(const std::string& path, std::string content_type, std::string body) {
  std::lock_guard lock(mutex_);
  // Adding the same path again replaces its reply.
  replies_[path] = {std::move(content_type), std::move(body)};
}

void PageServer::stall(const std::string& path) {
  std::lock_guard lock(mutex_);
  stalled_.insert(path);
}

std::string PageServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int PageServer::requests(const std::string& path) {
  std::lock_guard lock(mutex_);
  // operator[] inserts a zero count for a path never requested, so unseen paths return 0.
  return counts_[path];
}

void PageServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A failed poll, such as one cut short by a signal, is simply retried.
    if (poll(fds, 2, -1) < 0) continue;
    // The wake pipe is checked first, so a connection still pending at shutdown is left
    // unanswered.
    if (fds[1].revents != 0) return;
    if (fds[0].revents != 0) {
      int fd = accept(listener_, nullptr, nullptr);
      if (fd >= 0) answer(fd);
    }
  }
}

void PageServer::answer(int fd) {
  std::string request;
  char buf[4096];
  // Reading stops at the blank line ending the head, at 64 KiB, after 5 seconds of silence, or at
  // end of stream or error; any request body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, static_cast<std::size_t>(n));
  }
  // For "GET /a.html?x=1 HTTP/1.1" the spaces sit at 3 and 15, giving substr(4, 11) =
  // "/a.html?x=1"; the query stays part of the key, and a line without two spaces counts under "".
  const auto first = request.find(' ');
  const auto second = request.find(' ', first + 1);
  const std::string path = first == std::string::npos || second == std::string::npos
                               ? ""
                               : request.substr(first + 1, second - first - 1);
  std::string response;
  {
    std::lock_guard lock(mutex_);
    // Counted before the stall check, so stalled requests still show up in requests().
    ++counts_[path];
    if (stalled_.count(path) != 0) {
      held_.push_back(fd);  // never answered; closed when the server stops
      return;
    }
    auto it = replies_.find(path);
    if (it == replies_.end()) {
      // Connection: close matches the socket being closed after this one reply.
      response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      response = "HTTP/1.1 200 OK\r\nContent-Type: " + it->second.content_type +
                 "\r\nContent-Length: " + std::to_string(it->second.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + it->second.body;
    }
  }
  for (std::size_t sent = 0; sent < response.size();) {
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE; the loop resends
    // what a partial send left.
    const ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace html_test
