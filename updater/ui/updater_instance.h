#pragma once
// One updater at a time (the client starts one at every start that finds a
// newer version). The first holds the named lock "morvask" for its life; a
// second start brings the running one's window forward and ends: it sends
// the running main dialog, found by its title, WM_BRING_FORWARD (with a time
// limit), and the dialog raises itself or the check dialog it runs.

#include <string_view>

namespace morvask {

inline constexpr std::string_view kUpdaterLock = "morvask";

// True when this process is the one updater: the lock is then held until
// the process ends. A lock that cannot be made at all is journaled and
// counts as taken by this process.
bool TakeUpdaterLock();

void BringRunningUpdaterForward();

}  // namespace morvask
