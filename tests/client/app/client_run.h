// The fixture of the end-to-end runs of the real tolvane program: a program
// folder of its own (a copy of the built folder), its own desktop folder,
// configuration folder (XDG_CONFIG_HOME, where the autostart entry goes),
// journal file and script, and a working folder that is not the program's.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/window.h"
#include "tests/support/client_suite.h"

extern char** environ;

namespace tolvane::testing {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using namespace std::chrono_literals;

constexpr auto kLimit = 90s;  // a loaded machine; nothing waits this long when it works

// A file's bytes (empty when it cannot be read).
inline std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ClientRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tolvane-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::copy(TOLVANE_APP_DIR, root_ / "app", fs::copy_options::recursive);
    fs::copy_file(TOLVANE_EXE, root_ / "app" / "tolvane", fs::copy_options::overwrite_existing);
    fs::remove(root_ / "app" / "config.xml");  // left by a run in the build folder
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
    StopWebPeer();
    if (!clock_setting_.empty()) ::unsetenv("TOLVANE_CLOCK");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Replaces the program folder's updater with a stand-in that only notes
  // each start in app/updater-started: for runs that are not about the
  // update but seed a config.xml of another version than the web peer
  // announces, which has the client start the updater.
  void StandInUpdater() {
    const fs::path updater = root_ / "app" / "morvask";
    fs::remove(updater);
    std::ofstream(updater) << "#!/bin/sh\necho started >> \"$(dirname \"$0\")/updater-started\"\n";
    fs::permissions(updater, fs::perms::owner_all, fs::perm_options::replace);
  }

  // Starts the program with a journal (and script, when given), working in
  // a folder that is not its own, with root/config as its configuration
  // folder. Each of `extra_env` ("NAME=value") replaces the variable of that
  // name this process has (or the fixture's).
  pid_t Start(const std::string& name, const std::string& script = {},
              const std::vector<std::string>& extra_env = {}) {
    return StartProgram("tolvane", name, script, extra_env);
  }

  // The same for a program of the folder: "tolvane" takes its script from
  // TOLVANE_SCRIPT, "morvask" from MORVASK_SCRIPT.
  pid_t StartProgram(const std::string& program, const std::string& name, const std::string& script = {},
                     const std::vector<std::string>& extra_env = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string_view v(*e);
      if (v.starts_with("TOLVANE_") || v.starts_with("MORVASK_") || v.starts_with("XDG_CONFIG_HOME="))
        continue;
      if (v.starts_with("DISPLAY=")) continue;  // headless unless the test gives a display
      bool replaced = false;
      for (const std::string& extra : extra_env) {
        const std::size_t eq = extra.find('=');
        if (eq != std::string::npos && v.starts_with(std::string_view(extra).substr(0, eq + 1)))
          replaced = true;
      }
      if (replaced) continue;
      env.emplace_back(v);
    }
    bool own_config = false;
    for (const std::string& extra : extra_env)
      own_config = own_config || extra.starts_with("XDG_CONFIG_HOME=");
    if (!own_config) env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    env.push_back("TOLVANE_DESKTOP=" + (root_ / "desk").string());
    // The updater (started by the client or by the test) writes into the same journal.
    for (const char* prefix : {"TOLVANE_", "MORVASK_"}) {
      env.push_back(prefix + ("JOURNAL=" + Journal(name).string()));
      env.push_back(prefix + std::string("NO_OPENER=1"));
    }
    if (!clock_setting_.empty()) env.push_back(clock_setting_);
    if (!script.empty()) {
      fs::path file = root_ / (name + ".script");
      std::ofstream(file) << script;
      env.push_back((program == "morvask" ? "MORVASK_SCRIPT=" : "TOLVANE_SCRIPT=") + file.string());
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = (root_ / "app" / program).string();
    // A wrapper (wrapper_) runs first and is handed the program as its last
    // argument.
    std::vector<std::string> args = wrapper_;
    args.push_back(exe);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, (root_ / "elsewhere").c_str());
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    if (rc == 0) started_.push_back(pid);
    return pid;
  }

  // Runs the programs and the peers started from now on by a test clock
  // (TOLVANE_CLOCK, also set in this process's environment, which the peers
  // inherit): Beijing time `start` ("YYYY-MM-DDTHH:MM:SS") now, running
  // `rate` times as fast as real time. The times in the programs' scripts
  // (sleep, wait-journal limits) are on that clock too.
  void UseTestClock(const std::string& start, int rate) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::string value = start + " " + std::to_string(rate) + " " + std::to_string(now.count());
    clock_setting_ = "TOLVANE_CLOCK=" + value;
    ::setenv("TOLVANE_CLOCK", value.c_str(), 1);
  }

  // Starts the local web peer on a free port (or on `port`), with the extra
  // arguments; answers its address ("http://127.0.0.1:PORT"), empty when
  // the peer did not come up.
  std::string StartWebPeer(const std::vector<std::string>& extra = {}, int port_number = 0) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Its request log, for WebLog().
    posix_spawn_file_actions_addopen(&actions, 2, (root_ / "web.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string exe = DEMO_WEB_EXE, data = DEMO_DATA_DIR;
    std::vector<std::string> args = {exe, "--port", std::to_string(port_number), "--data", data};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&web_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      web_ = 0;
      ::close(out[0]);
      return {};
    }
    web_out_ = ::fdopen(out[0], "r");
    char line[256] = {};
    if (web_out_ == nullptr || std::fgets(line, sizeof line, web_out_) == nullptr) return {};
    std::cmatch m;
    if (!std::regex_search(line, m, std::regex("listening (127\\.0\\.0\\.1:[0-9]+)"))) return {};
    return "http://" + m[1].str();
  }

  // Ends the web peer (it may be started again).
  void StopWebPeer() {
    if (web_ > 0) {
      ::kill(web_, SIGKILL);
      int status = 0;
      ::waitpid(web_, &status, 0);
      web_ = 0;
    }
    if (web_out_ != nullptr) std::fclose(web_out_);
    web_out_ = nullptr;
  }

  // Writes the program's hosts.ini: every web address at `web`, the login
  // server at 127.0.0.1:`server_port` (by default a port nobody serves), and
  // the package key the updater checks packages with.
  void WriteHosts(const std::string& web, int server_port = 9, const std::string& package_key = {}) {
    std::ofstream(root_ / "app" / "hosts.ini") << "[Hosts]\nWebServer=" << web << "\nAnalysisFeed=" << web
                                                << "\nViewsFeed=" << web << "\nNewsFeed=" << web
                                                << "\nCalendarPage=" << web << "\n[Server]\nAddress=127.0.0.1\nPort="
                                                << server_port << "\n[Update]\nPackageKey=" << package_key << "\n";
  }

  // Starts the local web peer and points every web address of the program
  // at it; the login server is at a port nobody serves (a guest entry does
  // not connect). False when the peer did not come up.
  bool UseWebPeer() {
    const std::string web = StartWebPeer();
    if (web.empty()) return false;
    WriteHosts(web);
    return true;
  }

#ifdef TERMINAL_SIM
  // Starts a trading-terminal simulator on the program's desktop, quiet;
  // answers its process id (0 when it could not be started).
  pid_t StartTerminal(std::vector<std::string> args = {"--tick-ms", "500"}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("TOLVANE_")) env.emplace_back(*e);
    env.push_back("TOLVANE_DESKTOP=" + (root_ / "desk").string());
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exe = TERMINAL_SIM;
    std::vector<char*> argv{exe.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << exe;
    if (rc != 0) return 0;
    started_.push_back(pid);
    return pid;
  }
  // Ends a started simulator at once, as a terminal that crashes.
  void KillTerminal(pid_t pid) {
    ::kill(pid, SIGKILL);
    WaitExit(pid);
  }
#endif

  // Sends the main window of the running program a message from this
  // process, as another program (the updater) does; false when the window
  // was not found or gave no answer.
  bool SendToClient(std::uint32_t message, dk::WParam wparam) {
    tolvane_test::JoinClientSuite();
    ::setenv("TOLVANE_DESKTOP", (root_ / "desk").c_str(), 1);
    std::string error;
    if (!dk::enable_cross_process(&error)) {
      ADD_FAILURE() << error;
      return false;
    }
    bool answered = false;
    dk::Hwnd client = dk::find_window("UIMainFrame", "Tolvane");
    if (client != 0)
      answered = dk::send(client, message, wparam, 0, {}, std::chrono::milliseconds(20000)).ok();
    dk::disable_cross_process();
    return answered;
  }

  fs::path Journal(const std::string& name) const { return root_ / (name + ".journal"); }

  // The web peer's request log so far ("GET /path status bytes" lines).
  std::string WebLog() const {
    std::ifstream in(root_ / "web.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string ReadJournal(const std::string& name) const {
    std::ifstream in(Journal(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Waits for `needle` in the journal after the first `after` (from the
  // start when empty).
  bool WaitJournal(const std::string& name, const std::string& needle, const std::string& after = {},
                   std::chrono::milliseconds limit = kLimit) const {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      const std::string log = ReadJournal(name);
      const std::size_t from = after.empty() ? 0 : log.find(after);
      if (from != std::string::npos && log.find(needle, from) != std::string::npos) return true;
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
  int WaitExit(pid_t pid, std::chrono::milliseconds limit = kLimit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (Ended(pid)) return exit_codes_[pid];
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  fs::path root_;
  std::string clock_setting_;  // "TOLVANE_CLOCK=...", or empty: real time
  std::vector<std::string> wrapper_;
  pid_t web_ = 0;
  FILE* web_out_ = nullptr;
  std::vector<pid_t> started_;
  std::map<pid_t, int> exit_codes_;
};

}  // namespace tolvane::testing
