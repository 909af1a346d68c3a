/*
 * Builds and runs the combo's pop-up list. open_for_combo turns each visible combo item into a
 * generated skin row named with a row number, and records in items_ which combo index each row
 * stands for. It then sizes the pop-up, places it in screen coordinates and opens it. A row click
 * (notify) or Enter goes through choose, which detaches from the combo, closes the window, gives
 * focus back to the owner window and selects the mapped item. forget_combo and WM_DESTROY also
 * clear combo_, so the combo is never called after the list has let it go.
 */
#include "platform/kit/combo_drop_down.h"

#include <algorithm>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/window.h"
#include "platform/kit/combo.h"
#include "platform/kit/generated_skin.h"
#include "platform/kit/list.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

constexpr int kRowHeight = 20, kBorder = 1;
constexpr std::string_view kRowPrefix = "combo_item_";

}  // namespace

// The list goes below the combo and flips above only when below overflows the work area and above
// fits. Left is clamped into the work area, or to its left edge when the list is wider. Example:
// combo top 880, bottom 900, list 200 tall, work bottom 1000: 1100 > 1000 and 680 is within the
// work area, so top becomes 680.
dk::Rect ComboDropDown::place(dk::Rect combo, Size list, dk::Rect work) {
  int top = combo.bottom;
  if (top + list.cy > work.bottom && combo.top - list.cy >= work.top) top = combo.top - list.cy;
  int left = std::clamp(combo.left, work.left, std::max(work.left, work.right - list.cx));
  return dk::Rect::from_size(left, top, list.cx, list.cy);
}

ComboDropDown* ComboDropDown::open_for_combo(Combo& combo) {
  PaintManager* pm = combo.manager();
  if (pm == nullptr || pm->hwnd() == 0) return nullptr;
  std::vector<int> items;
  std::string rows;
  for (int i = 0; i < combo.count(); ++i) {
    Control* item = combo.item(i);
    // Hidden items get no row, so row numbers and combo indexes can differ; items maps each row to
    // its combo index.
    if (!item->visible()) continue;
    // The row number in the name is parsed back by notify; the item's text is escaped to fit the
    // attribute.
    rows += "<ListLabelElement name=\"" + std::string(kRowPrefix) + std::to_string(items.size()) +
            "\" text=\"" + platform::text::escape_xml_attribute(item->text()) + "\" height=\"" +
            std::to_string(kRowHeight) + "\" textpadding=\"4,0,2,0\"" +
            (item->enabled() ? "" : " enabled=\"false\"") + "/>";
    items.push_back(i);
  }
  const Rect r = combo.rect();
  const Size box = combo.drop_box_size();
  const int content = static_cast<int>(items.size()) * kRowHeight;
  // The height is the rows' total, capped by the dropboxsize height when that is positive, never
  // below one row, plus the top and bottom border. Example: 12 rows make 240, capped to 150, plus
  // 2 gives 152; no rows give 20 + 2 = 22.
  const int height = std::max(kRowHeight, std::min(content, box.cy > 0 ? box.cy : content)) + 2 * kBorder;
  const int width = std::max(r.width(), box.cx);
  std::string skin =
      generated_window_open(Size{width, height}) +
      "<VerticalLayout bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FF7A7A7A\" inset=\"1,1,1,1\">"
      "<List name=\"combo_items\">" +
      rows + "</List></VerticalLayout></Window>";
  // The combo's client corner is turned into screen coordinates so place can compare it with the
  // monitor's work area.
  const Point corner = dk::client_to_screen(pm->hwnd(), {r.left, r.top});
  const dk::Rect at = dk::Rect::from_size(corner.x, corner.y, r.width(), r.height());
  const dk::Rect placed = place(at, Size{width, height}, dk::monitor_of_window(pm->hwnd()).work);
  auto* drop = new ComboDropDown(combo, std::move(skin));
  drop->items_ = std::move(items);
  if (drop->open(pm->hwnd(), {placed.left, placed.top}) == 0) return nullptr;  // it deleted itself
  return drop;
}

void ComboDropDown::forget_combo() {
  // combo_ is cleared before closing so the WM_DESTROY handling does not call back into the combo.
  combo_ = nullptr;
  close();
}

void ComboDropDown::init_window() {
  auto* list = paint_manager().find<List>("combo_items");
  if (list == nullptr || combo_ == nullptr) return;
  // The combo's selection is looked up among the mapped indexes; a hidden or absent selection
  // leaves no row marked.
  const auto it = std::find(items_.begin(), items_.end(), combo_->current_selection());
  if (it != items_.end()) {
    const int row = static_cast<int>(it - items_.begin());
    list->select_item(row);
    // The chosen row in view.
    paint_manager().update_layout();
    list->scroll_to(row * kRowHeight);
  }
  // The list gets the keyboard focus, so Up, Down and Enter reach this window.
  paint_manager().set_focus(list);
}

void ComboDropDown::notify(Notification& n) {
  if (n.type != kNotifyItemClick || n.sender == nullptr) return;
  const std::string& name = n.sender->name();
  // Only senders whose name starts with the row prefix are rows; the number after the prefix is
  // the row.
  if (name.rfind(kRowPrefix, 0) != 0) return;
  choose(std::stoi(name.substr(kRowPrefix.size())));
}

void ComboDropDown::choose(int row) {
  // combo_ is taken and cleared before closing, so WM_DESTROY does not report the close; choose
  // reports it itself afterwards.
  Combo* combo = combo_;
  combo_ = nullptr;
  // The owner window is read before the close, while the combo pointer is still held.
  const dk::Hwnd owner = combo != nullptr && combo->manager() != nullptr ? combo->manager()->hwnd() : 0;
  close();
  if (combo == nullptr) return;
  combo->drop_down_closed(this);
  if (owner != 0) dk::set_focus(owner);
  // A row outside the mapped range, such as -1 when no list is found, selects nothing.
  if (row >= 0 && row < static_cast<int>(items_.size()))
    combo->select_item(items_[static_cast<std::size_t>(row)]);
}

dk::LResult ComboDropDown::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case dk::WM_KEYDOWN:
      // Up and Down move the list's mark and are answered here without reaching the base handling.
      if (msg.wparam == dk::VK_UP || msg.wparam == dk::VK_DOWN) {
        if (auto* list = paint_manager().find<List>("combo_items")) {
          list->on_key_down(static_cast<std::uint32_t>(msg.wparam));
          // The marked row stays in view.
          const int top = list->current_selection() * kRowHeight, shown = list->view().height();
          if (top < list->scroll_y()) list->scroll_to(top);
          // Example: the mark on row 10 has top 200; with 150 pixels shown and scroll 0, 220 >
          // 150, so the list scrolls to 70.
          if (shown > 0 && top + kRowHeight > list->scroll_y() + shown)
            list->scroll_to(top + kRowHeight - shown);
        }
        return 0;
      }
      if (msg.wparam == dk::VK_RETURN) {
        auto* list = paint_manager().find<List>("combo_items");
        choose(list != nullptr ? list->current_selection() : -1);
        return 0;
      }
      // Escape gives focus back to the combo's window, then goes on to the base handling.
      if (msg.wparam == dk::VK_ESCAPE) {
        if (combo_ != nullptr && combo_->manager() != nullptr) dk::set_focus(combo_->manager()->hwnd());
      }
      return MenuWindowBase::on_message(msg);
    case dk::WM_MOUSEWHEEL:
      return PopupWindow::on_message(msg);  // the rows scroll
    case dk::WM_DESTROY:
      // A destruction not already reported by choose, and not caused by forget_combo, still tells
      // the combo its list is gone.
      if (combo_ != nullptr) combo_->drop_down_closed(this);
      combo_ = nullptr;
      return MenuWindowBase::on_message(msg);
    default:
      return MenuWindowBase::on_message(msg);
  }
}

}  // namespace platform::kit
