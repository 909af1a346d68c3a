#pragma once
// The training lines spoken in turn by the alert-and-settings window (its
// timer 117, every TrainMinutes minutes while the cycle plays).

#include <optional>
#include <string>
#include <vector>

namespace tolvane::market {

inline constexpr std::size_t kSpokenLineBytes = 100;

struct TrainingTurn {
  int Index = 0;     // the line's index in the list
  std::string Line;  // its text
};

// The line to show and speak at this tick, or nothing when there are no
// lines. The line is cut to kSpokenLineBytes GBK bytes in the list itself,
// so its later turns are the same; the index then moves on and wraps. An
// index the list no longer reaches starts again at 0.
std::optional<TrainingTurn> NextTrainingLine(std::vector<std::string>& lines, int line_count, int& index);

}  // namespace tolvane::market
