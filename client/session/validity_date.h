#pragma once
// Validity dates of trade masters.
//
// The server sends a validity as Unix seconds in decimal. The client shows it
// as the Beijing calendar date "YYYY年MM月DD日".

#include <string>
#include <string_view>

namespace tolvane::session {

// Turns decimal Unix seconds into the Beijing date "%s年%s月%s日" (four-digit
// year, two-digit month and day). A text that is not made of decimal digits
// only (an already formatted date, an empty text, a sign, blanks), or whose
// date falls after the year 9999, is returned unchanged, so formatting twice
// gives the same text.
std::string FormatValidityDate(std::string_view text);

}  // namespace tolvane::session
