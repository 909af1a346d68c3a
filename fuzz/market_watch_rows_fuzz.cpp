// Fuzz target: what a trading terminal hands the bridge, its window title
// and the cell buffers of its Market Watch list. The input is a title up to
// the first line feed, then 8-byte buffers: the five cells of one row and
// the bid the board showed before; the row goes through the first and the
// later pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/market/market_watch_reader.h"
#include "client/market/market_watch_update.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view title = input.substr(0, split);
  std::string_view rest = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  (void)tolvane::market::CutTerminalTitle(title);

  std::string cells[6];
  for (std::string& cell : cells) {
    cell = tolvane::market::MarketWatchCell(rest.substr(0, 8));
    rest = rest.substr(rest.size() < 8 ? rest.size() : 8);
  }
  const tolvane::market::MarketWatchRow row{cells[0], cells[1], cells[2], cells[3], cells[4]};
  for (bool five_digits : {true, false}) {
    (void)tolvane::market::FirstPassRow(row, five_digits);
    (void)tolvane::market::LaterPassRow(row, cells[5], five_digits);
  }
  return 0;
}
