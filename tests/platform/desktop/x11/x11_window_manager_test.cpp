// The X11 backend under a real window manager (openbox): the windows the
// program hides stay hidden even when hidden before the window manager saw
// them mapped, the shown ones keep their hints across hide and show, minimise
// iconifies (the task bar keeps the window), and a window is painted and
// takes its first click without anything else happening on the screen.
#include "tests/support/window_manager.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;
using namespace std::chrono_literals;

class X11UnderOpenbox : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    wm_ = std::make_unique<tolvane_test::PrivateOpenbox>();
    if (!wm_->installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(wm_->running()) << "openbox did not take the screen";
    set_window_painter(&painter_);
  }
  void TearDown() override {
    X11Test::TearDown();
    set_window_painter(nullptr);
    wm_.reset();
  }

  // The client's X window of that title, shown or not; 0 when it has none.
  xcb_window_t x_window(const std::string& title) {
    for (xcb_window_t w : person_->client_windows(false))
      if (person_->text_property(w, "_NET_WM_NAME") == title) return w;
    return 0;
  }
  bool viewable(xcb_window_t w) {
    auto g = person_->geometry(w);
    return g && g->viewable;
  }

  SolidPainter painter_;
  std::unique_ptr<tolvane_test::PrivateOpenbox> wm_;
};

TEST_F(X11UnderOpenbox, HiddenWindowsStayHiddenAndShownOnesKeepTheirHints) {
  const std::uint32_t tool = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Hwnd shown = make_shown(default_window_proc, Rect::from_size(100, 100, 200, 120), "显示的窗口", tool);
  // Shown and at once hidden, before the window manager handled the map.
  Hwnd hidden = make_shown(default_window_proc, Rect::from_size(400, 100, 200, 120), "隐藏的窗口", tool);
  show_window(hidden, ShowCommand::hide);
  xcb_window_t xs = shown_x_window("显示的窗口");
  ASSERT_NE(xs, 0u);
  serve([] { return false; }, 1500ms);  // the window manager handles what it was sent
  xcb_window_t xh = x_window("隐藏的窗口");
  ASSERT_NE(xh, 0u);
  EXPECT_FALSE(viewable(xh));
  EXPECT_EQ(person_->wm_state(xh), 0) << "withdrawn";
  EXPECT_TRUE(viewable(xs));

  for (int round = 0; round < 2; ++round) {
    show_window(shown, ShowCommand::hide);
    ASSERT_TRUE(serve([&] { return !viewable(xs) && person_->wm_state(xs) == 0; })) << "round " << round;
    show_window(shown, ShowCommand::show_normal);
    ASSERT_TRUE(serve([&] { return viewable(xs) && person_->wm_state(xs) == 1; })) << "round " << round;
  }
  EXPECT_TRUE(person_->has_atom(xs, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(person_->has_atom(xs, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
  // The name as UTF-8 beside _NET_WM_NAME, so tools that read WM_NAME show it right.
  EXPECT_EQ(person_->property_type(xs, "WM_NAME"), "UTF8_STRING");
  EXPECT_EQ(person_->text_property(xs, "WM_NAME"), "显示的窗口");
  set_window_title(shown, "Tolvane é");
  EXPECT_TRUE(serve([&] { return person_->property_type(xs, "WM_NAME") == "STRING"; }));
  EXPECT_EQ(person_->text_property(xs, "WM_NAME"), "Tolvane \xE9") << "Latin-1";
}

TEST_F(X11UnderOpenbox, MinimiseIconifiesAndRestoreBringsTheWindowBack) {
  Hwnd w = make_shown(default_window_proc, Rect::from_size(200, 200, 200, 120), "最小化");
  xcb_window_t x = shown_x_window("最小化");
  ASSERT_NE(x, 0u);
  ASSERT_TRUE(serve([&] { return person_->wm_state(x) == 1; }));
  show_window(w, ShowCommand::minimize);
  EXPECT_TRUE(serve([&] { return person_->wm_state(x) == 3 && !viewable(x); })) << "iconic, still managed";
  EXPECT_TRUE(is_minimized(w)) << "the first map is not the window manager bringing it back";
  show_window(w, ShowCommand::restore);
  EXPECT_TRUE(serve([&] { return person_->wm_state(x) == 1 && viewable(x); }));
  EXPECT_FALSE(is_minimized(w));
}

TEST_F(X11UnderOpenbox, TheFirstPaintNeedsNoOutsideExposeAndTheFirstClickCounts) {
  int downs = 0;
  Point at;
  Hwnd w = make_shown(
      [&](const Message& m) {
        if (m.id == WM_LBUTTONDOWN) {
          ++downs;
          at = Point{point_x(m.lparam), point_y(m.lparam)};
        }
        return default_window_proc(m);
      },
      Rect::from_size(300, 300, 200, 120), "首次绘制");
  xcb_window_t x = shown_x_window("首次绘制");
  ASSERT_NE(x, 0u);
  EXPECT_TRUE(serve([&] {
    auto px = person_->image(x, 200, 120);
    return !px.empty() && (px[60 * 200 + 100] & 0xFFFFFF) == 0x2B6CB4;
  })) << "painted after the map";
  auto g = person_->geometry(x);
  ASSERT_TRUE(g);
  person_->click(g->x + 50, g->y + 40);
  EXPECT_TRUE(serve([&] { return downs == 1; }));
  EXPECT_EQ(at, (Point{50, 40}));
  (void)w;
}

}  // namespace
