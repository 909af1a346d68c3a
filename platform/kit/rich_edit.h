// Rich edit ("RichEditUI"): a multi-line formatted text control over a
// RichText document.
//
// Typing (when not read-only) replaces the selection; Enter starts a new
// paragraph when wantreturn is on; the text limit holds for typed and pasted
// text. Copy and paste go through the desktop clipboard (WM_COPY / WM_PASTE,
// or the characters Ctrl+C / Ctrl+V / Ctrl+X produce); Ctrl+A selects all.
// A press puts the caret at the pointer and a drag selects; the arrow keys,
// Home and End move the caret (Home/End to the paragraph's ends), with Shift
// extending the selection. A read-only rich edit still selects and copies.
//
// Links: with automatic URL detection on, detected addresses are link ranges.
// A link click (click_link) is reported only when the event mask holds
// kEventLink: to the link handler when one is set, else as the notification
// "link" (wparam = range start, lparam = range end). The kit opens nothing
// itself; the host decides which addresses it opens.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/kit/control.h"
#include "platform/kit/rich_text.h"

namespace platform::kit {

// Event mask bits (the classic values).
inline constexpr std::uint32_t kEventChange = 0x00000001;
inline constexpr std::uint32_t kEventScroll = 0x00000008;
inline constexpr std::uint32_t kEventKeys = 0x00010000;
inline constexpr std::uint32_t kEventMouse = 0x00020000;
inline constexpr std::uint32_t kEventLink = 0x04000000;

struct LinkEvent {
  std::uint32_t mouse_message = 0;  // WM_LBUTTONDOWN, WM_MOUSEMOVE, ...
  TextRange range;
  std::string text;  // the link's text
};

class RichEdit : public Control {
 public:
  std::string_view class_name() const override { return "RichEditUI"; }

  // The document to change (the control is painted again).
  RichText& document() {
    invalidate();
    return doc_;
  }
  const RichText& document() const { return doc_; }
  std::string text() const override { return doc_.text(); }
  void set_text(std::string_view text) override;
  std::size_t length() const { return doc_.length(); }

  // Selection by character index; end = npos selects to the end; a start
  // past the end puts the caret at the end.
  void set_selection(std::size_t start, std::size_t end) { document().set_selection(start, end); }
  TextRange selection() const { return doc_.selection(); }
  std::string selected_text() const { return doc_.selected_text(); }
  TextRange replace_selection(std::string_view text) { return document().replace_selection(text); }
  TextRange append(std::string_view text, const CharFormatChange& format = {},
                   std::optional<int> start_indent = std::nullopt);
  void set_selection_format(const CharFormatChange& change) { document().apply_format_to_selection(change); }
  void set_selection_indent(int twips) { document().set_paragraph_indent(doc_.selection(), twips); }

  bool read_only() const { return read_only_; }
  void set_read_only(bool on) { read_only_ = on; }
  bool multiline() const { return multiline_; }
  std::uint32_t event_mask() const { return event_mask_; }
  void set_event_mask(std::uint32_t mask) { event_mask_ = mask; }
  void set_auto_url_detect(bool on) { doc_.set_auto_url_detect(on); }
  bool auto_url_detect() const { return doc_.auto_url_detect(); }
  std::vector<TextRange> links() const { return doc_.links(); }

  // First visible line (0 at the top).
  std::size_t first_visible_line() const { return first_line_; }
  void scroll_to_top() { change(first_line_, std::size_t{0}); }
  void scroll_to_bottom();

  bool copy();
  bool cut();
  bool paste();

  // Reports a mouse event on the character at `pos`; answers whether it hit a
  // link that was reported.
  bool click_link(std::size_t pos, std::uint32_t mouse_message);
  using LinkHandler = std::function<void(RichEdit&, const LinkEvent&)>;
  void set_link_handler(LinkHandler handler) { link_handler_ = std::move(handler); }

  // The selection from `anchor` to `caret` (the caret is the end that moves).
  void select_range(std::size_t anchor, std::size_t caret);
  std::size_t caret() const;
  // Where the text lies: the rectangle less the text padding.
  Rect text_area() const;

  bool type_char(std::uint32_t code_point);
  // Inserts at the caret, replacing the selection, as typing does: under the
  // text limit, a line break only in a multi-line edit that wants returns;
  // false when nothing changed.
  bool insert_text(std::string_view utf8);
  // The caret's rectangle in the window's client coordinates; empty without
  // a paint manager.
  Rect caret_rect() const;
  bool on_char(std::uint32_t code_point) override;
  bool on_text_input(std::string_view utf8) override { return insert_text(utf8); }
  std::optional<Rect> text_caret() const override;
  bool on_key_down(std::uint32_t key) override;
  void on_mouse_down(Point p) override;
  void on_mouse_move(Point p) override;
  bool on_clipboard(std::uint32_t message) override;
  void set_attribute(std::string_view name, std::string_view value) override;

 private:
  RichText doc_;
  bool read_only_ = false, multiline_ = false, want_return_ = false;
  std::uint32_t event_mask_ = 0;
  std::size_t first_line_ = 0;
  LinkHandler link_handler_;
  // The selection's fixed end; it goes with the document's selection only
  // while that is the one select_range made.
  std::size_t anchor_ = 0, caret_ = 0;
  std::size_t index_at(Point p) const;
};

}  // namespace platform::kit
