#include "platform/kit/menu_window.h"

#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"

namespace platform::kit {

namespace dk = platform::desktop;

dk::Rect MenuWindowBase::place_in_work_area(dk::Rect wanted, dk::Rect work) {
  int w = wanted.width();
  int h = wanted.height();
  if (wanted.bottom > work.bottom) {
    wanted.top = h < work.height() ? work.bottom - h : work.top;
    wanted.bottom = wanted.top + h;
  }
  if (wanted.right > work.right) {
    wanted.left = w < work.width() ? work.right - w : work.left;
    wanted.right = wanted.left + w;
  }
  return wanted;
}

dk::Hwnd MenuWindowBase::open(dk::Hwnd owner, dk::Point drop) {
  drop_ = drop;
  dk::Hwnd h = create(owner, "", dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN, dk::WS_EX_TOOLWINDOW,
                      dk::Rect::from_size(drop.x, drop.y, 0, 0));
  if (h == 0) return 0;
  dk::set_popup_kind(h, dk::PopupKind::menu);
  dk::show_window(h, dk::ShowCommand::show_normal);
  dk::set_focus(h);
  if (owner != 0) dk::send(dk::root_window(owner), dk::WM_NCACTIVATE, 1);
  return h;
}

void MenuWindowBase::open_for(Control* owner, dk::Point drop) {
  if (owner == nullptr || owner->manager() == nullptr) {
    delete this;
    return;
  }
  owner_ = owner;
  if (open(owner->manager()->hwnd(), drop) == 0) delete this;
}

void MenuWindowBase::notify_owner(std::string_view type) {
  if (owner_ != nullptr && owner_->manager() != nullptr)
    owner_->manager()->send_notify(owner_, type, 0, 0, true);
}

dk::LResult MenuWindowBase::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_CREATE: {
      dk::LResult r = PopupWindow::on_message(msg);
      if (paint_manager().root() == nullptr) {
        close();
        return r;
      }
      if (const Size corner = corner_size(); corner.cx != 0 || corner.cy != 0) {
        paint_manager().set_round_corner(corner);
        apply_round_region(hwnd(), paint_manager());
      }
      dk::Rect wr = dk::window_rect(hwnd());
      dk::Rect wanted = dk::Rect::from_size(drop_.x, drop_.y, wr.width(), wr.height());
      dk::Rect placed = place_in_work_area(wanted, dk::monitor_of_window(hwnd()).work);
      dk::move_window(hwnd(), placed);
      return r;
    }
    case dk::WM_KILLFOCUS:
      close();
      return KitWindow::on_message(msg);
    case dk::WM_KEYDOWN:
      if (msg.wparam == dk::VK_ESCAPE) {
        close();
        return 0;
      }
      if (swallows_keys()) return 0;
      return PopupWindow::on_message(msg);
    case dk::WM_MOUSEWHEEL:
      return 0;
    case dk::WM_NCHITTEST:
      return dk::HTCLIENT;
    default:
      return PopupWindow::on_message(msg);
  }
}

}  // namespace platform::kit
