/*
 * Closes the menu when an item is selected, and passes an item click on to the owner only for the
 * copy, paste and help items, by item name.
 */
#include "client/popups/menu_wnd.h"

namespace tolvane::market {

namespace kit = platform::kit;

void CMenuWnd::notify(platform::kit::Notification& n) {
  if (n.type == kit::kNotifyItemSelect) {
    close();
    return;
  }
  if (n.type != kit::kNotifyItemClick || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  if (name == kMenuCopy || name == kMenuPaste || name == kMenuHelp) notify_owner(name);
}

}  // namespace tolvane::market
