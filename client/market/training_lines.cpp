/*
 * Splits text on carriage returns, keeping only non-empty pieces.
 */
#include "client/market/training_lines.h"

namespace tolvane::market {

std::vector<std::string> SplitTrainingLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    // Empty pieces are skipped, e.g. "a\r\rb\r" gives "a" and "b". A trailing '\r' ends the loop
    // at the text's end.
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace tolvane::market
