// End-to-end runs of the real tolvane program: start-up, the second start,
// the exits before the entry and a missing main skin.
#include "tests/client/app/client_run.h"

#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/window.h"
#include "tests/support/client_suite.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using tolvane::testing::ClientRun;

// The temp and info folders are removed first, so the directory checks at the end can only pass if
// the program makes them again at start-up.
TEST_F(ClientRun, StartsHiddenWithTrayIconAndMakesItsWorkFolders) {
  fs::remove_all(root_ / "app" / "temp");
  fs::remove_all(root_ / "app" / "info");
  // The menu answer is queued before the right click, so the tray menu that the click opens is
  // answered with its exit entry and the run ends by itself with code 0.
  pid_t pid = Start("first", "answer-menu 退出软件\ntray right\n");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("first");
  EXPECT_NE(journal.find("tray-add: Tolvane,软件反馈:feedback@localhost"), std::string::npos) << journal;
  EXPECT_NE(journal.find("window-hidden: Tolvane [UISkin_main.xml]"), std::string::npos) << journal;
  // The local news pages open from the program's own folder.
  EXPECT_NE(journal.find("navigate: FastNews " + (root_ / "app" / "info" / "fastnews.html").string()),
            std::string::npos)
      << journal;
  EXPECT_TRUE(fs::is_directory(root_ / "app" / "temp"));
  EXPECT_TRUE(fs::is_directory(root_ / "app" / "info"));
  // The work folders go beside the program: no temp folder may appear under root_/elsewhere.
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "temp"));
}

TEST_F(ClientRun, SecondStartIsRefusedAndLeavesTheFirstRunning) {
  pid_t first = Start("first");
  // The second start waits until the first has hidden its main window, so it meets an instance
  // that has finished starting.
  ASSERT_TRUE(WaitJournal("first", "window-hidden: Tolvane"));
  pid_t second = Start("second");
  EXPECT_EQ(WaitExit(second), 0);
  EXPECT_NE(ReadJournal("second").find("box: 小提示 | 程序已经在运行了! | 确定"), std::string::npos)
      << ReadJournal("second");
  // The refused start never adds a tray icon of its own, and the first process keeps running.
  EXPECT_EQ(ReadJournal("second").find("tray-add"), std::string::npos);
  EXPECT_FALSE(Ended(first));
}

TEST_F(ClientRun, TrayExitRemovesTheIconAndEnds) {
  pid_t pid = Start("run", "answer-menu 退出软件\ntray right\n");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("run");
  // The menu line lists the entries, with "-" for the separator, and after "->" the entry that was
  // chosen.
  EXPECT_NE(journal.find("menu: 关于软件 | 使用帮助 | - | 退出软件 -> 退出软件"), std::string::npos)
      << journal;
  EXPECT_NE(journal.find("tray-remove: Tolvane"), std::string::npos) << journal;
  // Nothing was read at start-up, so nothing is written.
  EXPECT_FALSE(fs::exists(root_ / "app" / "config.xml"));
}

TEST_F(ClientRun, AltF4EndsAndKeepsTheTrayIcon) {
  // Alt+F4 on the main window ends the process, but unlike the tray exit it leaves no tray-remove
  // line, and no config.xml is written.
  pid_t pid = Start("run", "key UISkin_main.xml alt+f4\n");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("run");
  EXPECT_EQ(journal.find("tray-remove"), std::string::npos) << journal;
  EXPECT_FALSE(fs::exists(root_ / "app" / "config.xml"));
}

TEST_F(ClientRun, CloseWithCodeZeroFromAnotherProcessEndsIt) {
  pid_t pid = Start("run");
  ASSERT_TRUE(WaitJournal("run", "window-hidden: Tolvane"));
  // Joining the client suite and pointing TOLVANE_DESKTOP at the test's desk folder makes the
  // client's windows visible to this process before cross-process calls are enabled.
  tolvane_test::JoinClientSuite();
  ::setenv("TOLVANE_DESKTOP", (root_ / "desk").c_str(), 1);
  std::string error;
  ASSERT_TRUE(dk::enable_cross_process(&error)) << error;
  // An empty class name finds the window by its title alone; the class is checked on the next
  // lines.
  dk::Hwnd client = dk::find_window("", "Tolvane");
  ASSERT_NE(client, 0u);
  EXPECT_EQ(dk::window_class_name(client), "UIMainFrame");
  // A WM_CLOSE sent from outside, with a 20-second limit on the answer, ends the client the same
  // way as the tray exit, tray-remove line included.
  auto answer = dk::send(client, dk::WM_CLOSE, 0, 0, {}, std::chrono::milliseconds(20000));
  EXPECT_TRUE(answer.ok());
  EXPECT_EQ(WaitExit(pid), 0);
  EXPECT_NE(ReadJournal("run").find("tray-remove: Tolvane"), std::string::npos);
  dk::disable_cross_process();
}

TEST_F(ClientRun, MissingMainSkinIsReportedAndEnds) {
  // With the main skin file gone, the program shows an error box and still exits with 0 without
  // showing any window.
  fs::remove(root_ / "app" / "skin" / "blue" / "UISkin_main.xml");
  pid_t pid = Start("run");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("run");
  EXPECT_NE(journal.find("box: error | 界面文件UISkin_main.xml加载失败"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("window-shown"), std::string::npos) << journal;
}

}  // namespace
