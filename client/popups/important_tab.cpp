/*
 * Shared helpers of the window's tabs. On wraps each tab handler so that the router calls it only
 * while the window exists. The static helpers show boxes, read row indexes and fetch board bids
 * through the window's links.
 */
#include "client/popups/important_tab.h"

#include "client/market/number_text.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

void ImportantTab::On(kit::NotifyType type, std::string_view control, Handler handler,
                      Router::ControlOrigin origin) {
  important_.router().OnNotify(
      type, control,
      [this, handler = std::move(handler)](kit::Notification& n) {
        PopImportant* window = important_.window();
        // With no window the wrapper returns false and the handler is never called.
        if (window == nullptr) return false;
        handler(*window, n);
        return true;
      },
      origin);
}

int ImportantTab::ShowBox(PopImportant& window, const EditorBox& box, dk::BoxButtons buttons) {
  if (box.Beep) dk::beep(0xFFFFFFFF);
  return dk::message_box(window.hwnd(), box.Text, box.Caption, buttons);
}

std::optional<int> ImportantTab::RowIndexOf(const kit::Control* control, int count) {
  if (control == nullptr) return std::nullopt;
  const std::optional<int> index = ReadInt(control->user_data());
  // Unreadable user data, a negative index or one at or past count all give nullopt; e.g. count 8
  // accepts 0 to 7.
  if (!index || *index < 0 || *index >= count) return std::nullopt;
  return index;
}

std::string ImportantTab::BoardBid(const PopImportant& window, int row) {
  return window.links().board_bid ? window.links().board_bid(row) : std::string();
}

}  // namespace tolvane::market
