// Single-line edit ("EditUI") with a caret and a selection.
//
// Positions (caret, anchor) are character indices into text(); the
// selection runs between the anchor and the caret. Text set by code is kept
// whole and puts the caret at its end.
//
// Every insertion at the caret goes through insert_text(): typed characters,
// pasted text and text an input method commits. It replaces the selection and
// holds to the limits: a read-only or disabled edit takes none; the length
// limit (maxchar) counts GBK bytes, 0 = no limit; a number edit takes only
// digits; a line break ends the insertion. The first character refused ends
// it too. Each change raises "textchanged" once.
//
// Keys: Left/Right/Home/End move the caret (with Shift they extend the
// selection), Backspace and Delete remove the selection or the character
// before/after the caret; Ctrl+A selects all, Ctrl+C/Ctrl+X/Ctrl+V copy, cut
// and paste through the desktop clipboard (also WM_COPY, WM_CUT, WM_PASTE).
// A password edit shows a bullet per character, copies nothing and takes no
// input method (text_caret is empty). A press
// puts the caret at the pointer and a drag selects.
//
// While it has the focus of a window that has the keyboard, the caret blinks
// on one kit timer; the text scrolls sideways to keep the caret in view.
#pragma once

#include <cstddef>
#include <string>

#include "platform/kit/label.h"

namespace platform::kit {

class Edit : public Label {
 public:
  static constexpr std::uint32_t kCaretTimer = 1;
  static constexpr std::uint32_t kCaretBlinkMs = 530;

  std::string_view class_name() const override { return "EditUI"; }
  std::size_t max_char() const { return max_char_; }
  void set_max_char(std::size_t bytes) { max_char_ = bytes; }
  bool password() const { return password_; }
  void set_password(bool on) { change(password_, on); }
  bool read_only() const { return read_only_; }
  void set_read_only(bool on) { read_only_ = on; }
  bool number_only() const { return number_only_; }
  void set_number_only(bool on) { number_only_ = on; }
  // What the edit shows: the text, or one bullet per character.
  std::string display_text() const;

  void set_text(std::string_view text) override;
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  // The selected range [first, second), empty when nothing is selected.
  std::pair<std::size_t, std::size_t> selection() const;
  std::string selected_text() const;
  // Puts the anchor and the caret (clamped to the text).
  void set_selection(std::size_t anchor, std::size_t caret);
  void select_all() { set_selection(0, std::string::npos); }

  // Inserts at the caret, replacing the selection, under the limits above;
  // false when nothing was inserted or removed.
  bool insert_text(std::string_view utf8);
  // Types one character (code point) as the user would, Backspace included.
  bool type_char(std::uint32_t code_point);
  // The caret's rectangle in the window's client coordinates (an input
  // method's spot follows it); empty without a paint manager.
  Rect caret_rect() const;
  // Where the text is drawn (the rectangle less the text padding) and how far
  // it is scrolled to the left, in pixels.
  Rect text_area() const;
  int scroll_x() const { return scroll_x_; }
  // The blink phase: whether the caret is drawn now.
  bool caret_shown() const { return caret_on_ && focus_active_ && !read_only_; }

  void set_attribute(std::string_view name, std::string_view value) override;
  void set_rect(const Rect& r) override;
  bool on_char(std::uint32_t code_point) override;
  bool on_text_input(std::string_view utf8) override { return !password_ && insert_text(utf8); }
  std::optional<Rect> text_caret() const override;
  bool on_key_down(std::uint32_t key) override;
  bool on_clipboard(std::uint32_t message) override;
  void on_mouse_down(Point p) override;
  void on_mouse_move(Point p) override;
  void on_timer(std::uint32_t id) override;
  void on_focus_changed(bool active) override;

 private:
  // Removes the selection; false when it was empty.
  bool erase_selection();
  void replace_text(std::string text, std::size_t caret);
  std::size_t index_at(Point p) const;
  // Caret moved or text changed: the caret shows at once and stays in view.
  void caret_moved();
  void keep_caret_in_view();

  std::size_t max_char_ = 0;
  bool password_ = false, read_only_ = false, number_only_ = false;
  std::size_t caret_ = 0, anchor_ = 0;
  int scroll_x_ = 0;
  bool caret_on_ = true, focus_active_ = false;
};

}  // namespace platform::kit
