// Wires the main view into the main window: the view's timers (1 and 11),
// the file-ready dispatch (WM_MAIN_ACTION with a file id, WM_FILE_READY 4),
// the board-row message, the trade-master commands, the login window made
// by IDT_CREATE_POPUPS, the windows of the start-up step (the eight price
// windows and the alert-and-settings window) and the exits' two steps
// (SaveConfig takes the alert-and-settings window's values back into the
// model first; the session ends with the login window's).
#pragma once

#include "client/frame/frame_wnd.h"
#include "client/frame/shell_context.h"
#include "client/areas/area_context.h"

namespace tolvane {

// Call once, after the main window was created and before the loop runs.
// The view, its windows and the context live until the process ends; the
// other areas install themselves with the context answered.
AreaContext& InstallMainView(TolvaneFrameWnd& frame, ShellContext& context);

}  // namespace tolvane
