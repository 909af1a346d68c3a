// Clipboard text of the desktop (UTF-8). Setting it is journaled as
// "clipboard: <text>". Any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform::desktop {

void set_clipboard_text(std::string_view text);
std::string clipboard_text();

}  // namespace platform::desktop
