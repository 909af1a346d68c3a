#include "platform/kit/option.h"

#include "platform/kit/attribute_value.h"

namespace platform::kit {

void Option::select(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  invalidate();
  if (selected_ && !group_.empty()) {
    root()->for_each([this](Control& c) {
      auto* other = dynamic_cast<Option*>(&c);
      if (other != nullptr && other != this && other->selected_ && other->group_ == group_) {
        other->selected_ = false;
        other->invalidate();
      }
    });
  }
  notify(kNotifySelectChanged, selected_ ? 1 : 0);
}

void Option::set_attribute(std::string_view name, std::string_view value) {
  if (name == "group") {
    set_group(value);
  } else if (name == "selectedbkcolor" || name == "selectedtextcolor") {
    if (auto c = parse_color_value(value))
      change(name == "selectedbkcolor" ? selected_bk_color_ : selected_text_color_, *c);
  } else if (name == "selected") {
    // The skin's initial state: no notification, groups as the skin says.
    if (auto b = parse_bool_value(value)) change(selected_, *b);
  } else {
    Button::set_attribute(name, value);
  }
}

void Option::on_mouse_up(Point, bool inside) {
  if (!inside) return;
  notify(kNotifyClick);
  // The handler may have removed the option; a removed one is kept alive by
  // the manager until the handling ends, so the toggle is safe.
  if (!group_.empty())
    select(true);
  else
    select(!selected_);
}

}  // namespace platform::kit
