/*
 * Builds the two text labels of each flash-news row and writes items into them. Each content text
 * is wrapped in fixed markup, and its label's minimum height is estimated from the GBK byte
 * length. A row whose text already matches is skipped, so it is not resized.
 */
#include "client/main_view/flash_news_rows.h"

#include "client/main_view/board_rows.h"
#include "platform/text/gbk.h"

namespace tolvane {

namespace kit = platform::kit;

std::unique_ptr<kit::Text> MakeFlashTitleLabel() {
  auto t = std::make_unique<kit::Text>();
  t->set_max_width(660);
  t->set_min_height(24);
  t->set_text_padding({3, 6, 0, 0});
  t->set_show_html(true);
  t->set_bk_color(kRowGrey);
  return t;
}

std::unique_ptr<kit::Text> MakeFlashContentLabel() {
  auto t = std::make_unique<kit::Text>();
  t->set_max_width(660);
  t->set_min_height(24);
  t->set_text_padding({0, 0, 0, 10});
  t->set_show_html(true);
  return t;
}

std::string FlashContentText(int i, std::string_view news_content) {
  // Only item 0 gets the image tag; the rest of the markup is the same for every item.
  std::string text = i == 0 ? "<p 6><i 58.png> <c #6d6f6f>" : "<p 6><c #6d6f6f>";
  text += news_content;
  text += "</c><b><c #cb5541>—VarerIR</c></b></p>";
  return text;
}

int FlashContentHeight(std::string_view content_text) {
  const std::size_t bytes = platform::text::gbk_length(content_text);
  // The length counts the markup too. Up to 150 bytes gives 0. For example, 300 bytes gives
  // 300/134 = 2, and 2*17 + 22 = 56.
  if (bytes <= 150) return 0;
  return static_cast<int>(bytes / 134) * 17 + 22;
}

void RenderFlashNews(const FlashNewsRows& rows, const market::FlashNewsItems& items) {
  for (int i = 0; i < kFlashNewsRows; ++i) {
    const market::FlashNewsItem& item = items[static_cast<std::size_t>(i)];
    // A row whose text did not change is left as it is (not measured again).
    if (kit::Text* title = rows[i].TitleLabel; title != nullptr && title->text() != item.Title) {
      // The height is set back to 24 before each new title.
      title->set_min_height(24);
      title->set_text(item.Title);
    }
    if (kit::Text* content = rows[i].ContentLabel) {
      const std::string text = FlashContentText(i, item.NewsContent);
      // Skips only this row's content; its title was already handled above.
      if (content->text() == text) continue;
      content->set_min_height(FlashContentHeight(text));
      content->set_text(text);
    }
  }
}

}  // namespace tolvane
