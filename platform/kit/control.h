// The plain control (class "ControlUI") and the state every control holds.
//
// A control lives in a tree: containers own their children, a child knows its
// parent, and every control of a tree attached to a paint manager knows that
// manager. The control keeps everything painting or a test needs (texts,
// colours, images, fonts, sizes, states) and its rectangle from the last
// layout, in the window's client coordinates; paint/ draws it.
//
// What a control shows is painted again when it changes: the setters
// invalidate the control's rectangle, and a layout change the parent's.
//
// Attributes are set by name as the skin builder reads them (set_attribute);
// the same names work from code. A control reports its kind by class_name()
// ("ButtonUI", "OptionUI", ...), which is what window code tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/kit/attribute_value.h"
#include "platform/kit/notification.h"
#include "platform/kit/text_format.h"

namespace platform::kit {

class PaintManager;
class Container;

class Control {
 public:
  Control();
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual std::string_view class_name() const { return "ControlUI"; }
  virtual Container* as_container() { return nullptr; }

  // Tree.
  Control* parent() const { return parent_; }
  PaintManager* manager() const { return manager_; }
  // Takes this control out of its parent without destroying it (nullptr when
  // it has no parent).
  std::unique_ptr<Control> detach_from_parent();

  // Identity and texts.
  const std::string& name() const { return name_; }
  void set_name(std::string_view name) { name_ = std::string(name); }
  virtual std::string text() const { return text_; }
  virtual void set_text(std::string_view text);
  const std::string& tooltip() const { return tooltip_; }
  void set_tooltip(std::string_view text) { tooltip_ = std::string(text); }
  const std::string& user_data() const { return user_data_; }
  void set_user_data(std::string_view text) { user_data_ = std::string(text); }

  // States.
  bool visible() const { return visible_; }
  virtual void set_visible(bool visible);
  // Visible and every ancestor visible.
  bool visible_in_tree() const;
  bool enabled() const { return enabled_; }
  virtual void set_enabled(bool enabled);
  bool mouse_enabled() const { return mouse_enabled_; }
  void set_mouse_enabled(bool enabled) { mouse_enabled_ = enabled; }
  bool focusable() const { return focusable_; }
  bool focused() const;
  void set_focus();
  void set_menu_enabled(bool on) { menu_ = on; }
  bool show_html() const { return show_html_; }
  void set_show_html(bool on) { change(show_html_, on); }

  // Looks.
  Color text_color() const { return text_color_; }
  void set_text_color(Color c) { change(text_color_, c); }
  Color disabled_text_color() const { return disabled_text_color_; }
  void set_disabled_text_color(Color c) { change(disabled_text_color_, c); }
  Color bk_color() const { return bk_color_[0]; }
  Color bk_color2() const { return bk_color_[1]; }
  void set_bk_color(Color c) { change(bk_color_[0], c); }
  void set_bk_color2(Color c) { change(bk_color_[1], c); }
  void set_bk_color3(Color c) { change(bk_color_[2], c); }
  // Background image in the attribute form ("file='x.png' source='...'" or "x.png").
  const std::string& bk_image() const;
  void set_bk_image(std::string_view spec) { set_image("bkimage", spec); }
  // Any named image attribute (bkimage, normalimage, selectedimage, ...).
  const ImageSpec* image(std::string_view attribute) const;
  void set_image(std::string_view attribute, std::string_view spec);
  int border_size() const { return border_size_; }
  void set_border_size(int s) { change(border_size_, s); }
  Color border_color() const { return border_color_; }
  void set_border_color(Color c) { change(border_color_, c); }
  Size border_round() const { return border_round_; }
  void set_border_round(Size s) { change(border_round_, s); }
  int font() const { return font_; }  // -1 = the window's default font
  void set_font(int index) { change(font_, index); }
  Rect text_padding() const { return text_padding_; }
  void set_text_padding(Rect r) { change(text_padding_, r); }
  const TextFormat& text_format() const { return text_format_; }

  // Layout inputs.
  Rect padding() const { return padding_; }
  void set_padding(Rect r);
  int fixed_width() const { return fixed_width_; }
  int fixed_height() const { return fixed_height_; }
  void set_fixed_width(int w);
  void set_fixed_height(int h);
  int max_width() const { return max_width_; }
  int min_height() const { return min_height_; }
  int max_height() const { return max_height_; }
  void set_min_width(int v);
  void set_max_width(int v);
  void set_min_height(int v);
  void set_max_height(int v);
  bool is_float() const { return float_; }
  void set_float(bool f);
  // Position inside the parent for a floating control (l,t,r,b relative to
  // the parent's top-left corner; a fixed width/height wins over r/b).
  Rect float_pos() const { return float_pos_; }
  void set_float_pos(Rect r);
  // Moves a floating control to (x, y) inside its parent keeping its size.
  void set_float_position(Point p);

  // Layout output: the rectangle in client coordinates.
  Rect rect() const { return rect_; }
  // A new rectangle paints both the old and the new place again.
  virtual void set_rect(const Rect& r);
  // Clamps a proposed size by the min/max limits.
  int clamp_width(int w) const;
  int clamp_height(int h) const;

  // Attributes by skin name. Unknown names are ignored.
  virtual void set_attribute(std::string_view name, std::string_view value);
  // A list like: name="x" text="y" (as the skin's Default elements write it).
  void apply_attribute_list(std::string_view list);

  // Lookups within this subtree.
  virtual Control* find_by_name(std::string_view name);
  // The deepest visible control at the point that takes the mouse.
  virtual Control* find_at(Point p);
  // Calls fn for this control and every descendant, depth first.
  virtual void for_each(const std::function<void(Control&)>& fn);
  // The root of the tree this control is in.
  Control* root();

  // Input from the paint manager (client coordinates).
  virtual void on_mouse_down(Point) {}
  virtual void on_mouse_up(Point p, bool inside);
  // The pointer moving while this control holds the pressed button.
  virtual void on_mouse_move(Point) {}
  // A wheel turn over the control (delta 120 a notch, positive away from the
  // user); false passes it on to the parent.
  virtual bool on_mouse_wheel(Point, int /*delta*/) { return false; }
  virtual void on_right_click(Point p);
  virtual bool on_key_down(std::uint32_t /*key*/) { return false; }
  virtual bool on_char(std::uint32_t /*code_point*/) { return false; }
  // Text an input method committed, inserted at the caret.
  virtual bool on_text_input(std::string_view /*utf8*/) { return false; }
  // The caret's rectangle (client coordinates) while the control takes
  // typing, where an input method shows what is being composed; nullopt
  // when it takes none.
  virtual std::optional<Rect> text_caret() const { return std::nullopt; }
  virtual bool on_clipboard(std::uint32_t /*message*/) { return false; }
  virtual void on_timer(std::uint32_t /*id*/) {}
  // The control holds the keyboard focus of a window that has the keyboard
  // (true), or no longer does (false): the caret blinks only meanwhile.
  virtual void on_focus_changed(bool /*active*/) {}
  // Called when the tree is attached to a manager (or detached: nullptr).
  virtual void set_manager(PaintManager* manager, Control* parent);
  void set_parent(Control* parent) { parent_ = parent; }

  // Raises a notification through the manager (dropped without one).
  void notify(std::string_view type, platform::desktop::WParam w = 0, platform::desktop::LParam l = 0,
              bool async = false);
  // Asks the manager to lay the tree out again before the next lookup by point
  // (and paint; the parent's rectangle is painted again).
  void invalidate_layout();
  // Asks the window to paint the control's rectangle again (a display paints
  // only what was invalidated). Setters of what a control shows call it; code
  // that changes a control's looks some other way calls it too.
  void invalidate();

 protected:
  // Sets a field that the control's painting reads; a change invalidates.
  template <class T, class V>
  void change(T& field, V&& value) {
    if (field == value) return;
    field = std::forward<V>(value);
    invalidate();
  }
  // The part of a child's rectangle this control lets show (a scrolled
  // layout shows only its view).
  virtual Rect shown_part_of_child(const Rect& r) const { return r; }
  // Plain controls raise "click" when released over themselves.
  virtual bool clickable() const { return false; }

 private:
  PaintManager* manager_ = nullptr;
  Control* parent_ = nullptr;
  std::string name_, text_, tooltip_, user_data_;
  bool visible_ = true, enabled_ = true, mouse_enabled_ = true, focusable_ = true;
  bool menu_ = false, show_html_ = false, float_ = false;
  Color text_color_ = 0, disabled_text_color_ = 0, border_color_ = 0;
  Color bk_color_[3] = {0, 0, 0};
  std::map<std::string, ImageSpec, std::less<>> images_;
  int border_size_ = 0, font_ = -1;
  Size border_round_{};
  Rect text_padding_{}, padding_{}, float_pos_{}, rect_{};
  TextFormat text_format_{};
  int fixed_width_ = 0, fixed_height_ = 0;
  int min_width_ = 0, max_width_ = 0, min_height_ = 0, max_height_ = 0;
};

}  // namespace platform::kit
