// A pop-up menu of the runtime drawn as a skinned menu window (class
// "#32768"): one row per item, separators as thin lines, disabled items
// greyed. The row under the pointer is highlighted (Up and Down move it);
// a click on an item or Enter chooses it; a click outside, Escape or the loss of the focus dismisses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/modal.h"
#include "platform/kit/menu_window.h"

namespace platform::kit {

class MenuPopup : public MenuWindowBase {
 public:
  // Opens the menu at the screen point for `owner` and serves the calling
  // thread's loop until it closes; answers the chosen id (0: dismissed).
  static std::uint32_t run(platform::desktop::Hwnd owner,
                           const std::vector<platform::desktop::MenuItem>& items,
                           platform::desktop::Point screen);

  std::string window_class_name() const override { return "#32768"; }
  void notify(Notification& n) override;

  static std::string skin_for(const std::vector<platform::desktop::MenuItem>& items);

 protected:
  std::string skin_file() const override { return "#menu"; }
  std::string skin_text() const override { return skin_for(items_); }
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  MenuPopup(std::vector<platform::desktop::MenuItem> items, std::shared_ptr<std::uint32_t> chosen)
      : items_(std::move(items)), chosen_(std::move(chosen)) {}

  std::vector<platform::desktop::MenuItem> items_;
  std::shared_ptr<std::uint32_t> chosen_;
};

}  // namespace platform::kit
