/*
 * Acts on the system menu's clicks: each item does its work and closes the menu, except the exit
 * item, which is passed to the owner.
 */
#include "client/frame/sys_menu_wnd.h"

#include "client/frame/pop_about.h"
#include "platform/desktop/shell_open.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

void CSysMenuWnd::notify(platform::kit::Notification& n) {
  if (n.type == kit::kNotifyItemSelect) {
    close();
    return;
  }
  if (n.type != kit::kNotifyItemClick || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  if (name == "menu_soft") {
    // The menu closes here only when the about box could not be made.
    if (PopAbout::Open(links_.version, links_.about_page) == nullptr) close();
  } else if (name == "menu_help") {
    dk::shell_open(links_.help_page);
    close();
  } else if (name == kMenuExit) {
    notify_owner(kMenuExit);
  }
}

}  // namespace tolvane
