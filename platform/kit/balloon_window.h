// The tray icon's balloon drawn as a notice window (class "#balloon") for a
// display without desktop notifications: title and text above the icon, a
// click on it is the balloon click, and it goes after its time-out.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop/tray.h"
#include "platform/kit/popup_window.h"

namespace platform::kit {

class BalloonWindow : public PopupWindow {
 public:
  // Shows the balloon (closing the one shown) on the calling thread, placed
  // above `anchor` (screen) or at the work area's bottom-right corner.
  static platform::desktop::Hwnd show(const platform::desktop::ShownBalloon& balloon,
                                      std::optional<platform::desktop::Rect> anchor);
  // Closes the balloon shown, from any thread.
  static void hide();

  std::string window_class_name() const override { return "#balloon"; }
  static std::string skin_for(const platform::desktop::Balloon& balloon);
  // Where a balloon of that size goes: its bottom right above the anchor,
  // inside the work area.
  static platform::desktop::Rect place(platform::desktop::Size size,
                                       std::optional<platform::desktop::Rect> anchor,
                                       platform::desktop::Rect work);

 protected:
  std::string skin_file() const override { return "#balloon"; }
  std::string skin_text() const override { return skin_; }
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  explicit BalloonWindow(std::string skin) : skin_(std::move(skin)) {}
  std::string skin_;
};

}  // namespace platform::kit
