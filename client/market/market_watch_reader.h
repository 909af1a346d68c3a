#pragma once
// One read of a trading terminal's Market Watch list from another process:
// an item block and five 8-byte text buffers are allocated in the
// terminal's process, the list writes each cell there on request, and the
// cells are read back. Every step is checked and every request to the list
// has the time limit of terminal_discovery.h: a step that fails or times
// out fails the whole read, so no cell of another row is ever shown.
// Cells are GBK up to their first zero within the buffer (the symbol at
// most 6 bytes, prices 7), and are answered in UTF-8.

#include <optional>
#include <vector>

#include "client/market/market_watch_update.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

enum class MarketWatchReadStatus {
  kRead,     // Rows holds the first min(count, 8) rows
  kFailed,   // the process could not be opened or a request failed
  kNoMemory  // the buffers could not be allocated: nothing read, nothing failed
};

struct MarketWatchRead {
  MarketWatchReadStatus Status = MarketWatchReadStatus::kFailed;
  std::vector<MarketWatchRow> Rows;
};

MarketWatchRead ReadMarketWatchRows(platform::desktop::Hwnd list, int item_count);

// One cell as the list wrote it into its buffer: the GBK bytes up to the
// first zero within the 8-byte buffer, in UTF-8.
std::string MarketWatchCell(std::string_view buffer);

}  // namespace tolvane::market
