// Helpers of the frame tests: a window that records its messages, a loop
// pump with a generous limit, and a small local web server.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"

namespace tolvane::testing {

namespace dk = platform::desktop;

// Serves the test thread's queue until cond() holds; false after the limit.
inline bool PumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  // The deadline is taken from steady_clock, so wall-clock changes do not stretch or cut the
  // limit.
  auto until = std::chrono::steady_clock::now() + limit;
  // The condition is checked before each pump, so a condition that already holds returns true
  // without serving the queue at all.
  while (!cond()) {
    if (std::chrono::steady_clock::now() > until) return false;
    dk::pump();
    // A short sleep between pumps keeps the loop from spinning while messages arrive from other
    // threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Registers itself as the handler of a new window and keeps a copy of each message it receives
// whose id is WM_USER or above.
class RecordingWindow : public dk::WindowHandler {
 public:
  RecordingWindow() {
    dk::CreateWindowParams p;
    p.class_name = "RecordingWindow";
    p.title = "recorder";
    hwnd_ = dk::create_window(p, this);
  }
  ~RecordingWindow() override {
    if (hwnd_ != 0) dk::destroy_window(hwnd_);
  }
  dk::LResult handle_message(const dk::Message& msg) override {
    // Only user-range messages are kept, so system traffic such as creation or painting does not
    // affect the counts.
    if (msg.id >= dk::WM_USER) messages_.push_back(msg);
    return 0;
  }
  // Clearing hwnd_ here stops the destructor from destroying a window that has already gone.
  void on_final_message(dk::Hwnd) override { hwnd_ = 0; }
  dk::Hwnd hwnd() const { return hwnd_; }
  const std::vector<dk::Message>& messages() const { return messages_; }
  // Counts the recorded messages with this id; each comparison adds 0 or 1.
  int count(std::uint32_t id) const {
    int n = 0;
    for (const auto& m : messages_) n += m.id == id;
    return n;
  }

 private:
  dk::Hwnd hwnd_ = 0;
  std::vector<dk::Message> messages_;
};

// Answers each path with the status and body set for it (404 otherwise).
class LocalWebServer {
 public:
  LocalWebServer() {
    // One catch-all GET handler looks up the request path in pages_.
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on the server thread while set() runs on the test thread, so both take
      // mutex_.
      std::lock_guard lock(mutex_);
      auto it = pages_.find(req.path);
      if (it == pages_.end()) {
        res.status = 404;
        return;
      }
      res.status = it->second.first;
      // Every page is served with the text/xml content type.
      res.set_content(it->second.second, "text/xml");
    });
    // Binds to a free port on the loopback address; host() builds its URL from that port.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor then waits until the server reports it is running, so a request sent right
    // after construction is answered.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LocalWebServer() {
    // stop() ends listen_after_bind on the server thread, which lets join return.
    server_.stop();
    thread_.join();
  }
  void set(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(mutex_);
    // A later call for the same path replaces its status and body.
    pages_[path] = {status, body};
  }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> pages_;
};

}  // namespace tolvane::testing
