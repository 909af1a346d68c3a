// The main window's commands that change the trade-master options of the
// alert-and-settings window: WM_MAIN_COMMAND 28 (the own trade master,
// payload its name), 30 (after a re-login: the requests enabled again; the
// main window shows the member look itself) and 31 (the system trade
// master, lParam 0 gone). Registered with the main window's router.
#pragma once

#include "client/popups/pop_important_handle.h"
#include "client/base/router.h"

namespace tolvane {

void InstallTradeMasterCommands(Router& main_router, market::PopImportantHandle& important);

}  // namespace tolvane
