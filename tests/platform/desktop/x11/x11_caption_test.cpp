// A captioned window (WS_CAPTION, as the updater's dialogs) on the display:
// its frame and caption are drawn around the client area, a click lands
// where the client area is drawn, and the caption's close button and icon
// (its system menu) work.
#include "platform/desktop/non_client.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;

class X11Caption : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    set_window_painter(&painter_);
  }
  void TearDown() override {
    X11Test::TearDown();
    set_window_painter(nullptr);
  }
  Hwnd make_dialog(std::function<LResult(const Message&)> fn) {
    handlers_.push_back(std::make_unique<FnHandler>(std::move(fn)));
    CreateWindowParams p;
    p.class_name = "X11TestDialog";
    p.title = "升级对话框";
    p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    p.rect = kRect;
    Hwnd h = create_window(p, handlers_.back().get());
    windows_.push_back(h);
    set_timer(h, 0x7001, 10);
    show_window(h, ShowCommand::show_normal);
    return h;
  }
  std::uint32_t pixel(xcb_window_t w, int x, int y) {
    auto all = person_->image(w, kRect.width(), kRect.height());
    return all.empty() ? 0xDEADBEEF : all[static_cast<std::size_t>(y) * kRect.width() + x] & 0xFFFFFF;
  }

  static constexpr Rect kRect{200, 150, 200 + 300, 150 + 200};
  SolidPainter painter_;
};

TEST_F(X11Caption, TheFrameIsDrawnAndAClickLandsWhereTheClientAreaIsDrawn) {
  std::vector<Point> downs;
  Hwnd h = make_dialog([&](const Message& m) {
    if (m.id == WM_LBUTTONDOWN) downs.push_back(Point{point_x(m.lparam), point_y(m.lparam)});
    return default_window_proc(m);
  });
  xcb_window_t x = shown_x_window("升级对话框");
  ASSERT_NE(x, 0u);
  const Point origin = client_to_window(h, Point{0, 0});
  ASSERT_EQ(origin, (Point{kFrameWidth, kFrameWidth + kCaptionHeight}));
  EXPECT_TRUE(serve([&] {
    return pixel(x, 150, 10) == 0x802020 && pixel(x, origin.x + 5, origin.y + 5) == 0x2B6CB4;
  })) << "caption "
      << std::hex << pixel(x, 150, 10) << ", client " << pixel(x, origin.x + 5, origin.y + 5);
  // A click on the screen where client point (40, 20) is drawn arrives there.
  person_->click(kRect.left + origin.x + 40, kRect.top + origin.y + 20);
  ASSERT_TRUE(serve([&] { return !downs.empty(); }));
  EXPECT_EQ(downs[0], (Point{40, 20}));
  // A click on the caption's title is no client click.
  person_->click(kRect.left + 150, kRect.top + 10);
  serve([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(downs.size(), 1u);
}

TEST_F(X11Caption, TheIconOpensTheSystemMenuAndTheCloseButtonCloses) {
  std::vector<WParam> commands;
  int closes = 0;
  Hwnd h = make_dialog([&](const Message& m) -> LResult {
    if (m.id == WM_SYSCOMMAND) commands.push_back(m.wparam);
    if (m.id == WM_CLOSE) {
      ++closes;
      return 0;
    }
    return default_window_proc(m);
  });
  ASSERT_NE(shown_x_window("升级对话框"), 0u);
  const CaptionParts parts = caption_parts(Size{kRect.width(), kRect.height()}, window_style(h));
  queue_menu_choice(static_cast<std::uint32_t>(SC_CLOSE));
  person_->click(kRect.left + parts.icon.center().x, kRect.top + parts.icon.center().y);
  EXPECT_TRUE(serve([&] { return closes == 1; })) << "the menu's 关闭(C)";
  EXPECT_EQ(commands, (std::vector<WParam>{SC_MOUSEMENU, SC_CLOSE}));
  person_->click(kRect.left + parts.close.center().x, kRect.top + parts.close.center().y);
  EXPECT_TRUE(serve([&] { return closes == 2; })) << "the close button";
}

}  // namespace
