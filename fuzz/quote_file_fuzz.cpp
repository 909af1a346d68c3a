// The delayed-quote file: parsed once, read by both modes (flash news and
// rates), then the quote board brought up to date twice (first display,
// then the change), as a minute's tick does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/market/delayed_quote_reader.h"
#include "client/market/quote_board_update.h"
#include "platform/xml/document.h"

namespace market = tolvane::market;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto document = platform::xml::Document::parse(bytes, "newsquote.xml");
  if (!document) return 0;

  market::FlashNewsItems items{};
  market::FlashNewsVisitor news(items, true);
  market::WalkXmlDocument(*document, market::kModeFlashNews, news);

  market::RateTable rates{};
  market::RateVisitor rate_visitor(rates);
  if (!market::WalkXmlDocument(*document, market::kModeRates, rate_visitor).walked) return 0;

  market::QuoteBoardState board{};
  market::BoardShown shown{};
  market::RateSetup setup = market::DefaultRateSetup();
  for (int pass = 0; pass < 2; ++pass) {
    const market::BoardUpdate update = market::UpdateBoardFromRates(rates, setup, board, shown, pass == 0);
    for (int r = 0; r < tolvane::kBoardRowCount; ++r) shown[r].BidLabel = update.Rows[r].Bid + "0";
  }
  return 0;
}
