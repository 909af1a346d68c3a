#include "client/main_view/flash_news_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolvane {
namespace {

TEST(FlashNewsRows, ContentHeightCountsTheWholeTextInGbkBytes) {
  // GBK bytes of item 1's frame around its content: "—" is 3 bytes in
  // UTF-8 and 2 in GBK.
  const std::size_t frame = FlashContentText(1, "").size() - 1;
  const std::string at_limit(150 - frame, 'x');
  EXPECT_EQ(FlashContentHeight(FlashContentText(1, at_limit)), 0);
  EXPECT_EQ(FlashContentHeight(FlashContentText(1, at_limit + "x")), 39);
  // 134 Chinese characters are 268 GBK bytes (but 402 UTF-8 bytes).
  std::string chinese;
  for (int i = 0; i < 134; ++i) chinese += "汇";
  EXPECT_EQ(FlashContentHeight(chinese), 2 * 17 + 22);
}

TEST(FlashNewsRows, RenderWritesTitlesAndFramedContent) {
  FlashNewsRows rows{};
  std::unique_ptr<platform::kit::Text> owned[kFlashNewsRows][2];
  for (int i = 0; i < kFlashNewsRows; ++i) {
    owned[i][0] = MakeFlashTitleLabel();
    owned[i][1] = MakeFlashContentLabel();
    rows[i] = {owned[i][0].get(), owned[i][1].get()};
  }
  market::FlashNewsItems items{};
  items[0] = {"10:00", "美元走强", "正文", "http://x", 1};
  items[1].Title = "second";
  RenderFlashNews(rows, items);
  EXPECT_EQ(rows[0].TitleLabel->text(), "美元走强");
  EXPECT_EQ(rows[0].ContentLabel->text(),
            "<p 6><i 58.png> <c #6d6f6f>正文</c><b><c #cb5541>—VarerIR</c></b></p>");
  EXPECT_EQ(rows[1].ContentLabel->text(), "<p 6><c #6d6f6f></c><b><c #cb5541>—VarerIR</c></b></p>");
  EXPECT_EQ(rows[1].ContentLabel->min_height(), 0);
  EXPECT_TRUE(rows[0].TitleLabel->show_html());
  EXPECT_EQ(rows[0].TitleLabel->bk_color(), 0xFFF3F3F3u);

  // Rendered again, a changed item takes its new texts and height, the others
  // keep theirs.
  std::string long_content;
  for (int i = 0; i < 134; ++i) long_content += "汇";
  items[1] = {"10:01", "第二条", long_content, "http://y", 0};
  RenderFlashNews(rows, items);
  EXPECT_EQ(rows[1].TitleLabel->text(), "第二条");
  EXPECT_EQ(rows[1].ContentLabel->text(), FlashContentText(1, long_content));
  EXPECT_EQ(rows[1].ContentLabel->min_height(), FlashContentHeight(FlashContentText(1, long_content)));
  EXPECT_GT(rows[1].ContentLabel->min_height(), 0);
  EXPECT_EQ(rows[0].TitleLabel->text(), "美元走强");
  EXPECT_EQ(rows[2].TitleLabel->text(), "");
}

}  // namespace
}  // namespace tolvane
