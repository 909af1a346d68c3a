#pragma once
// The installed version as the client keeps it: at most 19 bytes of the
// 8-bit code page, cut on a character boundary. The update descriptor reader
// and the updater cut with the same rule, so equal versions stay equal.

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::market {

inline constexpr std::size_t kVerMaxBytes = 19;

std::string CutVersion(std::string_view version);

}  // namespace tolvane::market
