/*
 * Implements a rich edit control's editing over its document: typed characters, keys, clipboard
 * messages and mouse drags become selection changes or replace_selection calls, and each real
 * change is followed by a text-changed notification. The selection is held as an anchor and a
 * caret, while the document keeps only the ordered range. Caret and hit positions come from the
 * rich edit painter and need a manager for the text style.
 */
#include "platform/kit/rich_edit.h"

#include "platform/desktop/clipboard.h"
#include "platform/desktop/message.h"
#include "platform/kit/paint/control_painter.h"
#include "platform/kit/paint/rich_edit_painter.h"
#include "platform/kit/paint_manager.h"
#include "platform/text/utf8.h"

namespace platform::kit {

namespace {
constexpr std::size_t kLineHeight = 16;  // pixels per line for scrolling

// Line breaks are typed into the document as CR (see type_char); each CR becomes CR LF for the
// clipboard.
std::string cr_to_crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}
}  // namespace

void RichEdit::set_text(std::string_view text) {
  doc_.set_text(text);
  // Scrolls back to the top, since the old first line may not exist in the new text.
  first_line_ = 0;
  invalidate();
}

TextRange RichEdit::append(std::string_view text, const CharFormatChange& format,
                           std::optional<int> start_indent) {
  invalidate();
  return doc_.append(text, format, start_indent);
}

void RichEdit::scroll_to_bottom() {
  std::size_t lines = doc_.line_count();
  std::size_t visible = rect().height() > 0 ? static_cast<std::size_t>(rect().height()) / kLineHeight : 1;
  if (visible == 0) visible = 1;
  change(first_line_, lines > visible ? lines - visible : 0);
}

bool RichEdit::copy() {
  if (doc_.selection().start == doc_.selection().end) return false;
  platform::desktop::set_clipboard_text(cr_to_crlf(doc_.selected_text()));
  return true;
}

bool RichEdit::cut() {
  // copy() both checks that there is a selection and puts it on the clipboard before it is
  // removed.
  if (read_only_ || !copy()) return false;
  document().replace_selection("", nullptr, true);
  notify(kNotifyTextChanged);
  return true;
}

bool RichEdit::paste() {
  if (read_only_) return false;
  std::string clip = platform::desktop::clipboard_text();
  if (clip.empty()) return false;
  // A single-line edit keeps only the clipboard text before the first line break, so "ab\r\ncd"
  // pastes "ab".
  if (!multiline_) {
    auto cut_at = clip.find_first_of("\r\n");
    if (cut_at != std::string::npos) clip.erase(cut_at);
  }
  document().replace_selection(clip, nullptr, true);
  notify(kNotifyTextChanged);
  return true;
}

bool RichEdit::click_link(std::size_t pos, std::uint32_t mouse_message) {
  // Links count only when the event mask asks for them. A handler set in code takes the link
  // instead of the notification, which carries the range's start and end.
  if ((event_mask_ & kEventLink) == 0) return false;
  auto range = doc_.link_at(pos);
  if (!range) return false;
  LinkEvent ev{mouse_message, *range, doc_.text(*range)};
  if (link_handler_)
    link_handler_(*this, ev);
  else
    notify(kNotifyLink, range->start, static_cast<platform::desktop::LParam>(range->end));
  return true;
}

bool RichEdit::type_char(std::uint32_t cp) {
  using platform::desktop::VK_BACK;
  // Codes 1, 3, 22 and 24 are the Ctrl+A/C/V/X characters; select-all and copy come before the
  // read-only test, so they work on read-only text.
  if (cp == 1) {  // Ctrl+A
    select_range(0, doc_.length());
    return true;
  }
  if (cp == 3) return copy();  // Ctrl+C, also read-only
  if (read_only_ || !enabled()) return false;
  if (cp == 22) return paste();  // Ctrl+V
  if (cp == 24) return cut();    // Ctrl+X
  invalidate();
  TextRange sel = doc_.selection();
  // With no selection, the one character before the caret is selected so that removing it acts as
  // backspace; at position 0 nothing changes.
  if (cp == VK_BACK) {
    if (sel.start == sel.end) {
      if (sel.start == 0) return false;
      doc_.set_selection(sel.start - 1, sel.start);
    }
    doc_.replace_selection("");
  } else if (cp == '\r' || cp == '\n') {
    if (!multiline_ || !want_return_) return false;
    TextRange r = doc_.replace_selection("\r", nullptr, true);
    // An empty range back means nothing was inserted, so no notification is sent.
    if (r.start == r.end) return false;
  } else {
    // Other control characters and DEL are ignored; the rest are encoded as UTF-8.
    if (cp < 0x20 || cp == 0x7F) return false;
    std::string s;
    platform::text::append_utf8(s, static_cast<char32_t>(cp));
    TextRange r = doc_.replace_selection(s, nullptr, true);
    if (r.start == r.end) return false;
  }
  notify(kNotifyTextChanged);
  return true;
}

bool RichEdit::insert_text(std::string_view utf8) {
  if (read_only_ || !enabled()) return false;
  std::string text(utf8);
  // Input-method text is cut at its first line break unless the edit takes Return.
  if (!multiline_ || !want_return_) {
    if (auto cut_at = text.find_first_of("\r\n"); cut_at != std::string::npos) text.erase(cut_at);
  }
  if (text.empty()) return false;
  invalidate();
  TextRange r = doc_.replace_selection(text, nullptr, true);
  if (r.start == r.end) return false;
  notify("textchanged");
  return true;
}

Rect RichEdit::caret_rect() const {
  if (manager() == nullptr) return {};
  return rich_edit_caret_rect(text_area(), *this, control_text_style(*this, *manager()), caret());
}

std::optional<Rect> RichEdit::text_caret() const {
  // The desktop gets a caret only while the edit takes typing; read-only or disabled edits report
  // none.
  if (read_only_ || !enabled() || manager() == nullptr) return std::nullopt;
  return caret_rect();
}

bool RichEdit::on_char(std::uint32_t cp) {
  // Always answers handled, even when type_char refused the character.
  type_char(cp);
  return true;
}

std::size_t RichEdit::caret() const {
  const TextRange sel = doc_.selection();
  // anchor_ and caret_ are trusted only while they still span the document's selection; if the
  // selection was set elsewhere, the caret falls back to its end.
  if (TextRange{std::min(anchor_, caret_), std::max(anchor_, caret_)} == sel) return caret_;
  return sel.end;
}

void RichEdit::select_range(std::size_t anchor, std::size_t caret) {
  const std::size_t n = doc_.length();
  anchor_ = std::min(anchor, n);
  caret_ = std::min(caret, n);
  document().set_selection(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

Rect RichEdit::text_area() const {
  const Rect r = rect();
  const Rect p = text_padding();
  return {r.left + p.left, r.top + p.top, r.right - p.right, r.bottom - p.bottom};
}

std::size_t RichEdit::index_at(Point p) const {
  if (manager() == nullptr) return caret();
  return rich_edit_index_at(text_area(), *this, control_text_style(*this, *manager()), p);
}

void RichEdit::on_mouse_down(Point p) {
  const std::size_t at = index_at(p);
  const bool extend = manager() != nullptr && manager()->shift_held();
  const TextRange sel = doc_.selection();
  // The end opposite the caret stays fixed: Shift+click extends from it, and a plain click
  // collapses the selection at the click point.
  const std::size_t fixed = caret() == sel.end ? sel.start : sel.end;
  select_range(extend ? fixed : at, at);
}

void RichEdit::on_mouse_move(Point p) {
  const TextRange sel = doc_.selection();
  const std::size_t fixed = caret() == sel.end ? sel.start : sel.end;
  select_range(fixed, index_at(p));
}

bool RichEdit::on_key_down(std::uint32_t key) {
  namespace dk = platform::desktop;
  // Return is taken here only when the character message will insert the break; otherwise false
  // leaves it to the manager's default button.
  if (key == dk::VK_RETURN) return multiline_ && want_return_ && !read_only_;  // the character types it
  const std::size_t at = caret();
  const TextRange sel = doc_.selection();
  const std::size_t fixed = at == sel.end ? sel.start : sel.end;
  const bool shift = manager() != nullptr && manager()->shift_held();
  const std::string all = doc_.text();
  const std::u32string chars = platform::text::from_utf8(all);
  std::size_t to = at;
  switch (key) {
    case dk::VK_LEFT:
      // Without Shift, Left and Right collapse a selection to its start or end; otherwise they
      // move one code point, stopping at 0 and at the text's end.
      to = !shift && sel.start != sel.end ? sel.start : (at > 0 ? at - 1 : 0);
      break;
    case dk::VK_RIGHT:
      to = !shift && sel.start != sel.end ? sel.end : std::min(chars.size(), at + 1);
      break;
    case dk::VK_HOME:
      while (to > 0 && chars[to - 1] != U'\r') --to;
      break;
    case dk::VK_END:
      while (to < chars.size() && chars[to] != U'\r') ++to;
      break;
    case dk::VK_UP:
    case dk::VK_DOWN: {
      if (manager() == nullptr) return true;
      const TextStyle style = control_text_style(*this, *manager());
      const Rect c = rich_edit_caret_rect(text_area(), *this, style, at);
      if (c.empty()) return true;
      // Up and Down probe 2 pixels above or below the caret's box at its left edge; a probe
      // outside the text area goes to the text's start or end.
      const int y = key == dk::VK_UP ? c.top - 2 : c.bottom + 2;
      if (y < text_area().top) {
        to = 0;
      } else if (y >= text_area().bottom) {
        to = chars.size();
      } else {
        to = rich_edit_index_at(text_area(), *this, style, Point{c.left, y});
      }
      break;
    }
    case dk::VK_DELETE:
      if (read_only_ || !enabled()) return true;
      // With no selection, Delete removes the character after the caret; at the end of the text
      // nothing happens.
      if (sel.start == sel.end) {
        if (at >= chars.size()) return true;
        document().set_selection(at, at + 1);
      }
      document().replace_selection("");
      notify(kNotifyTextChanged);
      return true;
    default:
      return false;
  }
  // Shift keeps the fixed end as anchor; otherwise the selection collapses at the target.
  select_range(shift ? fixed : to, to);
  return true;
}

bool RichEdit::on_clipboard(std::uint32_t message) {
  using namespace platform::desktop;
  if (message == WM_COPY) return copy();
  if (message == WM_PASTE) return paste();
  if (message == WM_CUT) return cut();
  return false;
}

void RichEdit::set_attribute(std::string_view name, std::string_view value) {
  auto b = parse_bool_value(value);
  if (name == "readonly") {
    if (b) read_only_ = *b;
  } else if (name == "multiline") {
    if (b) multiline_ = *b;
  } else if (name == "wantreturn") {
    if (b) want_return_ = *b;
  } else if (name == "autourl" || name == "autodetecturl") {
    if (b) doc_.set_auto_url_detect(*b);
  } else if (name == "maxchar") {
    // A negative or non-numeric maxchar is ignored.
    if (auto v = parse_int_value(value); v && *v >= 0) doc_.set_limit(static_cast<std::size_t>(*v));
  } else if (name == "vscrollbar" || name == "hscrollbar" || name == "autovscroll") {
    // Scroll bars are a drawing matter; recorded nowhere.
  } else if (name == "text") {
    set_text(value);
  } else {
    Control::set_attribute(name, value);
  }
}

}  // namespace platform::kit
