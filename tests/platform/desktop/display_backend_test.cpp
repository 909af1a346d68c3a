// The display seam: the runtime tells the backend what it shows, asks it for
// grabs and the clipboard, and its loop serves the backend's descriptor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/desktop/display_backend.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

// A backend whose "connection" is a pipe: a byte written there is an event.
struct PipeBackend : DisplayBackend {
  int fds[2] = {-1, -1};
  std::vector<std::string> seen;
  std::atomic<int> dispatched{0};
  bool refuse_grabs = false;
  std::optional<std::string> foreign_clipboard;
  PipeBackend() { EXPECT_EQ(::pipe(fds), 0); }
  ~PipeBackend() override {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  std::string_view name() const override { return "pipe"; }
  void window_visibility(Hwnd, bool visible) override { seen.push_back(visible ? "shown" : "hidden"); }
  void window_title(Hwnd, std::string_view title) override { seen.push_back("title " + std::string(title)); }
  void window_destroyed(Hwnd) override { seen.push_back("destroyed"); }
  bool grab_hotkey(std::uint32_t, std::uint32_t) override { return !refuse_grabs; }
  std::optional<std::string> clipboard_get() override { return foreign_clipboard; }
  int event_fd() const override { return fds[0]; }
  void dispatch_events() override {
    char c;
    if (::read(fds[0], &c, 1) == 1 && c == 'q') post_quit(7);
    ++dispatched;
  }
};

// Installs the backend for one test and puts headless back afterwards.
struct Installed {
  PipeBackend* backend = new PipeBackend;
  Installed() { set_display_backend(std::unique_ptr<DisplayBackend>(backend)); }
  ~Installed() { set_display_backend(nullptr); }
};

TEST(DisplayBackend, HeadlessUnlessOneIsInstalled) {
  EXPECT_EQ(display_backend().name(), "headless");
  {
    Installed pipe;
    EXPECT_EQ(display_backend().name(), "pipe");
  }
  EXPECT_EQ(display_backend().name(), "headless");
}

TEST(DisplayBackend, SeesTopLevelWindowsAndTheJournalStaysTheSame) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h, "board");
  ASSERT_NE(w, 0u);
  std::size_t before = journal_lines().size();
  show_window(w, ShowCommand::show);
  set_window_title(w, "行情");
  show_window(w, ShowCommand::hide);
  destroy_window(w);
  EXPECT_EQ(pipe.backend->seen, (std::vector<std::string>{"shown", "title 行情", "hidden", "destroyed"}));
  auto lines = journal_lines();
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_NE(lines[before].find("window-shown: board"), std::string::npos);
}

TEST(DisplayBackend, AGrabRefusedByTheDisplayIsATakenHotKey) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h);
  pipe.backend->refuse_grabs = true;
  EXPECT_FALSE(register_hotkey(w, 1, MOD_ALT, 'S'));
  pipe.backend->refuse_grabs = false;
  EXPECT_TRUE(register_hotkey(w, 1, MOD_ALT, 'S'));
  destroy_window(w);
}

TEST(DisplayBackend, ClipboardOfAnotherProgramIsRead) {
  Installed pipe;
  set_clipboard_text("ours");
  EXPECT_EQ(clipboard_text(), "ours");
  pipe.backend->foreign_clipboard = "粘贴";
  EXPECT_EQ(clipboard_text(), "粘贴");
}

TEST(DisplayBackend, TheLoopServesTheDisplayDescriptorWhileIdle) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h);  // makes this the display's thread
  ASSERT_NE(w, 0u);
  std::thread events([fd = pipe.backend->fds[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::write(fd, "e", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::write(fd, "q", 1), 1);
  });
  EXPECT_EQ(run(), 7);
  events.join();
  EXPECT_EQ(pipe.backend->dispatched.load(), 2);
  destroy_window(w);
}

}  // namespace
