// The notifier's row texts, and its behaviour over a recording surface whose
// two timers run on a manual clock.
#include <gtest/gtest.h>

#include <map>

#include "client/market/notifier_model.h"

namespace tolvane::market {
namespace {

// An event text with no matching flag gets a <x 24> gap where the flag sprite would go. The spacer
// after the flag is 25 for a second argument of 0 and 60 for 1 and 3. ImportanceSprite gives a
// file and source rectangle for the levels it knows and nullopt for any other.
TEST(NotifierTexts, FlagSpriteMinutesAndPublishedForm) {
  EXPECT_EQ(FlagMarkup("美国英国联合声明", 0), "<i currecy.png 14 1><x 25>");
  EXPECT_EQ(FlagMarkup("新西兰季度GDP", 3), "<i currecy.png 14 8><x 60>");
  EXPECT_EQ(FlagMarkup("法国CPI", 1), "<i currecy.png 14 13><x 60>");
  EXPECT_EQ(FlagMarkup("黄金ETF持仓", 0), "<x 24><x 25>");
  EXPECT_EQ(ImportanceSprite("高"), "file='softleft.png' source='0,248,30,278'");
  EXPECT_EQ(ImportanceSprite("较低"), "file='softleft.png' source='63,248,93,278'");
  EXPECT_EQ(ImportanceSprite("一般"), std::nullopt);

  DataEvent e;
  e.time = "20:30";
  e.event = "美国零售销售";
  e.before = "0.3%";
  e.after = "0.2%";
  e.actual = "0.4%";
  e.eventTime = 10'000;
  // The countdown uses whole minutes cut toward zero. With eventTime 10000 and now 9701, 299
  // seconds remain and 299/60 shows 4. At now 10061 the difference is -61 and shows -1.
  EXPECT_EQ(NotifierRowText(e, NotifierKind::upcoming, 0, 10'000 - 299),
            "<c #0x4e4e4e>20:30美国零售销售</c><n><c #0x51a3de>前值：0.3%预期值：0.2%</c><n>"
            "<i currecy.png 14 1><x 25>还有 <c #0xff0000><f 0>4分钟 </f></c>公布");
  EXPECT_NE(NotifierRowText(e, NotifierKind::upcoming, 1, 10'000 + 61).find("<f 0>-1分钟"),
            std::string::npos);
  // The published form drops the countdown and shows the actual value after actual.png. The spacer
  // here is 60, as for a second argument of 1 or 3.
  EXPECT_EQ(NotifierRowText(e, NotifierKind::published, 2, 0),
            "<c #0x4e4e4e>20:30美国零售销售</c><n><c #0x51a3de>前值：0.3%预期值：0.2%</c><n>"
            "<i currecy.png 14 1><x 60><i actual.png> <c #0xff0000><f 0>0.4%</f></c>");
}

// A work area of 1920 x 1040 on a 1080-high screen.
class RecordingSurface : public NotifierSurface {
 public:
  // The tests expect the window at (1610, 760) at rest and at y 1080, the screen height, when the
  // slide ends.
  WorkArea work_area() const override { return {1920, 1040}; }
  int screen_height() const override { return 1080; }
  bool cursor_over_window() const override { return cursor_over; }
  void ShowWindow(bool shown) override { visible = shown; }
  void Place(int x, int y, bool top) override {
    pos = {x, y};
    topmost = top;
  }
  // Re-arming an id replaces its entry with a new period and a first due time of now plus ms.
  // armed counts every call, so a test can tell whether a timer was restarted.
  void SetTimer(std::uint32_t id, std::uint32_t ms) override {
    timers[id] = {ms, now + ms};
    ++armed[id];
  }
  // Erasing by key does nothing if the id is not armed.
  void KillTimer(std::uint32_t id) override { timers.erase(id); }
  void SetHeaderImage(std::string_view image) override { header = image; }
  void SetIconText(std::string_view text) override { icon = text; }
  void FillRow(int row, const std::string& text, std::optional<std::string_view>) override {
    texts[row] = text;
  }
  void ShowRow(int row, bool shown) override { rows[row] = shown; }
  // The model can read row visibility back from the surface, which makes rows the single record of
  // what is shown.
  bool RowShown(int row) const override { return rows[row]; }
  void PostMainCommand(std::uint32_t command) override { commands.push_back(command); }

  // Lets `ms` pass, firing due timers in order; a timer repeats until killed.
  void Advance(NotifierModel& model, std::uint64_t ms) {
    // Timers due exactly at end still fire, because the loop stops only on a due time beyond end.
    const std::uint64_t end = now + ms;
    for (;;) {
      auto next = timers.end();
      // Picks the earliest due timer. On a tie, the lower id fires first, since only a strictly
      // earlier time replaces the pick.
      for (auto it = timers.begin(); it != timers.end(); ++it)
        if (next == timers.end() || it->second.due < next->second.due) next = it;
      if (next == timers.end() || next->second.due > end) break;
      now = next->second.due;
      // The timer is rescheduled before the callback. If OnTimer kills this id or re-arms it, that
      // erase or replacement overrides the repeat, and the stale iterator is never touched again.
      next->second.due += next->second.period;
      model.OnTimer(next->first);
    }
    // The clock ends at exactly now plus ms, even when no timer fired.
    now = end;
  }
  int ShownRows() const {
    int n = 0;
    for (bool r : rows) n += r ? 1 : 0;
    return n;
  }

  struct Timer {
    std::uint64_t period, due;
  };
  // Manual clock in milliseconds, starting at 0.
  std::uint64_t now = 0;
  std::map<std::uint32_t, Timer> timers;
  // Counts SetTimer calls for each id. KillTimer never lowers these counts.
  std::map<std::uint32_t, int> armed;
  bool cursor_over = false, visible = false, topmost = false;
  std::pair<int, int> pos{0, 0};
  std::string header, icon;
  // Row text and visibility, with one slot per notifier row.
  std::array<std::string, kNotifierRows> texts;
  std::array<bool, kNotifierRows> rows{};
  std::vector<std::uint32_t> commands;
};

// Day 0 holds 12 events named "release i", all with eventTime 600. The model's clock returns 0, so
// an upcoming row reads 10 minutes (600/60).
class NotifierModelTest : public ::testing::Test {
 protected:
  NotifierModelTest() {
    days_[0].dataCount = 12;
    for (int i = 0; i < 12; ++i) {
      days_[0].dataEvents[i].event = "release " + std::to_string(i);
      days_[0].dataEvents[i].eventTime = 600;
    }
  }
  // Cursor off the window: stays 31 s, then 161 slide steps of 7 ms.
  void RunOut() { surface_.Advance(model_, 31'000 + 161 * 7); }

  CalendarDays days_{};
  RecordingSurface surface_;
  // The model keeps references to surface_ and days_. It is declared after them so that both exist
  // before it is built.
  NotifierModel model_{surface_, &days_, [] { return std::int64_t{0}; }};
};

TEST_F(NotifierModelTest, FirstEntryShowsAtOnceThenSlidesAwayWithTheCursorOff) {
  // The first entry shows the window at once, on top, with the alert header, one row and a
  // 31-second stay timer.
  model_.OnReleaseUpcoming(0, 3);
  EXPECT_TRUE(surface_.visible);
  EXPECT_TRUE(surface_.topmost);
  EXPECT_EQ(surface_.pos, (std::pair{1610, 760}));
  EXPECT_EQ(surface_.header, "fina_boxalert.png");
  EXPECT_EQ(surface_.icon, "<i dataalert.png> ");
  EXPECT_EQ(surface_.ShownRows(), 1);
  EXPECT_NE(surface_.texts[0].find("release 3"), std::string::npos);
  EXPECT_NE(surface_.texts[0].find("还有 <c #0xff0000><f 0>10分钟"), std::string::npos);
  EXPECT_EQ(surface_.timers.at(IDT_NOTIFIER_STAY).period, 31'000u);

  // After one stay period, the stay timer is killed and a 7 ms slide timer is armed.
  surface_.Advance(model_, 31'000);
  EXPECT_EQ(surface_.timers.count(IDT_NOTIFIER_STAY), 0u);
  EXPECT_EQ(surface_.timers.at(IDT_NOTIFIER_SLIDE_DOWN).period, 7u);
  // After 160 steps the window has moved from y 760 to 1080, which is 320 pixels, and lost
  // topmost. The 161st step hides it and resets State and Started.
  surface_.Advance(model_, 160 * 7);
  EXPECT_TRUE(surface_.visible);
  EXPECT_EQ(surface_.pos, (std::pair{1610, 1080}));
  EXPECT_FALSE(surface_.topmost);
  surface_.Advance(model_, 7);
  EXPECT_FALSE(surface_.visible);
  EXPECT_EQ(model_.State, 0);
  EXPECT_FALSE(model_.Started);
  EXPECT_EQ(surface_.ShownRows(), 0);
  EXPECT_TRUE(surface_.timers.empty());
}

// While the cursor is over the window, each stay tick keeps State at 2 without arming the slide.
// The first tick after the cursor leaves arms it.
TEST_F(NotifierModelTest, TheCursorOverTheWindowKeepsIt) {
  model_.OnReleaseUpcoming(0, 1);
  surface_.cursor_over = true;
  surface_.Advance(model_, 3 * 31'000);
  EXPECT_EQ(model_.State, 2);
  EXPECT_EQ(surface_.timers.count(IDT_NOTIFIER_SLIDE_DOWN), 0u);
  surface_.cursor_over = false;
  surface_.Advance(model_, 31'000);
  EXPECT_EQ(surface_.timers.count(IDT_NOTIFIER_SLIDE_DOWN), 1u);
}

// Each new entry goes into row 0 and pushes older ones down, without re-arming the stay timer.
// With ten rows full, release 10 overwrites release 9, the newest entry at the top, so the count
// stays 10 and release 0 stays in the last row.
TEST_F(NotifierModelTest, NewerEntriesGoOnTopAndAnEleventhTakesSlotNine) {
  model_.OnReleaseUpcoming(0, 0);
  surface_.Advance(model_, 10'000);
  model_.OnReleaseUpcoming(0, 1);
  EXPECT_NE(surface_.texts[0].find("release 1"), std::string::npos);
  EXPECT_NE(surface_.texts[1].find("release 0"), std::string::npos);
  EXPECT_EQ(surface_.armed[IDT_NOTIFIER_STAY], 1);  // not restarted
  for (int i = 2; i <= 10; ++i) model_.OnReleaseUpcoming(0, i);
  EXPECT_EQ(model_.upcoming().count, 10);
  EXPECT_EQ(surface_.ShownRows(), 10);
  EXPECT_NE(surface_.texts[0].find("release 10"), std::string::npos);
  EXPECT_NE(surface_.texts[1].find("release 8"), std::string::npos);  // 9 was replaced
  EXPECT_NE(surface_.texts[9].find("release 0"), std::string::npos);
}

// A published entry is counted at once, but the rows and the header change only on the next stay
// tick. That tick switches to the logo header and the published icon, posts command 1, and shows
// the actual value. The stay timer goes on, and one more stay plus the slide hides the window.
TEST_F(NotifierModelTest, APublishedEntryWaitsForTheNextStayTickThenTheRowsSwitch) {
  days_[0].dataEvents[5].actual = "0.4%";
  model_.OnReleaseUpcoming(0, 2);
  model_.OnReleasePublished(0, 5);
  EXPECT_EQ(surface_.ShownRows(), 1);
  EXPECT_EQ(surface_.header, "fina_boxalert.png");
  EXPECT_EQ(model_.published().count, 1);

  surface_.Advance(model_, 31'000);
  EXPECT_EQ(surface_.header, "fina_boxlogo.png");
  EXPECT_EQ(surface_.icon, "<i dataput.png> ");
  EXPECT_EQ(surface_.commands, std::vector<std::uint32_t>{1});
  EXPECT_NE(surface_.texts[0].find("<i actual.png> <c #0xff0000><f 0>0.4%"), std::string::npos);
  EXPECT_EQ(surface_.ShownRows(), 1);
  EXPECT_EQ(surface_.timers.count(IDT_NOTIFIER_STAY), 1u);  // keeps running
  surface_.Advance(model_, 31'000 + 161 * 7);
  EXPECT_FALSE(surface_.visible);
}

// Fifty steps into the slide, a new upcoming entry snaps the window back to rest, kills the slide
// and re-arms the stay.
TEST_F(NotifierModelTest, AnEntryDuringTheSlideBringsTheWindowBack) {
  model_.OnReleaseUpcoming(0, 0);
  surface_.Advance(model_, 31'000 + 50 * 7);
  ASSERT_EQ(model_.State, 3);
  ASSERT_GT(surface_.pos.second, 760);
  model_.OnReleaseUpcoming(0, 1);
  EXPECT_EQ(surface_.pos, (std::pair{1610, 760}));
  EXPECT_EQ(surface_.timers.count(IDT_NOTIFIER_SLIDE_DOWN), 0u);
  EXPECT_EQ(surface_.timers.at(IDT_NOTIFIER_STAY).period, 31'000u);
  EXPECT_EQ(surface_.ShownRows(), 2);
  surface_.Advance(model_, 20'000);
  EXPECT_TRUE(surface_.visible);
  // A published entry during a slide comes back too, and is switched to.
  surface_.Advance(model_, 11'000 + 10 * 7);
  ASSERT_EQ(model_.State, 3);
  model_.OnReleasePublished(0, 4);
  surface_.Advance(model_, 31'000);
  EXPECT_EQ(surface_.header, "fina_boxlogo.png");
  EXPECT_TRUE(surface_.visible);
}

// OnExit hides the window, kills every timer and clears the rows. The next entry starts again from
// row 0.
TEST_F(NotifierModelTest, ExitHidesAndTheNextEntryShowsAgain) {
  model_.OnReleaseUpcoming(0, 0);
  model_.OnExit();
  EXPECT_FALSE(surface_.visible);
  EXPECT_TRUE(surface_.timers.empty());
  EXPECT_EQ(surface_.ShownRows(), 0);
  model_.OnReleaseUpcoming(0, 1);
  EXPECT_TRUE(surface_.visible);
  EXPECT_EQ(surface_.ShownRows(), 1);
  EXPECT_NE(surface_.texts[0].find("release 1"), std::string::npos);
}

// A row is hidden when its event index falls outside its day's dataCount, when the day holds
// nothing, or when the index is negative. After the day shrinks to 5 events, release 7 hides while
// releases 2 and 3 stay shown.
TEST_F(NotifierModelTest, AReleaseThatIsGoneLeavesItsRowHidden) {
  model_.OnReleaseUpcoming(0, 2);
  model_.OnReleaseUpcoming(0, 7);
  days_[0].dataCount = 5;  // a new day's load shortened the table
  model_.OnReleaseUpcoming(0, 3);
  EXPECT_TRUE(surface_.rows[0]);
  EXPECT_FALSE(surface_.rows[1]);  // release 7
  EXPECT_TRUE(surface_.rows[2]);
  model_.OnReleaseUpcoming(1, 0);  // day 1 holds nothing
  model_.OnReleaseUpcoming(0, -1);
  EXPECT_FALSE(surface_.rows[0]);
  RunOut();
  EXPECT_FALSE(surface_.visible);
}

}  // namespace
}  // namespace tolvane::market
