#pragma once
// Starting other programs and watching processes.
//
// start_process runs a program by absolute path with an argument vector, in
// a given working folder: no shell, so no argument is ever interpreted. The
// child inherits no descriptors but 0, 1 and 2 (all others are closed on
// exec), keeps the caller's environment, and is reaped by this process in the
// background, so it never stays a zombie whether or not anybody waits for it.

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

struct ProcessStart {
  std::filesystem::path program;         // absolute path of the executable
  std::vector<std::string> arguments;    // argv[1...]; argv[0] is the program path
  std::filesystem::path working_folder;  // empty: the caller's current folder
};

struct ProcessStartResult {
  pid_t pid = 0;      // > 0 when started
  std::string error;  // what failed, otherwise
  explicit operator bool() const { return pid > 0; }
};

// Starts the program; reports failure to execute it (missing file, no right,
// bad working folder) as an error, not as a started process.
ProcessStartResult start_process(const ProcessStart& start);

// True while the process exists and has not ended (a zombie counts as ended).
bool is_process_alive(pid_t pid);

// Waits until the process has ended or the time limit has passed; true when
// it has ended. Works for children of ours and for any other process.
bool wait_for_process_end(pid_t pid, std::chrono::milliseconds limit);

// Exit status of a child started by start_process once it has ended, as
// waitpid reports it (use WIFEXITED/WEXITSTATUS); empty while it runs or when
// the pid is not a child of ours.
std::optional<int> child_exit_status(pid_t pid);

}  // namespace platform::desktop
