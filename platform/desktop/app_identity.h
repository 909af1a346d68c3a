// Who the running program is, set once by its main before anything else runs:
// the name its desktop notifications carry, the class of its top-level
// windows (WM_CLASS), and the prefix of the environment variables that steer
// it: <prefix>_HEADLESS (no display even with DISPLAY set), <prefix>_SCRIPT
// (a script to run), <prefix>_JOURNAL (the journal's file), <prefix>_NO_OPENER
// (links are only journaled). Without an identity no variable is read.
// Its suite names what the programs that work together share: the desktop
// they meet on across processes (remote/runtime_folder.h: $<SUITE>_DESKTOP,
// else $XDG_RUNTIME_DIR/<suite>, else /tmp/<suite>-<uid>) and the test clock
// they all read (<SUITE>_CLOCK, time/test_clock.h); a program and its
// updater give the same suite.
#pragma once

#include <string>
#include <string_view>

namespace platform::desktop {

struct AppIdentity {
  std::string app_name;      // e.g. "Editor"
  std::string window_class;  // e.g. "editor"
  std::string env_prefix;    // e.g. "EDITOR"
  std::string suite;         // e.g. "office"; empty: no desktop across processes, no test clock
};

// Before the first window, journal line, script or clock reading; not
// thread-safe.
void set_app_identity(AppIdentity identity);
const AppIdentity& app_identity();

// The window class as an X11 WM_CLASS value: instance and class, each ended
// by a NUL.
std::string window_class_value();

// The program's variable <prefix>_<name>, or nullptr when it is unset (or
// the program has no prefix).
const char* identity_env(std::string_view name);

// The suite's shared variable <SUITE>_<name> (the suite upper-cased), or
// nullptr when it is unset (or the program has no suite).
const char* suite_env(std::string_view name);

}  // namespace platform::desktop
