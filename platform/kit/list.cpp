/*
 * Handles click activation of list elements and the single selection that lists and combos share.
 * An element raises "itemclick" and asks its ListOwner parent to select it. ItemSelection keeps
 * the current index in step with inserts and removals, sets each ListItem's flag and raises
 * "itemselect" from the owner.
 */
#include "platform/kit/list.h"

namespace platform::kit {

void ListItem::activate(Control& self) {
  self.notify(kNotifyItemClick);
  auto* owner = dynamic_cast<ListOwner*>(self.parent());
  // An element whose parent is not a ListOwner only raises "itemclick".
  if (owner != nullptr) owner->select_item(owner->item_index(&self));
}

void ListLabelElement::on_mouse_up(Point, bool inside) {
  if (inside) activate(*this);
}

void ListContainerElement::on_mouse_up(Point, bool inside) {
  if (inside) activate(*this);
}

void ListLabelElement::set_attribute(std::string_view name, std::string_view value) {
  if (name == "selected") {
    if (auto b = parse_bool_value(value)) set_item_selected(*b);
  } else {
    Label::set_attribute(name, value);
  }
}

void ListContainerElement::set_attribute(std::string_view name, std::string_view value) {
  if (name == "selected") {
    if (auto b = parse_bool_value(value)) set_item_selected(*b);
  } else {
    HorizontalLayout::set_attribute(name, value);
  }
}

bool ItemSelection::select(Container& owner, int index) {
  if (index < -1 || index >= owner.count()) return false;
  // Selecting the current index again succeeds without a notification; clearing when nothing is
  // selected answers false.
  if (index == current_) return index >= 0;
  if (index >= 0) {
    Control* target = owner.item(index);
    if (!target->visible() || !target->enabled()) return false;
  }
  int previous = current_;
  current_ = index;
  for (int i = 0; i < owner.count(); ++i) {
    auto* li = dynamic_cast<ListItem*>(owner.item(i));
    if (li != nullptr && li->item_selected() != (i == index)) {
      li->set_item_selected(i == index);
      owner.item(i)->invalidate();
    }
  }
  owner.invalidate();  // a combo shows the selected item's text
  // Clearing with -1 updates the flags but raises nothing; wparam is the new index and the last
  // argument the previous one, possibly -1.
  if (index >= 0) owner.notify(kNotifyItemSelect, static_cast<platform::desktop::WParam>(index), previous);
  return true;
}

bool ItemSelection::step_by_key(Container& owner, std::uint32_t key) {
  int delta = key == platform::desktop::VK_DOWN ? 1 : key == platform::desktop::VK_UP ? -1 : 0;
  if (delta == 0) return false;
  // With no selection, Down starts before item 0 and Up after the last item, so the first step
  // lands on an end.
  int start = current_ >= 0 ? current_ : (delta > 0 ? -1 : owner.count());
  for (int i = start + delta; i >= 0 && i < owner.count(); i += delta) {
    Control* c = owner.item(i);
    if (c->visible() && c->enabled() && dynamic_cast<ListItem*>(c) != nullptr) {
      select(owner, i);
      break;
    }
  }
  return true;
}

void ItemSelection::item_added(Container& owner, Control* item, int index) {
  // An insert at or before the current index shifts it: current 2, insert at 1, current becomes 3.
  if (current_ >= index) ++current_;
  auto* li = dynamic_cast<ListItem*>(item);
  if (li == nullptr || !li->item_selected()) return;
  if (current_ < 0) {
    select(owner, index);
  } else {
    li->set_item_selected(false);  // one selection only
  }
}

void ItemSelection::item_removing(int index) {
  if (index == current_) current_ = -1;
  else if (index < current_) --current_;
}

}  // namespace platform::kit
