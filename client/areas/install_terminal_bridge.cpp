/*
 * Connects one TerminalBridge to the main window's discovery and read timers, to the view's
 * start-up steps and to the terminal list in the alert-and-settings window. The discovery timer
 * and the start-up step both run Discover and then Attach. A list selection reaches Choose through
 * WM_MAIN_ACTION 'c' sent to the main window, with the selected item's index in lParam.
 */
#include "client/areas/install_terminal_bridge.h"

#include "client/base/messages.h"
#include "client/main_view/terminal_bridge.h"
#include "platform/desktop/message_loop.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

void InstallTerminalBridge(AreaContext& areas) {
  auto* bridge = new TerminalBridge(areas.view);  // lives for the process, like the windows
  Router& main = areas.frame.router();
  main.OnTimer(IDT_MT4_DISCOVER, [bridge] {
    bridge->Discover();
    bridge->Attach();
  });
  main.OnTimer(IDT_MT4_READ, [bridge] { bridge->OnReadTick(); });
  main.OnMessage(WM_MAIN_ACTION, 'c', [bridge](const dk::Message& msg) {
    bridge->Choose(static_cast<int>(msg.lparam));
    return true;
  });
  MainViewSteps& steps = areas.view.steps();
  steps.discover_and_attach_terminal = [bridge] {
    bridge->Discover();
    bridge->Attach();
  };
  steps.read_market_watch = [bridge] { bridge->Read(); };
  // The choice goes by the item's index: terminals of one broker have the
  // same title.
  const dk::Hwnd frame = areas.frame.hwnd();
  areas.important.router().OnNotify(kit::kNotifyItemSelect, "Select_Mt4",
                                    [frame](platform::kit::Notification& n) {
                                      // Sent rather than posted, so the terminal is chosen before
                                      // the notification handler returns.
                                      dk::send(frame, WM_MAIN_ACTION, 'c', static_cast<dk::LParam>(n.wparam));
                                      return true;
                                    });
}

}  // namespace tolvane
