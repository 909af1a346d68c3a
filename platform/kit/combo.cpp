/*
 * Implements the combo's behaviour: its text, opening and closing its drop-down list, and stepping
 * the selection by keys and the wheel. drop_ points at the open list or is null. It is cleared
 * both when the combo closes the list and when the list reports through drop_down_closed that it
 * has gone. The destructor tells an open list to forget the combo, so the list holds no pointer to
 * a destroyed combo.
 */
#include "platform/kit/combo.h"

#include "platform/desktop/message.h"
#include "platform/kit/combo_drop_down.h"
#include "platform/kit/paint_manager.h"

namespace platform::kit {

namespace dk = platform::desktop;

Combo::~Combo() {
  if (drop_ != nullptr) drop_->forget_combo();
}

std::string Combo::text() const {
  Control* sel = item(selection_.current());
  return sel != nullptr ? sel->text() : std::string();
}

bool Combo::open_drop_down() {
  // Opening while a list is already open counts as success, so a second request never makes a
  // second list.
  if (drop_ != nullptr) return true;
  if (!enabled() || !visible_in_tree()) return false;
  drop_ = ComboDropDown::open_for_combo(*this);
  return drop_ != nullptr;
}

void Combo::close_drop_down() {
  // drop_ is cleared before the list is told to close, so the combo no longer points at it while
  // it goes.
  if (ComboDropDown* d = drop_) {
    drop_ = nullptr;
    d->forget_combo();
  }
}

void Combo::drop_down_closed(const ComboDropDown* drop) {
  // Only the list this combo still points at clears drop_; a report from any other list is
  // ignored.
  if (drop_ == drop) drop_ = nullptr;
}

bool Combo::on_key_down(std::uint32_t key) {
  const bool alt = manager() != nullptr && manager()->alt_held();
  // F4 without Alt, or Alt with Down or Up, toggles the list: for example, Alt+Down on a closed
  // combo opens it, and pressed again closes it.
  if ((key == dk::VK_F4 && !alt) || (alt && (key == dk::VK_DOWN || key == dk::VK_UP))) {
    if (drop_ != nullptr)
      close_drop_down();
    else
      open_drop_down();
    return true;
  }
  // Other keys with Alt held are answered false and left unhandled.
  if (alt) return false;
  return selection_.step_by_key(*this, key);
}

void Combo::on_mouse_down(Point) {
  if (drop_ != nullptr)
    close_drop_down();
  else
    open_drop_down();
}

bool Combo::on_mouse_wheel(Point, int delta) {
  // While the list is open, or for a zero delta, the wheel is swallowed without a change.
  // Otherwise a positive delta steps like Up and a negative one like Down.
  if (drop_ != nullptr || delta == 0) return true;
  selection_.step_by_key(*this, delta > 0 ? dk::VK_UP : dk::VK_DOWN);
  return true;
}

void Combo::set_item_text_padding(Rect r) {
  item_text_padding_ = r;
  has_item_text_padding_ = true;
  // Items already present get the padding here; items added later get it in child_added.
  for (int i = 0; i < count(); ++i) item(i)->set_text_padding(r);
}

void Combo::set_attribute(std::string_view name, std::string_view value) {
  if (name == "itemtextpadding") {
    if (auto r = parse_rect_value(value)) set_item_text_padding(*r);
  } else if (name == "dropboxsize") {
    if (auto s = parse_size_value(value)) drop_box_size_ = *s;
  } else {
    Container::set_attribute(name, value);
  }
}

// Uses Control's own hit test rather than Container's search of the children, so a point on the
// combo answers the combo and never one of its items.
Control* Combo::find_at(Point p) {
  // The items are in the drop-down, not in the window.
  return Control::find_at(p);
}

void Combo::child_added(Control* child, int index) {
  if (has_item_text_padding_) child->set_text_padding(item_text_padding_);
  selection_.item_added(*this, child, index);
}

}  // namespace platform::kit
