#pragma once
// BrowserPanes: the embedded browser panes that the speech thread navigates,
// by slot. Slot 0 is Active_LeftAd and slot 1 Alert_Ad of the
// alert-and-settings window. A slot holds the pane's window and name, not the
// control, so any thread may ask for a navigation: it is posted to the
// pane's window and done there. A pane the skin lacks leaves its slot empty.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/desktop/message.h"

namespace tolvane::market {

inline constexpr std::size_t kBrowserPaneSlots = 4;
inline constexpr std::size_t kActiveLeftAdSlot = 0;
inline constexpr std::size_t kAlertAdSlot = 1;

struct BrowserPaneSlot {
  platform::desktop::Hwnd window = 0;
  std::string name;
  bool empty() const { return window == 0 || name.empty(); }
};

class BrowserPanes {
 public:
  static void Set(std::size_t slot, platform::desktop::Hwnd window, std::string_view name);
  // Clears every slot that belongs to the window.
  static void ClearWindow(platform::desktop::Hwnd window);
  static BrowserPaneSlot Get(std::size_t slot);
  // Posts the navigation to the pane's window; false when the slot is empty
  // or the window is gone.
  static bool Navigate(std::size_t slot, std::string address);
};

}  // namespace tolvane::market
