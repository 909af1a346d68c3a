// The drop-down menu base: a pop-up (class "MenuWnd") opened at a point.
// It closes when it loses the keyboard focus and on Escape, swallows the
// mouse wheel, has no drag area, and places itself inside the work area of
// its monitor: a menu running off the bottom moves up (to top 0 when it is
// taller than the work area), one running off the right moves left (to left
// 0 when wider). A drop point above or left of the work area is kept. On a
// display it is a menu pop-up (PopupKind::menu): a click outside closes it.
// A menu whose skin gives no tree closes at once. Its rows (list elements)
// are tinted under the pointer; Up/Down move that mark and Enter chooses the
// marked row as a click does.
#pragma once

#include "platform/kit/popup_window.h"

namespace platform::kit {

class MenuWindowBase : public PopupWindow {
 public:
  // Creates the menu as a pop-up tool window owned by `owner` at the drop
  // point (screen coordinates), sized by its skin, placed, shown and focused;
  // the owner's top-level window keeps its active look. Answers the handle.
  platform::desktop::Hwnd open(platform::desktop::Hwnd owner, platform::desktop::Point drop);
  // Opens the menu of a control (owned by the control's window). Without an
  // owner, or when no window can be made, the object deletes itself and
  // nothing opens: make it with new.
  void open_for(Control* owner, platform::desktop::Point drop);
  // The placement rule on its own.
  static platform::desktop::Rect place_in_work_area(platform::desktop::Rect wanted,
                                                    platform::desktop::Rect work);

 protected:
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;
  // The rounded corner the menu gets at creation; 0 x 0 keeps the skin's.
  virtual Size corner_size() const { return {0, 0}; }
  // True: every key-down stops at the menu (Escape still closes it), so the
  // arrow keys move no selection that would close it.
  virtual bool swallows_keys() const { return false; }
  // The control the menu was opened for (open_for), or nullptr.
  Control* owner() const { return owner_; }
  // Queues a notification of this type from the owner control to the
  // owner's window, which gets it after the menu's handler has returned.
  void notify_owner(std::string_view type);
  // Moves the mark to the next (or previous) row; false when there is none.
  bool mark_next_row(bool backwards);
  // Chooses the marked row; false when no row is marked.
  bool choose_marked_row();

 private:
  platform::desktop::Point drop_{};
  Control* owner_ = nullptr;
};

}  // namespace platform::kit
