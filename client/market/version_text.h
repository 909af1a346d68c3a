#pragma once
// The installed version as the client keeps it: at most 19 bytes of the
// 8-bit code page, cut on a character boundary. The update descriptor reader
// and the updater cut with the same rule, so equal versions stay equal; both
// offer an update only for a higher version.

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::market {

inline constexpr std::size_t kVerMaxBytes = 19;

std::string CutVersion(std::string_view version);

// Orders two version texts: each is cut into runs of digits and runs of
// other bytes; runs of digits compare as numbers (leading zeros aside),
// other runs byte by byte, and a text that runs out first is the lower.
// So 1.10 > 1.9 > 1.2.0 > 1.2. Answers <0, 0 or >0.
int CompareVersions(std::string_view a, std::string_view b);

// Whether a published version is an update for the installed one: not empty
// and higher (any version is, when none is installed). A lower version is
// never offered: going back is what someone answering for the maker's web
// server would want.
bool IsNewerVersion(std::string_view published, std::string_view installed);

}  // namespace tolvane::market
