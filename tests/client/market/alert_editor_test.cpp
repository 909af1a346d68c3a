/*
 * Checks the alert editor's pure helpers against a fixed quote board, a kMaxAlerts-slot entry
 * array and a count that each test sets directly. Fields builds the editor's inputs. Add passes
 * them, with the fixture's entries, count and board, to CheckAlertAdd, using a namer that prefixes
 * 名 to the symbol so descriptions can be compared. CheckAlertAdd returns every error box it would
 * show and, only when there are none, the new entry. The remaining tests cover the current-price
 * lookup, filling an entry without checks, removing an entry and keeping the fired queue in step
 * with removals.
 */
#include "client/market/alert_editor.h"

#include <gtest/gtest.h>

namespace tolvane::market {
namespace {

// Keeps only the box texts, so one comparison checks both which boxes appear and their order.
std::vector<std::string> Texts(const AlertAddCheck& check) {
  std::vector<std::string> out;
  for (const EditorBox& box : check.Boxes) out.emplace_back(box.Text);
  return out;
}

class AlertEditorRules : public ::testing::Test {
 protected:
  AlertEditorFields Fields(std::string currency, std::string price) {
    AlertEditorFields f;
    f.Currency = std::move(currency);
    f.TagPrice = std::move(price);
    f.Times = "3";
    f.Plan = "计划:";
    f.SoundChoice = 2;
    f.Voice = true;
    f.Notify = true;
    return f;
  }
  AlertAddCheck Add(const AlertEditorFields& f, bool editing = false) {
    return CheckAlertAdd(f, entries, count, editing, board,
                         [](std::string_view s) { return "名" + std::string(s); });
  }

  // EURUSD appears twice, so a lookup must take the later row (1.3075). USDJPY's bid is no number,
  // AUDUSD's has no leading zero, and row 6 has an empty name that an empty symbol must still not
  // match.
  BoardQuotes board{{{"EURUSD", "1.3071"},
                     {"GBPUSD", "1.6123"},
                     {"USDJPY", "更新中"},
                     {"XAUUSD", "1650.50"},
                     {"EURUSD", "1.3075"},
                     {"AUDUSD", ".9800"},
                     {"", ""},
                     {"USDCHF", "0.9100"}}};
  std::array<AlertEntry, kMaxAlerts> entries{};
  int count = 0;
};

TEST_F(AlertEditorRules, CurrentPriceIsTheLastMatchingRowsBidAndZeroForNoNumber) {
  struct Case {
    const char* symbol;
    float price;
    bool matched;
  } cases[] = {{"EURUSD", 1.3075f, true}, {"USDJPY", 0.0f, true}, {"AUDUSD", 0.98f, true},
               {"CADJPY", 0.0f, false},   {"", 0.0f, false},      {"eurusd", 0.0f, false}};
  // An unknown symbol and a matched row without a number both give price 0, and only Matched tells
  // them apart. The lookup is case-sensitive, and .9800 reads as 0.98.
  for (const Case& c : cases) {
    const CurrentPrice p = CurrentPriceOf(c.symbol, board);
    EXPECT_EQ(p.Price, c.price) << c.symbol;
    EXPECT_EQ(p.Matched, c.matched) << c.symbol;
  }
}

TEST_F(AlertEditorRules, AddChecksShowEveryFailingBoxInOrderAndOnlySomeBeep) {
  // Entry 0 already watches GBPUSD at 1.7, so a second GBPUSD alert at 1.7 fails as a duplicate
  // target.
  entries[0].Rats = "GBPUSD";
  entries[0].Target = 1.7f;
  count = 1;
  // An open edit stops every other check. An unknown symbol comes before an unset target, and an
  // empty name gives both the not-found and the empty-name box. A target equal to GBPUSD's bid
  // 1.6123 is refused, and an unreadable price counts as unset. Only the editing, not-found and
  // duplicate boxes beep. USDJPY is accepted even though its bid is no number.
  struct Case {
    AlertEditorFields fields;
    bool editing;
    std::vector<std::string> boxes;
    std::vector<bool> beeps;
  } cases[] = {
      {Fields("EURUSD", "1.3"), true, {"请保存修改后再试！"}, {true}},
      {Fields("CADJPY", ""), false, {"找不到该货币，请重新选择！", "目标价格没有设置！"}, {true, false}},
      {Fields("", "1.2"), false, {"找不到该货币，请重新选择！", "货币名为空，请重新选择！"}, {true, false}},
      {Fields("GBPUSD", "1.7"), false, {"该货币已设置的提醒价格与当前相同，请重新选择！"}, {true}},
      {Fields("GBPUSD", "1.6123"), false, {"目标价格与当前价相同！"}, {false}},
      {Fields("GBPUSD", "abc"), false, {"目标价格没有设置！"}, {false}},
      {Fields("GBPUSD", "1.8"), false, {}, {}},
      {Fields("USDJPY", "95.5"), false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.Currency + " " + c.fields.TagPrice);
    const AlertAddCheck check = Add(c.fields, c.editing);
    EXPECT_EQ(Texts(check), c.boxes);
    // Stops at the shorter list, so a wrong box count is reported once by the Texts check rather
    // than by reads past the end.
    for (std::size_t i = 0; i < c.beeps.size() && i < check.Boxes.size(); ++i) {
      EXPECT_EQ(check.Boxes[i].Beep, c.beeps[i]) << i;
      EXPECT_EQ(check.Boxes[i].Caption, "错误");
    }
    // An entry comes back exactly when no box was shown.
    EXPECT_EQ(check.Entry.has_value(), c.boxes.empty());
  }
}

TEST_F(AlertEditorRules, TenAlertsGiveOnlyTheirBoxAndEachSameTargetItsOwn) {
  // With the list full only the limit box appears, even though CADJPY with an empty price would
  // fail two other checks.
  count = kMaxAlerts;
  EXPECT_EQ(Texts(Add(Fields("CADJPY", ""))),
            (std::vector<std::string>{"软件目前最多允许设置10组提醒，请删除一些不用的提醒！"}));
  count = 3;
  for (int i = 0; i < 3; ++i) {
    entries[i].Rats = i == 1 ? "XAUUSD" : "EURUSD";
    entries[i].Target = 1.31f;
  }
  // Entries 0 and 2 share both symbol and target, while entry 1 shares only the target, so exactly
  // two boxes appear.
  EXPECT_EQ(Texts(Add(Fields("EURUSD", "1.31"))).size(), 2u) << "one box per alert with the same target";
  EXPECT_TRUE(Add(Fields("EURUSD", "1.32")).Entry.has_value()) << "another target is accepted";
}

TEST_F(AlertEditorRules, TheNewEntryTakesTheFieldsItsWayAndItsDescription) {
  struct Case {
    const char* currency;
    const char* price;
    const char* plan;
    int way;
    const char* description;
  } cases[] = {
      {"EURUSD", "1.3100", "计划:", 1, "名EURUSD目前上涨已突破:1.3100"},
      {"EURUSD", "1.3000", "计划:x", -1, "名EURUSD目前下跌已突破:1.3000,计划:x"},
      {"USDJPY", "95.5", "", 1, "名USDJPY目前上涨已突破:95.5,"},  // a bid that is no number: any target rises
  };
  // EURUSD's current bid is its later row, 1.3075. A 1.3100 target lies above it, so Way is 1;
  // 1.3000 lies below, so Way is -1. A plan of exactly 计划: adds nothing to the description, while
  // any other plan, even an empty one, follows a comma.
  for (const Case& c : cases) {
    AlertEditorFields f = Fields(c.currency, c.price);
    f.Plan = c.plan;
    const AlertAddCheck check = Add(f);
    ASSERT_TRUE(check.Entry) << c.price;
    const AlertEntry& e = *check.Entry;
    EXPECT_EQ(e.Way, c.way) << c.price;
    EXPECT_EQ(e.Description, c.description);
    EXPECT_EQ(e.Rats, c.currency);
    EXPECT_EQ(e.Price, c.price);
    EXPECT_EQ(e.Num, 3);
    EXPECT_EQ(e.SoundType, 2);
    EXPECT_TRUE(e.Voice);
    EXPECT_TRUE(e.Notify);
    EXPECT_FALSE(e.Sms);
    EXPECT_FALSE(e.Alerted);
    EXPECT_EQ(e.Plan, c.plan);
  }
}

TEST_F(AlertEditorRules, ASaveWithoutChecksKeepsAlertedAndAnEmptyTargetFalls) {
  AlertEntry e;
  e.Alerted = true;
  e.Editing = true;
  AlertEditorFields f = Fields("EURUSD", "");
  f.Times = "";
  // The current price is passed in directly as 1.3075. The empty price reads as target 0, which
  // lies below it, so Way is -1, and the empty Times gives Num 0.
  FillAlertEntry(e, f, 1.3075f, {});
  EXPECT_EQ(e.Target, 0.0f);
  EXPECT_EQ(e.Way, -1);
  EXPECT_EQ(e.Num, 0) << "an empty count";
  EXPECT_TRUE(e.Alerted);
  EXPECT_TRUE(e.Editing) << "the caller ends the edit";
  EXPECT_EQ(e.Description, "EURUSD目前下跌已突破:") << "without a namer the symbol code";
}

TEST_F(AlertEditorRules, RemovingAnEntryMovesTheLaterOnesUpAndMarksTheOldLast) {
  for (int i = 0; i < 3; ++i) {
    entries[i].Rats = std::string(1, static_cast<char>('A' + i));
    entries[i].Description = "d" + std::to_string(i);
    entries[i].Num = i;
  }
  entries[0].Editing = true;
  // Removing index 1 of 3 shifts C into slot 1 and renames only the old last slot 2.
  RemoveAlertEntry(entries, 3, 1);
  EXPECT_EQ(entries[0].Rats, "A");
  EXPECT_EQ(entries[1].Rats, "C");
  EXPECT_EQ(entries[1].Description, "d2");
  EXPECT_EQ(entries[1].Num, 2);
  EXPECT_EQ(entries[2].Rats, "清空");
  EXPECT_EQ(entries[2].Description, "d2") << "only its symbol changes";
  RemoveAlertEntry(entries, 2, 1);  // the last one: nothing moves
  EXPECT_EQ(entries[1].Rats, "C");
  // Removing index 0 of 2 moves C into slot 0 while slot 0's Editing flag stays set.
  RemoveAlertEntry(entries, 2, 0);
  EXPECT_EQ(entries[0].Rats, "C");
  EXPECT_TRUE(entries[0].Editing) << "Editing stays with its place";
}

TEST_F(AlertEditorRules, TheFiredQueueLosesTheRemovedIndexAndTheOnesAboveMoveDown) {
  struct Case {
    std::vector<int> queue;
    int fired, last, removed;
    std::vector<int> after;
    int fired_after, last_after;
  } cases[] = {
      {{2}, 1, 1, 0, {1}, 1, 1},
      {{4, 2, 0}, 2, 3, 2, {3, 0}, 1, 2},  // pending 4, 2; the report took 0
      {{5, 3}, 0, 2, 3, {4}, 0, 1},        // only the last report's places
      {{1, 2}, 2, 0, 7, {1, 2}, 2, 0},     // nothing above the removed one
      {{9, 8, 7}, 3, 3, 0, {8, 7, 6}, 3, 3},
  };
  // The removed index leaves the queue and every index above it drops by one. fired and last each
  // shrink by one when the removed index lay in their span. For example, removing 2 from {4, 2, 0}
  // with fired 2 and last 3 leaves {3, 0}, fired 1 and last 2.
  for (const Case& c : cases) {
    std::array<int, kMaxAlerts> q{};
    std::copy(c.queue.begin(), c.queue.end(), q.begin());
    int fired = c.fired, last = c.last;
    DropFromFiredQueue(q, fired, last, c.removed);
    // Only the places still counted are compared; what lies beyond them is not checked.
    EXPECT_EQ(std::vector<int>(q.begin(), q.begin() + static_cast<long>(c.after.size())), c.after);
    EXPECT_EQ(fired, c.fired_after);
    EXPECT_EQ(last, c.last_after);
  }
}

TEST_F(AlertEditorRules, TheLastReportsAlertsSkipIndexesNoLongerInUse) {
  std::array<int, kMaxAlerts> q{3, 1, 5};
  // Reads the first last places and skips any index not below the alert count: with count 4, index
  // 5 is dropped from {3, 1, 5}.
  EXPECT_EQ(AlertsOfLastReport(q, 3, 4), (std::vector<int>{3, 1}));
  EXPECT_EQ(AlertsOfLastReport(q, 2, 10), (std::vector<int>{3, 1}));
  EXPECT_TRUE(AlertsOfLastReport(q, 0, 10).empty());
}

}  // namespace
}  // namespace tolvane::market
