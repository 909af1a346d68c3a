// Single-line edit ("EditUI").
//
// The length limit (maxchar) counts GBK bytes, 0 = no limit, and holds for
// typing only: text set by code is kept whole. Typing inserts at the end,
// backspace removes the last character; each change raises "textchanged".
// A read-only edit takes no typing. In password mode display_text() shows
// one '*' per character. Ctrl+C copies the whole text (not in password
// mode) and Ctrl+V pastes, as WM_COPY and WM_PASTE do.
#pragma once

#include <cstddef>

#include "platform/kit/label.h"

namespace platform::kit {

class Edit : public Label {
 public:
  std::string_view class_name() const override { return "EditUI"; }
  std::size_t max_char() const { return max_char_; }
  void set_max_char(std::size_t bytes) { max_char_ = bytes; }
  bool password() const { return password_; }
  void set_password(bool on) { change(password_, on); }
  bool read_only() const { return read_only_; }
  void set_read_only(bool on) { read_only_ = on; }
  std::string display_text() const;

  // Types one character (code point) as the user would; false when refused.
  bool type_char(std::uint32_t code_point);
  void set_attribute(std::string_view name, std::string_view value) override;
  bool on_char(std::uint32_t code_point) override;
  bool on_clipboard(std::uint32_t message) override;

 private:
  std::size_t max_char_ = 0;
  bool password_ = false;
  bool read_only_ = false;
};

}  // namespace platform::kit
