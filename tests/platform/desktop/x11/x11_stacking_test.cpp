// The topmost band on a display without a window manager: the rule of where
// a raised window goes, and the X stack after shows, activations and clicks.
#include "platform/desktop/x11/x11_stacking.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;
using platform::desktop::x11::stack_below;
using platform::desktop::x11::StackedWindow;

TEST(X11StackingRule, ANonTopmostWindowGoesUnderTheLowestTopmostOne) {
  // Bottom first: 1 and 2 plain, 3 and 4 topmost.
  const std::vector<StackedWindow> stack{{1, false}, {2, false}, {3, true}, {4, true}};
  struct Case {
    std::uint32_t raised;
    std::uint32_t below;
  } cases[] = {{1, 3}, {2, 3}, {3, 0}, {4, 0}};
  for (const Case& c : cases) EXPECT_EQ(stack_below(stack, c.raised), c.below) << c.raised;
  EXPECT_EQ(stack_below({{1, false}, {2, false}}, 1), 0u) << "no topmost window: on top";
  EXPECT_EQ(stack_below({{3, true}, {1, false}}, 1), 3u) << "a band out of order is mended";
}

class X11Stacking : public X11Test {
 protected:
  // Whether the X window of `low` lies below that of `high` on the root's stack.
  bool below(const std::string& low, const std::string& high) {
    std::vector<xcb_window_t> stack = person_->children(person_->root());
    xcb_window_t l = shown_x_window_now(low), h = shown_x_window_now(high);
    auto at = [&](xcb_window_t w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
    return l != 0 && h != 0 && at(l) < at(h);
  }
};

TEST_F(X11Stacking, APlainWindowNeverCoversATopmostOneWhenShownActivatedOrClicked) {
  Hwnd price = make_shown(default_window_proc, Rect::from_size(600, 300, 150, 140), "报价", WS_EX_TOPMOST);
  ASSERT_NE(shown_x_window("报价"), 0u);
  Hwnd main = make_shown(default_window_proc, Rect::from_size(100, 100, 800, 600), "主窗口");
  ASSERT_NE(shown_x_window("主窗口"), 0u);
  EXPECT_TRUE(serve([&] { return below("主窗口", "报价"); })) << "shown and activated after the topmost one";

  show_window(main, ShowCommand::hide);
  ASSERT_TRUE(serve([&] { return shown_x_window_now("主窗口") == 0; }));
  show_window(main, ShowCommand::show_normal);  // as the tray brings it back
  ASSERT_NE(shown_x_window("主窗口"), 0u);
  EXPECT_TRUE(serve([&] { return below("主窗口", "报价"); })) << "after a restore";

  person_->click(300, 300);  // on the main window, away from the pop-up
  set_foreground_window(main);
  serve([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(below("主窗口", "报价")) << "after a click";

  set_foreground_window(price);
  serve([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(below("主窗口", "报价"));
}

}  // namespace
