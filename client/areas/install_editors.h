// The editors of the alert-and-settings window (its five tabs) wired to the
// client: the quote board and its rows, the speech thread, the login
// window's session, the trading-terminal state and the user's autostart
// folder, with the program folder's tolvane as the program it starts.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

void InstallEditors(AreaContext& areas);

}  // namespace tolvane
