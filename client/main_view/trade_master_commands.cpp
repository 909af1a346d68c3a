/*
 * Registers three WM_MAIN_COMMAND handlers on the main router. Each handler captures the
 * pop-important handle by reference, so the handle must outlive the router's use of them. Every
 * handler answers true.
 */
#include "client/main_view/trade_master_commands.h"

#include "client/base/messages.h"

namespace tolvane {

namespace dk = platform::desktop;

void InstallTradeMasterCommands(Router& main_router, market::PopImportantHandle& important) {
  main_router.OnMessage(WM_MAIN_COMMAND, command::kOwnTradeMaster, [&important](const dk::Message& msg) {
    // A non-empty payload text turns the own trade-master options on, and an empty one turns them
    // off.
    important.SetOwnTradeMasterOptions(!PayloadText(msg).empty());
    return true;
  });
  main_router.OnMessage(WM_MAIN_COMMAND, command::kRelogin, [&important](const dk::Message&) {
    important.EnableTraderRequests(true);
    return true;
  });
  main_router.OnMessage(WM_MAIN_COMMAND, command::kSystemTradeMaster, [&important](const dk::Message& msg) {
    important.SetSystemTradeMasterOptions(msg.lparam != 0);
    return true;
  });
}

}  // namespace tolvane
