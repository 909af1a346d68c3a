/*
 * Registers the kit with the desktop layer as its presenter: message boxes and menus run in the
 * kit's own windows, and balloons are shown on the UI thread of their owner. Registration happens
 * at most once and leaves in place any presenter that is already set.
 */
#include "platform/kit/modal_presenter.h"

#include <mutex>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal_presenter.h"
#include "platform/kit/balloon_window.h"
#include "platform/kit/box_window.h"
#include "platform/kit/menu_popup.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

class KitModalPresenter : public dk::ModalPresenter {
 public:
  std::optional<int> show_box(dk::Hwnd owner, std::string_view text, std::string_view caption,
                              dk::BoxButtons buttons) override {
    return BoxWindow::run(owner, text, caption, buttons);
  }
  std::uint32_t show_menu(dk::Hwnd owner, const std::vector<dk::MenuItem>& items, dk::Point screen) override {
    return MenuPopup::run(owner, items, screen);
  }
  void show_balloon(const dk::ShownBalloon& balloon, std::optional<dk::Rect> anchor) override {
    // The balloon lives on the thread of its icon's owner.
    dk::run_on_ui(balloon.owner, [balloon, anchor] { BalloonWindow::show(balloon, anchor); });
  }
  void hide_balloon() override { BalloonWindow::hide(); }
};

}  // namespace

void install_modal_presenter() {
  static std::once_flag once;
  // call_once lets concurrent first calls register at most one presenter.
  std::call_once(once, [] {
    if (dk::modal_presenter() == nullptr)
      dk::set_modal_presenter(new KitModalPresenter());  // lives for the process
  });
}

}  // namespace platform::kit
