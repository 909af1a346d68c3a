// A small HTTP server on 127.0.0.1 for the pane's web page tests: answers
// GET requests with fixed bodies by path (404 for others), one connection a
// request, and holds "stalled" paths open without ever answering until the
// server stops. Runs on a thread of its own.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace html_test {

class PageServer {
 public:
  struct Reply {
    std::string content_type, body;
  };
  PageServer();
  ~PageServer();

  void add(const std::string& path, std::string content_type, std::string body);
  void stall(const std::string& path);
  std::string url(const std::string& path) const;
  // Requests received so far for the path.
  int requests(const std::string& path);

 private:
  void serve();
  void answer(int fd);

  int listener_ = -1, port_ = 0;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::set<std::string> stalled_;
  std::map<std::string, int> counts_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace html_test
