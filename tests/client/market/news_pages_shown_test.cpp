// The news pages as the client writes them, shown in a pane with the page
// assets of the program folder's info/: the head-news box shows its first
// analysis item without scripts, and the undeclared GBK flash-news page reads
// as Chinese. A snapshot of the pane is written beside the test for a look.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "client/market/news_pages.h"
#include "platform/desktop/message_loop.h"
#include "platform/html/pane_pages.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"
#include "platform/text/gbk.h"
#include "tests/platform/kit/test_support.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
namespace kit = platform::kit;
namespace market = tolvane::market;

class NewsPagesShown : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(INFO_ASSETS, dir.path() / "info", fs::copy_options::recursive);
    platform::html::install_pane_pages(dir.path());
    // The head-news box of the main window: 380 x 220.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"380,220\">"
        "<VerticalLayout><WebBrowser name=\"HeadNews\"/></VerticalLayout></Window>";
    kit::SkinBuilder builder;
    auto root = builder.build_from_text(xml, nullptr, &pm);
    ASSERT_TRUE(root) << builder.error();
    pm.attach(std::move(root));
    pm.set_client_size({380, 220});
    pane = pm.find<kit::BrowserPane>("HeadNews");
    ASSERT_NE(pane, nullptr);
  }

  void Show(std::string_view relative, const std::string& bytes) {
    const fs::path page = dir.path() / relative;
    std::ofstream(page, std::ios::binary) << bytes;
    ASSERT_TRUE(pane->navigate(page.string()));
    // Laid out on a page worker: rendered until the layout arrived.
    ASSERT_TRUE(tolvane_test::WaitUntil([&] {
      platform::desktop::pump();
      return kit::render_pixels(pm, pixels) && pane->content()->settled();
    }));
    ASSERT_TRUE(kit::render_pixels(pm, pixels));
  }

  // Pixels of the rows [top, bottom) in the page's orange (#c15b00, the
  // analysis titles' colour), anti-aliased edges included.
  int Orange(int top, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, pixels.data.data() + static_cast<std::size_t>(y) * pixels.stride + x * 4, 4);
        const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        n += r > 160 && r - b > 90 && g > b && g < r - 30;
      }
    return n;
  }

  void Snapshot(const std::string& name) const {
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(pixels.data.data()),
                                            CAIRO_FORMAT_ARGB32, pixels.width, pixels.height, pixels.stride);
    cairo_surface_write_to_png(s, (fs::path(SNAPSHOT_DIR) / name).c_str());
    cairo_surface_destroy(s);
  }

  kit_test::TempDir dir;
  kit::PaintManager pm;
  kit::BrowserPane* pane = nullptr;
  platform::desktop::PixelBuffer pixels;
};

TEST_F(NewsPagesShown, HeadNewsShowsItsFirstAnalysisItemWithoutScripts) {
  market::HeadItems head;
  for (std::size_t k = 0; k < head.size(); ++k) {
    head[k].title =
        k < 4 ? "第" + std::to_string(k + 1) + "篇分析：美元走强" : "外汇资讯标题" + std::to_string(k);
    head[k].link = "http://example.com/" + std::to_string(k);
    head[k].description = "欧元兑美元周二小幅走低，市场等待美联储会议纪要。";
  }
  Show(market::kHeadNewsPage, market::HeadNewsPageBytes(head));
  Snapshot("headnews_pane.png");
  // The box's first item: its orange title in the top rows, and no second
  // item under it (the box is 108 pixels high, one item fills it).
  EXPECT_GT(Orange(4, 30), 40);
  EXPECT_EQ(Orange(30, 112), 0);
}

TEST_F(NewsPagesShown, FlashNewsPageWithoutDeclarationReadsAsChinese) {
  market::ViewItems views;
  for (std::size_t k = 0; k < 4; ++k) {
    views[k].title = "观点：美元走强" + std::to_string(k);
    views[k].pubDate = "14:45";
    views[k].link = "http://example.com/v" + std::to_string(k);
  }
  const std::string bytes = market::FastNewsPageBytes(views);
  ASSERT_EQ(bytes.find("charset"), std::string::npos);  // written as the template gives it
  Show(market::kFastNewsPage, bytes);
  Snapshot("fastnews_pane.png");
  // Read as UTF-8 it would draw replacement boxes: it draws as its UTF-8
  // twin with a declaration does.
  const std::vector<unsigned char> gbk = pixels.data;
  Show("info/fastnews_utf8.html", "<meta charset=utf-8>" + platform::text::gbk_to_utf8(bytes));
  EXPECT_TRUE(pixels.data == gbk);
}

}  // namespace
