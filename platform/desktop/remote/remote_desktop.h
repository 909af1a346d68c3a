#pragma once
// Switching on the cross-process part of the desktop. A program that wants
// its windows reachable from other processes, or wants to reach theirs,
// calls enable_cross_process() once at start, before other processes look
// for it (the client, the updater, the terminal simulator do). It
//   - creates the per-user runtime folder (runtime_folder.h),
//   - serves this process's windows and memory arena on
//     "<runtime folder>/peer-<pid>.sock" (removed again at normal exit,
//     after answers still being written have gone out, waiting 1 s at most),
//   - registers the PeerRouter, through which find_window, post, send and the
//     window queries reach windows of other processes.
// Without it, handles of other processes are simply gone. Idempotent and
// thread-safe.

#include <string>

namespace platform::desktop {

// False with the reason in *error when the folder or socket can't be set up
// (the process then runs without cross-process reach).
bool enable_cross_process(std::string* error = nullptr);

// Stops serving and unregisters the router (tests; programs just exit).
void disable_cross_process();

}  // namespace platform::desktop
