// End-to-end runs of the real tolvane program in a program folder of its
// own (a copy of the built folder), with its own desktop folder, journal
// file and script.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote_desktop.h"
#include "platform/desktop/window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using namespace std::chrono_literals;

constexpr auto kLimit = 30s;

class ClientRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tolvane-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::copy(TOLVANE_APP_DIR, root_ / "app", fs::copy_options::recursive);
    fs::copy_file(TOLVANE_EXE, root_ / "app" / "tolvane", fs::copy_options::overwrite_existing);
    fs::create_directory(root_ / "desk");
    fs::permissions(root_ / "desk", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(root_ / "elsewhere");
  }
  void TearDown() override {
    for (pid_t pid : started_) {
      if (!Ended(pid)) ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Starts the program with a journal (and script, when given), working in
  // a folder that is not its own.
  pid_t Start(const std::string& name, const std::string& script = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string_view v(*e);
      if (v.starts_with("TOLVANE_")) continue;
      env.emplace_back(v);
    }
    env.push_back("TOLVANE_DESKTOP=" + (root_ / "desk").string());
    env.push_back("TOLVANE_JOURNAL=" + Journal(name).string());
    env.push_back("TOLVANE_NO_OPENER=1");
    if (!script.empty()) {
      fs::path file = root_ / (name + ".script");
      std::ofstream(file) << script;
      env.push_back("TOLVANE_SCRIPT=" + file.string());
    }
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = (root_ / "app" / "tolvane").string();
    char* argv[] = {exe.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, (root_ / "elsewhere").c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    started_.push_back(pid);
    return pid;
  }

  fs::path Journal(const std::string& name) const { return root_ / (name + ".journal"); }

  std::string ReadJournal(const std::string& name) const {
    std::ifstream in(Journal(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  bool WaitJournal(const std::string& name, const std::string& needle) const {
    auto until = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < until) {
      if (ReadJournal(name).find(needle) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  bool Ended(pid_t pid) {
    if (exit_codes_.count(pid)) return true;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      exit_codes_[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    return false;
  }

  // The exit code once the process has ended, -1 on time-out.
  int WaitExit(pid_t pid) {
    auto until = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < until) {
      if (Ended(pid)) return exit_codes_[pid];
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  fs::path root_;
  std::vector<pid_t> started_;
  std::map<pid_t, int> exit_codes_;
};

TEST_F(ClientRun, StartsHiddenWithTrayIconAndMakesItsWorkFolders) {
  fs::remove_all(root_ / "app" / "temp");
  fs::remove_all(root_ / "app" / "info");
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
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "temp"));
}

TEST_F(ClientRun, SecondStartIsRefusedAndLeavesTheFirstRunning) {
  pid_t first = Start("first");
  ASSERT_TRUE(WaitJournal("first", "window-hidden: Tolvane"));
  pid_t second = Start("second");
  EXPECT_EQ(WaitExit(second), 0);
  EXPECT_NE(ReadJournal("second").find("box: 小提示 | 程序已经在运行了! | 确定"), std::string::npos)
      << ReadJournal("second");
  EXPECT_EQ(ReadJournal("second").find("tray-add"), std::string::npos);
  EXPECT_FALSE(Ended(first));
}

TEST_F(ClientRun, TrayExitRemovesTheIconAndEnds) {
  pid_t pid = Start("run", "answer-menu 退出软件\ntray right\n");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("run");
  EXPECT_NE(journal.find("menu: 关于软件 | 使用帮助 | - | 退出软件 -> 退出软件"), std::string::npos) << journal;
  EXPECT_NE(journal.find("tray-remove: Tolvane"), std::string::npos) << journal;
  // Nothing was read at start-up, so nothing is written.
  EXPECT_FALSE(fs::exists(root_ / "app" / "config.xml"));
}

TEST_F(ClientRun, AltF4EndsAndKeepsTheTrayIcon) {
  pid_t pid = Start("run", "key UISkin_main.xml alt+f4\n");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("run");
  EXPECT_EQ(journal.find("tray-remove"), std::string::npos) << journal;
  EXPECT_FALSE(fs::exists(root_ / "app" / "config.xml"));
}

TEST_F(ClientRun, CloseWithCodeZeroFromAnotherProcessEndsIt) {
  pid_t pid = Start("run");
  ASSERT_TRUE(WaitJournal("run", "window-hidden: Tolvane"));
  ::setenv("TOLVANE_DESKTOP", (root_ / "desk").c_str(), 1);
  std::string error;
  ASSERT_TRUE(dk::enable_cross_process(&error)) << error;
  dk::Hwnd client = dk::find_window("", "Tolvane");
  ASSERT_NE(client, 0u);
  EXPECT_EQ(dk::window_class_name(client), "UIMainFrame");
  auto answer = dk::send(client, dk::WM_CLOSE, 0, 0, {}, std::chrono::milliseconds(20000));
  EXPECT_TRUE(answer.ok());
  EXPECT_EQ(WaitExit(pid), 0);
  EXPECT_NE(ReadJournal("run").find("tray-remove: Tolvane"), std::string::npos);
  dk::disable_cross_process();
}

TEST_F(ClientRun, MissingMainSkinIsReportedAndEnds) {
  fs::remove(root_ / "app" / "skin" / "blue" / "UISkin_main.xml");
  pid_t pid = Start("run");
  EXPECT_EQ(WaitExit(pid), 0);
  std::string journal = ReadJournal("run");
  EXPECT_NE(journal.find("box: error | 界面文件UISkin_main.xml加载失败"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("window-shown"), std::string::npos) << journal;
}

}  // namespace
