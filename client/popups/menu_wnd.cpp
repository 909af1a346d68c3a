#include "client/popups/menu_wnd.h"

namespace tolvane::market {

void CMenuWnd::notify(platform::kit::Notification& n) {
  if (n.type == "itemselect") {
    close();
    return;
  }
  if (n.type != "itemclick" || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  if (name == "menu_Copy" || name == "menu_Paste" || name == "menu_Help") notify_owner(name);
}

}  // namespace tolvane::market
