#include "platform/kit/combo.h"

namespace platform::kit {

std::string Combo::text() const {
  Control* sel = item(selection_.current());
  return sel != nullptr ? sel->text() : std::string();
}

void Combo::set_item_text_padding(Rect r) {
  item_text_padding_ = r;
  has_item_text_padding_ = true;
  for (int i = 0; i < count(); ++i) item(i)->set_text_padding(r);
}

void Combo::set_attribute(std::string_view name, std::string_view value) {
  if (name == "itemtextpadding") {
    if (auto r = parse_rect_value(value)) set_item_text_padding(*r);
  } else {
    Container::set_attribute(name, value);
  }
}

Control* Combo::find_at(Point p) {
  // The items are in the drop-down, not in the window.
  return Control::find_at(p);
}

void Combo::child_added(Control* child, int index) {
  selection_.item_added(index);
  if (has_item_text_padding_) child->set_text_padding(item_text_padding_);
}

}  // namespace platform::kit
