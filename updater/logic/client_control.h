#pragma once
// What the updater does to the client: asks it to end, waits until it has
// ended, starts it again and writes its autostart entry.
//
// - CloseClient finds the client's main window by its title alone
//   ("Tolvane", the client's main-window title) and sends it WM_CLOSE 0,
//   the exit that saves config.xml. The send has a limit, so a client that
//   hangs cannot hang the updater. Nothing happens when no such window is.
// - WaitForClientEnd takes the client's single-instance lock "tolvane",
//   trying every poll interval until the limit. The client holds the lock
//   until its process has ended, so a held lock means the client is gone
//   (also one whose window was not found); while the updater holds it, a
//   client started meanwhile ends at once.
// - LaunchClient starts the client by its absolute path in its folder, with
//   no arguments and the updater's environment; it does not wait.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/remote/named_lock.h"
#include "platform/system/autostart.h"

namespace morvask {

inline constexpr std::string_view kClientTitle = "Tolvane";
inline constexpr std::string_view kClientLock = "tolvane";

struct CloseOutcome {
  bool window_found = false;
  bool answered = false;  // the client handled the close within the limit
};

CloseOutcome CloseClient(std::chrono::milliseconds limit);

// The client's lock once the client has ended; nothing when it still runs
// at the limit.
std::optional<platform::desktop::NamedLock> WaitForClientEnd(std::chrono::milliseconds poll,
                                                             std::chrono::milliseconds limit);

// False with what failed in *error.
bool LaunchClient(const std::filesystem::path& client, std::string* error);

platform::system::AutostartSet WriteAutostart(const std::filesystem::path& client);

}  // namespace morvask
