// The server's notices and chat lines in the main window, and the main
// window's own clicks (tabs, buttons, links):
//
//   WM_MAIN_COMMAND 14   a notice into TradeAnnouncement (lParam 1: its
//                        balloon and sound)
//   WM_MAIN_COMMAND 13   a chat or trade line "kind|line" into TradeInfo;
//                        a trade line notifies only while its trade
//                        master's tip option is selected
//   the guest texts      rendered at start, without balloon or sound
//   "click"              MainClicks (main_clicks.h)
//   links                a left-button press on a link in either rich edit
//                        opens it (http and https only)
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

void InstallNotices(AreaContext& areas);

}  // namespace tolvane
