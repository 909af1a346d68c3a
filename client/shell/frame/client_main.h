// The client's process start-up and end: single instance, program folder,
// skin folder, the main window, the message loop, and the exit that does not
// wait for worker threads.
#pragma once

namespace tolvane {

// Runs the client; never returns (the process ends with the loop's code).
[[noreturn]] void RunClient();

}  // namespace tolvane
