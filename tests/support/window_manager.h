#pragma once
// A real window manager (openbox, from Debian) on a test's private X server,
// stopped afterwards. running() is false when openbox is not installed.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/x_person.h"

extern char** environ;

namespace tolvane_test {

class PrivateOpenbox {
 public:
  // Starts it on the display this process's DISPLAY names and waits until it
  // manages windows.
  PrivateOpenbox() {
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, "openbox", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = 0;
      return;
    }
    // Ready once it manages a window of its own: its check window comes
    // earlier than that.
    XPerson look;
    if (!look.ok()) return;
    xcb_connection_t* c = look.connection();
    xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, look.root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, probe);
    look.sync();
    running_ = XPerson::wait_for([&]() -> xcb_window_t { return look.wm_state(probe) != 0 ? probe : 0; },
                                 std::chrono::seconds(20)) != 0;
    xcb_destroy_window(c, probe);
    look.sync();
  }
  ~PrivateOpenbox() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  PrivateOpenbox(const PrivateOpenbox&) = delete;
  PrivateOpenbox& operator=(const PrivateOpenbox&) = delete;

  // Whether openbox could be started at all (false: not installed).
  bool installed() const { return pid_ > 0; }
  bool running() const { return running_; }

 private:
  pid_t pid_ = 0;
  bool running_ = false;
};

}  // namespace tolvane_test
