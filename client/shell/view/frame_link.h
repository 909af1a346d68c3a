// Wires the main view into the main window: the scheduler's timers, the
// file-ready dispatch, the board-row message, the login window made by
// IDT_CREATE_POPUPS, the windows of the start-up step (the eight price
// windows and the alert-and-settings window), and SaveConfig, which takes
// the alert-and-settings window's values back into the model first.
#pragma once

#include "client/shell/frame/frame_wnd.h"
#include "client/shell/frame/shell_context.h"
#include "client/shell/view/main_view.h"

namespace tolvane {

// The value the notice and chat renderers take for "render only": no
// balloon, no sound, the balloon action left as it is.
inline constexpr int kRenderOnly = -1;

// Call once, after the main window was created and before the loop runs.
// The view and its windows live until the process ends.
MainView& InstallMainView(TolvaneFrameWnd& frame, ShellContext& context);

}  // namespace tolvane
