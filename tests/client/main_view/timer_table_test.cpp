/*
 * Checks the main window's timer table and ArmMainTimer. Each table id occurs once with a fixed
 * period, and an id outside the table finds nothing and is not armed. ArmMainTimer arms a desktop
 * timer on a manual clock, using either the table period or a period given by the caller.
 */
#include "client/main_view/timer_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"

namespace tolvane {
namespace {

namespace dk = platform::desktop;

TEST(TimerTable, HoldsEveryMainWindowTimerOnceWithItsPeriod) {
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {1, 1},     {3, 60000},  {5, 5000}, {6, 3000},    {7, 8000},     {8, 60},     {11, 500},
      {12, 3000}, {13, 500},   {119, 1},  {121, 8000},  {122, 600000}, {123, 10000}};
  std::set<std::uint32_t> ids;
  // insert reports false on a repeated id, which names the duplicate entry.
  for (const MainTimer& t : kMainTimers) EXPECT_TRUE(ids.insert(t.id).second) << t.name;
  for (auto [id, period] : expected) {
    const MainTimer* t = FindMainTimer(id);
    ASSERT_NE(t, nullptr) << id;
    EXPECT_EQ(t->period_ms, period) << t->name;
  }
  // An id between table entries must find no entry.
  EXPECT_EQ(FindMainTimer(2), nullptr);
}

// A bare window that records the wparam of each WM_TIMER, which is the timer id.
class TickWindow : public dk::WindowHandler {
 public:
  TickWindow() {
    dk::CreateWindowParams p;
    p.class_name = "TickWindow";
    hwnd = dk::create_window(p, this);
  }
  ~TickWindow() override { dk::destroy_window(hwnd); }
  dk::LResult handle_message(const dk::Message& msg) override {
    if (msg.id == dk::WM_TIMER) ticks.push_back(static_cast<std::uint32_t>(msg.wparam));
    return 0;
  }
  void on_final_message(dk::Hwnd) override {}
  dk::Hwnd hwnd = 0;
  std::vector<std::uint32_t> ticks;
};

TEST(TimerTable, ArmsWithTheTablePeriod) {
  auto clock = std::make_shared<dk::ManualClock>();
  dk::set_timer_clock(clock);
  TickWindow window;
  EXPECT_TRUE(ArmMainTimer(window.hwnd, IDT_LOADING_ANIMATION));
  // The 200 passed here replaces the table period of this timer.
  EXPECT_TRUE(ArmMainTimer(window.hwnd, IDT_PRICE_HIGHLIGHT, 200));
  // Id 2 is not in the table, so nothing is armed.
  EXPECT_FALSE(ArmMainTimer(window.hwnd, 2));
  // At 59 ms, one short of the table period of 60, nothing has fired.
  clock->advance(59);
  dk::pump();
  EXPECT_TRUE(window.ticks.empty());
  clock->advance(1);
  dk::pump();
  EXPECT_EQ(window.ticks, std::vector<std::uint32_t>{IDT_LOADING_ANIMATION});
  clock->advance(140);
  dk::pump();
  EXPECT_EQ(window.ticks.size(), 3u);  // 8 again at 120, 11 at 200
  // Timers are killed before the window is destroyed, and the shared clock is reset so later tests
  // do not run on this one.
  dk::kill_timer(window.hwnd, IDT_LOADING_ANIMATION);
  dk::kill_timer(window.hwnd, IDT_PRICE_HIGHLIGHT);
  dk::set_timer_clock(nullptr);
}

}  // namespace
}  // namespace tolvane
