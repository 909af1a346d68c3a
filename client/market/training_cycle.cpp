/*
 * Takes the line at the index, cuts it in place to 100 GBK bytes, and advances the index with
 * wrap-around.
 */
#include "client/market/training_cycle.h"

#include "platform/text/gbk.h"

namespace tolvane::market {

std::optional<TrainingTurn> NextTrainingLine(std::vector<std::string>& lines, int line_count, int& index) {
  // Answers nothing and leaves the index untouched when there is no count or no line.
  if (line_count <= 0 || lines.empty()) return std::nullopt;
  const int size = static_cast<int>(lines.size());
  if (index < 0 || index >= size) index = 0;
  std::string& line = lines[static_cast<std::size_t>(index)];
  if (platform::text::gbk_length(line) > kSpokenLineBytes)
    line = platform::text::cut_gbk(line, kSpokenLineBytes);
  TrainingTurn turn{index, line};
  // Wraps after the last line, e.g. with 3 lines index 2 moves to 0.
  index = index + 1 < size ? index + 1 : 0;
  return turn;
}

}  // namespace tolvane::market
