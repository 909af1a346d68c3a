#pragma once
// Line-breaking rules of Chinese text shared by the kit's labels and the
// pages in panes.

namespace platform::text {

// Whether a line may not start with the character: closing punctuation
// (。，、；：？！ and their ASCII forms, closing brackets and quotes,
// ellipsis and the like), which stays at the end of the line before.
bool no_break_before(char32_t c);

}  // namespace platform::text
