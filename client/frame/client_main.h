// The client's process start-up and end: single instance, program folder,
// skin folder, the main window, the message loop, and the exit that does not
// wait for worker threads.
#pragma once

#include <functional>

namespace tolvane {

class TolvaneFrameWnd;
struct ShellContext;

// Wires the parts of the client that plug into the main window; called once
// the window exists, before the loop runs.
using ClientInstaller = std::function<void(TolvaneFrameWnd& frame, ShellContext& context)>;

// Runs the client; never returns (the process ends with the loop's code).
[[noreturn]] void RunClient(ClientInstaller install = {});

}  // namespace tolvane
