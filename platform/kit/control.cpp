/*
 * Holds the state shared by every control in the kit tree and the bookkeeping that keeps that
 * tree, its paint manager and the screen in step. Setters compare, store, then call invalidate()
 * so the rectangle clipped by each ancestor is painted again; size and position setters call
 * invalidate_layout() so the manager lays the tree out again. Skin attributes come in by name
 * through set_attribute(), or as a quoted list through apply_attribute_list(). Everything that
 * reaches the manager (focus, notifications, painting, layout) is dropped while manager_ is null,
 * so a control can be built and configured before it is attached.
 */
#include "platform/kit/control.h"

#include <algorithm>
#include <cctype>

#include "platform/kit/container.h"
#include "platform/kit/paint_manager.h"

namespace platform::kit {

Control::Control() = default;

Control::~Control() {
  // Reports the destruction to the manager while this pointer still names a live control.
  if (manager_ != nullptr) manager_->control_destroyed(this);
}

std::unique_ptr<Control> Control::detach_from_parent() {
  // Only a container parent can hand back ownership; a control with no parent, or a non-container
  // parent, yields nullptr and stays where it is.
  Container* c = parent_ != nullptr ? parent_->as_container() : nullptr;
  if (c == nullptr) return nullptr;
  return c->take(this);
}

void Control::set_text(std::string_view text) {
  if (text_ == text) return;
  text_ = std::string(text);
  invalidate();
}

void Control::set_rect(const Rect& r) {
  if (r == rect_) return;
  // Invalidating before and after the move paints both the area the control leaves and the area it
  // enters.
  invalidate();
  rect_ = r;
  invalidate();
}

void Control::set_visible(bool visible) {
  if (visible_ == visible) return;
  // Invalidated before the flag changes, so the area the control occupied while shown is painted
  // again.
  invalidate();
  visible_ = visible;
  if (!visible && manager_ != nullptr) {
    Control* f = manager_->focus();
    // Walks up from the focused control, so hiding this control also drops focus held by any of
    // its descendants.
    for (Control* c = f; c != nullptr; c = c->parent()) {
      if (c == this) {
        manager_->set_focus(nullptr);
        break;
      }
    }
  }
  // Showing or hiding changes the space siblings get, so layout is redone, not just painting.
  invalidate_layout();
}

bool Control::visible_in_tree() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::set_enabled(bool enabled) { change(enabled_, enabled); }

bool Control::focused() const { return manager_ != nullptr && manager_->focus() == this; }

void Control::set_focus() {
  if (manager_ != nullptr) manager_->set_focus(this);
}

const std::string& Control::bk_image() const {
  // A function-local static keeps the returned reference valid when no background image is set.
  static const std::string empty;
  const ImageSpec* spec = image("bkimage");
  return spec != nullptr ? spec->raw : empty;
}

const ImageSpec* Control::image(std::string_view attribute) const {
  auto it = images_.find(attribute);
  return it == images_.end() ? nullptr : &it->second;
}

void Control::set_image(std::string_view attribute, std::string_view spec) {
  images_[std::string(attribute)] = parse_image_value(spec);
  invalidate();
}

void Control::set_padding(Rect r) {
  padding_ = r;
  invalidate_layout();
}
void Control::set_fixed_width(int w) {
  fixed_width_ = std::max(0, w);
  invalidate_layout();
}
void Control::set_fixed_height(int h) {
  fixed_height_ = std::max(0, h);
  invalidate_layout();
}
void Control::set_min_width(int v) {
  min_width_ = std::max(0, v);
  invalidate_layout();
}
void Control::set_max_width(int v) {
  max_width_ = std::max(0, v);
  invalidate_layout();
}
void Control::set_min_height(int v) {
  min_height_ = std::max(0, v);
  invalidate_layout();
}
void Control::set_max_height(int v) {
  max_height_ = std::max(0, v);
  invalidate_layout();
}
void Control::set_float(bool f) {
  float_ = f;
  invalidate_layout();
}
void Control::set_float_pos(Rect r) {
  float_pos_ = r;
  invalidate_layout();
}
void Control::set_float_position(Point p) {
  int w = float_pos_.width();
  int h = float_pos_.height();
  // Keeps the current size and moves the origin, with a negative width or height treated as zero;
  // {10,10,60,40} moved to (5,5) becomes {5,5,55,35}.
  float_pos_ = Rect{p.x, p.y, p.x + std::max(0, w), p.y + std::max(0, h)};
  invalidate_layout();
}

int Control::clamp_width(int w) const {
  // A limit of zero means no limit, and the minimum is applied last so it wins over a smaller
  // maximum: max 100, min 150 turns 300 into 150.
  if (max_width_ > 0) w = std::min(w, max_width_);
  if (min_width_ > 0) w = std::max(w, min_width_);
  return std::max(0, w);
}
int Control::clamp_height(int h) const {
  if (max_height_ > 0) h = std::min(h, max_height_);
  if (min_height_ > 0) h = std::max(h, min_height_);
  return std::max(0, h);
}

void Control::set_attribute(std::string_view name, std::string_view value) {
  auto flag = [&](bool& target) {
    if (auto b = parse_bool_value(value)) target = *b;
  };
  auto color = [&](auto setter) {
    if (auto c = parse_color_value(value)) setter(*c);
  };
  if (name == "name") set_name(value);
  else if (name == "text") set_text(value);
  else if (name == "tooltip") set_tooltip(value);
  else if (name == "userdata") set_user_data(value);
  else if (name == "visible") {
    if (auto b = parse_bool_value(value)) set_visible(*b);
  } else if (name == "enabled") {
    if (auto b = parse_bool_value(value)) set_enabled(*b);
  } else if (name == "mouse") flag(mouse_enabled_);
  else if (name == "keyboard" || name == "focus") flag(focusable_);
  else if (name == "menu") flag(menu_);
  else if (name == "showhtml") flag(show_html_);
  else if (name == "float") {
    if (auto b = parse_bool_value(value)) set_float(*b);
  } else if (name == "pos") {
    // The position inside the parent for a floating control; its width and
    // height become the fixed size, floating or not.
    if (auto r = parse_rect_value(value)) {
      // Only positive extents set the fixed size, so "pos" with right at or before left leaves the
      // fixed width as it was.
      set_float_pos(*r);
      if (r->right - r->left > 0) set_fixed_width(r->right - r->left);
      if (r->bottom - r->top > 0) set_fixed_height(r->bottom - r->top);
    }
  } else if (name == "textcolor") color([this](Color c) { text_color_ = c; });
  else if (name == "disabledtextcolor") color([this](Color c) { disabled_text_color_ = c; });
  else if (name == "bkcolor" || name == "bkcolor1") color([this](Color c) { bk_color_[0] = c; });
  else if (name == "bkcolor2") color([this](Color c) { bk_color_[1] = c; });
  else if (name == "bkcolor3") color([this](Color c) { bk_color_[2] = c; });
  else if (name == "bordercolor") color([this](Color c) { border_color_ = c; });
  else if (name == "bordersize") {
    if (auto v = parse_int_value(value)) border_size_ = *v;
  } else if (name == "borderround") {
    if (auto s = parse_size_value(value)) border_round_ = *s;
  } else if (name == "font") {
    if (auto v = parse_int_value(value)) font_ = *v;
  } else if (apply_text_format_attribute(text_format_, name, value)) {
  } else if (name == "textpadding") {
    if (auto r = parse_rect_value(value)) text_padding_ = *r;
  } else if (name == "padding") {
    if (auto r = parse_rect_value(value)) set_padding(*r);
  } else if (name == "width") {
    if (auto v = parse_int_value(value)) set_fixed_width(*v);
  } else if (name == "height") {
    if (auto v = parse_int_value(value)) set_fixed_height(*v);
  } else if (name == "minwidth") {
    if (auto v = parse_int_value(value)) set_min_width(*v);
  } else if (name == "maxwidth") {
    if (auto v = parse_int_value(value)) set_max_width(*v);
  } else if (name == "minheight") {
    if (auto v = parse_int_value(value)) set_min_height(*v);
  } else if (name == "maxheight") {
    if (auto v = parse_int_value(value)) set_max_height(*v);
  } else if (name.size() > 5 && name.substr(name.size() - 5) == "image") {
    set_image(name, value);
  }
  // Several branches (flags, colours, border, font, text padding) write fields without
  // invalidating, so one repaint here covers them; unknown names still cause it.
  invalidate();  // the branches above write fields directly
}

void Control::apply_attribute_list(std::string_view list) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    // Each pair is key = quoted value, with spaces allowed around the key and before the quote; a
    // missing '=', a missing quote or an unclosed quote ends parsing, and pairs already read stay
    // applied.
    std::size_t eq = list.find('=', i);
    if (eq == std::string_view::npos) return;
    std::string key = trim_copy(list.substr(i, eq - i));
    std::size_t q = eq + 1;
    while (q < list.size() && std::isspace(static_cast<unsigned char>(list[q]))) ++q;
    if (q >= list.size() || (list[q] != '"' && list[q] != '\'')) return;
    // The value ends at the next occurrence of the same quote character, with no escaping, so
    // name='a"b' gives the value a"b.
    std::size_t end = list.find(list[q], q + 1);
    if (end == std::string_view::npos) return;
    set_attribute(key, list.substr(q + 1, end - q - 1));
    i = end + 1;
  }
}

Control* Control::find_by_name(std::string_view name) { return name_ == name ? this : nullptr; }

Control* Control::find_at(Point p) {
  // A hidden or mouse-disabled control is never hit.
  if (!visible_ || !mouse_enabled_ || !rect_.contains(p)) return nullptr;
  return this;
}

void Control::for_each(const std::function<void(Control&)>& fn) { fn(*this); }

Control* Control::root() {
  Control* c = this;
  while (c->parent_ != nullptr) c = c->parent_;
  return c;
}

void Control::on_mouse_up(Point, bool inside) {
  // Base clickable() returns false, so a plain control raises "click" only when a subclass opts
  // in.
  if (inside && clickable()) notify(kNotifyClick);
}

void Control::on_right_click(Point) {
  if (menu_) notify(kNotifyMenu);
}

void Control::set_manager(PaintManager* manager, Control* parent) {
  manager_ = manager;
  parent_ = parent;
}

void Control::notify(std::string_view type, platform::desktop::WParam w, platform::desktop::LParam l,
                     bool async) {
  if (manager_ != nullptr) manager_->send_notify(this, type, w, l, async);
}

void Control::invalidate_layout() {
  if (manager_ == nullptr) return;
  manager_->need_layout();
  (parent_ != nullptr ? parent_ : this)->invalidate();
}

void Control::invalidate() {
  if (manager_ == nullptr) return;
  Rect r = rect_;
  // Each ancestor clips the rectangle to what it lets show, stopping once nothing is left; the
  // result is then handed to the manager as it stands.
  for (const Control* a = parent_; a != nullptr && !r.empty(); a = a->parent_) r = a->shown_part_of_child(r);
  manager_->invalidate(r);
}

}  // namespace platform::kit
