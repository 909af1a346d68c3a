#pragma once
// The characters the alert editor's edits take: the target price only
// digits, "." and backspace; the repeat count only digits and backspace.

#include <cstdint>

namespace tolvane::market {

bool PriceCharAllowed(std::uint32_t code_point);
bool CountCharAllowed(std::uint32_t code_point);

}  // namespace tolvane::market
