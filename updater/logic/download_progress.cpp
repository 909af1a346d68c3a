/*
 * Maps byte counts to the bar and percentage states, and filters repeats so only changes reach the
 * dialog.
 */
#include "updater/logic/download_progress.h"

#include <algorithm>
#include <limits>

namespace morvask {
namespace {

std::int32_t Clamped(std::uint64_t n) {
  // Counts above 2147483647 show as 2147483647. With a larger total, the bar fills before the
  // download ends.
  return static_cast<std::int32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ProgressShown ProgressFor(std::uint64_t total, std::uint64_t done) {
  ProgressShown shown;
  shown.range = Clamped(total);
  shown.position = Clamped(done);
  if (total != 0) {
    // Example: done 1,234 of 10,000 gives 12.34, shown as 12.
    shown.percent = static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
  }
  shown.text = "已下载" + std::to_string(shown.percent) + "%";
  return shown;
}

std::optional<ProgressShown> ProgressTracker::Next(std::uint64_t total, std::uint64_t done) {
  ProgressShown shown = ProgressFor(total, done);
  // A moved position alone is dropped. A changed total with an unchanged percent is passed on.
  if (last_ && last_->percent == shown.percent && last_->range == shown.range) return std::nullopt;
  last_ = shown;
  return shown;
}

}  // namespace morvask
