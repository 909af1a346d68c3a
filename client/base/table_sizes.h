#pragma once
// The sizes of the client's fixed tables, each defined once: the quote
// board's rows (also the spoken-price rows and the price pop-ups), the price
// alerts, the trading terminals the bridge attaches to, the calendar's
// events of a day. Message indexes into these tables are checked against
// them.

namespace tolvane {

inline constexpr int kBoardRowCount = 8;
inline constexpr int kMaxAlerts = 10;
inline constexpr int kMaxTerminals = 3;
inline constexpr int kMaxDataEvents = 100;

}  // namespace tolvane
