#pragma once
// The training text cut into its lines: carriage returns end the lines and
// empty lines vanish, so a text of only carriage returns has none. Any other
// character, a line feed too, belongs to its line.

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::market {

std::vector<std::string> SplitTrainingLines(std::string_view text);

}  // namespace tolvane::market
