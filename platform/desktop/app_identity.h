// Who the running program is, set once by its main before anything else runs:
// the name its desktop notifications carry, the class of its top-level
// windows (WM_CLASS), and the prefix of the environment variables that steer
// it: <prefix>_HEADLESS (no display even with DISPLAY set), <prefix>_SCRIPT
// (a script to run), <prefix>_JOURNAL (the journal's file), <prefix>_NO_OPENER
// (links are only journaled). Without an identity no variable is read.
#pragma once

#include <string>
#include <string_view>

namespace platform::desktop {

struct AppIdentity {
  std::string app_name;      // e.g. "Tolvane"
  std::string window_class;  // e.g. "tolvane"
  std::string env_prefix;    // e.g. "TOLVANE"
};

// Before the first window, journal line or script; not thread-safe.
void set_app_identity(AppIdentity identity);
const AppIdentity& app_identity();

// The window class as an X11 WM_CLASS value: instance and class, each ended
// by a NUL.
std::string window_class_value();

// The program's variable <prefix>_<name>, or nullptr when it is unset (or
// the program has no prefix).
const char* identity_env(std::string_view name);

}  // namespace platform::desktop
