// Fuzz target: any bytes as a downloaded RSS feed, read with the three feed
// modes into one state (so later reads see earlier slots), then both news
// pages written from the result.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/market/news_pages.h"
#include "client/market/rss_reader.h"
#include "platform/xml/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto document = platform::xml::Document::parse(bytes, "fuzz");
  if (!document) return 0;
  tolvane::market::NewsFeedState state;
  for (const auto& mode : {tolvane::market::kModeHeadNews, tolvane::market::kModeFxNews,
                           tolvane::market::kModeNewNews, tolvane::market::kModeFxNews}) {
    tolvane::market::ReadFeedDocument(*document, mode, state);
  }
  tolvane::market::HeadNewsPageBytes(state.Head);
  tolvane::market::FastNewsPageBytes(state.Views);
  return 0;
}
