// CSysMenuWnd: the system menu that drops down from the main window's
// Set_btn (sysmenu.xml). It closes on losing the focus, on Escape (every
// other key is swallowed too) and on "itemselect"; "itemclick" acts by the
// item: menu_soft opens an about box, menu_help the help page, menu_Exit
// queues the notification "menu_Exit" from the owner control, so the main
// window runs its own exit after the menu's handler has returned.
#pragma once

#include <string>

#include "platform/kit/menu_window.h"

namespace tolvane {

// What the menu's 退出 queues from its owner control.
inline constexpr platform::kit::NotifyType kMenuExit{"menu_Exit"};

struct SysMenuLinks {
  std::string version;     // shown by the about box
  std::string about_page;  // the about box's link
  std::string help_page;
};

class CSysMenuWnd : public platform::kit::MenuWindowBase {
 public:
  explicit CSysMenuWnd(SysMenuLinks links) : links_(std::move(links)) {}

  // Opens the menu for the owner control at the drop point (screen). Without
  // an owner the object deletes itself and nothing opens. Make with new.
  void Init(platform::kit::Control* owner, platform::desktop::Point drop) { open_for(owner, drop); }

  void notify(platform::kit::Notification& n) override;

 protected:
  std::string skin_file() const override { return "sysmenu.xml"; }
  platform::kit::Size corner_size() const override { return {3, 3}; }
  bool swallows_keys() const override { return true; }

 private:
  SysMenuLinks links_;
};

}  // namespace tolvane
