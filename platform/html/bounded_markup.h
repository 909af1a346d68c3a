// A page's markup cut to what a pane takes (page_limits.h) before the page
// library sees it: elements past the count or nested past the depth are
// left out (their text stays), colspan and rowspan are clamped, tables past
// the cell budget end early, scripts and comments are dropped, the markup
// ends at the byte limit. Tags are found as an HTML tokenizer finds them;
// nesting follows the common implied ends (p, li, dt/dd, table parts,
// option). An ideograph and the closing punctuation after it are kept in one
// box (platform/text/line_breaks.h), so no line starts with the punctuation.
#pragma once

#include <string>
#include <string_view>

namespace platform::html {

struct BoundedMarkup {
  std::string html;
  std::string cut;  // the first limit the page reached; empty when none
};

BoundedMarkup bound_markup(std::string_view html);

}  // namespace platform::html
