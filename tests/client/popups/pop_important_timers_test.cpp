// The alert-and-settings window's timers on the real window built from its
// skins, with a main window and a speech thread that record what reaches
// them, in one order.
#include "client/popups/pop_important_timers.h"

#include <gtest/gtest.h>

#include <mutex>

#include "client/base/messages.h"
#include "client/frame/serving_thread.h"
#include "platform/desktop/timer.h"
#include "platform/kit/skin_folder.h"
#include "tests/support/wait_until.h"
#include "ui_test_support.h"

namespace tolvane::market {
namespace {

namespace dk = platform::desktop;

// What reached the main window or the speech thread: "main 4 0", "speech
// 117 0 2 text" (message id less WM_USER for the thread's), in arrival order.
class Arrivals {
 public:
  // Called from the speech thread's loop as well as from the test thread's main-window handler, so
  // every push is made under the mutex.
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
  }
  // Hands back everything gathered so far and leaves the list empty, so each line is returned by
  // exactly one call.
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Builds one arrival line as who, id less WM_USER, wparam, lparam, then the text if any; for
// example a main-window command with wparam 5, lparam 0 and no text gives "main 5 0" after the id,
// as in "main 112 5 0".
std::string Describe(const char* who, const dk::Message& msg) {
  std::string line = std::string(who) + " " + std::to_string(msg.id - dk::WM_USER) + " " +
                     std::to_string(msg.wparam) + " " + std::to_string(msg.lparam);
  // Only messages whose payload carries text get the trailing text; the others end after lparam.
  if (const std::string* text = msg.payload.text()) line += " " + *text;
  return line;
}

// Puts the main window's WM_MAIN_COMMANDs into the same Arrivals list as the speech thread's
// messages, so one list keeps the order across both receivers.
class MainRecorder : public market_ui_test::RecorderWindow {
 public:
  explicit MainRecorder(Arrivals& arrivals) : arrivals_(arrivals) {}
  dk::LResult handle_message(const dk::Message& msg) override {
    if (msg.id == WM_MAIN_COMMAND) arrivals_.Add(Describe("main", msg));
    // Passes every message on to RecorderWindow, so its own handling and recording still happen.
    return RecorderWindow::handle_message(msg);
  }

 private:
  Arrivals& arrivals_;
};

// The window on a manual clock, its three timers routed as the client
// routes them.
class PopImportantTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    // Installed before Create so the timers the window sets run on the manual clock and fire only
    // on Advance.
    dk::set_timer_clock(clock_);
    // The window is built from the skins in the source tree, so the skin folder must be set before
    // Create.
    platform::kit::set_skin_folder(market_ui_test::source_skins());
    ASSERT_NE(main_.create("Tolvane"), 0u);
    // The thread's lambda captures a plain pointer to the fixture's list; arrivals_ outlives the
    // thread, which ends in TearDown.
    Arrivals* arrivals = &arrivals_;
    auto thread = StartServingThread("speech", [arrivals] {
      // Runs until get_message returns false, which is what the WM_QUIT posted in TearDown brings
      // about.
      for (dk::Message msg; dk::get_message(msg);) arrivals->Add(Describe("speech", msg));
    });
    ASSERT_TRUE(thread);
    speech_ = *thread;
    // The name lookup reads names_ at call time, so Show changes what the timers see; the speech
    // link also reads speech_ at call time.
    timers_ = std::make_unique<PopImportantTimers>(
        important_, PopImportantTimerLinks{[this](int row) { return names_[static_cast<std::size_t>(row)]; },
                                           [this] { return speech_; }});
    Router& router = important_.router();
    // The three timer ids are routed before Create, so any tick from a timer the window sets
    // during or after creation finds its handler.
    router.OnTimer(IDT_ALERT_CHECK, [this] { timers_->OnAlertCheck(); });
    router.OnTimer(IDT_VOICE_PRICE, [this] { timers_->OnVoicePrice(); });
    router.OnTimer(IDT_TRAINING_LINE, [this] { timers_->OnTrainingLine(); });
    PopImportantLinks links;
    links.main_window = main_.hwnd;
    // The board bid lookup reads bids_, the second half of what Show fills in.
    links.board_bid = [this](int row) { return bids_[static_cast<std::size_t>(row)]; };
    ASSERT_TRUE(important_.Create(std::move(links)));
    window_ = important_.window();
  }
  void TearDown() override {
    // The window goes first so its timers stop; then WM_QUIT ends the speech thread's loop and the
    // pump serves what is left.
    if (PopImportant* w = important_.window()) dk::destroy_window(w->hwnd());
    dk::post_thread(speech_, dk::WM_QUIT);
    dk::pump();
    // Clears the fixture's clock, so later tests do not run on it.
    dk::set_timer_clock(nullptr);
  }
  // Lets time pass on the window's timers.
  void Advance(std::int64_t ms) {
    clock_->advance(ms);
    // Moving the clock makes timers due; the pump then delivers their messages and runs the routed
    // handlers.
    dk::pump();
  }
  // What arrived once `count` lines are in (or the limit passed).
  std::vector<std::string> Arrived(std::size_t count,
                                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // Polls because speech lines come from another thread; each round pumps so posted main-window
    // messages are handled. It returns whatever arrived once the limit passes, so a short list
    // fails the comparison instead of hanging, and with count 1 and 100 ms an empty result shows
    // that nothing more came.
    std::vector<std::string> all;
    tolvane_test::WaitUntil(
        [&] {
          dk::pump();
          for (std::string& line : arrivals_.Take()) all.push_back(std::move(line));
          return all.size() >= count;
        },
        limit);
    return all;
  }
  void Show(int row, std::string name, std::string bid) {
    // row must be 0 to 7, the size of names_ and bids_.
    names_[static_cast<std::size_t>(row)] = std::move(name);
    bids_[static_cast<std::size_t>(row)] = std::move(bid);
  }

  std::shared_ptr<dk::ManualClock> clock_ = std::make_shared<dk::ManualClock>(0);
  Arrivals arrivals_;
  // Declared after arrivals_, so the reference it is built with already refers to a constructed
  // member.
  MainRecorder main_{arrivals_};
  dk::ThreadId speech_ = 0;
  PopImportantInstance important_;
  PopImportant* window_ = nullptr;
  // Declared after important_, so it is destroyed before the window instance it was built on.
  std::unique_ptr<PopImportantTimers> timers_;
  std::array<std::string, 8> names_{}, bids_{};
};

TEST_F(PopImportantTimersTest, AlertReportsGoToTheMainWindowAndTheSpeechThreadInOrder) {
  Settings s;
  // Only the first two entries count.
  s.AlertCounts = 2;
  AlertEntry& gold = s.AlertEntries[0];
  gold = {"XAUUSD", "1650.50", 1650.5f, 1,     1,     1,
          true,     true,      false,   false, false, "黄金目前上涨已突破:1650.50",
          ""};
  AlertEntry& yen = s.AlertEntries[1];
  yen = {"USDJPY", "82.10", 82.1f, 1, 1, 2, false, false, false, false, false, "美日目前上涨已突破:82.10",
         ""};
  // The alert settings reach the window before any time passes.
  window_->ApplySettings(s);
  // Rows 0 and 3 carry the two symbols the entries name, with their board bids.
  Show(0, "XAUUSD", "2351.40");
  Show(3, "USDJPY", "149.520");

  // Six alert-check ticks of 3000 ms each, 18 s in all.
  for (int tick = 0; tick < 6; ++tick) Advance(3000);
  // Only the gold entry reports: three commands to the main window, the last carrying the alert
  // text, and then one speech job with the same text. Nothing comes for the yen entry.
  EXPECT_EQ(Arrived(4), (std::vector<std::string>{"main 112 5 0", "main 112 4 0",
                                                  "main 112 10 0 黄金目前上涨已突破:1650.50",
                                                  "speech 117 0 0 黄金目前上涨已突破:1650.50"}));
  const PopImportantRecords& r = window_->records();
  // The gold entry's line in the records after its report.
  EXPECT_EQ(r.AlertRows[0].Line->text(), "<b> XAUUSD  1650.50    0  Mt4报警音1+语音+气泡</b>");
  EXPECT_FALSE(r.AlertEntries[0].Voice);
  EXPECT_EQ(r.AlertEntries[1].Num, 0);
  // Nine more seconds of ticks bring no further report.
  Advance(9000);
  EXPECT_TRUE(Arrived(1, std::chrono::milliseconds(100)).empty());  // both counts are used up
}

TEST_F(PopImportantTimersTest, SpokenPricesReachTheSpeechThread) {
  window_->controls().CheckVoice->select(true);
  // The first price sets the row's starting value.
  window_->SetVoicePriceRow(0, "EURUSD", "1.3120");
  Show(0, "EURUSD", "1.3120");
  // The first tick only takes the starting price; nothing is spoken yet.
  Advance(1000);
  window_->SetVoicePriceRow(0, "EURUSD", "1.3126");
  Show(0, "EURUSD", "1.3126");
  Advance(1000);
  // Exactly one speech job, for the changed price, carrying the row's Chinese name, the price, the
  // direction and the size of the move.
  EXPECT_EQ(Arrived(1), std::vector<std::string>{"speech 116 1 0 欧美,1.3126,上涨,5点"});
  EXPECT_EQ(window_->records().SymbolNameText, "欧美");
  // Spoken prices off: nothing more, even for a new move.
  window_->controls().CheckVoice->select(false);
  window_->SetVoicePriceRow(0, "EURUSD", "1.3140");
  Advance(1000);
  EXPECT_TRUE(Arrived(1, std::chrono::milliseconds(100)).empty());
}

TEST_F(PopImportantTimersTest, TrainingLinesComeOneAMinuteInTurn) {
  PopImportantRecords& r = window_->records();
  r.TrainingLines = {"顺势而为", "严格止损", "耐心等待"};
  // Three lines, with the count matching them.
  r.TrainLineCount = 3;
  // The timer is armed by hand here, so the cycle starts without the training page's OK button.
  dk::set_timer(window_->hwnd(), IDT_TRAINING_LINE, 60000);  // as the training tab starts the cycle
  // Four one-minute ticks.
  for (int minute = 0; minute < 4; ++minute) Advance(60000);
  // Four speech jobs plus four balloons.
  const std::vector<std::string> arrived = Arrived(8);
  std::vector<std::string> speech, balloons;
  // Split by receiver because the order between the speech thread's lines and the main window's
  // lines is not fixed; within each receiver the order is checked.
  for (const std::string& line : arrived) (line.starts_with("speech") ? speech : balloons).push_back(line);
  EXPECT_EQ(speech, (std::vector<std::string>{"speech 115 1 0 顺势而为", "speech 115 1 1 严格止损",
                                              "speech 115 1 2 耐心等待", "speech 115 1 0 顺势而为"}));
  EXPECT_EQ(balloons, (std::vector<std::string>{"main 112 12 0 顺势而为", "main 112 12 0 严格止损",
                                                "main 112 12 0 耐心等待", "main 112 12 0 顺势而为"}));
}

}  // namespace
}  // namespace tolvane::market
