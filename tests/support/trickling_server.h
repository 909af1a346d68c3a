// A web peer that answers every request with a 200 and a long body it
// sends a few bytes at a time, for as long as the client stays; it notes
// each request's path and how long the client stayed. Paths listed with
// `fast` get a body of that size at once instead.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolvane::testing {

class TricklingServer {
 public:
  struct Visit {
    std::string path;
    std::chrono::milliseconds stayed{0};
  };

  TricklingServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~TricklingServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    acceptor_.join();
    for (auto& t : clients_) t.join();
    ::close(fd_);
  }

  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void fast(const std::string& path, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    fast_[path] = bytes;
  }

  // Waits (real time) until a client has left a request for `path`; the
  // visit, or one with an empty path on time-out.
  Visit WaitForLeave(const std::string& path, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    Visit found;
    changed_.wait_for(lock, limit, [&] {
      for (const Visit& v : left_)
        if (v.path == path) {
          found = v;
          return true;
        }
      return false;
    });
    return found;
  }

 private:
  void Accept() {
    while (!stop_) {
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::lock_guard lock(mutex_);
      clients_.emplace_back([this, client] { Serve(client); });
    }
  }

  void Serve(int client) {
    const auto start = std::chrono::steady_clock::now();
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t sp = request.find(' ');
    std::string path =
        sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    path = path.substr(0, path.find('?'));
    std::size_t fast_bytes = 0;
    {
      std::lock_guard lock(mutex_);
      if (auto it = fast_.find(path); it != fast_.end()) fast_bytes = it->second;
    }
    const std::size_t length = fast_bytes != 0 ? fast_bytes : 1'000'000;
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(length) +
        "\r\nConnection: close\r\n\r\n";
    bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    if (open && fast_bytes != 0) {
      const std::string body(fast_bytes, 'x');
      std::size_t done = 0;
      while (done < body.size()) {
        const ssize_t n = ::send(client, body.data() + done, body.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      pollfd p{client, POLLIN, 0};
      ::poll(&p, 1, 10'000);  // until the client hangs up
    }
    // A few bytes a second: above any low-speed limit, never done.
    while (open && fast_bytes == 0 && !stop_) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        if (::recv(client, buf, sizeof buf, MSG_DONTWAIT) <= 0) break;  // the client hung up
      }
      open = ::send(client, "x", 1, MSG_NOSIGNAL) > 0;
    }
    ::close(client);
    std::lock_guard lock(mutex_);
    left_.push_back({path, std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)});
    changed_.notify_all();
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> clients_;
  std::map<std::string, std::size_t> fast_;
  std::vector<Visit> left_;
};

}  // namespace tolvane::testing
