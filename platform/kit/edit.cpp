/*
 * Implements a single-line text edit whose caret and anchor are character indices into UTF-8 text;
 * byte_of converts them to byte offsets whenever the string is cut or measured. Keys, characters,
 * clipboard messages and mouse input all funnel into set_selection, erase_selection and
 * insert_text, and a text change ends in replace_text, which places the caret and raises the
 * text-changed notification. caret_moved restarts the blink timer and calls keep_caret_in_view,
 * which keeps scroll_x_ set so the caret stays inside the text area. Every measurement uses
 * display_text(), so positions in a password edit match the bullets actually drawn.
 */
#include "platform/kit/edit.h"

#include <algorithm>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/message.h"
#include "platform/kit/paint/control_painter.h"
#include "platform/kit/paint/text_painter.h"
#include "platform/kit/paint_manager.h"
#include "platform/text/gbk.h"
#include "platform/text/utf8.h"

namespace platform::kit {

namespace dk = platform::desktop;
namespace tx = platform::text;

namespace {

constexpr std::string_view kBullet = "\xE2\x97\x8F";  // U+25CF
// Applied per side only where that side's text padding is zero.
constexpr int kTextInset = 3;  // an edit without a text padding keeps its text off the border

// Byte offset of character `index` in the UTF-8 text.
std::size_t byte_of(std::string_view utf8, std::size_t index) {
  std::size_t i = 0;
  for (; i < utf8.size() && index > 0; --index) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and any other byte counts as one so the walk always
    // advances; in "aé" index 2 is byte 3.
    i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  }
  return std::min(i, utf8.size());
}

std::size_t chars_in(std::string_view utf8) { return tx::from_utf8(utf8).size(); }

}  // namespace

std::string Edit::display_text() const {
  if (!password_) return text();
  std::string out;
  // One bullet per character, so a password shows its length but not its bytes.
  for (std::size_t n = chars_in(text()); n > 0; --n) out += kBullet;
  return out;
}

void Edit::set_text(std::string_view t) {
  Label::set_text(t);
  // Setting text from code puts the caret at the end and raises no text-changed notification,
  // unlike replace_text.
  caret_ = anchor_ = chars_in(text());
  caret_moved();
}

std::pair<std::size_t, std::size_t> Edit::selection() const {
  // The anchor may lie after the caret; this returns the span in order.
  return {std::min(anchor_, caret_), std::max(anchor_, caret_)};
}

std::string Edit::selected_text() const {
  const auto [a, b] = selection();
  const std::string& t = Label::text();
  const std::size_t from = byte_of(t, a);
  return t.substr(from, byte_of(t, b) - from);
}

void Edit::set_selection(std::size_t anchor, std::size_t caret) {
  const std::size_t n = chars_in(text());
  // Both ends are clamped to the text length, so out-of-range positions land at the end.
  anchor = std::min(anchor, n);
  caret = std::min(caret, n);
  if (anchor == anchor_ && caret == caret_) return;
  anchor_ = anchor;
  caret_ = caret;
  invalidate();
  caret_moved();
}

void Edit::replace_text(std::string t, std::size_t caret) {
  // Label::set_text is used because Edit::set_text would move the caret to the end.
  Label::set_text(t);
  caret_ = anchor_ = caret;
  caret_moved();
  notify(kNotifyTextChanged);
}

bool Edit::erase_selection() {
  const auto [a, b] = selection();
  if (a == b) return false;
  std::string t = text();
  const std::size_t from = byte_of(t, a);
  t.erase(from, byte_of(t, b) - from);
  // Does not notify or restart the caret; callers follow with replace_text.
  Label::set_text(t);
  caret_ = anchor_ = a;
  return true;
}

bool Edit::insert_text(std::string_view utf8) {
  if (read_only_ || !enabled()) return false;
  const std::string before = text();
  const bool erased = erase_selection();
  std::string t = text();
  std::size_t at = byte_of(t, caret_);
  std::size_t caret = caret_;
  // Characters are added one at a time so each filter stops at the first character that fails: a
  // newline or a non-digit in a number edit ends the insert, and control characters are skipped.
  for (char32_t c : tx::from_utf8(utf8)) {
    if (c == U'\r' || c == U'\n') break;
    if (c < 0x20 || c == 0x7F) continue;  // tabs and other controls type nothing
    if (number_only_ && (c < U'0' || c > U'9')) break;
    std::string one;
    tx::append_utf8(one, c);
    std::string candidate = t;
    candidate.insert(at, one);
    // The whole candidate is measured by GBK length; with max_char_ 4 and text "ab", pasting "cde"
    // keeps "abcd" and drops "e".
    if (max_char_ > 0 && tx::gbk_length(candidate) > max_char_) break;
    t = std::move(candidate);
    at += one.size();
    ++caret;
  }
  // Erasing a selection with nothing inserted still counts as a change and notifies.
  if (t == before && !erased) return false;
  replace_text(std::move(t), caret);
  return true;
}

bool Edit::type_char(std::uint32_t cp) {
  if (read_only_ || !enabled()) return false;
  if (cp != dk::VK_BACK) {
    if (cp < 0x20 || cp == 0x7F) return false;  // return, tab, escape and other controls
    std::string s;
    tx::append_utf8(s, static_cast<char32_t>(cp));
    return insert_text(s);
  }
  // With no selection, Backspace extends the anchor one character back and erases that character.
  if (!erase_selection()) {
    if (caret_ == 0) return false;
    anchor_ = caret_ - 1;
    erase_selection();
  }
  replace_text(text(), caret_);
  return true;
}

void Edit::set_attribute(std::string_view name, std::string_view value) {
  if (name == "maxchar") {
    if (auto v = parse_int_value(value); v && *v >= 0) max_char_ = static_cast<std::size_t>(*v);
  } else if (name == "password") {
    if (auto b = parse_bool_value(value)) password_ = *b;
  } else if (name == "readonly") {
    if (auto b = parse_bool_value(value)) read_only_ = *b;
  } else if (name == "number" || name == "numberonly") {
    if (auto b = parse_bool_value(value)) number_only_ = *b;
  } else {
    Label::set_attribute(name, value);
  }
}

bool Edit::on_char(std::uint32_t cp) {
  // The characters Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V type, as an edit takes them.
  if (cp == 1) {
    select_all();
    return true;
  }
  if (cp == 3) return on_clipboard(dk::WM_COPY);
  if (cp == 22) return on_clipboard(dk::WM_PASTE);
  if (cp == 24) return on_clipboard(dk::WM_CUT);
  // Every other character is consumed even when typing rejects it.
  type_char(cp);
  return true;
}

bool Edit::on_key_down(std::uint32_t key) {
  const bool shift = manager() != nullptr && manager()->shift_held();
  const std::size_t n = chars_in(text());
  const auto [a, b] = selection();
  auto move = [&](std::size_t to) {
    // With Shift the anchor stays and the selection grows; without it both ends move together.
    set_selection(shift ? anchor_ : to, to);
    return true;
  };
  switch (key) {
    case dk::VK_LEFT:
      // Without Shift, Left and Right on a selection collapse it to its start or end edge instead
      // of stepping.
      if (!shift && a != b) return move(a);
      return move(caret_ > 0 ? caret_ - 1 : 0);
    case dk::VK_RIGHT:
      if (!shift && a != b) return move(b);
      return move(std::min(n, caret_ + 1));
    case dk::VK_HOME:
      return move(0);
    case dk::VK_END:
      return move(n);
    case dk::VK_DELETE:
      // Delete is consumed even when the edit cannot change, so it does not pass on.
      if (read_only_ || !enabled()) return true;
      if (!erase_selection()) {
        if (caret_ >= n) return true;
        // With no selection, Delete erases the character after the caret and the caret stays.
        anchor_ = caret_ + 1;
        erase_selection();
      }
      replace_text(text(), caret_);
      return true;
    default:
      return false;
  }
}

bool Edit::on_clipboard(std::uint32_t message) {
  if (message == dk::WM_COPY || message == dk::WM_CUT) {
    // A password edit never puts its text on the clipboard, but the message still counts as
    // handled.
    if (password_) return true;
    // With no selection, the whole text is copied.
    const std::string s = selection().first == selection().second ? text() : selected_text();
    if (!s.empty()) dk::set_clipboard_text(s);
    if (message == dk::WM_CUT && !read_only_ && enabled() && erase_selection()) replace_text(text(), caret_);
    return true;
  }
  if (message == dk::WM_PASTE) {
    // Pasted text goes through insert_text, so the newline, digit and length rules apply to it.
    insert_text(dk::clipboard_text());
    return true;
  }
  return false;
}

Rect Edit::text_area() const {
  const Rect r = rect();
  const Rect p = text_padding();
  Rect box{r.left + p.left, r.top + p.top, r.right - p.right, r.bottom - p.bottom};
  if (p.left == 0) box.left += kTextInset;
  if (p.right == 0) box.right -= kTextInset;
  return box;
}

Rect Edit::caret_rect() const {
  if (manager() == nullptr) return {};
  const TextStyle style = control_text_style(*this, *manager());
  const std::string shown = display_text();
  const Rect box = text_area();
  // The caret's x is the measured width of the shown text before it, minus the horizontal scroll.
  const int x = box.left + text_x_of(shown, style, byte_of(shown, caret_)) - scroll_x_;
  const int h = std::min(box.height(), line_height(style) + 2);
  // Line height plus two, capped at the box and centred: box height 20 with line height 14 gives h
  // 16 at box.top + 2.
  const int top = box.top + (box.height() - h) / 2;
  return Rect{x, top, x + 1, top + h};
}

std::optional<Rect> Edit::text_caret() const {
  // A password never goes through an input method.
  if (read_only_ || password_ || !enabled() || manager() == nullptr) return std::nullopt;
  return caret_rect();
}

std::size_t Edit::index_at(Point p) const {
  if (manager() == nullptr) return caret_;
  const TextStyle style = control_text_style(*this, *manager());
  const std::string shown = display_text();
  const std::size_t byte = text_index_at(shown, style, p.x - text_area().left + scroll_x_);
  // Counting characters in the shown prefix turns a byte position among multi-byte bullets back
  // into a character index.
  return chars_in(std::string_view(shown).substr(0, byte));
}

void Edit::on_mouse_down(Point p) {
  const std::size_t at = index_at(p);
  const bool extend = manager() != nullptr && manager()->shift_held();
  set_selection(extend ? anchor_ : at, at);
}

void Edit::on_mouse_move(Point p) { set_selection(anchor_, index_at(p)); }

void Edit::on_timer(std::uint32_t id) {
  if (id != kCaretTimer) return;
  // Each tick flips the caret between shown and hidden.
  caret_on_ = !caret_on_;
  invalidate();
}

void Edit::on_focus_changed(bool active) {
  focus_active_ = active;
  caret_on_ = true;
  if (manager() != nullptr) {
    // The caret blinks only while the window has the keyboard and the edit is writable; otherwise
    // the timer stops.
    if (active && !read_only_)
      manager()->set_timer(this, kCaretTimer, kCaretBlinkMs);
    else
      manager()->kill_timer(this, kCaretTimer);
  }
  invalidate();
}

void Edit::caret_moved() {
  // A caret caught in its off phase is shown at once after a move.
  if (!caret_on_) invalidate();
  caret_on_ = true;
  if (focus_active_ && !read_only_ && manager() != nullptr)
    manager()->set_timer(this, kCaretTimer, kCaretBlinkMs);  // a full "on" phase after each move
  keep_caret_in_view();
}

void Edit::set_rect(const Rect& r) {
  Label::set_rect(r);
  // A new width changes how much text fits, so the scroll is recomputed.
  keep_caret_in_view();
}

void Edit::keep_caret_in_view() {
  int scroll = 0;
  // A caret at the start needs no scroll, and no text measured (no font
  // loaded for an edit that is never drawn).
  if (caret_ > 0 && manager() != nullptr && text_area().width() > 1) {
    const TextStyle style = control_text_style(*this, *manager());
    const std::string shown = display_text();
    // One pixel is kept back for the caret itself.
    const int width = text_area().width() - 1;
    const int x = text_x_of(shown, style, byte_of(shown, caret_));
    const int total = text_x_of(shown, style, shown.size());
    scroll = scroll_x_;
    if (x - scroll < 0) scroll = x;
    if (x - scroll > width) scroll = x - width;
    // With width 100, caret at 150 and scroll 0, the scroll becomes 50; it is kept between 0 and
    // the text width minus the box width.
    scroll = std::clamp(scroll, 0, std::max(0, total - width));
  }
  if (scroll != scroll_x_) {
    scroll_x_ = scroll;
    invalidate();
  }
}

}  // namespace platform::kit
