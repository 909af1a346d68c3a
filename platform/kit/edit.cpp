#include "platform/kit/edit.h"

#include "platform/desktop/clipboard.h"
#include "platform/desktop/message.h"
#include "platform/text/gbk.h"
#include "platform/text/utf8.h"

namespace platform::kit {

std::string Edit::display_text() const {
  if (!password_) return text();
  return std::string(platform::text::from_utf8(text()).size(), '*');
}

bool Edit::type_char(std::uint32_t cp) {
  if (read_only_ || !enabled()) return false;
  std::string t = text();
  if (cp == platform::desktop::VK_BACK) {
    if (t.empty()) return false;
    platform::text::pop_utf8(t);
  } else {
    if (cp < 0x20 || cp == 0x7F) return false;  // return, tab, escape and other controls
    std::string added = t;
    platform::text::append_utf8(added, static_cast<char32_t>(cp));
    if (max_char_ > 0 && platform::text::gbk_length(added) > max_char_) return false;
    t = std::move(added);
  }
  set_text(t);
  notify("textchanged");
  return true;
}

void Edit::set_attribute(std::string_view name, std::string_view value) {
  if (name == "maxchar") {
    if (auto v = parse_int_value(value); v && *v >= 0) max_char_ = static_cast<std::size_t>(*v);
  } else if (name == "password") {
    if (auto b = parse_bool_value(value)) password_ = *b;
  } else if (name == "readonly") {
    if (auto b = parse_bool_value(value)) read_only_ = *b;
  } else {
    Label::set_attribute(name, value);
  }
}

bool Edit::on_char(std::uint32_t cp) {
  // The characters Ctrl+C and Ctrl+V type, as an edit takes them.
  if (cp == 3) return on_clipboard(platform::desktop::WM_COPY);
  if (cp == 22) return on_clipboard(platform::desktop::WM_PASTE);
  type_char(cp);
  return true;
}

bool Edit::on_clipboard(std::uint32_t message) {
  using namespace platform::desktop;
  if (message == WM_COPY) {
    if (!password_) set_clipboard_text(text());
    return true;
  }
  if (message == WM_PASTE) {
    // Pasting types the clipboard text character by character, limits applied.
    for (char32_t c : platform::text::from_utf8(clipboard_text())) {
      if (c == U'\r' || c == U'\n') break;
      if (!type_char(c)) break;
    }
    return true;
  }
  return false;
}

}  // namespace platform::kit
