/*
 * Opens a drop-down menu as a focused pop-up at a screen point and closes it on focus loss or
 * Escape. The drop point is stored before the window is created, because the WM_CREATE handler
 * uses it to place the window once the skin has given its size. Keyboard navigation keeps a mark
 * on the paint manager's hot control, cycling over the enabled, visible list items. Choosing a row
 * simulates a mouse release inside it.
 */
#include "platform/kit/menu_window.h"

#include <algorithm>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/kit/list.h"

namespace platform::kit {

namespace dk = platform::desktop;

// Only the bottom and right edges are corrected; e.g. work 0..1080, wanted top 1000 and height 200
// gives top 880 and bottom 1080, while a menu 1200 tall gets work.top.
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
  // The window is created with zero size at the drop point; the skin then sizes it and WM_CREATE
  // moves it.
  dk::Hwnd h = create(owner, "", dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN, dk::WS_EX_TOOLWINDOW,
                      dk::Rect::from_size(drop.x, drop.y, 0, 0));
  if (h == 0) return 0;
  dk::set_popup_kind(h, dk::PopupKind::menu);
  dk::show_window(h, dk::ShowCommand::show_normal);
  dk::set_focus(h);
  // Keeps the owner's top-level window drawn as active while the menu holds the focus.
  if (owner != 0) dk::send(dk::root_window(owner), dk::WM_NCACTIVATE, 1);
  return h;
}

void MenuWindowBase::open_for(Control* owner, dk::Point drop) {
  if (owner == nullptr || owner->manager() == nullptr) {
    // The object deletes itself on failure, so it must have been made with new and must not be
    // touched afterwards.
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

namespace {

std::vector<Control*> menu_rows(PaintManager& pm) {
  std::vector<Control*> rows;
  if (pm.root() == nullptr) return rows;
  pm.root()->for_each([&](Control& c) {
    if (dynamic_cast<ListItem*>(&c) != nullptr && c.enabled() && c.visible_in_tree()) rows.push_back(&c);
  });
  return rows;
}

}  // namespace

bool MenuWindowBase::mark_next_row(bool backwards) {
  PaintManager& pm = paint_manager();
  // Layout is brought up to date first, so the visibility checks see the current tree.
  pm.update_layout();
  const std::vector<Control*> rows = menu_rows(pm);
  if (rows.empty()) return false;
  auto it = std::find(rows.begin(), rows.end(), pm.hot());
  // With nothing marked, Down starts at the first row and Up at the last.
  std::size_t next = backwards ? rows.size() - 1 : 0;
  if (it != rows.end()) {
    const std::size_t at = static_cast<std::size_t>(it - rows.begin());
    // The mark wraps around; e.g. with 4 rows, Down from 3 goes to 0, and Up from 0 goes to (0 + 4
    // - 1) % 4 = 3.
    next = backwards ? (at + rows.size() - 1) % rows.size() : (at + 1) % rows.size();
  }
  pm.set_hot(rows[next]);
  return true;
}

bool MenuWindowBase::choose_marked_row() {
  Control* row = paint_manager().hot();
  if (row == nullptr || dynamic_cast<ListItem*>(row) == nullptr || !row->enabled()) return false;
  // A release at the row's centre, counted as inside, makes the row raise its usual click.
  row->on_mouse_up(row->rect().center(), true);
  return true;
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
      // Keeps the size the window got from its skin and moves its top-left to the drop point
      // before clamping.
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
      if (msg.wparam == dk::VK_UP || msg.wparam == dk::VK_DOWN) {
        // When no row can be marked, the key falls through to swallows_keys and the base handling.
        if (mark_next_row(msg.wparam == dk::VK_UP)) return 0;
      } else if (msg.wparam == dk::VK_RETURN && choose_marked_row()) {
        return 0;
      }
      if (swallows_keys()) return 0;
      return PopupWindow::on_message(msg);
    case dk::WM_MOUSEWHEEL:
      return 0;
    case dk::WM_NCHITTEST:
      // The whole window counts as client area, so no part of it drags the window.
      return dk::HTCLIENT;
    default:
      return PopupWindow::on_message(msg);
  }
}

}  // namespace platform::kit
