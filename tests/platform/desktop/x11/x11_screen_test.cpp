// Monitors from RandR and work areas from the window manager's _NET_WORKAREA.
#include "platform/desktop/x11/x11_screen.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;
using platform::desktop::x11::monitors_with_work_area;

TEST(X11WorkArea, IsCutToEachMonitorAndMissingMeansTheWholeMonitor) {
  const std::vector<Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  // Rects are left, top, right, bottom, and index 1 marks the second monitor primary. The work
  // area 0..3200 by 0..1040, cut to each monitor, keeps 1040 of the first's 1080 rows and all 1024
  // of the second's.
  auto cut = monitors_with_work_area(two, 1, Rect{0, 0, 3200, 1040});
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].work, (Rect{0, 0, 1920, 1040}));
  EXPECT_EQ(cut[1].work, (Rect{1920, 0, 3200, 1024}));
  EXPECT_FALSE(cut[0].primary);
  EXPECT_TRUE(cut[1].primary);
  // An empty work area leaves each monitor's work the whole monitor.
  auto none = monitors_with_work_area(two, 0, Rect{});
  EXPECT_EQ(none[1].work, two[1]);
  auto missed = monitors_with_work_area(two, 0, Rect{0, 0, 1920, 1040});
  EXPECT_EQ(missed[1].work, two[1]) << "the work area misses the second monitor";
}

class X11Screen : public X11Test {};

TEST_F(X11Screen, MonitorsAndTheWorkAreaFollowTheServerAndTheWindowManager) {
  make_shown([](const Message& m) { return default_window_proc(m); });
  EXPECT_EQ(primary_monitor().area, (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(primary_monitor().work, (Rect{0, 0, 1280, 1024})) << "no window manager: all of it";

  // A window manager with a 34-pixel panel at the bottom.
  xcb_connection_t* c = person_->connection();
  // _NET_WORKAREA is x, y, width, height, and 1024 - 990 leaves the 34-pixel panel.
  std::uint32_t area[4] = {0, 0, 1280, 990};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, person_->root(), person_->atom("_NET_WORKAREA"),
                      XCB_ATOM_CARDINAL, 32, 4, area);
  person_->sync();
  // The new work area is only seen after the loop has served some turns, so this waits for it.
  EXPECT_TRUE(serve([] { return work_area(0) == Rect{0, 0, 1280, 990}; }));
  EXPECT_EQ(monitors().size(), 1u) << "Xvfb's one monitor, from RandR";
}

}  // namespace
