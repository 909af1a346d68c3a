/*
 * Finds terminal main windows by class, up to kMaxTerminals, and fills their slots from 0 on. It
 * then finds a terminal's Market Watch list by control id and reads its row count with a
 * time-limited request, so a hung terminal cannot hold the caller.
 */
#include "client/market/terminal_discovery.h"

#include <algorithm>

#include "client/market/market_watch_update.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_list_view.h"
#include "platform/desktop/window.h"

namespace tolvane::market {

namespace dk = platform::desktop;

int DiscoverTerminals(Mt4Terminals& terminals) {
  int count = 0;
  // Passing the previous handle continues the search after it. The loop stops at handle 0 or when
  // every slot is filled.
  for (dk::Hwnd h = dk::find_window(kTerminalClass, ""); h != 0 && count < kMaxTerminals;
       h = dk::find_window(kTerminalClass, "", h)) {
    Mt4Terminal& t = terminals[static_cast<std::size_t>(count++)];
    t.MainWindow = h;
    const std::string title = dk::window_title(h);
    t.TitleBuffer = TitleBuffer(title);
    t.Title = CutTerminalTitle(title);
    t.ProcessId = dk::window_process_id(h);
  }
  return count;
}

std::optional<MarketWatchList> FindMarketWatchList(dk::Hwnd terminal) {
  dk::Hwnd list = 0;
  for (const dk::ChildWindow& child : dk::child_windows(terminal))
    if (child.control_id == kMarketWatchControlId) list = child.hwnd;
  if (list == 0) return std::nullopt;
  const dk::SendResult count = dk::send(list, dk::LVM_GETITEMCOUNT, 0, 0, {}, kTerminalRequestLimit);
  // A failed or timed-out count request answers nothing rather than a guessed count.
  if (!count.ok()) return std::nullopt;
  return MarketWatchList{list,
                         static_cast<int>(std::clamp<dk::LResult>(count.value, 0, kMarketWatchRowsRead))};
}

}  // namespace tolvane::market
