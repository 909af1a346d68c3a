// Painting on X11: each window is painted on its own thread, only where it
// was invalidated, and what was painted is what the screen shows.
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "x11_test_support.h"

namespace {

using namespace x11_test;

class X11Paint : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped()) return;
    set_window_painter(&painter);
  }
  void TearDown() override {
    X11Test::TearDown();
    set_window_painter(nullptr);
  }
  // The screen's pixel (0x00RRGGBB) at a point of the X window.
  std::uint32_t pixel(xcb_window_t w, int x, int y) {
    auto all = person_->image(w, x + 1, y + 1);
    return all.empty() ? 0xDEADBEEF : all.back() & 0xFFFFFF;
  }
  SolidPainter painter;
};

TEST_F(X11Paint, AWindowOfAnotherThreadIsPaintedThereAndOnlyWhereInvalidated) {
  std::promise<std::pair<Hwnd, ThreadId>> made;
  std::thread ui([&] {
    FnHandler h([](const Message& m) { return default_window_proc(m); });
    CreateWindowParams p;
    p.class_name = "X11PaintWnd";
    p.title = "别的线程";
    p.style = WS_POPUP;
    p.rect = Rect::from_size(300, 300, 160, 100);
    Hwnd w = create_window(p, &h);
    show_window(w, ShowCommand::show_normal);
    made.set_value({w, current_thread_id()});
    run();
    destroy_window(w);
  });
  auto [w, thread] = made.get_future().get();
  make_shown([](const Message& m) { return default_window_proc(m); });  // this thread serves the display
  xcb_window_t xw = shown_x_window("别的线程");
  ASSERT_NE(xw, 0u);
  EXPECT_TRUE(serve([&] { return pixel(xw, 80, 50) == 0x2B6CB4; })) << std::hex << pixel(xw, 80, 50);
  // Until the first exposures are over.
  bool theirs = false;
  for (int i = 0; i < 20; ++i) {
    serve([] { return false; }, std::chrono::milliseconds(200));
    auto painted = painter.take();
    for (auto& [t, r] : painted)
      if (r.width() == 160) theirs = t == thread;
    if (painted.empty()) break;
  }
  EXPECT_TRUE(theirs) << "painted on the window's own thread";

  painter.color = 0xFFC11496;
  run_on_ui(w, [w] { invalidate_window(w, Rect{10, 10, 30, 20}); });
  EXPECT_TRUE(serve([&] { return pixel(xw, 15, 15) == 0xC11496; }));
  EXPECT_EQ(pixel(xw, 80, 50), 0x2B6CB4u) << "the rest was not painted again";
  std::vector<Rect> again;
  for (auto& [t, r] : painter.take())
    if (t == thread) again.push_back(r);
  EXPECT_EQ(again, (std::vector<Rect>{{10, 10, 30, 20}}));
  post_thread(thread, WM_QUIT);
  ui.join();
}

TEST_F(X11Paint, AnIdleDisplayPaintsNothing) {
  make_shown([](const Message& m) { return default_window_proc(m); });
  ASSERT_NE(shown_x_window("测试窗口"), 0u);
  for (int i = 0; i < 20; ++i) {
    serve([] { return false; }, std::chrono::milliseconds(200));
    if (painter.take().empty()) break;
  }
  serve([] { return false; }, std::chrono::milliseconds(300));  // the 10 ms timer keeps waking the loop
  EXPECT_TRUE(painter.take().empty());
}

// Small paints keep what painting holds for a while; a large one has the
// painter give memory back, not more often than once a second however much
// is painted, and a large paint inside that second still gets its turn
// after it.
TEST_F(X11Paint, LargePaintsHaveThePainterGiveMemoryBackAtMostOnceASecond) {
  make_shown([](const Message& m) { return default_window_proc(m); }, Rect::from_size(50, 50, 120, 80),
             "小窗口");
  ASSERT_NE(shown_x_window("小窗口"), 0u);
  serve([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(painter.releases, 0) << "a 120x80 window is no large paint";

  Hwnd big = make_shown([](const Message& m) { return default_window_proc(m); },
                        Rect::from_size(200, 100, 600, 400), "大窗口");
  xcb_window_t xw = shown_x_window("大窗口");
  ASSERT_NE(xw, 0u);
  EXPECT_TRUE(serve([&] { return painter.releases >= 1; }));
  const auto first = std::chrono::steady_clock::now();
  const int after_first = painter.releases;
  for (std::uint32_t c : {0xFF102030u, 0xFF203040u, 0xFF304050u, 0xFF405060u}) {
    painter.color = c;
    invalidate_window(big, Rect{0, 0, 600, 400});
    ASSERT_TRUE(serve([&] { return pixel(xw, 10, 10) == (c & 0xFFFFFF); }));
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
  EXPECT_LE(painter.releases - after_first, static_cast<int>(seconds)) << "in " << seconds << " s";
  EXPECT_TRUE(serve([&] { return painter.releases > after_first; }, std::chrono::seconds(3)))
      << "the repaints' turn after the second";
}

}  // namespace
