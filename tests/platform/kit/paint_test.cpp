// Pixel tests of the kit's painting: snapshots of small skins, headless.
#include <cairo.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kit/edit.h"
#include "platform/kit/list.h"
#include "platform/kit/option.h"
#include "platform/kit/paint/gif_image.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint/text_painter.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/progress.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/skin_builder.h"
#include "platform/kit/skin_folder.h"
#include "test_support.h"

namespace {

using namespace platform::kit;
namespace dk = platform::desktop;

// Colours are 0xAARRGGBB, the layout at() reads back from the pixel buffer. kBack is the
// background build() gives every skin.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBack = 0xFFF0F0F0;

// Writes a PNG of solid bands: one colour per `band` pixels across.
void write_bands(const std::filesystem::path& file, int band, int height, std::vector<std::uint32_t> colors) {
  // The width is band times the number of colours, so colour i covers columns band*i up to
  // band*(i+1).
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, band * static_cast<int>(colors.size()), height);
  cairo_t* cr = cairo_create(s);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    std::uint32_t c = colors[i];
    // Only the RGB bytes are used, and every band is opaque.
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_rectangle(cr, band * static_cast<double>(i), 0, band, height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  // ASSERT_EQ in a void helper returns from the helper, not from the test.
  ASSERT_EQ(cairo_surface_write_to_png(s, file.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

// A 30x30 image: red 10-pixel frame (the corners and edges), blue middle.
void write_framed(const std::filesystem::path& file) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
  cairo_t* cr = cairo_create(s);
  // Red over everything first, then a blue 10x10 middle, leaving a red border 10 pixels wide on
  // each side.
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 10, 10, 10, 10);
  cairo_fill(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(s, file.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

// A GIF of `w` x `h`: the left half colour 0 (green), the right half colour
// 1, which is the transparent one.
void write_gif(const std::filesystem::path& file, int w, int h) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  // Index 0 is green and index 1 magenta. Magenta never shows, because index 1 is made transparent
  // below.
  GifColorType colors[2] = {{0, 255, 0}, {255, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colors);
  // GIF89a is the version that carries the graphics control extension holding the transparent
  // index.
  EGifSetGifVersion(gif, true);
  // Colour resolution 1 and background index 0, with the two-entry map as the global colour map.
  ASSERT_EQ(EGifPutScreenDesc(gif, w, h, 1, 0, map), GIF_OK);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 1;
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  // The extension is written before the image descriptor, so it applies to that image.
  ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr), GIF_OK);
  std::vector<GifPixelType> line(static_cast<std::size_t>(w));
  // Columns below w/2 get index 0 and the rest index 1. For w = 20 that is 10 green columns, then
  // 10 transparent ones.
  for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = x < w / 2 ? 0 : 1;
  for (int y = 0; y < h; ++y) ASSERT_EQ(EGifPutLine(gif, line.data(), w), GIF_OK);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
}

class PaintTest : public ::testing::Test {
 protected:
  // Each test points the skin folder at its own temporary directory, so images it writes resolve
  // there. TearDown restores the shared test skins for later tests.
  void SetUp() override { set_skin_folder(dir.path()); }
  void TearDown() override { set_skin_folder(kit_test::test_skins()); }

  void build(const std::string& body, dk::Size size = {200, 100}) {
    // Wraps body in a Window of the given size with font 0 as default and a kBack VerticalLayout
    // under it, so any pixel the body leaves alone reads kBack.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"" + std::to_string(size.cx) +
                      "," + std::to_string(size.cy) +
                      "\"><Font id=\"0\" name=\"宋体\" size=\"14\" default=\"true\"/>"
                      "<VerticalLayout bkcolor=\"#FFF0F0F0\">" +
                      body + "</VerticalLayout></Window>";
    SkinBuilder builder;
    auto root = builder.build_from_text(xml, nullptr, &pm);
    ASSERT_TRUE(root) << builder.error();
    // The built tree is handed to pm, and then the client size is set on pm.
    pm.attach(std::move(root));
    pm.set_client_size(size);
  }
  // Renders pm into pixels, which the helpers below read through at().
  void render() { ASSERT_TRUE(render_pixels(pm, pixels)); }
  std::uint32_t at(int x, int y) const {
    std::uint32_t v;
    // Row y starts at y*stride bytes and pixel x at 4*x within it. memcpy reads the 32-bit value
    // without any alignment requirement.
    std::memcpy(&v, pixels.data.data() + static_cast<std::size_t>(y) * pixels.stride + x * 4, 4);
    return v;
  }
  // Pixels of the rectangle that differ from `color`.
  int count_not(const dk::Rect& r, std::uint32_t color) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) != color;
    return n;
  }
  int count_reddish(const dk::Rect& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        std::uint32_t p = at(x, y);
        // Red above 0x80 with green and blue both below 0x60 counts as reddish, which takes in
        // anti-aliased edges of red text.
        n += ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
      }
    return n;
  }
  // The rows of the rectangle holding any pixel other than `back`, grouped
  // into bands of consecutive rows: {first row, last row + 1} each.
  std::vector<std::pair<int, int>> ink_bands(const dk::Rect& r, std::uint32_t back = kBack) const {
    std::vector<std::pair<int, int>> bands;
    for (int y = r.top; y < r.bottom; ++y) {
      bool ink = false;
      for (int x = r.left; x < r.right && !ink; ++x) ink = at(x, y) != back;
      if (!ink) continue;
      // A row right after the current band's end extends it, and any gap starts a new band. Inked
      // rows 3, 4 and 6 give {3,5} and {6,7}.
      if (!bands.empty() && bands.back().second == y)
        ++bands.back().second;
      else
        bands.emplace_back(y, y + 1);
    }
    return bands;
  }
  // The leftmost and rightmost columns with ink, or {-1, -1}.
  std::pair<int, int> ink_columns(const dk::Rect& r, std::uint32_t back = kBack) const {
    int first = -1, last = -1;
    // Scans column by column and stops each column at its first inked pixel, so last ends as the
    // rightmost column with any ink.
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (at(x, y) != back) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  void mouse(std::uint32_t msg, dk::Point p) {
    dk::LResult r = 0;
    // Sends msg straight to the paint manager's handler, with the point packed into lparam; no
    // window is involved.
    pm.message_handler(dk::Message{0, msg, 0, dk::make_point_lparam(p.x, p.y), {}}, r);
  }

  // dir is declared before pm, so it is destroyed after pm.
  kit_test::TempDir dir;
  PaintManager pm;
  dk::PixelBuffer pixels;
};

TEST_F(PaintTest, LabelTextColourStaysInsideItsRectangle) {
  build(R"(<Label float="true" pos="20,20,120,50" text="EURUSD 1.0864" textcolor="#FFFF0000"/>)");
  render();
  // The label covers 20..120 by 20..50. The strips above, below and to its right must stay pure
  // background.
  EXPECT_GT(count_reddish({20, 20, 120, 50}), 20);
  EXPECT_EQ(count_not({0, 0, 200, 20}, kBack), 0);
  EXPECT_EQ(count_not({0, 50, 200, 100}, kBack), 0);
  EXPECT_EQ(count_not({120, 0, 200, 100}, kBack), 0);
}

TEST_F(PaintTest, HiddenControlLeavesTheBackground) {
  build(R"(<Control name="box" float="true" pos="10,10,60,60" bkcolor="#FF0000FF" visible="false"/>)");
  render();
  EXPECT_EQ(count_not({0, 0, 200, 100}, kBack), 0);
  // Hidden at build time, the box paints nothing, and set_visible(true) alone makes the next
  // render show it.
  pm.find_control("box")->set_visible(true);
  render();
  EXPECT_EQ(at(30, 30), kBlue);
}

TEST_F(PaintTest, ProgressBarFillsTheDoneShareOfItsWidth) {
  build(R"(<Progress name="bar" float="true" pos="20,20,120,40" max="200" value="50" bkcolor="#FFFFFFFF"
                     forecolor="#FF00FF00"/>)");
  render();
  // 50 of 200 is a quarter of the 100-pixel width, so 25 pixels from x 20 are filled. Column 45 is
  // left out of both checks, allowing for rounding at the fill's edge.
  EXPECT_EQ(count_not({20, 20, 45, 40}, kGreen), 0) << "a quarter done";
  EXPECT_EQ(count_not({46, 20, 120, 40}, 0xFFFFFFFF), 0);
  // With min and max both 0, the bar must draw no fill at all.
  pm.find<Progress>("bar")->set_range(0, 0);
  render();
  EXPECT_EQ(count_not({20, 20, 120, 40}, 0xFFFFFFFF), 0) << "an empty range is an empty bar";
}

TEST_F(PaintTest, ButtonShowsItsNormalHotAndPushedImages) {
  // Three 10-pixel bands: red at source 0..10 for normal, green at 10..20 for hot, blue at 20..30
  // for pushed. Each 10x10 source fills the 60x40 button.
  write_bands(dir.path() / "states.png", 10, 10, {kRed, kGreen, kBlue});
  build(R"(<Button name="b" float="true" pos="50,20,110,60" normalimage="file='states.png' source='0,0,10,10'"
             hotimage="file='states.png' source='10,0,20,10'" pushedimage="file='states.png' source='20,0,30,10'"/>)");
  render();
  EXPECT_EQ(at(55, 25), kRed);
  // Moving over the button makes it hot, and pressing it makes it pushed. (45,25) lies just left
  // of the button and must stay background.
  mouse(dk::WM_MOUSEMOVE, {80, 40});
  render();
  EXPECT_EQ(at(55, 25), kGreen);
  mouse(dk::WM_LBUTTONDOWN, {80, 40});
  render();
  EXPECT_EQ(at(55, 25), kBlue);
  EXPECT_EQ(at(45, 25), kBack);
}

// A list of 100 pixels holding five rows of 30 (red, green, blue, red,
// green): the wheel, the bar and a click on a scrolled row.
TEST_F(PaintTest, ListTallerThanItsRowsScrollsWithTheWheelAndTheBar) {
  // With inset 0 the rows start at the list's edge: 150 pixels of rows in 100 of height leave 50
  // to scroll.
  build(R"(<List name="l" float="true" pos="10,0,110,100" inset="0,0,0,0">
             <ListLabelElement height="30" bkcolor="#FFFF0000"/><ListLabelElement height="30" bkcolor="#FF00FF00"/>
             <ListLabelElement height="30" bkcolor="#FF0000FF"/><ListLabelElement height="30" bkcolor="#FFFF0000"/>
             <ListLabelElement name="last" height="30" bkcolor="#FF00FF00"/></List>)");
  auto* list = pm.find<List>("l");
  ASSERT_NE(list, nullptr);
  render();
  const dk::Rect bar = list->scroll_bar();
  // The bar takes kWidth from the list's right edge over its whole height.
  EXPECT_EQ(bar, (dk::Rect{110 - ScrollBar::kWidth, 0, 110, 100}));
  EXPECT_EQ(list->content_height(), 150);
  EXPECT_EQ(at(20, 5), kRed);
  // The fourth row starts at 90, so y 95 falls inside it.
  EXPECT_EQ(at(20, 95), kRed) << "the fourth row shows in part";
  EXPECT_NE(at(bar.left + 5, 5), kRed) << "the rows leave the bar free";

  const auto wheel = [&](int delta, dk::Point p) {
    dk::LResult r = 0;
    // The wheel delta goes in the high 16 bits of wparam. The cast through uint16 keeps a negative
    // delta's bits without sign extension.
    pm.message_handler({0,
                        dk::WM_MOUSEWHEEL,
                        static_cast<dk::WParam>(static_cast<std::uint16_t>(delta)) << 16,
                        dk::make_point_lparam(p.x, p.y),
                        {}},
                       r);
  };
  wheel(-120, {20, 20});  // over a row: the row passes it to the list
  // -120 is one notch down, scrolling by kWheelStep.
  EXPECT_EQ(list->scroll_y(), ScrollBar::kWheelStep);
  render();
  EXPECT_EQ(at(20, 5), kGreen) << "rows moved up by one notch";
  EXPECT_EQ(at(20, 15), kBlue);
  EXPECT_EQ(at(20, 75), kGreen) << "the fifth row moved in";
  EXPECT_EQ(at(5, 5), kBack) << "nothing painted outside the list";
  wheel(-120 * 5, {20, 20});
  // Five more notches would pass the end, so the scroll is clamped at content minus view, 150 -
  // 100 = 50.
  EXPECT_EQ(list->scroll_y(), 50) << "stops at the end";

  // A click on the bottom row selects the row under the pointer.
  mouse(dk::WM_LBUTTONDOWN, {20, 90});
  mouse(dk::WM_LBUTTONUP, {20, 90});
  // At scroll 50, view y 90 is content y 140, inside the fifth row (120..150), which is index 4.
  EXPECT_EQ(list->current_selection(), 4);

  // A press above the thumb moves a page up; dragging the thumb down back.
  mouse(dk::WM_LBUTTONDOWN, {bar.left + 5, 2});
  mouse(dk::WM_LBUTTONUP, {bar.left + 5, 2});
  // The press above the thumb pages up, reaching 0, and the selection stays where the row click
  // left it.
  EXPECT_EQ(list->scroll_y(), 0);
  EXPECT_EQ(list->current_selection(), 4) << "the bar selects nothing";
  const dk::Rect thumb = list->scroll_thumb();
  // Matches the view's share of the track, 100 * 100 / 150, truncated to 66.
  EXPECT_EQ(thumb.height(), 66);
  mouse(dk::WM_LBUTTONDOWN, {bar.left + 5, thumb.top + 2});
  mouse(dk::WM_MOUSEMOVE, {bar.left + 5, thumb.top + 2 + 17});
  // The thumb travels 100 - 66 = 34 pixels for 50 of scroll, so a 17-pixel drag is half of it: 25.
  EXPECT_EQ(list->scroll_y(), 25);
  mouse(dk::WM_MOUSEMOVE, {bar.left + 5, thumb.top + 200});
  mouse(dk::WM_LBUTTONUP, {bar.left + 5, thumb.top + 200});
  // Dragging far past the track's end clamps at 50, and the release keeps it there.
  EXPECT_EQ(list->scroll_y(), 50);
}

TEST_F(PaintTest, RowsThatFitShowNoBarAndLayoutsScrollOnlyWhenAsked) {
  build(R"(<List name="l" float="true" pos="0,0,100,100">
             <ListLabelElement height="30" bkcolor="#FFFF0000"/><ListLabelElement height="30" bkcolor="#FFFF0000"/></List>
           <VerticalLayout name="plain" float="true" pos="100,0,150,50">
             <Control height="40" bkcolor="#FF0000FF"/><Control height="40" bkcolor="#FF00FF00"/></VerticalLayout>
           <VerticalLayout name="rows" vscrollbar="true" float="true" pos="150,0,200,50">
             <Control height="40" bkcolor="#FF0000FF"/><Control height="40" bkcolor="#FF00FF00"/></VerticalLayout>)");
  render();
  // Two 30-pixel rows fit in 100, so no bar is made and the rows reach x 95.
  EXPECT_TRUE(pm.find<List>("l")->scroll_bar().empty());
  EXPECT_EQ(at(95, 5), kRed) << "rows keep the full width";
  EXPECT_TRUE(pm.find<VerticalLayout>("plain")->scroll_bar().empty());
  EXPECT_EQ(pm.find<VerticalLayout>("rows")->scroll_bar(), (dk::Rect{200 - ScrollBar::kWidth, 0, 200, 50}));
  // Without vscrollbar the layout gets no bar, and its second control, rows 40..80, shows green
  // down to the bottom edge at 50.
  EXPECT_EQ(count_not({100, 41, 150, 50}, kGreen), 0) << "without vscrollbar the rows are cut off";
}

TEST_F(PaintTest, SelectedOptionDrawsItsSelectedImage) {
  write_bands(dir.path() / "opt.png", 10, 10, {kRed, kGreen});
  build(R"(<Option name="o" float="true" pos="10,10,30,30" normalimage="file='opt.png' source='0,0,10,10'"
             selectedimage="file='opt.png' source='10,0,20,10'"/>)");
  render();
  EXPECT_EQ(at(20, 20), kRed);
  // select(true) switches the drawn image from normal to selected.
  pm.find<Option>("o")->select(true);
  render();
  EXPECT_EQ(at(20, 20), kGreen);
}

// A check box with text: its image only in its dest part, the text beside
// it; a tab shows its selected colours only while selected.
TEST_F(PaintTest, CheckBoxImageStaysInItsDestAndATabShowsItsSelectedColours) {
  write_bands(dir.path() / "opt.png", 10, 10, {kRed, kGreen});
  build(
      R"(<Option name="c" float="true" pos="10,10,110,30" normalimage="file='opt.png' source='0,0,10,10' dest='0,5,10,15'"
             selectedimage="file='opt.png' source='10,0,20,10' dest='0,5,10,15'"/>
           <Option name="t" group="tabs" float="true" pos="10,50,110,80" selectedbkcolor="#FF0000FF"/>)");
  render();
  // dest 0,5,10,15 puts the 10x10 image at x 10..20, y 15..25 inside the option. So (15,12) is
  // above it, and nothing may be drawn right of x 25.
  EXPECT_EQ(at(15, 20), kRed);
  EXPECT_EQ(at(15, 12), kBack);                               // above the dest part
  EXPECT_EQ(count_not(dk::Rect{25, 10, 110, 30}, kBack), 0);  // beside it: no text, no image
  // selectedbkcolor shows only once the tab is selected; before that its middle is background.
  EXPECT_EQ(at(60, 65), kBack);
  pm.find<Option>("c")->select(true);
  pm.find<Option>("t")->select(true);
  render();
  EXPECT_EQ(at(15, 20), kGreen);
  EXPECT_EQ(at(60, 65), kBlue);
}

// The image keys in double quotes are the same keys: the dest part holds
// the image, the pushed state's too.
TEST_F(PaintTest, ImageKeysInDoubleQuotesAreHonoured) {
  write_bands(dir.path() / "opt.png", 10, 10, {kRed, kGreen});
  build(
      R"(<Button name="b" float="true" pos="10,10,110,30" normalimage='file="opt.png" source="0,0,10,10" dest="0,5,10,15"'
           pushedimage='file="opt.png" source="10,0,20,10" dest="0,5,10,15"'/>)");
  render();
  EXPECT_EQ(at(15, 20), kRed);
  EXPECT_EQ(at(15, 12), kBack) << "above the dest part";
  EXPECT_EQ(count_not(dk::Rect{25, 10, 110, 30}, kBack), 0) << "beside it";
  mouse(dk::WM_LBUTTONDOWN, {15, 20});
  render();
  EXPECT_EQ(at(15, 20), kGreen);
  EXPECT_EQ(at(15, 12), kBack);
}

TEST_F(PaintTest, NineSliceKeepsItsCornersAtAnySize) {
  write_framed(dir.path() / "frame.png");
  // Widths 40 and 150 squeeze and stretch the middle. The control spans 10..10+w across and 10..80
  // down.
  for (int w : {40, 150}) {
    SCOPED_TRACE(w);
    build("<Control float=\"true\" pos=\"10,10," + std::to_string(10 + w) +
              ",80\" bkimage=\"file='frame.png' corner='10,10,10,10'\"/>",
          {200, 100});
    render();
    // Each corner stays a 10x10 red square; the middle is blue up to it.
    for (auto [x, y] : {std::pair{11, 11}, std::pair{8 + w, 11}, std::pair{11, 78}, std::pair{8 + w, 78}})
      EXPECT_EQ(at(x, y), kRed) << x << "," << y;
    EXPECT_EQ(at(21, 21), kBlue);
    // (w - 2, 68) lies in the middle, just left of and above the bottom-right corner at x w .. w +
    // 10.
    EXPECT_EQ(at(w - 2, 68), kBlue);
  }
}

TEST_F(PaintTest, ChineseTextIsDrawnWithTheFallbackFont) {
  // rfind at position 0 tests that the family list for the face starts with WenQuanYi.
  EXPECT_EQ(font_families("宋体").rfind("WenQuanYi", 0), 0u);
  build(R"(<Text float="true" pos="10,10,190,60" text="欧元美元" textcolor="#FFFF0000"/>)");
  render();
  EXPECT_GT(count_reddish({10, 10, 190, 60}), 40);
}

TEST(TextWidth, TheBoardsTextsFitTheCellsTheSkinsGiveThem) {
  // A symbol in the 50-pixel name cell less its 7-pixel padding, a price in
  // the 50-pixel high and low cells less 3, the bid in its 60-pixel cell also
  // bold in the highlight's font.
  struct Case {
    const char* text;
    const char* face;
    int size;
    bool bold;
    int room;
  } cases[] = {{"AUDUSD", "宋体", 12, false, 43},
               {"XAUUSD", "宋体", 12, false, 43},
               {"162.423", "宋体", 12, false, 47},
               {"1.08887", "宋体", 12, false, 47},
               {"1.08646", "Arial", 13, true, 57}};
  for (const Case& c : cases) {
    TextStyle style;
    style.font.face = c.face;
    style.font.size = c.size;
    style.font.bold = c.bold;
    // A 1000-pixel limit keeps wrapping out of it, so cx is the text's full single-line width.
    EXPECT_LE(measure_text(c.text, style, 1000).cx, c.room) << c.text << " in " << c.face;
  }
}

TEST_F(PaintTest, MarkupColourTagColoursOnlyItsRun) {
  // Left half plain black, right half a red run.
  build(R"(<Text float="true" pos="0,10,200,60" showhtml="true" textcolor="#FF000000"
             text="MMMMMM&lt;c #FF0000&gt;MMMMMM&lt;/c&gt;"/>)");
  render();
  // Scans columns from the left for the first holding any reddish pixel, and the loop stops once
  // x_split is set.
  int x_split = 0;
  for (int x = 0; x < 200 && x_split == 0; ++x)
    if (count_reddish({x, 10, x + 1, 60}) > 0) x_split = x;
  // The six plain Ms must push the split past x 20, and no red may appear left of it.
  ASSERT_GT(x_split, 20);
  EXPECT_EQ(count_reddish({0, 10, x_split, 60}), 0);
  EXPECT_GT(count_reddish({x_split, 10, 200, 60}), 30);
}

// A part painted into a buffer of its own (as the display paints) has the
// pixels of the same part of the whole window; a buffer holding the whole
// client area is painted in place, the rest of it kept.
TEST_F(PaintTest, APartPaintedAloneMatchesThatPartOfTheWholeWindow) {
  build(R"(<Label float="true" pos="10,10,190,40" text="EURUSD 1.0864 行情" textcolor="#FFFF0000"/>)"
        R"(<Progress float="true" pos="20,60,180,80" value="40" forecolor="#FF2060C0"/>)");
  render();
  const dk::PixelBuffer whole = pixels;
  struct Case {
    dk::Rect dirty;
    dk::Rect expected;  // what the buffer covers
  };
  // Four dirty rectangles: a part inside, the whole client area, one hanging past the window that
  // is clipped to 200x100, and a single pixel.
  for (const Case& c :
       {Case{{15, 12, 90, 35}, {15, 12, 90, 35}}, Case{{0, 0, 200, 100}, {0, 0, 200, 100}},
        Case{{150, 50, 260, 140}, {150, 50, 200, 100}}, Case{{21, 61, 22, 62}, {21, 61, 22, 62}}}) {
    SCOPED_TRACE(testing::Message() << c.dirty.left << "," << c.dirty.top << "," << c.dirty.right << ","
                                    << c.dirty.bottom);
    dk::PixelBuffer part;
    // Given a dirty rectangle and an empty buffer, render_pixels sizes the buffer to the part
    // clipped to the client area, with part.x and part.y as its origin.
    ASSERT_TRUE(render_pixels(pm, c.dirty, part));
    EXPECT_EQ((dk::Rect{part.x, part.y, part.x + part.width, part.y + part.height}), c.expected);
    int differ = 0;
    // Each row of the part is compared with the slice of the whole render that starts at (part.x,
    // part.y + y).
    for (int y = 0; y < part.height; ++y)
      differ +=
          std::memcmp(part.data.data() + static_cast<std::size_t>(y) * part.stride,
                      whole.data.data() + static_cast<std::size_t>(part.y + y) * whole.stride + part.x * 4,
                      static_cast<std::size_t>(part.width) * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows unlike the whole window's";
  }
  dk::PixelBuffer outside;
  // A rectangle wholly outside the client area renders nothing and fails.
  EXPECT_FALSE(render_pixels(pm, dk::Rect{300, 300, 320, 320}, outside));

  // In place: only the dirty part is painted again.
  std::memset(pixels.data.data(), 0, pixels.data.size());
  // pixels is zeroed first and already holds the whole client area, so any non-zero pixel below y
  // 50 would show that more than the dirty part was painted.
  ASSERT_TRUE(render_pixels(pm, dk::Rect{10, 10, 100, 40}, pixels));
  EXPECT_EQ(pixels.width, 200);
  EXPECT_GT(count_not({10, 10, 100, 40}, 0), 0);
  EXPECT_EQ(count_not({0, 50, 200, 100}, 0), 0);
}

TEST_F(PaintTest, SnapshotOfAWindowlessManagerFailsClearly) {
  std::string error;
  // A window handle of 0 makes write_snapshot fail and put "snapshot" in error.
  EXPECT_FALSE(write_snapshot(0, dir.path() / "x.png", error));
  EXPECT_NE(error.find("snapshot"), std::string::npos);
}

TEST_F(PaintTest, MarkupDrawsGifImagesAndGapsInItsLine) {
  // A 20x20 GIF at x 10: green at 10..20, transparent at 20..30, then the gap, so the text starts
  // at 10 + 20 + 30 = 60.
  write_gif(dir.path() / "12.gif", 20, 20);
  build(R"(<Text float="true" pos="10,10,190,50" showhtml="true" textcolor="#FFFF0000"
             text="&lt;i 12.gif&gt;&lt;x 30&gt;今天"/>)");
  render();
  constexpr std::uint32_t kGreenPx = 0xFF00FF00;
  int green = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 20; ++x) green += at(x, y) == kGreenPx;
  // Drawn at its size, the left half has 200 green pixels, and more than 150 of them must show.
  EXPECT_GT(green, 150) << "the image's left half";
  EXPECT_EQ(count_not({20, 10, 30, 50}, kBack), 0) << "its transparent half shows the background";
  // The text starts after the image and the 30-pixel gap.
  EXPECT_EQ(count_reddish({10, 10, 60, 50}), 0);
  EXPECT_GT(count_reddish({60, 10, 110, 50}), 20);
}

TEST(GifImage, RefusesWhatIsNoGifOrTooLarge) {
  EXPECT_EQ(decode_gif(""), nullptr);
  // The third string is built with an explicit length of 14 because it holds zero bytes, which
  // would end a C string.
  EXPECT_EQ(decode_gif("GIF89a\x01\x00"), nullptr);
  // A screen of 65535 x 65535 with nothing behind it.
  EXPECT_EQ(decode_gif(std::string("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00;", 14)), nullptr);
}

TEST_F(PaintTest, RichEditDrawsEachCharacterInItsColourFromItsFirstVisibleLine) {
  build(R"(<RichEdit name="rich" float="true" pos="0,0,200,100" multiline="true"/>)");
  auto* rich = pm.find<RichEdit>("rich");
  // "\r" ends the first line. Each CharFormatChange colours only the text of its own append.
  rich->append("第一行\r");
  rich->append("红红红红", CharFormatChange{{}, {}, rgb(255, 0, 0), {}});
  rich->append("蓝蓝蓝蓝", CharFormatChange{{}, {}, rgb(0, 0, 255), {}});
  render();
  // blueish mirrors count_reddish, with blue as the strong channel.
  auto blueish = [&](const dk::Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        std::uint32_t p = at(x, y);
        n += (p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60;
      }
    return n;
  };
  // Line 2: red on the left, blue on the right; line 1 neither.
  EXPECT_EQ(count_reddish({0, 0, 200, 14}) + blueish({0, 0, 200, 14}), 0);
  EXPECT_GT(count_reddish({0, 14, 50, 40}), 20);
  EXPECT_EQ(blueish({0, 14, 45, 40}), 0);
  EXPECT_GT(blueish({50, 14, 110, 40}), 20);
  // Scrolled one line down: the coloured line is at the top.
  rich->scroll_to_bottom();
  ASSERT_EQ(rich->first_visible_line(), 0u) << "two lines fit";
  // Six more lines overflow the 100-pixel height. So scroll_to_bottom must move past the first
  // line, and zero red shows the coloured second line is gone too.
  rich->append("\r3\r4\r5\r6\r7\r8");
  rich->scroll_to_bottom();
  render();
  EXPECT_GT(rich->first_visible_line(), 0u);
  EXPECT_EQ(count_reddish({0, 0, 200, 100}), 0) << "scrolled away";
}

TEST_F(PaintTest, NewLinesOfMarkupAndTextBreakTheLine) {
  // <n> in markup and a line break in a plain text ("&#10;" in the skin).
  build(R"(<Label float="true" pos="10,10,190,50" showhtml="true" text="第一行&lt;n&gt;第二行"/>)"
        R"(<Label float="true" pos="10,55,190,95" text="上面&#10;下面"/>)");
  render();
  // ink_bands counts runs of inked rows split by blank rows, so two bands are two separate lines.
  EXPECT_EQ(ink_bands({10, 10, 190, 50}).size(), 2u) << "two lines of markup";
  EXPECT_EQ(ink_bands({10, 55, 190, 95}).size(), 2u) << "two lines of text";
}

TEST_F(PaintTest, LongTextWrapsInsideAControlTallerThanALineAndIsCutInAOneLineControl) {
  const std::string text = "英国11月零售销售月率前值：0.6%预期：0.3%还有5分钟公布，请注意行情的变化";
  // The same long text goes in a 60-pixel-tall label and a 20-pixel-tall one, both spanning x
  // 10..110.
  build(R"(<Label float="true" pos="10,5,110,65" text=")" + text + R"("/>)" +
            R"(<Label float="true" pos="10,70,110,90" text=")" + text + R"("/>)",
        {200, 100});
  render();
  const auto tall = ink_bands({0, 5, 200, 65});
  EXPECT_GE(tall.size(), 3u) << "wrapped onto several lines";
  const auto [left, right] = ink_columns({0, 5, 200, 65});
  EXPECT_GE(left, 10);
  // All ink between columns 10 and 109 shows the wrapped lines stay inside the label.
  EXPECT_LT(right, 110) << "every line within the control's width";
  EXPECT_EQ(ink_bands({0, 70, 200, 90}).size(), 1u) << "one line where the control is one line tall";
  // The one-line label leaves its overflow unpainted right of x 110.
  EXPECT_EQ(count_not({110, 70, 200, 90}, kBack), 0) << "cut at its right edge";
}

TEST(TextLayout, NoWrappedLineBeginsWithClosingPunctuation) {
  TextStyle style;
  style.font.face = "宋体";
  style.font.size = 12;
  style.lines = TextLines::multi;
  // one is the width of one CJK character, so a limit of one * 4 + 1 has room for exactly four.
  const int one = measure_text("中", style, 1000).cx;
  // Room for four characters: the fifth is a full stop, which may not start
  // the second line, so the fourth character goes down with it.
  for (const char* mark : {"。", "，", "、", "：", "？", "！", "）", "」", "』", "】"}) {
    const std::string text = std::string("中文中文") + mark;
    const Size s = measure_text(text, style, one * 4 + 1);
    EXPECT_GT(s.cy, measure_text("中", style, 1000).cy) << mark << ": two lines";
    // A line width of at most one * 3 + 1 proves the first line kept only three characters.
    EXPECT_LE(s.cx, one * 3 + 1) << mark << " starts no line";
  }
  // is_closing_punctuation takes a char32_t code point, and opening brackets do not count.
  EXPECT_TRUE(is_closing_punctuation(U'。'));
  EXPECT_FALSE(is_closing_punctuation(U'（'));
}

TEST_F(PaintTest, EndEllipsisOnlyWhereTheSkinAsksForIt) {
  const std::string text = "一二三四五六七八九十一二三四五六七八九十";
  build(R"(<Label float="true" pos="10,10,90,30" text=")" + text + R"("/>)" +
        R"(<Label float="true" pos="10,40,90,60" endellipsis="true" text=")" + text + R"("/>)");
  render();
  // The cut text fills the width to its edge; the ellipsis leaves a gap
  // after its dots, narrower than a character.
  const auto plain = ink_columns({10, 10, 90, 30});
  const auto dotted = ink_columns({10, 40, 90, 60});
  // Twenty characters overflow the 80-pixel labels, so the cut text has ink at column 86 or
  // beyond. The ellipsis line must end before it.
  EXPECT_GE(plain.second, 86);
  EXPECT_LT(dotted.second, plain.second);
}

TEST_F(PaintTest, DisabledButtonLooksDifferentFromItsEnabledTwin) {
  build(
      R"(<Button name="on" float="true" pos="10,10,90,40" text="登 录" bkcolor="#FF2B6CB4" textcolor="#FFFFFFFF"/>)"
      R"(<Button name="off" float="true" pos="110,10,190,40" text="登 录" bkcolor="#FF2B6CB4" textcolor="#FFFFFFFF" enabled="false"/>)"
      R"(<Edit name="e_on" float="true" pos="10,50,90,76" text="abc" bkcolor="#FFFFFFFF"/>)"
      R"(<Edit name="e_off" float="true" pos="110,50,190,76" text="abc" bkcolor="#FFFFFFFF" enabled="false"/>)");
  render();
  int differ = 0, lighter = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      // The twin buttons sit 100 pixels apart and are compared pixel by pixel over 80x30. lighter
      // counts pixels where the disabled one has both more blue and more red.
      const std::uint32_t a = at(10 + x, 10 + y), b = at(110 + x, 10 + y);
      differ += a != b;
      lighter += (b & 0xFF) > (a & 0xFF) && ((b >> 16) & 0xFF) > ((a >> 16) & 0xFF);
    }
  EXPECT_GT(differ, 1000) << "a lighter face";
  EXPECT_GT(lighter, 1000);
  int grey_text = 0, black_text = 0;
  for (int y = 50; y < 76; ++y)
    for (int x = 0; x < 80; ++x) {
      // Only pure black pixels are counted, so grey text scores zero.
      black_text += at(10 + x, y) == 0xFF000000;
      grey_text += at(110 + x, y) == 0xFF000000;
    }
  EXPECT_GT(black_text, 5);
  EXPECT_EQ(grey_text, 0) << "a disabled edit's text is grey";
}

TEST_F(PaintTest, GroupOptionsWithoutImagesShowWhichOneIsOn) {
  build(R"(<Option name="a" group="mode" float="true" pos="10,10,100,34" text="按点数报价" selected="true"/>)"
        R"(<Option name="b" group="mode" float="true" pos="10,40,100,64" text="按时间报价"/>)");
  render();
  // dark counts pixels with blue below 0x40 in columns 10..25, the strip where the mark is drawn.
  const auto dark = [&](int top) {
    int n = 0;
    for (int y = top; y < top + 24; ++y)
      for (int x = 10; x < 26; ++x) n += (at(x, y) & 0xFF) < 0x40;
    return n;
  };
  EXPECT_GT(dark(10), 10) << "the chosen one's mark has its dot";
  EXPECT_LT(dark(40), 3);
  EXPECT_GE(ink_columns({10, 40, 100, 64}).first, 10);
  // The text's ink starts at column 27 or later, past the mark.
  EXPECT_GE(ink_columns({27, 40, 100, 64}).first, 27) << "the text after the mark";
  // Selecting b in the same group turns a off.
  pm.find<Option>("b")->select(true);
  render();
  EXPECT_LT(dark(10), 3);
  EXPECT_GT(dark(40), 10);
}

TEST_F(PaintTest, CheckBoxLabelStartsRightAfterItsBox) {
  // A 13x13 blue box at dest 0,5,13,18 covers x 10..23, and textpadding 16 starts the text at 26.
  write_bands(dir.path() / "box.png", 13, 13, {kBlue});
  build(
      R"(<Option float="true" pos="10,10,190,34" textpadding="16,0,0,0" normalimage="file='box.png' dest='0,5,13,18'" text="开机自动运行"/>)");
  render();
  const auto [first, last] = ink_columns({24, 10, 190, 34});
  // Scanning from 24 skips the box, and the text must begin between 26 and 30.
  EXPECT_GE(first, 26);
  EXPECT_LE(first, 30) << "not centred in the option's width";
}

TEST_F(PaintTest, EditShowsItsSelectionAndABlinkingCaretOnlyWithTheFocus) {
  build(R"(<Edit name="e" float="true" pos="10,10,190,36" text="价格提醒" bkcolor="#FFFFFFFF"/>)");
  auto* edit = pm.find<Edit>("e");
  // set_text before the first render checks that the first layout leaves scroll_x at the start.
  edit->set_text("价格提醒");  // by code, before the first layout
  const auto caret_pixels = [&] {
    // Counts non-white pixels in the one-pixel column at the caret rectangle's left edge.
    const Rect c = edit->caret_rect();
    return count_not({c.left, c.top, c.left + 1, c.bottom}, 0xFFFFFFFF);
  };
  render();
  EXPECT_EQ(caret_pixels(), 0) << "no caret without the focus";
  EXPECT_EQ(edit->scroll_x(), 0) << "a text set before the first layout shows from its start";
  EXPECT_GT(count_not({13, 10, 40, 36}, 0xFFFFFFFF), 20);
  pm.set_focus(edit);
  render();
  EXPECT_GT(caret_pixels(), 8);
  // Each kCaretTimer tick flips the caret, so the second call turns it back on before the
  // selection check.
  edit->on_timer(Edit::kCaretTimer);
  render();
  EXPECT_EQ(caret_pixels(), 0) << "the blink's off phase";
  edit->on_timer(Edit::kCaretTimer);
  edit->set_selection(0, 2);
  render();
  int selection = 0;
  for (int y = 10; y < 36; ++y)
    for (int x = 10; x < 190; ++x) selection += at(x, y) == 0xFF3399FF;
  EXPECT_GT(selection, 100);
}

}  // namespace
