// Browser panes painted with their local page: pixels of headless snapshots.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/html/pane_pages.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"
#include "platform/text/gbk.h"
#include "tests/platform/kit/test_support.h"

namespace {

using namespace platform::kit;
namespace dk = platform::desktop;

constexpr std::uint32_t kBack = 0xFFF0F0F0, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class PanePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::html::install_pane_pages(dir.path());
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"200,120\">"
        "<VerticalLayout bkcolor=\"#FFF0F0F0\"><WebBrowser name=\"page\" "
        "padding=\"0,20,0,0\"/></VerticalLayout>"
        "</Window>";
    SkinBuilder builder;
    auto root = builder.build_from_text(xml, nullptr, &pm);
    ASSERT_TRUE(root) << builder.error();
    pm.attach(std::move(root));
    pm.set_client_size({200, 120});
    pane = pm.find<BrowserPane>("page");
    ASSERT_NE(pane, nullptr);
  }
  void show(const std::filesystem::path& file) {
    ASSERT_TRUE(pane->navigate(file.string()));
    ASSERT_TRUE(render_pixels(pm, pixels));
  }
  std::uint32_t at(int x, int y) const {
    std::uint32_t v;
    std::memcpy(&v, pixels.data.data() + static_cast<std::size_t>(y) * pixels.stride + x * 4, 4);
    return v;
  }
  int count(const dk::Rect& r, std::uint32_t color) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == color;
    return n;
  }
  // Pixels of the pane's area that are neither white nor the window's back.
  int inked(const dk::Rect& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) != 0xFFFFFFFF && at(x, y) != kBack;
    return n;
  }

  kit_test::TempDir dir;
  PaintManager pm;
  BrowserPane* pane = nullptr;
  dk::PixelBuffer pixels;
};

TEST_F(PanePagesTest, LocalPageBoxesArePaintedInsideThePane) {
  show(dir.write("box.html",
                 "<html><body style='margin:0;background:#0000ff'>"
                 "<div style='width:50px;height:30px;background:#ff0000'></div></body></html>"));
  const Rect box = pane->rect();
  EXPECT_EQ(at(box.left + 10, box.top + 10), kRed);
  EXPECT_EQ(at(box.left + 60, box.top + 10), kBlue);
  EXPECT_EQ(at(box.left + 10, box.top + 50), kBlue);
  // Outside the pane (its top padding) the window's back stays.
  EXPECT_EQ(count({0, 0, 200, box.top}, kBack), 200 * box.top);
}

TEST_F(PanePagesTest, TextOfUtf8AndGbkPagesIsDrawn) {
  show(dir.write("blank.html", "<html><body></body></html>"));
  const Rect box = pane->rect();
  EXPECT_EQ(inked(box), 0);
  show(dir.write("utf8.html", "<meta charset='utf-8'><p style='font-size:20px'>美元兑日元</p>"));
  int utf8_ink = inked(box);
  EXPECT_GT(utf8_ink, 50);
  show(dir.write("gbk.html", platform::text::utf8_to_gbk(
                                 "<meta charset='gbk'><p style='font-size:20px'>美元兑日元</p>")));
  EXPECT_EQ(inked(box), utf8_ink);
}

TEST_F(PanePagesTest, ImagesLoadFromThePagesFolderOnly) {
  auto png = [&](const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, file.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
  };
  std::filesystem::create_directories(dir.path() / "info");
  png(dir.path() / "info" / "inside.png");
  png(dir.path() / "outside.png");
  show(dir.write("info/news.html", "<body style='margin:0'><img src='inside.png'></body>"));
  const Rect box = pane->rect();
  EXPECT_EQ(count(box, kRed), 400);
  show(dir.write("info/escape.html", "<body style='margin:0'><img src='../outside.png'></body>"));
  EXPECT_EQ(count(box, kRed), 0);
}

TEST_F(PanePagesTest, MissingPageLeavesThePaneBlank) {
  show(dir.path() / "none.html");
  EXPECT_EQ(inked(pane->rect()), 0);
}

}  // namespace
