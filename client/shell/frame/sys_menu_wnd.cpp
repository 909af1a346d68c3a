/*
 * Init checks the owner and opens the window at the drop point, deleting itself when it can't; on
 * creation the window rounds its corners and moves into its monitor's work area; menu
 * notifications then close it, open the about box or help page, or forward the exit request.
 */
#include "client/shell/frame/sys_menu_wnd.h"

#include "client/shell/frame/pop_about.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/shell_open.h"
#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;

void CSysMenuWnd::Init(platform::kit::Control* owner, dk::Point drop) {
  if (owner == nullptr || owner->manager() == nullptr) {
    // The object deletes itself on each failure, so the caller must not touch it after Init.
    delete this;
    return;
  }
  owner_ = owner;
  drop_ = drop;
  if (open(owner->manager()->hwnd(), drop) == 0) delete this;
}

dk::LResult CSysMenuWnd::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_CREATE: {
      dk::LResult r = MenuWindowBase::on_message(msg);
      paint_manager().set_round_corner({3, 3});
      platform::kit::apply_round_region(hwnd(), paint_manager());
      dk::Rect now = dk::window_rect(hwnd());
      dk::Rect wanted = dk::Rect::from_size(drop_.x, drop_.y, now.width(), now.height());
      dk::move_window(hwnd(), place_in_work_area(wanted, dk::monitor_of_window(hwnd()).work));
      return r;
    }
    case dk::WM_KEYDOWN:
      if (msg.wparam == dk::VK_ESCAPE) close();
      return 0;
    default:
      return MenuWindowBase::on_message(msg);
  }
}

void CSysMenuWnd::notify(platform::kit::Notification& n) {
  if (n.type == "itemselect") {
    close();
    return;
  }
  if (n.type != "itemclick" || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  if (name == "menu_soft") {
    if (PopAbout::Open(links_.version, links_.about_page) == nullptr) close();
  } else if (name == "menu_help") {
    dk::shell_open(links_.help_page);
    close();
  } else if (name == "menu_Exit") {
    // Exit is forwarded to the owner's manager; the menu is not closed here.
    if (owner_ != nullptr && owner_->manager() != nullptr)
      owner_->manager()->send_notify(owner_, "menu_Exit", 0, 0, true);
  }
}

}  // namespace tolvane
