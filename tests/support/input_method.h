#pragma once
// A real input method for one test: fcitx5 with its Pinyin engine (from
// Debian) on the test's private X server, on a session bus of its own, with a
// home and configuration folder of its own whose profile puts Pinyin in the
// default group (Ctrl+Space switches to it). Stopped, with its bus,
// afterwards. installed() is false when fcitx5 or dbus-run-session is missing.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_person.h"

extern char** environ;

namespace tolvane_test {

class PrivateFcitx {
 public:
  // Starts it on the display this process's DISPLAY names, its folders in
  // `home` (made here), and waits until its XIM server is announced.
  // `pinyin_at_once`: every input context starts in Pinyin, with nothing to
  // switch on; else Ctrl+Space switches it on and off.
  explicit PrivateFcitx(const std::filesystem::path& home, bool pinyin_at_once = false) {
    namespace fs = std::filesystem;
    if (!on_path("fcitx5") || !on_path("dbus-run-session")) return;
    installed_ = true;
    fs::create_directories(home / "config" / "fcitx5");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(home / "config" / "fcitx5" / "profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
           "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
           "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
           "[GroupOrder]\n0=Default\n";
    if (pinyin_at_once)
      std::ofstream(home / "config" / "fcitx5" / "config") << "[Behavior]\nActiveByDefault=True\n";
    log_ = home / "fcitx5.log";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v(*e);
      if (v.starts_with("HOME=") || v.starts_with("XDG_") || v.starts_with("DBUS_") || v.starts_with("LC_") ||
          v.starts_with("LANG="))
        continue;
      env.emplace_back(v);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    env.push_back("LC_ALL=C.UTF-8");
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    const char* argv[] = {"dbus-run-session", "--", "fcitx5", "--replace", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A group of its own: the bus and the input method stop together.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    const int rc = posix_spawnp(&pid_, argv[0], &actions, &attr, const_cast<char**>(argv), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = 0;
      return;
    }
    XPerson look;
    if (!look.ok()) return;
    const xcb_atom_t fcitx = look.atom("@server=fcitx");
    running_ = XPerson::wait_for(
                   [&]() -> xcb_window_t {
                     for (std::uint32_t a : look.cardinals(look.root(), "XIM_SERVERS"))
                       if (a == fcitx) return 1;
                     return 0;
                   },
                   std::chrono::seconds(60)) != 0;
  }
  // Returns once every process of its group has ended (the input method's
  // windows are gone then).
  ~PrivateFcitx() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (::kill(-pid_, 0) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::kill(-pid_, SIGKILL);
    }
  }
  PrivateFcitx(const PrivateFcitx&) = delete;
  PrivateFcitx& operator=(const PrivateFcitx&) = delete;

  bool installed() const { return installed_; }
  bool running() const { return running_; }
  // What it printed (for a failure's message).
  std::string log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  static bool on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string dir(rest.substr(0, colon));
      if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    return false;
  }

  bool installed_ = false;
  bool running_ = false;
  pid_t pid_ = 0;
  std::filesystem::path log_;
};

}  // namespace tolvane_test
