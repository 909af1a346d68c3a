// The trading-terminal bridge wired in: the main window's timers 12
// (discovery) and 13 (Market Watch read), its terminal choice ('c'), the
// view's start-up steps, and the alert-and-settings window's terminal
// choice Select_Mt4, whose item-select chooses the terminal of that item.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

void InstallTerminalBridge(AreaContext& areas);

}  // namespace tolvane
