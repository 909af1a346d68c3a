/*
 * Decides on each tick which board rows' prices are spoken. A counter marks the timed tick, while
 * in points mode a row is decided when its price has moved more than PointStep points from its
 * base. A decided row moves its base to the current price and builds its text. Announcements are
 * then collected from rows with the voice option selected and Announce set, but only on the timed
 * tick or in points mode.
 */
#include "client/market/voice_price_scheduler.h"

#include <cmath>

#include "client/market/number_text.h"

namespace tolvane::market {
namespace {

constexpr std::string_view kRose = "上涨";
constexpr std::string_view kFell = "下跌";

// An unreadable price counts as 0.
float PriceOrZero(std::string_view text) { return ReadPrice(text).value_or(0.0f); }

float PowerOfTen(int decimals) {
  float scale = 1.0f;
  for (int i = 0; i < decimals; ++i) scale *= 10.0f;
  return scale;
}

std::string PriceText(const std::string& board_bid) {
  // E.g. a bid of ".5" is spoken as "0.5".
  return !board_bid.empty() && board_bid.front() == '.' ? "0" + board_bid : board_bid;
}

// Decides one live row: its base, whether it is announced, and its text.
void DecideRow(VoiceRowState& row, const VoiceRowShown& shown, const SymbolNaming& naming, bool timed,
               int point_step) {
  row.DisplayName = naming.Name;
  const int decimals = VoiceDecimals(naming.Decimals, row.CurrentPrice);
  const float current = PriceOrZero(row.CurrentPrice);
  const float base = PriceOrZero(row.BasePrice);
  // A zero base takes the current text, and since base stays 0 below, Announce ends false, so a
  // row's first price is not spoken.
  if (base == 0.0f) row.BasePrice = row.CurrentPrice;
  if (current == 0.0f) return;

  // One single-precision operation per statement.
  const float difference = current - base;
  const float distance = std::fabs(difference);
  // The move in points, e.g. 1.1050 from 1.1000 at 4 decimals is about 50; with a step of 5 this
  // counts by points.
  const float move = distance * PowerOfTen(decimals);
  const bool by_points = move > static_cast<float>(point_step) && row.ByPoints;

  if (!timed && !by_points) {
    row.Announce = false;
    return;
  }
  // A move at or above the limit is not announced, and the base stays where it was.
  if (move >= kVoiceMoveLimit) {
    row.Announce = false;
    return;
  }
  row.Direction = base < current ? kRose : kFell;
  row.Announce = base != 0.0f;
  // The points are truncated to a whole number.
  const std::string points = std::to_string(static_cast<long long>(move));
  row.BasePrice = row.CurrentPrice;
  const std::string price = PriceText(shown.BoardBid);
  row.SpokenText = shown.NameSelected
                       ? row.DisplayName + "," + price + "," + row.Direction + "," + points + "点"
                       : price + "," + row.Direction + "," + points + "点";
}

}  // namespace

int VoiceDecimals(int symbol_decimals, std::string_view current_price) {
  if (symbol_decimals != 4) return symbol_decimals;
  const std::size_t dot = current_price.find('.');
  // With 4 decimals, a dot at index 2 or later (e.g. "110.25") gives 2, while "1.1050" or a price
  // with no dot keeps 4.
  return dot != std::string_view::npos && dot >= 2 ? 2 : 4;
}

std::vector<VoiceAnnouncement> VoicePriceTick(std::array<VoiceRowState*, kBoardRowCount> rows,
                                              const VoiceTickInput& in) {
  ++in.VoiceTick;
  // The counter runs 1 to MinuteStep*60 and then returns to 0, and 0 is the timed tick; e.g.
  // MinuteStep 1 comes back to 0 every 61 ticks.
  if (in.VoiceTick > in.MinuteStep * 60) in.VoiceTick = 0;
  // Row 0's ByPoints alone sets the mode for all rows.
  const bool by_points_mode = rows[0]->ByPoints;
  const bool timed = in.VoiceTick == 0 && !by_points_mode;

  for (int r = 0; r < kBoardRowCount; ++r) {
    VoiceRowState& row = *rows[static_cast<std::size_t>(r)];
    if (!row.Live) continue;
    // Without a namer, the symbol itself is the name, with 4 decimals.
    const SymbolNaming naming = in.Namer ? in.Namer(row.Symbol) : SymbolNaming{row.Symbol, 4};
    DecideRow(row, in.Shown[static_cast<std::size_t>(r)], naming, timed, in.PointStep);
  }

  std::vector<VoiceAnnouncement> spoken;
  // In timed mode, rows keep Announce until the 0 tick collects them.
  if (in.VoiceTick != 0 && !by_points_mode) return spoken;
  for (int k = 0; k < kBoardRowCount; ++k) {
    VoiceRowState& row = *rows[static_cast<std::size_t>(k)];
    if (!in.Shown[static_cast<std::size_t>(k)].VoiceSelected || !row.Announce) continue;
    // Announce is cleared for selected rows even when nothing is spoken, e.g. while VoiceKey is
    // off.
    row.Announce = false;
    if (in.VoiceKey && row.Live && !row.SpokenText.empty()) spoken.push_back({k, row.SpokenText});
  }
  return spoken;
}

}  // namespace tolvane::market
