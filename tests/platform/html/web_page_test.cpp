// Web pages in browser panes: fetched from a real server on 127.0.0.1 off
// the UI thread, with their style sheets and images, pixels of headless
// snapshots.
#include <gtest/gtest.h>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/journal.h"
#include "platform/html/web_page.h"
#include "platform/text/gbk.h"
#include "tests/platform/html/page_server.h"
#include "tests/platform/html/pane_fixture.h"
#include "tests/tools/demo-web/server_process.h"

namespace {

using namespace html_test;
using platform::html::WebPage;

class WebPageTest : public PaneFixture {
 protected:
  // Null when the pane's content is not a WebPage.
  WebPage* page() const { return dynamic_cast<WebPage*>(pane->content()); }
  // Navigates to the server's path and waits for the page and its resources.
  void show_web(const std::string& url) {
    ASSERT_TRUE(pane->navigate(url));
    ASSERT_NE(page(), nullptr);
    // An error also ends the wait, so a page that fails to load returns here instead of timing
    // out.
    ASSERT_TRUE(pump_until([&] {
      render();  // lays the page out (on a page worker) and paints it
      return page()->settled() || !page()->error().empty();
    })) << url;
    render();
  }
  // Each test gets its own server on its own port.
  PageServer server;
};

// "../bg.png" in the sheet resolves against /css/page.css to /bg.png, and "../red.png" against
// /dir/ to /red.png. The red image gives 20 x 20 = 400 pixels, the white background image tiled
// over the 30 x 20 div gives 600, and blue shows elsewhere.
TEST_F(WebPageTest, PageShowsWithItsStyleSheetAndImages) {
  server.add("/css/page.css", "text/css",
             "body { margin: 0; background: #0000ff; } .bg { background: url(../bg.png); }");
  server.add("/red.png", "image/png", png_bytes(1, 0, 0));
  server.add("/bg.png", "image/png", png_bytes(1, 1, 1));
  server.add("/dir/page.html", "text/html",
             "<html><head><link rel='stylesheet' href='/css/page.css'></head><body>"
             "<img src='../red.png'><div class='bg' style='width:30px;height:20px'></div></body></html>");
  show_web(server.url("/dir/page.html"));
  const Rect box = pane->rect();
  EXPECT_EQ(count(box, kRed), 400);
  EXPECT_EQ(at(box.right - 5, box.bottom - 5), kBlue);
  EXPECT_EQ(count(box, kWhite), 600);  // the background image
  // A single request shows the image was fetched exactly once.
  EXPECT_EQ(server.requests("/red.png"), 1);
}

// /gone.png answers 404; the request is still made and the text below it is drawn.
TEST_F(WebPageTest, PageWhoseImageFailsStillShowsItsText) {
  server.add("/page.html", "text/html",
             "<meta charset='utf-8'><body style='margin:0'><img src='gone.png'>"
             "<p style='font-size:20px'>美元兑日元</p></body>");
  show_web(server.url("/page.html"));
  EXPECT_EQ(server.requests("/gone.png"), 1);
  EXPECT_GT(inked(pane->rect()), 50);
}

// The gb2312 page decodes to the same text as its UTF-8 twin, so both leave the same count of ink.
TEST_F(WebPageTest, GbkPageAndItsUtf8TwinLookAlike) {
  const std::string body = "<p style='font-size:20px'>美元兑日元 黄金</p>";
  server.add("/utf8.html", "text/html", "<meta charset='utf-8'>" + body);
  server.add("/gbk.html", "text/html", platform::text::utf8_to_gbk("<meta charset='gb2312'>" + body));
  show_web(server.url("/utf8.html"));
  const int utf8_ink = inked(pane->rect());
  EXPECT_GT(utf8_ink, 50);
  show_web(server.url("/gbk.html"));
  EXPECT_EQ(inked(pane->rect()), utf8_ink);
}

TEST_F(WebPageTest, WebPagesGetNoLocalFiles) {
  const auto png = dir.write("red.png", png_bytes(1, 0, 0));
  const auto css = dir.write("blue.css", "body { background: #0000ff; }");
  server.add("/page.html", "text/html",
             "<head><link rel='stylesheet' href='file://" + css.string() +
                 "'></head><body style='margin:0'>"
                 "<img src='file://" +
                 png.string() + "'><img src='" + png.string() + "'></body>");
  show_web(server.url("/page.html"));
  EXPECT_EQ(count(pane->rect(), kRed), 0);
  EXPECT_EQ(count(pane->rect(), kBlue), 0);
}

TEST_F(WebPageTest, LinksOfWebPagesOpenInTheBrowser) {
  dk::set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
  ::setenv("TOLVANE_NO_OPENER", "1", 1);
  server.add("/news/page.html", "text/html",
             "<body style='margin:0'><a href='../story.html?id=2' style='display:block;height:20px'>x</a>"
             "<a href='file:///etc/passwd' style='display:block;height:20px'>y</a></body>");
  show_web(server.url("/news/page.html"));
  std::size_t mark = dk::journal_mark();
  // The links are 20 pixel blocks, so y = 10 hits the first and y = 30 the second.
  click({pane->rect().left + 5, pane->rect().top + 10});
  click({pane->rect().left + 5, pane->rect().top + 30});
  // From /news/page.html, "../story.html?id=2" resolves to /story.html?id=2 on the server.
  EXPECT_EQ(dk::journal_lines(mark), (std::vector<std::string>{"link: " + server.url("/story.html?id=2"),
                                                               "navigate-refused: page file:///etc/passwd"}));
  ::unsetenv("TOLVANE_NO_OPENER");
}

TEST_F(WebPageTest, StalledPagesNeverHoldTheUiThreadAndLaterNavigationsWin) {
  server.stall("/slow.html");
  server.add("/page.html", "text/html", "<body style='margin:0;background:#ff0000'></body>");
  // More stalled pages than the fetcher has workers: each later navigation
  // drops the fetch before it.
  for (int i = 0; i < 6; ++i) {
    // navigate returns without waiting for the stalled fetch.
    ASSERT_TRUE(pane->navigate(server.url("/slow.html")));
    bool ran = false;
    // A task queued on this thread runs on the very next pump, showing the UI thread is not held
    // by the fetch.
    dk::run_on_thread(dk::current_thread_id(), [&] { ran = true; });
    dk::pump();
    EXPECT_TRUE(ran);
  }
  // At least one stalled request has reached the server, yet the page it belongs to has not
  // settled.
  ASSERT_TRUE(pump_until([&] { return server.requests("/slow.html") >= 1; }));
  EXPECT_FALSE(page()->settled());
  // The last navigation wins even while earlier stalled fetches are still held open by the server.
  show_web(server.url("/page.html"));
  EXPECT_EQ(count(pane->rect(), kRed), pane->rect().width() * pane->rect().height());
}

TEST_F(WebPageTest, PageThatCannotBeFetchedIsJournaledAndLeftBlank) {
  const std::size_t mark = dk::journal_mark();
  // The server's 404 becomes the page's error, which names the path.
  show_web(server.url("/missing.html"));
  EXPECT_NE(page()->error().find("/missing.html"), std::string::npos);
  EXPECT_TRUE(dk::find_journal("error: page page", mark).has_value());
  EXPECT_EQ(inked(pane->rect()), 0);
}

// The maker's first page as demo-web serves it in runs: its style sheet
// colours the banner and its logo is drawn.
TEST_F(WebPageTest, DemoWebIndexPageShowsItsBannerAndLogo) {
  // A port of 0 means the demo server did not start; its first line of output explains why.
  demo_web_test::ServerProcess demo({"--data", DEMO_DATA_DIR});
  ASSERT_NE(demo.port(), 0) << demo.first_line();
  show_web("http://127.0.0.1:" + std::to_string(demo.port()) + "/soft/index.html");
  const Rect box = pane->rect();
  EXPECT_GT(count(box, 0xFF1E5AA8), 500);  // the banner's background
  EXPECT_GT(count(box, 0xFFF5B800), 500);  // the logo's disc
}

}  // namespace
