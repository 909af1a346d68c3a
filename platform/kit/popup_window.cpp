/*
 * Implements how a pop-up finishes its creation and how it answers its window messages. On
 * WM_CREATE it takes the caption off, loads the skin from text or file, and registers itself as
 * notifier before init_window() runs. Non-client messages are answered so that no frame appears,
 * hit tests go to the caption band, and size changes reshape the rounded region.
 */
#include "platform/kit/popup_window.h"

namespace platform::kit {

namespace dk = platform::desktop;

bool PopupWindow::finish_create(PopupWindow* window, dk::Hwnd created, std::vector<std::string>* missing) {
  if (created != 0 && window->missing_controls().empty()) {
    // Made at the skin's size, so no size change gave it its shape yet.
    apply_round_region(created, window->paint_manager());
    return true;
  }
  if (missing != nullptr)
    *missing = created == 0 ? std::vector<std::string>{"window"} : window->missing_controls();
  window->creation_failed();
  // With no window there is no final message to delete the object, so it is deleted here;
  // otherwise destroying the window ends in on_final, which deletes it.
  if (created == 0)
    delete window;
  else
    dk::destroy_window(created);  // deletes the object
  return false;
}

dk::LResult PopupWindow::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_CREATE: {
      std::uint32_t style = dk::window_style(hwnd());
      dk::set_window_style(hwnd(), (style & ~dk::WS_CAPTION) | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN);
      if (std::string text = skin_text(); !text.empty())
        load_skin_text(skin_file(), text, builder_callback());
      else
        load_skin(skin_file(), builder_callback());
      paint_manager().add_notifier(this);
      init_window();
      return 0;
    }
    case dk::WM_NCACTIVATE:
      if (dk::is_minimized(hwnd())) return dk::default_window_proc(msg);
      return msg.wparam == 0 ? 1 : 0;
    case dk::WM_NCCALCSIZE:
    case dk::WM_NCPAINT:
      return 0;
    case dk::WM_NCHITTEST:
      return caption_hit_test(paint_manager(), hwnd(), msg.lparam,
                              [this](const Control& c) { return caption_exempt(c); });
    case dk::WM_SIZE:
      if (msg.wparam != dk::SIZE_MINIMIZED) apply_round_region(hwnd(), paint_manager());
      return KitWindow::on_message(msg);
    default:
      return KitWindow::on_message(msg);
  }
}

}  // namespace platform::kit
