// The stylesheet every page starts from: block and inline display of the
// HTML elements, headings, lists, tables and links.
#pragma once

namespace platform::html {

extern const char* const kDefaultStyle;

}  // namespace platform::html
