// What the server's texts become in the main window: a notice, a chat line
// or an order notice (the first byte chooses), from the GBK bytes of the
// wire. The order's line and its chat line keep their byte limits, the
// rich edit holds the texts it was given, and heights are never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/session/notice_render.h"
#include "client/session/order_notice.h"
#include "platform/kit/rich_edit.h"
#include "platform/text/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text =
      platform::text::gbk_to_utf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  int balloons = 0;
  tolvane::session::NoticeRenderer renderer(tolvane::session::NoticeRenderer::Outlets{
      [&balloons](std::string_view, std::string_view) { ++balloons; }, [] {}});
  platform::kit::RichEdit edit;
  edit.set_auto_url_detect(true);
  const int notify = static_cast<int>(data[0] >> 2) % 3 - 1;  // kRenderOnly, 0 or 1
  switch (data[0] & 3) {
    case 0:
      renderer.ShowServerNotice(&edit, text, notify);
      renderer.ShowServerNotice(&edit, text, notify);  // replaces the first
      break;
    case 1:
      renderer.ShowChatMessage(&edit, text, notify);
      renderer.ShowChatMessage(&edit, text, notify);  // appended
      if (edit.text().empty() || edit.text().back() != '\r') std::abort();
      break;
    default: {
      const std::size_t amp = text.find('&');
      const std::string head = text.substr(0, amp);
      const tolvane::session::OrderNotice notice = tolvane::session::FormatTradeOrderNotice(
          amp == std::string::npos ? std::string() : text.substr(amp + 1));
      if (platform::text::gbk_length(notice.text) > tolvane::session::kOrderLineBytes) std::abort();
      if (notice.sound && (*notice.sound < 41 || *notice.sound > 49)) std::abort();
      const std::string line = tolvane::session::OrderChatLine(head, notice.text);
      if (platform::text::gbk_length(line) > tolvane::session::kOrderChatLineBytes) std::abort();
      renderer.ShowChatMessage(&edit, line.substr(std::min(line.find('|'), line.size())), notify);
      break;
    }
  }
  for (std::size_t i = 0; i < edit.length(); ++i)
    if (edit.document().format_at(i).height < 0) std::abort();
  for (const platform::kit::TextRange& link : edit.links()) {
    const std::string link_text = edit.document().text(link);
    (void)tolvane::session::LinkTarget({0x0201, link, link_text}, "http://127.0.0.1/");
  }
  if (notify == tolvane::session::kRenderOnly && balloons != 0) std::abort();
  return 0;
}
