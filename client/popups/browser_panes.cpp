/*
 * Keeps the pane slots in one process-wide table guarded by a mutex. Every access copies a slot
 * under the lock, and Navigate posts outside the lock, using only the copied window and name.
 */
#include "client/popups/browser_panes.h"

#include <array>
#include <mutex>

#include "platform/kit/browser_pane.h"

namespace tolvane::market {

namespace {

struct PaneTable {
  std::mutex mu;
  std::array<BrowserPaneSlot, kBrowserPaneSlots> slots;
};

PaneTable& table() {
  static auto* t = new PaneTable;  // never destroyed: workers may ask at exit
  return *t;
}

}  // namespace

void BrowserPanes::Set(std::size_t slot, platform::desktop::Hwnd window, std::string_view name) {
  // A slot past kBrowserPaneSlots is ignored by Set and read as empty by Get.
  if (slot >= kBrowserPaneSlots) return;
  std::lock_guard lock(table().mu);
  table().slots[slot] = BrowserPaneSlot{window, std::string(name)};
}

void BrowserPanes::ClearWindow(platform::desktop::Hwnd window) {
  std::lock_guard lock(table().mu);
  // A window held in several slots loses all of them.
  for (auto& s : table().slots)
    if (s.window == window) s = {};
}

BrowserPaneSlot BrowserPanes::Get(std::size_t slot) {
  if (slot >= kBrowserPaneSlots) return {};
  std::lock_guard lock(table().mu);
  return table().slots[slot];
}

bool BrowserPanes::Navigate(std::size_t slot, std::string address) {
  BrowserPaneSlot s = Get(slot);
  if (s.empty()) return false;
  return platform::kit::BrowserPane::post_navigate(s.window, s.name, std::move(address));
}

}  // namespace tolvane::market
