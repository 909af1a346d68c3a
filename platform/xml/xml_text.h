#pragma once
// Text helpers shared by the node and document code.

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace platform::xml::detail {

// Text and CDATA below a node, in order. Entity references are never
// expanded: skipped, or written as "&name;" with keep_references.
void collect_text(xmlNodePtr first, std::string& out, bool keep_references = false);

// The text with invalid UTF-8 and characters XML 1.0 cannot carry replaced
// by "?", so a save never writes a file that cannot be read back.
std::string clean_text(std::string_view text);

// A libxml2 string as a std::string ("" for null).
std::string to_string(const xmlChar* s);

}  // namespace platform::xml::detail
