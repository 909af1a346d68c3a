#pragma once
// What the progress bar 1003 and the percentage 1009 show for a download
// that has `done` of `total` bytes (total 0 while the size is unknown): the
// bar's range is 0 to total and its position done, both clamped to the
// signed 32-bit range; the percentage is done*100/total truncated, 0 while
// the total is unknown.
//
// The download reports often; ProgressTracker passes a state on only when
// the percentage or the total changed, so the dialog is told at most about
// a hundred times.

#include <cstdint>
#include <optional>
#include <string>

namespace morvask {

struct ProgressShown {
  std::int32_t range = 0;
  std::int32_t position = 0;
  int percent = 0;
  std::string text;  // "已下载42%"
  friend bool operator==(const ProgressShown&, const ProgressShown&) = default;
};

ProgressShown ProgressFor(std::uint64_t total, std::uint64_t done);

class ProgressTracker {
 public:
  // The state to show, or nothing when the last one passed on still holds.
  std::optional<ProgressShown> Next(std::uint64_t total, std::uint64_t done);

 private:
  std::optional<ProgressShown> last_;
};

}  // namespace morvask
