// The drop-down menu base: a pop-up (class "MenuWnd") opened at a point.
// It closes when it loses the keyboard focus and on Escape, swallows the
// mouse wheel, has no drag area, and places itself inside the work area of
// its monitor: a menu running off the bottom moves up (to top 0 when it is
// taller than the work area), one running off the right moves left (to left
// 0 when wider). A drop point above or left of the work area is kept. On a
// display it is a menu pop-up (PopupKind::menu): a click outside closes it.
#pragma once

#include "platform/kit/popup_window.h"

namespace platform::kit {

class MenuWindowBase : public PopupWindow {
 public:
  // Creates the menu as a pop-up tool window owned by `owner` at the drop
  // point (screen coordinates), sized by its skin, placed, shown and focused;
  // the owner's top-level window keeps its active look. Answers the handle.
  platform::desktop::Hwnd open(platform::desktop::Hwnd owner, platform::desktop::Point drop);
  // The placement rule on its own.
  static platform::desktop::Rect place_in_work_area(platform::desktop::Rect wanted,
                                                    platform::desktop::Rect work);

 protected:
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  platform::desktop::Point drop_{};
};

}  // namespace platform::kit
