// Timers on a driven clock: restart, kill, coalescing, destruction.
#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

using namespace desktop_test;

namespace {

// Installs a ManualClock that starts at 5000 ms before creating the window, so every timer here
// runs on driven time. TearDown destroys the window before putting the real clock back.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_timer_clock(clock_);
    hwnd_ = make_window(&handler_);
    ASSERT_NE(hwnd_, 0u);
  }
  void TearDown() override {
    destroy_window(hwnd_);
    set_timer_clock(nullptr);
  }
  // Clears the recorded ticks, moves the clock, and pumps pending messages once. It returns the
  // timer ids delivered in that step, in delivery order.
  std::vector<WParam> advance(std::int64_t ms) {
    ticks_.clear();
    clock_->advance(ms);
    pump();
    return ticks_;
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(5000);
  std::vector<WParam> ticks_;
  FnHandler handler_{[this](const Message& m) -> LResult {
    if (m.id == WM_TIMER) ticks_.push_back(m.wparam);
    return default_window_proc(m);
  }};
  Hwnd hwnd_ = 0;
};

TEST_F(TimerTest, TicksEachPeriodOnTheDrivenClock) {
  ASSERT_TRUE(set_timer(hwnd_, 3, 60000));
  // After 59999 ms the timer is 1 ms short of its 60000 ms period. The next 1 ms fires it exactly
  // once, and the period restarts from that moment.
  EXPECT_TRUE(advance(59999).empty());
  EXPECT_EQ(advance(1), std::vector<WParam>{3});
  EXPECT_TRUE(advance(59999).empty());
  EXPECT_EQ(advance(1), std::vector<WParam>{3});
}

TEST_F(TimerTest, ArmingAgainRestartsThePeriod) {
  ASSERT_TRUE(set_timer(hwnd_, 1, 1000));
  EXPECT_TRUE(advance(900).empty());
  // Re-arming at 900 ms moves the due time to 900 + 1000, so another 900 ms passes with no tick
  // and the following 100 ms fires it.
  ASSERT_TRUE(set_timer(hwnd_, 1, 1000));
  EXPECT_TRUE(advance(900).empty());
  EXPECT_EQ(advance(100), std::vector<WParam>{1});
  // Re-arming with another period takes the new period.
  ASSERT_TRUE(set_timer(hwnd_, 1, 300));
  EXPECT_EQ(advance(300), std::vector<WParam>{1});
}

TEST_F(TimerTest, KillDropsAPendingTick) {
  ASSERT_TRUE(set_timer(hwnd_, 11, 500));
  // The tick is due but not yet delivered, because nothing has pumped messages.
  clock_->advance(700);  // due, not yet served
  ASSERT_TRUE(kill_timer(hwnd_, 11));
  ticks_.clear();
  pump();
  EXPECT_TRUE(ticks_.empty());
  EXPECT_TRUE(advance(5000).empty());
  // The id is gone after the first kill, so a second kill reports false.
  EXPECT_FALSE(kill_timer(hwnd_, 11));
}

TEST_F(TimerTest, ABusyThreadGetsOneCoalescedTickAndThePeriodRestartsFromIt) {
  ASSERT_TRUE(set_timer(hwnd_, 5, 100));
  // Ten minutes span 6000 periods, but they collapse into one tick; the next one is due 100 ms
  // after it.
  EXPECT_EQ(advance(10 * 60 * 1000), std::vector<WParam>{5});  // ten minutes: still one tick
  EXPECT_TRUE(advance(99).empty());
  EXPECT_EQ(advance(1), std::vector<WParam>{5});
}

TEST_F(TimerTest, SeveralTimersOfOneWindowFireInDueOrder) {
  ASSERT_TRUE(set_timer(hwnd_, 2, 300));
  ASSERT_TRUE(set_timer(hwnd_, 1, 200));
  // Id 1 is due at 200 ms and id 2 at 300 ms, so they fire in due order, not in the order they
  // were armed.
  EXPECT_EQ(advance(300), (std::vector<WParam>{1, 2}));
}

TEST_F(TimerTest, DestroyingTheWindowKillsItsTimers) {
  FnHandler other([&](const Message& m) -> LResult {
    if (m.id == WM_TIMER) ADD_FAILURE() << "tick after destroy";
    return default_window_proc(m);
  });
  Hwnd w = make_window(&other);
  ASSERT_TRUE(set_timer(w, 1, 10));
  destroy_window(w);
  advance(100);
  // The destroyed handle cannot take a timer anymore.
  EXPECT_FALSE(set_timer(w, 1, 10));
}

TEST(RealClockTimer, TicksArriveWhileTheLoopSleeps) {
  int ticks = 0;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_TIMER && ++ticks == 3) post_quit(0);
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h);
  ASSERT_TRUE(set_timer(w, 1, 20));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run(), 0);
  // Three ticks of 20 ms each must take real time, which shows that the loop waited for them
  // instead of firing early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
  destroy_window(w);
}

}  // namespace
