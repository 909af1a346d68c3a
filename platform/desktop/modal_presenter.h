// Message boxes, pop-up menus and balloons as windows, for a display a person
// looks at. The kit registers the presenter (it draws them like any skinned
// window); the runtime uses it only when the display shows windows and no
// scripted answer is queued, so headless runs and scripts answer as before
// and the journal lines stay the same.
//
// Rules a caller must know:
// - show_box and show_menu run on the thread that shows the box or menu and
//   serve its loop until answered (a quit ends them unanswered).
// - show_balloon and hide_balloon may be called from any thread; the
//   balloon window lives on the thread of the icon's owner. A click on it is
//   the balloon click (tray_click_balloon).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/tray.h"

namespace platform::desktop {

class ModalPresenter {
 public:
  virtual ~ModalPresenter() = default;
  // The button pressed (IDOK ...); nullopt when the box ended unanswered.
  virtual std::optional<int> show_box(Hwnd owner, std::string_view text, std::string_view caption,
                                      BoxButtons buttons) = 0;
  // The chosen item's id; 0 when dismissed.
  virtual std::uint32_t show_menu(Hwnd owner, const std::vector<MenuItem>& items, Point screen) = 0;
  // Shows the balloon (replacing one shown) near `anchor`, the icon's place
  // on the screen (nullopt: the work area's bottom-right corner).
  virtual void show_balloon(const ShownBalloon& balloon, std::optional<Rect> anchor) = 0;
  virtual void hide_balloon() = 0;
};

void set_modal_presenter(ModalPresenter* presenter);
ModalPresenter* modal_presenter();
// The presenter when the display shows windows, else nullptr.
ModalPresenter* shown_modal_presenter();

}  // namespace platform::desktop
