// Monitors from RandR and work areas from the window manager's _NET_WORKAREA.
#include <xcb/randr.h>

#include "platform/desktop/x11/x11_screen.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;
using platform::desktop::x11::monitors_with_work_area;

TEST(X11WorkArea, IsCutToEachMonitorAndMissingMeansTheWholeMonitor) {
  const std::vector<Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  auto cut = monitors_with_work_area(two, 1, Rect{0, 0, 3200, 1040});
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].work, (Rect{0, 0, 1920, 1040}));
  EXPECT_EQ(cut[1].work, (Rect{1920, 0, 3200, 1024}));
  EXPECT_FALSE(cut[0].primary);
  EXPECT_TRUE(cut[1].primary);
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
  std::uint32_t area[4] = {0, 0, 1280, 990};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, person_->root(), person_->atom("_NET_WORKAREA"),
                      XCB_ATOM_CARDINAL, 32, 4, area);
  person_->sync();
  EXPECT_TRUE(serve([] { return work_area(0) == Rect{0, 0, 1280, 990}; }));

  // A second monitor (RandR 1.5), on the left half.
  xcb_randr_monitor_info_t left{};
  left.name = person_->atom("LEFT-HALF");
  left.x = 0;
  left.y = 0;
  left.width = 640;
  left.height = 1024;
  left.width_in_millimeters = 160;
  left.height_in_millimeters = 260;
  xcb_randr_set_monitor(c, person_->root(), &left);
  // A virtual monitor comes with no RandR event; the window manager writes
  // the work area again for it, as it does when monitors change.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, person_->root(), person_->atom("_NET_WORKAREA"),
                      XCB_ATOM_CARDINAL, 32, 4, area);
  person_->sync();
  EXPECT_TRUE(serve([] { return monitors().size() == 2; })) << monitors().size();
  bool found = false;
  for (const Monitor& m : monitors())
    if (m.area == Rect{0, 0, 640, 1024}) {
      found = true;
      EXPECT_EQ(m.work, (Rect{0, 0, 640, 990}));
    }
  EXPECT_TRUE(found);
}

}  // namespace
