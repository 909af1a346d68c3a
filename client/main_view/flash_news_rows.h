// The flash-news list: two text rows per item (title, then content) for the
// first ten flash-news items, and their rendering.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "client/market/flash_news_item.h"
#include "platform/kit/label.h"

namespace tolvane {

inline constexpr int kFlashNewsRows = 10;

struct FlashNewsRow {
  platform::kit::Text* TitleLabel = nullptr;
  platform::kit::Text* ContentLabel = nullptr;
};
using FlashNewsRows = std::array<FlashNewsRow, kFlashNewsRows>;

std::unique_ptr<platform::kit::Text> MakeFlashTitleLabel();
std::unique_ptr<platform::kit::Text> MakeFlashContentLabel();

// The content label's text of item i (item 0 carries the image).
std::string FlashContentText(int i, std::string_view news_content);
// 0, or (GBK bytes / 134) x 17 + 22 for a text longer than 150 bytes.
int FlashContentHeight(std::string_view content_text);

// RenderFlashNews: writes items 0 to 9 into their rows (rows not built are
// skipped, rows whose texts are unchanged are left alone).
void RenderFlashNews(const FlashNewsRows& rows, const market::FlashNewsItems& items);

}  // namespace tolvane
