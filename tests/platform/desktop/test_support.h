// Helpers for the desktop runtime tests: a handler made of a function, a UI
// thread that runs its own loop, and condition waits with generous limits.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "platform/desktop/desktop.h"

namespace desktop_test {

using namespace platform::desktop;

class FnHandler : public WindowHandler {
 public:
  explicit FnHandler(std::function<LResult(const Message&)> fn) : fn_(std::move(fn)) {}
  LResult handle_message(const Message& msg) override { return fn_(msg); }
  void on_final_message(Hwnd hwnd) override {
    if (on_final) on_final(hwnd);
  }
  std::function<void(Hwnd)> on_final;

 private:
  std::function<LResult(const Message&)> fn_;
};

inline Hwnd make_window(WindowHandler* handler, std::string title = "test", std::uint32_t style = WS_POPUP,
                        Rect rect = Rect::from_size(100, 100, 300, 200)) {
  CreateWindowParams p;
  p.class_name = "TestWnd";
  p.title = std::move(title);
  p.style = style;
  p.rect = rect;
  return create_window(p, handler);
}

// Waits (real time) until pred() holds; false after the limit.
inline bool wait_until(const std::function<bool()>& pred,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A thread with one window that runs its loop until quit.
class UiThread {
 public:
  explicit UiThread(std::function<LResult(const Message&)> fn) : handler_(std::move(fn)) {
    std::promise<std::pair<Hwnd, ThreadId>> ready;
    auto fut = ready.get_future();
    thread_ = std::thread([this, &ready] {
      Hwnd h = make_window(&handler_, "ui-thread");
      ready.set_value({h, current_thread_id()});
      exit_code_ = run();
    });
    auto [h, t] = fut.get();
    hwnd_ = h;
    tid_ = t;
  }
  ~UiThread() { stop(); }
  void stop() {
    if (!thread_.joinable()) return;
    post_thread(tid_, WM_QUIT, 0);
    thread_.join();
  }
  Hwnd hwnd() const { return hwnd_; }
  ThreadId tid() const { return tid_; }
  int exit_code() const { return exit_code_; }

 private:
  FnHandler handler_;
  std::thread thread_;
  Hwnd hwnd_ = 0;
  ThreadId tid_ = 0;
  int exit_code_ = -1;
};

// Journal lines from `from` on that contain `needle`.
inline int count_journal(const std::string& needle, std::size_t from) {
  int n = 0;
  for (auto& l : journal_lines(from))
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace desktop_test
