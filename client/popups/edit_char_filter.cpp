/*
 * Per-character tests for the price and count edits; code 8 is backspace, and digits are ASCII 0
 * to 9.
 */
#include "client/popups/edit_char_filter.h"

namespace tolvane::market {

namespace {
constexpr std::uint32_t kBackspace = 8;
bool digit(std::uint32_t c) { return c >= '0' && c <= '9'; }
}  // namespace

bool PriceCharAllowed(std::uint32_t c) { return digit(c) || c == '.' || c == kBackspace; }
bool CountCharAllowed(std::uint32_t c) { return digit(c) || c == kBackspace; }

}  // namespace tolvane::market
