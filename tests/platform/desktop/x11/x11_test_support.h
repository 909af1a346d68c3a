// The fixture of the X11 backend tests: a private Xvfb, the backend installed
// for the process (each test runs in a process of its own), a person at the
// display, and a loop that serves until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/display_backend.h"
#include "platform/desktop/x11/x11_backend.h"
#include "tests/support/x_person.h"
#include "tests/support/xvfb.h"

namespace x11_test {

using namespace platform::desktop;

class FnHandler : public WindowHandler {
 public:
  explicit FnHandler(std::function<LResult(const Message&)> fn) : fn_(std::move(fn)) {}
  LResult handle_message(const Message& msg) override { return fn_(msg); }

 private:
  std::function<LResult(const Message&)> fn_;
};

// Paints every window in one colour and notes what it was asked for; like
// the kit's painter it paints into a buffer of the dirty part only, and
// counts the display's calls to give memory back.
struct SolidPainter : WindowPainter {
  std::atomic<std::uint32_t> color{0xFF2B6CB4};
  std::atomic<int> releases{0};
  std::mutex mu;
  std::vector<std::pair<ThreadId, Rect>> asked;
  bool paint(Hwnd hwnd, const Rect& dirty, PixelBuffer& out) override {
    const Rect part = intersect(dirty, client_rect(hwnd));
    if (part.empty()) return false;
    out.x = part.left;
    out.y = part.top;
    out.width = part.width();
    out.height = part.height();
    out.stride = out.width * 4;
    out.data.resize(static_cast<std::size_t>(out.stride) * out.height);
    const std::uint32_t v = color;
    for (std::size_t i = 0; i < out.data.size(); i += 4) std::memcpy(out.data.data() + i, &v, 4);
    std::lock_guard lk(mu);
    asked.emplace_back(current_thread_id(), dirty);
    return true;
  }
  void release_memory() override { ++releases; }
  // The frame of a captioned window in a colour of its own.
  std::atomic<std::uint32_t> frame_color{0xFF802020};
  bool paint_frame(Hwnd, Size window, PixelBuffer& out) override {
    out.width = window.cx;
    out.height = window.cy;
    out.stride = out.width * 4;
    const std::uint32_t v = frame_color;
    out.data.resize(static_cast<std::size_t>(out.stride) * out.height);
    for (std::size_t i = 0; i < out.data.size(); i += 4) std::memcpy(out.data.data() + i, &v, 4);
    return true;
  }
  std::vector<std::pair<ThreadId, Rect>> take() {
    std::lock_guard lk(mu);
    std::vector<std::pair<ThreadId, Rect>> out;
    out.swap(asked);
    return out;
  }
};

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (xvfb_.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    xvfb_.use();
    // The person finds the client's windows by their class.
    set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
    std::string error;
    auto backend = connect_x11(error);
    ASSERT_TRUE(backend) << error;
    set_display_backend(std::move(backend));
    person_ = std::make_unique<tolvane_test::XPerson>();
    ASSERT_TRUE(person_->ok());
  }

  void TearDown() override {
    for (Hwnd h : windows_) destroy_window(h);
    pump();
  }

  // A shown top-level window of this thread (the display's thread) whose
  // messages go to `fn`; a 10 ms timer keeps the loop turning for serve().
  Hwnd make_shown(std::function<LResult(const Message&)> fn, Rect rect = Rect::from_size(100, 100, 200, 120),
                  std::string title = "测试窗口", std::uint32_t ex_style = 0) {
    handlers_.push_back(std::make_unique<FnHandler>(std::move(fn)));
    CreateWindowParams p;
    p.class_name = "X11TestWnd";
    p.title = std::move(title);
    p.style = WS_POPUP;
    p.ex_style = ex_style;
    p.rect = rect;
    Hwnd h = create_window(p, handlers_.back().get());
    windows_.push_back(h);
    set_timer(h, 0x7001, 10);
    show_window(h, ShowCommand::show_normal);
    return h;
  }

  // Serves this thread's loop until pred() holds (asked once a turn); false
  // after the limit.
  bool serve(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto until = std::chrono::steady_clock::now() + limit;
    bool held = false;
    run_until([&] { return (held = pred()) || std::chrono::steady_clock::now() > until; });
    return held;
  }

  // The shown X window of that title now; 0 when none.
  xcb_window_t shown_x_window_now(const std::string& title) {
    for (xcb_window_t w : person_->client_windows())
      if (person_->text_property(w, "_NET_WM_NAME") == title) return w;
    return 0;
  }
  // The same, serving the loop until it is there; 0 when it does not come.
  xcb_window_t shown_x_window(const std::string& title) {
    xcb_window_t found = 0;
    serve([&] { return (found = shown_x_window_now(title)) != 0; });
    return found;
  }

  tolvane_test::PrivateXvfb xvfb_;
  std::unique_ptr<tolvane_test::XPerson> person_;
  std::vector<std::unique_ptr<FnHandler>> handlers_;
  std::vector<Hwnd> windows_;
};

}  // namespace x11_test
