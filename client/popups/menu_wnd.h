#pragma once
// CMenuWnd: the copy-and-paste menu of the training text (menu.xml), opened
// by a right click in TrainText. It closes on losing the focus, on Escape
// (every other key stops here too) and on "itemselect"; "itemclick" on
// menu_Copy, menu_Paste or menu_Help queues a notification of that name
// from the text box to its window, which acts on it. A menu without its
// skin closes at once.

#include <string>

#include "platform/kit/menu_window.h"

namespace tolvane::market {

// What the menu queues from its text box, named as its items.
inline constexpr platform::kit::NotifyType kMenuCopy{"menu_Copy"};
inline constexpr platform::kit::NotifyType kMenuPaste{"menu_Paste"};
inline constexpr platform::kit::NotifyType kMenuHelp{"menu_Help"};

class CMenuWnd : public platform::kit::MenuWindowBase {
 public:
  // Opens the menu for the owner control with its top-left corner at the
  // screen point. Without an owner the object deletes itself and nothing
  // opens. Make with new.
  void Init(platform::kit::Control* owner, platform::desktop::Point point) { open_for(owner, point); }

  void notify(platform::kit::Notification& n) override;

 protected:
  std::string skin_file() const override { return "menu.xml"; }
  platform::kit::Size corner_size() const override { return {3, 3}; }
  bool swallows_keys() const override { return true; }
};

}  // namespace tolvane::market
