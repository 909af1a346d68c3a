// Browser panes painted with their local page: pixels of headless snapshots.
#include <atomic>
#include <optional>
#include <stdexcept>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/journal.h"
#include "platform/files/atomic_file.h"
#include "platform/html/page_limits.h"
#include "platform/html/page_view.h"
#include "platform/html/page_workers.h"
#include "platform/kit/paint/image_cache.h"
#include "platform/text/gbk.h"
#include "tests/platform/html/pane_fixture.h"
#include "tests/support/font_mappings.h"

namespace {

using namespace html_test;
using PanePagesTest = PaneFixture;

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
  std::filesystem::create_directories(dir.path() / "info");
  dir.write("info/inside.png", png_bytes(1, 0, 0));
  dir.write("outside.png", png_bytes(1, 0, 0));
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

// Links as blocks of 16 pixel rows, one under the other, at the pane's top.
TEST_F(PanePagesTest, LinkClicksOpenTheBrowserNavigateOrAreRefused) {
  platform::desktop::set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
  ::setenv("TOLVANE_NO_OPENER", "1", 1);
  std::filesystem::create_directories(dir.path() / "info");
  dir.write("other.html", "<p>other</p>");
  dir.write("info/story.html", "<p>story</p>");
  const std::string links[] = {"https://example.com/a", "other.html", "javascript:alert(1)",
                               "file:///etc/passwd",    "#top",       "info/story.html"};
  std::string page = "<body style='margin:0'>";
  for (const auto& href : links) page += "<a href='" + href + "' style='display:block;height:16px'>x</a>";
  const auto file = dir.write("links.html", page + "</body>");
  struct Case {
    int row;
    std::string line;  // the journal line the click writes; empty: none
  };
  const Case cases[] = {
      {0, "link: https://example.com/a"},
      {1, "navigate: page " + std::filesystem::weakly_canonical(dir.path() / "other.html").string()},
      {2, "navigate-refused: page javascript:alert(1)"},
      {3, "navigate-refused: page file:///etc/passwd"},
      {4, ""},
      {5, "navigate: page " + std::filesystem::weakly_canonical(dir.path() / "info/story.html").string()},
  };
  for (const auto& c : cases) {
    show(file);
    const std::size_t mark = dk::journal_mark();
    click({pane->rect().left + 5, pane->rect().top + c.row * 16 + 8});
    const auto lines = dk::journal_lines(mark);
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << c.row << ": " << (lines.empty() ? "" : lines[0]);
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.row;
      EXPECT_EQ(lines[0], c.line);
    }
  }
  ::unsetenv("TOLVANE_NO_OPENER");
}

TEST_F(PanePagesTest, PagesOfFeedsLinkInsideTheirFolderOnly) {
  std::filesystem::create_directories(dir.path() / "info");
  dir.write("setup.html", "<p>setup</p>");
  dir.write("info/next.html", "<p>next</p>");
  show(dir.write("info/news.html",
                 "<body style='margin:0'><a href='../setup.html' style='display:block;height:20px'>x</a>"
                 "<a href='next.html' style='display:block;height:20px'>y</a></body>"));
  std::size_t mark = dk::journal_mark();
  click({pane->rect().left + 5, pane->rect().top + 10});
  EXPECT_EQ(dk::journal_lines(mark), std::vector<std::string>{"navigate-refused: page ../setup.html"});
  click({pane->rect().left + 5, pane->rect().top + 30});
  EXPECT_EQ(pane->address(), std::filesystem::weakly_canonical(dir.path() / "info/next.html").string());
}

TEST_F(PanePagesTest, TallPagesScrollWithTheWheelAndTheBar) {
  // 100 pixels of red, then blue down to 1000 pixels.
  show(dir.write(
      "tall.html",
      "<body style='margin:0;background:#0000ff'><div style='height:100px;background:#ff0000'></div>"
      "<div style='height:900px'></div></body>"));
  const Rect box = pane->rect();  // 200 x 100
  ASSERT_EQ(pane->page_height(), 1000);
  const Rect bar = pane->scroll_bar();
  EXPECT_EQ(bar.left, box.right - BrowserPane::kScrollBarWidth);
  EXPECT_EQ(at(box.left + 5, box.top + 50), kRed);
  EXPECT_EQ(inked({bar.left, bar.top, bar.right, bar.top + 5}) > 0, true);  // the thumb at the top

  dk::LResult r = 0;
  const auto wheel = [&](int delta) {
    pm.message_handler({0,
                        dk::WM_MOUSEWHEEL,
                        static_cast<dk::WParam>(static_cast<std::uint16_t>(delta)) << 16,
                        dk::make_point_lparam(box.left + 5, box.top + 5),
                        {}},
                       r);
  };
  wheel(-120);
  EXPECT_EQ(pane->scroll_y(), BrowserPane::kWheelStep);
  render();
  EXPECT_EQ(at(box.left + 5, box.top + 100 - BrowserPane::kWheelStep - 1), kRed);
  EXPECT_EQ(at(box.left + 5, box.top + 100 - BrowserPane::kWheelStep + 1), kBlue);
  wheel(120 * 5);
  EXPECT_EQ(pane->scroll_y(), 0);

  // A press below the thumb moves a page down; the end stops at the page's end.
  click({bar.left + 5, bar.bottom - 2});
  EXPECT_EQ(pane->scroll_y(), box.height());
  for (int i = 0; i < 20; ++i) click({bar.left + 5, bar.bottom - 2});
  EXPECT_EQ(pane->scroll_y(), 1000 - box.height());
  // Dragging the thumb back to the top.
  const Rect thumb = pane->scroll_thumb();
  pm.message_handler({0, dk::WM_LBUTTONDOWN, 0, dk::make_point_lparam(bar.left + 5, thumb.top + 2), {}}, r);
  pm.message_handler({0, dk::WM_MOUSEMOVE, 0, dk::make_point_lparam(bar.left + 5, thumb.top + 2 - 200), {}},
                     r);
  pm.message_handler({0, dk::WM_LBUTTONUP, 0, dk::make_point_lparam(bar.left + 5, bar.top), {}}, r);
  EXPECT_EQ(pane->scroll_y(), 0);

  // A page that fits has no bar and ignores the wheel.
  show(dir.write("short.html", "<p>short</p>"));
  EXPECT_TRUE(pane->scroll_bar().empty());
  wheel(-120);
  EXPECT_EQ(pane->scroll_y(), 0);
}

// The client navigates its panes to news pages that it writes later, and
// writes them again after each feed load.
TEST_F(PanePagesTest, PaneReloadsItsLocalPageWhenTheFileIsRewritten) {
  std::filesystem::create_directories(dir.path() / "info");
  const auto file = dir.path() / "info" / "later.html";
  show(file);
  const Rect box = pane->rect();
  EXPECT_EQ(count(box, kRed), 0);
  std::string error;
  const auto write = [&](const char* color) {
    ASSERT_TRUE(platform::system::replace_file_atomically(
        file, std::string("<body style='margin:0;background:") + color + "'></body>", error))
        << error;
  };
  write("#ff0000");
  EXPECT_TRUE(pump_until([&] {
    render();
    return count(box, kRed) == box.width() * box.height();
  }));
  write("#0000ff");
  EXPECT_TRUE(pump_until([&] {
    render();
    return count(box, kBlue) == box.width() * box.height();
  }));
  // A page the pane has left is no longer read.
  show(dir.write("other.html", "<p>other</p>"));
  write("#ff0000");
  for (int i = 0; i < 20; ++i) dk::pump();
  render();
  EXPECT_EQ(count(box, kRed), 0);
}

TEST_F(PanePagesTest, StyleSheetsAreTakenOnceAndImportedOnlySoDeep) {
  std::filesystem::create_directories(dir.path() / "css");
  // A sheet importing itself, and two importing each other: each is taken
  // once, and the page shows.
  dir.write("self.css", "@import url(self.css); @import 'self.css'; div { background: #ff0000 }");
  dir.write("css/a.css", "@import url(b.css); .a { background: #ff0000 }");
  dir.write("css/b.css", "@import url(a.css); .b { background: #0000ff }");
  show(dir.write(
      "cycle.html",
      "<link rel=stylesheet href=self.css><link rel=stylesheet href=css/a.css>"
      "<body style='margin:0'><div style='height:10px'></div><p class=a style='height:10px;margin:0'>"
      "</p><p class=b style='height:10px;margin:0'></p></body>"));
  const Rect box = pane->rect();
  EXPECT_EQ(at(box.left + 5, box.top + 5), kRed);
  EXPECT_EQ(at(box.left + 5, box.top + 15), kRed);
  EXPECT_EQ(at(box.left + 5, box.top + 25), kBlue);
  // A chain of imports ends at the depth limit: the sheets past it are not
  // read, and the pane journals it.
  const int deepest = platform::html::kMaxImportDepth + 2;
  for (int i = 0; i < deepest; ++i)
    dir.write("chain" + std::to_string(i) + ".css", "@import url(chain" + std::to_string(i + 1) +
                                                        ".css); .c" + std::to_string(i) +
                                                        " { background: #ff0000 }");
  std::string rows;
  for (int i = 0; i < deepest; ++i)
    rows += "<div class=c" + std::to_string(i) + " style='height:10px'></div>";
  const std::size_t mark = dk::journal_mark();
  show(dir.write("chain.html", "<link rel=stylesheet href=chain0.css><body style='margin:0'>" + rows));
  for (int i = 0; i < deepest; ++i)
    EXPECT_EQ(at(box.left + 5, box.top + i * 10 + 5) == kRed, i <= platform::html::kMaxImportDepth) << i;
  const auto lines = dk::journal_lines(mark);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error: page page: style sheets import deeper than 4"),
            lines.end());
}

// Pages a hostile or broken writer could leave: each shows what it has, and
// what was cut is journaled.
TEST_F(PanePagesTest, HostilePagesShowWhatTheyHaveAndAreJournaled) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string name, page, journaled;  // empty: nothing journaled
  } cases[] = {
      {"deep", repeat("<div>", 60000) + "deep", "error: page page: elements nest deeper than 256"},
      {"tables", repeat("<table><tr><td>", 3000) + "tables",
       "error: page page: elements nest deeper than 256"},
      {"styled tables", repeat("<div style='display:table'>", 40) + "x",
       "error: page page: tables nest deeper than 5"},
      {"spans",
       "<table><tr><td colspan=99999999 rowspan=999999999999 style='background:#ff0000'>x</td></tr>"
       "<tr><td>y</td></tr></table>",
       ""},
      {"font", "<p style='font-size:99999999999pt;margin:0'>x</p><p style='font-size:2147483647px'>y</p>",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t mark = dk::journal_mark();
    show(dir.write(c.name + ".html", c.page));
    const auto lines = dk::journal_lines(mark);
    if (c.journaled.empty()) {
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.starts_with("error"); }),
                0);
    } else {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.journaled), lines.end());
    }
    // The text past the limits shows; so does the clamped cell.
    if (c.name == "deep" || c.name == "font") {
      EXPECT_GT(inked(pane->rect()), 0);
    }
    if (c.name == "spans") {
      EXPECT_GT(count(pane->rect(), kRed), 0);
    }
  }
}

// Where nothing is drawn a page is still read (to journal what it cut), and
// no font is loaded for it. In a fresh process: others here have loaded them.
TEST_F(PanePagesTest, APageNobodySeesIsReadWithoutLoadingAFont) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::size_t mark = dk::journal_mark();
        std::string deep;
        for (int i = 0; i < 300; ++i) deep += "<div>";
        pane->navigate(dir.write("deep.html", deep + "深 deep").string());
        const bool journaled = pump_until([&] {
          const auto lines = dk::journal_lines(mark);
          return std::find(lines.begin(), lines.end(), "error: page page: elements nest deeper than 256") !=
                 lines.end();
        });
        std::exit(!journaled ? 1 : !tolvane_test::font_mappings().empty() ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A page's folder that cannot be resolved (here a name too long; a folder
// removed while the page is read does the same) leaves its resources
// unloaded; the page is still read.
TEST(PageFolders, AFolderThatCannotBeResolvedThrowsNothing) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / std::string(300, 'a');
  std::optional<platform::html::PageView> view;
  ASSERT_NO_THROW(view.emplace("<p>text<img src='a.png'></p>", folder, folder));
  view->layout(200, 100);
  EXPECT_GT(view->content_height(), 0);
}

// A page job that throws ends alone: the worker journals it and serves the
// next job.
TEST(PageWorkers, AJobThatThrowsIsJournaledAndTheNextOneRuns) {
  const std::size_t mark = dk::journal_mark();
  std::atomic<bool> ran{false};
  platform::html::run_page_job([] { throw std::runtime_error("the folder went away"); });
  platform::html::run_page_job([&] { ran = true; });
  // The two may run on the two workers at once: either order will do.
  EXPECT_TRUE(tolvane_test::WaitUntil([&] {
    const auto lines = dk::journal_lines(mark);
    return ran &&
           std::find(lines.begin(), lines.end(), "error: page worker: the folder went away") != lines.end();
  }));
}

TEST(PageImages, ImagesAreRefusedByTheirPixelsBeforeDecoding) {
  // 4097 x 4097 is just past 16 M pixels; its PNG is small.
  for (int side : {4096, 4097}) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
    const std::string png = png_of(s);
    cairo_surface_destroy(s);
    cairo_surface_t* decoded = platform::kit::decode_image(png);
    EXPECT_EQ(decoded != nullptr, side == 4096) << side;
    if (decoded != nullptr) cairo_surface_destroy(decoded);
  }
}

}  // namespace
