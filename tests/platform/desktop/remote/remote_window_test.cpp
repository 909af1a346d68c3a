// Windows of another process: found by title, queried, posted and sent to,
// and answering "gone" once their process has ended or was killed.
#include <csignal>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "desktop_test_support.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote/process_start.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/window.h"

namespace {

using namespace platform::desktop;
using namespace std::chrono_literals;

// SetUp starts the host with a scratch folder and reads the window handle from the "ready" file it
// writes. Every test therefore begins with a live window whose handle is hwnd_ and whose process
// is host_.
class RemoteWindowTest : public desktop_test::DesktopFolderTest {
 protected:
  void SetUp() override {
    DesktopFolderTest::SetUp();
    std::string error;
    ASSERT_TRUE(enable_cross_process(&error)) << error;
    files_ = scratch();
    host_ = start(WINDOW_HOST, {files_.string()});
    // The host writes "ready" only once it serves, so the handle read next is usable at once.
    ASSERT_TRUE(desktop_test::wait_until([&] { return std::filesystem::exists(files_ / "ready"); }));
    hwnd_ = std::stoull(desktop_test::read_file(files_ / "ready"));
  }
  void TearDown() override {
    // Cross-process is turned off before the base teardown, which undoes SetUp in reverse order.
    disable_cross_process();
    DesktopFolderTest::TearDown();
  }
  std::filesystem::path files_;
  pid_t host_ = 0;
  Hwnd hwnd_ = 0;
};

TEST_F(RemoteWindowTest, FoundByTitleWithItsClassProcessAndState) {
  EXPECT_EQ(find_window("", "Tolvane"), hwnd_);
  EXPECT_EQ(find_window("UIMainFrame", ""), hwnd_);
  EXPECT_EQ(find_window("UIMainFrame", "Tolvane"), hwnd_);
  // Passing hwnd_ as the third argument starts the search after it. With one window open, nothing
  // is found.
  EXPECT_EQ(find_window("", "Tolvane", hwnd_), 0u);  // nothing after it
  EXPECT_EQ(find_window("MenuWnd", ""), 0u);
  EXPECT_EQ(handle_process_id(hwnd_), static_cast<std::uint32_t>(host_));
  EXPECT_EQ(window_process_id(hwnd_), static_cast<std::uint32_t>(host_));
  EXPECT_EQ(window_title(hwnd_), "Tolvane");
  EXPECT_EQ(window_class_name(hwnd_), "UIMainFrame");
  EXPECT_TRUE(is_window(hwnd_));
  // The host creates its window without showing it.
  EXPECT_FALSE(is_visible(hwnd_));
  EXPECT_TRUE(child_windows(hwnd_).empty());
  // hwnd_ + 1 keeps the host's process bits but names no window.
  EXPECT_FALSE(is_window(hwnd_ + 1));  // same process, no such window
}

TEST_F(RemoteWindowTest, CloseIsAnsweredOnlyAfterTheHandlerHasSaved) {
  // The send blocks until the handler returns. The host sleeps 700 ms before it writes config.xml,
  // so the file's presence right after shows the answer waited for the save.
  SendResult r = send(find_window("", "Tolvane"), WM_CLOSE, 0, 0);
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
  // The handler sleeps before it writes; the answer came after it.
  EXPECT_TRUE(std::filesystem::exists(files_ / "config.xml"));
  // The close handler then posts quit. Once the process has ended, every call below must report
  // gone, false, "" or 0.
  ASSERT_TRUE(wait_for_process_end(host_, 30s));
  EXPECT_EQ(send(hwnd_, WM_CLOSE, 0, 0).status, SendResult::Status::gone);
  EXPECT_FALSE(post(hwnd_, WM_USER + 4, 1, 0));
  EXPECT_FALSE(is_window(hwnd_));
  EXPECT_EQ(window_title(hwnd_), "");
  EXPECT_EQ(find_window("", "Tolvane"), 0u);
}

TEST_F(RemoteWindowTest, SendCarriesValuesAndTextBothWays) {
  // The handler answers wparam + lparam: 3 + 4 = 7, and 0 + -10 = -10 shows lparam stays signed.
  EXPECT_EQ(send(hwnd_, WM_USER + 1, 3, 4).value, 7);
  EXPECT_EQ(send(hwnd_, WM_USER + 1, 0, -10).value, -10);
  // "tolvane " is 8 bytes and the CJK character 3 UTF-8 bytes, giving 11. Per-byte upper-casing
  // leaves the multibyte character as it was. The changed payload comes back into text.
  Payload text = Payload::from_text("tolvane 汇");
  SendResult r = send(hwnd_, WM_USER + 2, 0, 0, text);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value, 11);
  EXPECT_EQ(*text.text(), "TOLVANE 汇");
}

TEST_F(RemoteWindowTest, PostsArriveInOrder) {
  // A post returns before it is handled. The test therefore polls until posted.txt reads
  // "1\n2\n…30\n", which proves both that every post arrived and their order.
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(post(hwnd_, WM_USER + 4, static_cast<WParam>(i), 0));
  std::string expected;
  for (int i = 1; i <= 30; ++i) expected += std::to_string(i) + "\n";
  EXPECT_TRUE(desktop_test::wait_until([&] {
    return desktop_test::read_file(files_ / "posted.txt") == expected;
  })) << desktop_test::read_file(files_ / "posted.txt");
}

TEST_F(RemoteWindowTest, TimeLimitedSendGivesUpOnASlowHandler) {
  // The handler sleeps 3000 ms while the limit is 200 ms. The next send is answered only after
  // that sleep ends.
  SendResult r = send(hwnd_, WM_USER + 3, 3000, 0, {}, 200ms);
  EXPECT_EQ(r.status, SendResult::Status::timed_out);
  // Once the handler is free again, sends are answered.
  EXPECT_EQ(send(hwnd_, WM_USER + 1, 1, 1).value, 2);
}

TEST_F(RemoteWindowTest, KilledPeerAnswersGoneAndItsSocketIsCleanedAway) {
  // The send runs on its own thread because the handler sleeps 600000 ms. A timeout after 300 ms
  // shows it is still pending when the host is killed.
  auto pending = std::async(std::launch::async, [&] { return send(hwnd_, WM_USER + 3, 600000, 0); });
  // Let the send reach the handler, then kill the host under it.
  EXPECT_EQ(pending.wait_for(300ms), std::future_status::timeout);
  ASSERT_EQ(::kill(host_, SIGKILL), 0);
  ASSERT_EQ(pending.wait_for(30s), std::future_status::ready) << "the sender hangs";
  EXPECT_EQ(pending.get().status, SendResult::Status::gone);
  ASSERT_TRUE(wait_for_process_end(host_, 30s));
  auto socket = folder() / ("peer-" + std::to_string(host_) + ".sock");
  // The find_window call is what removes the stale socket: it exists before that call and not
  // after.
  EXPECT_TRUE(std::filesystem::exists(socket));  // left behind by the crash
  EXPECT_EQ(find_window("", "Tolvane"), 0u);
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_FALSE(post(hwnd_, WM_USER + 4, 1, 0));
}

}  // namespace
