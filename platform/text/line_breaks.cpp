/*
 * Tells whether a character may not open a line, by a binary search of a fixed, sorted table of
 * closing punctuation in ASCII and full-width forms.
 */
#include "platform/text/line_breaks.h"

#include <algorithm>
#include <array>

namespace platform::text {

namespace {

// Sorted, for a binary search.
constexpr std::array<char32_t, 48> kNoBreakBefore = {
    U'!',      U'%',      U')',      U',',      U'.',      U':',      U';',      U'?',
    U']',      U'}',      U'\u00B7', U'\u2019', U'\u201D', U'\u2026', U'\u2030', U'\u2103',
    U'\u3001', U'\u3002', U'\u3003', U'\u3005', U'\u3009', U'\u300B', U'\u300D', U'\u300F',
    U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\u301B', U'\u301E', U'\u30FB', U'\uFE50',
    U'\uFE51', U'\uFE52', U'\uFE54', U'\uFE55', U'\uFE56', U'\uFE57', U'\uFF01', U'\uFF05',
    U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D',
};

// Checked at compile time: an entry added out of order would make binary_search miss characters
// without any error, so the build fails instead.
static_assert(std::is_sorted(kNoBreakBefore.begin(), kNoBreakBefore.end()));

}  // namespace

bool no_break_before(char32_t c) {
  return std::binary_search(kNoBreakBefore.begin(), kNoBreakBefore.end(), c);
}

}  // namespace platform::text
