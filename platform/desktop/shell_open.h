// The shell's "open" for a link.
//
// Only http:// and https:// addresses without control characters
// reach the real opener: `xdg-open <url>` started with an argument vector (no
// shell) and never waited for on the calling thread. Anything else is refused
// and journaled as "link-refused: <target>". An accepted link is journaled as
// "link: <url>". With the program's <prefix>_NO_OPENER (app_identity.h) set,
// or no xdg-open on PATH, the link is only journaled. Any thread.
#pragma once

#include <string_view>

namespace platform::desktop {

// True when the link was accepted (journaled, and handed to the opener if any).
// The check is platform::text::is_web_link.
bool shell_open(std::string_view target);

}  // namespace platform::desktop
