/*
 * Runs the alert check one timer tick at a time over the settings window's records. The const
 * struct reaches those records through references, so every write lands in the window's members.
 * Every third tick, Evaluate rebuilds the fired queue with BoardPrice and Fires. On each tick,
 * AlertCheckTick pops queued alerts until one yields a report.
 */
#include "client/market/alert_engine.h"

#include <algorithm>

#include "client/market/alert_text.h"
#include "client/market/number_text.h"

namespace tolvane::market {
namespace {

// The bid the entry is checked against: the last row showing its symbol
// with a price above 0.
std::optional<float> BoardPrice(const AlertEntry& entry, const BoardQuotes& board) {
  std::optional<float> price;
  for (const BoardQuote& row : board) {
    if (row.Name != entry.Rats) continue;
    const std::optional<float> bid = ReadPrice(row.Bid);
    // A row whose bid is unreadable or not above 0 leaves an earlier price standing.
    if (bid && *bid > 0.0f) price = bid;
  }
  return price;
}

bool Fires(const AlertEntry& entry, float price) {
  if (entry.Num <= 0) return false;
  // The comparison is strict, so a price equal to Target never fires.
  return entry.Way > 0 ? entry.Target < price : entry.Target > price;
}

void Evaluate(const AlertCheckRecords& r, const BoardQuotes& board) {
  r.FiredCount = 0;
  const int used = std::clamp(r.AlertCounts, 0, kMaxAlerts);
  for (int i = 0; i < used; ++i) {
    AlertEntry& entry = r.Entries[static_cast<std::size_t>(i)];
    const std::optional<float> price = BoardPrice(entry, board);
    if (!price || !Fires(entry, *price)) continue;
    // Indexes are queued in ascending order. The tick pops from the end, so the highest entry is
    // reported first.
    r.FiredQueue[static_cast<std::size_t>(r.FiredCount++)] = i;
    entry.Alerted = true;
  }
}

}  // namespace

std::optional<AlertReport> AlertCheckTick(const AlertCheckRecords& r, const BoardQuotes& board) {
  const bool evaluated = r.AlertTick == 0;
  if (evaluated) Evaluate(r, board);
  // The tick cycles through 0, 1 and 2, and the evaluation runs on 0.
  r.AlertTick = (r.AlertTick + 1) % kAlertEvaluationTicks;

  // The whole queue of this evaluation counts as ringing from its first
  // report on.
  if (evaluated && r.FiredCount > 0) r.LastFiredCount = r.FiredCount;
  while (r.FiredCount > 0) {
    // FiredCount shrinks even for indexes that are skipped, so an invalid index is dropped for
    // good.
    const int i = r.FiredQueue[static_cast<std::size_t>(--r.FiredCount)];
    if (i < 0 || i >= std::min(r.AlertCounts, kMaxAlerts)) continue;
    AlertEntry& entry = r.Entries[static_cast<std::size_t>(i)];
    if (entry.Num <= 0) continue;

    --entry.Num;
    AlertReport report;
    report.Index = i;
    report.RowText = AlertReportLineText(entry);
    if (entry.SoundType == 1 || entry.SoundType == 2)
      report.SoundCommand = static_cast<std::uint32_t>(entry.SoundType + 3);
    if (entry.Notify) report.BalloonText = entry.Description;
    if (entry.Voice) report.SpeechText = entry.Description;
    // Voice is cleared so that later reports of this alert are not spoken again.
    entry.Voice = false;
    entry.Alerted = false;
    return report;
  }
  return std::nullopt;
}

}  // namespace tolvane::market
