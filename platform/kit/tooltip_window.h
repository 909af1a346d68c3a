// The tooltip pop-up (class "#tooltip"): a control's tooltip text in a small
// box just below the pointer, inside the work area. One is shown at a time
// per process; it takes no focus, no input, and journals nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/kit/popup_window.h"

namespace platform::kit {

class TooltipWindow : public PopupWindow {
 public:
  // Shows `text` near the screen point (closing the tooltip shown) on the
  // calling thread.
  static platform::desktop::Hwnd show(std::string_view text, platform::desktop::Point pointer);
  // Closes the tooltip shown, if any.
  static void hide();
  static platform::desktop::Hwnd shown();

  std::string window_class_name() const override { return "#tooltip"; }
  // Where a tooltip of that size goes for the pointer: below and to the
  // right of it, inside the work area (above it when there is no room below).
  static platform::desktop::Rect place(platform::desktop::Size size, platform::desktop::Point pointer,
                                       platform::desktop::Rect work);

 protected:
  std::string skin_file() const override { return "#tooltip"; }
  std::string skin_text() const override { return skin_; }
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  explicit TooltipWindow(std::string skin) : skin_(std::move(skin)) {}
  std::string skin_;
};

}  // namespace platform::kit
