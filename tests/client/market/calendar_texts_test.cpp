/*
 * Tests the calendar pane's text builders. BuildFinanceBlock joins a day's finance events into one
 * markup block and reports its height, and ColoursOf picks colour tags from a release's
 * importance. BuildCalendarRowTexts pads and cuts a release's fields, measured in GBK bytes with
 * gbk_length, and the look helpers map a release's states to its option button and row background.
 */
#include "client/market/calendar_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/gbk.h"

namespace tolvane::market {
namespace {

using platform::text::gbk_length;

// Every finance event shares the same place and currency; only the event, time and date vary.
FinanceEvent Finance(std::string event, std::string time = "21:30", std::string date = "2026-12-16") {
  return FinanceEvent{std::move(date), std::move(time), "华盛顿", "USD", std::move(event)};
}

// Fills the finance slots in order and counts them.
CalendarDay DayOf(std::initializer_list<FinanceEvent> events) {
  CalendarDay day;
  for (const FinanceEvent& f : events) day.financeEvents[static_cast<std::size_t>(day.financeCount++)] = f;
  return day;
}

// A line is 46 bytes around the event with this date and time, 49 with "<n>".
TEST(FinanceBlock, HeightGrowsWithEventsAndLongLines) {
  struct Case {
    const char* what;
    CalendarDay day;
    int height;
  };
  // Event lengths give exact byte counts under the rule above: 101 + 49 = 150, 105 + 46 = 151, 151
  // + 49 = 200 and 154 + 46 = 200.
  const Case cases[] = {
      {"none", DayOf({}), 43},
      {"empty time", DayOf({Finance("讲话", "")}), 43},
      {"150 and 151 bytes", DayOf({Finance(std::string(101, 'a')), Finance(std::string(105, 'b'))}), 77},
      {"three of 200 bytes",
       DayOf(
           {Finance(std::string(151, 'a')), Finance(std::string(151, 'b')), Finance(std::string(154, 'c'))}),
       128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FinanceBlock block = BuildFinanceBlock(c.day);
    EXPECT_EQ(block.height, c.height);
    EXPECT_EQ(block.text.substr(0, 5), "<p 3>");
    EXPECT_EQ(block.text.substr(block.text.size() - 4), "</p>");
  }
  // An empty day shows a fixed message instead of lines.
  EXPECT_EQ(BuildFinanceBlock(DayOf({})).text, "<p 3>今天没有重要的财经事件</p>");
  // The pane is 493 high, so the three-line block leaves 365.
  EXPECT_EQ(kCalendarPaneHeight - 128, 365);
}

TEST(FinanceBlock, LinesJoinWithNewLinesAndDatesLoseTheirYear) {
  // An empty time becomes six blanks. Each line is the icon, the date, the coloured time and two
  // blanks before the event, and lines are joined by <n>.
  EXPECT_EQ(BuildFinanceBlock(DayOf({Finance("讲话", "")})).text,
            "<p 3><i cjsjbk_bz.png> 12-16 <c #0000ff>      </c>  讲话</p>");
  EXPECT_EQ(BuildFinanceBlock(DayOf({Finance("A"), Finance("B", "22:00")})).text,
            "<p 3><i cjsjbk_bz.png> 12-16 <c #0000ff>21:30</c>  A<n><i cjsjbk_bz.png> 12-16 <c "
            "#0000ff>22:00</c>  B</p>");
  // All four cases fit dropping the first five characters of the date: 12-1 has only four, so
  // nothing shows, and 2026年 is five characters.
  for (const auto& [date, shown] : {std::pair{"", ""}, std::pair{"12-1", ""}, std::pair{"2026-", ""},
                                    std::pair{"2026年12月16日", "12月16日"}}) {
    const std::string text = BuildFinanceBlock(DayOf({Finance("A", "9:00", date)})).text;
    EXPECT_EQ(text, "<p 3><i cjsjbk_bz.png> " + std::string(shown) + " <c #0000ff>9:00</c>  A</p>") << date;
  }
}

TEST(CalendarRowTexts, ColoursByImportanceKeepThePreviousRowsWhenNoneMatches) {
  // ColoursOf tests 高, 中 and 低 in that order. An importance with none of them keeps the colours
  // passed in, so a row can carry over the previous row's colours.
  const ImportanceColours red = ColoursOf("高", kPlainColours);
  EXPECT_EQ(red.name, "<c #ff0000>");
  EXPECT_EQ(red.value, "<c #ff0000> ");
  EXPECT_EQ(ColoursOf("中", red).value, "<c #8a5114> ");
  EXPECT_EQ(ColoursOf("低", red).name, "<c #009f3c>");
  EXPECT_EQ(ColoursOf("低", red).value, "<c #000000> ");
  EXPECT_EQ(ColoursOf("中高", kPlainColours).name, "<c #ff0000>");  // 高 is tested first
  EXPECT_EQ(ColoursOf("", red).name, "<c #ff0000>");
  // kPlainColours' value tag has no trailing blank, unlike the tags picked by importance.
  EXPECT_EQ(ColoursOf("", kPlainColours).value, "<c #000000>");
}

TEST(CalendarRowTexts, FieldsArePaddedInGbkBytesAndCutOnCharacters) {
  DataEvent e;
  e.date = "2026-12-16";
  e.time = "9:30";
  e.event = "美国零售销售";
  e.before = "前值";
  e.after = "0.2%";
  e.actual = "0.4%";
  e.importance = "高";
  const ImportanceColours colours = ColoursOf(e.importance, kPlainColours);
  const CalendarRowTexts t = BuildCalendarRowTexts(e, colours);
  // The date and the time are each followed by one blank.
  EXPECT_EQ(t.DateTime, "2026-12-16 9:30 ");
  EXPECT_EQ(t.Time, "9:30");
  EXPECT_EQ(t.Event, "<c #ff0000> 美国零售销售</c>");
  // before and after are each padded to 11 GBK bytes: 前值 and 0.2% take 4 bytes each, so seven
  // blanks follow each.
  EXPECT_EQ(t.Values, "前值       0.2%       </c>");
  EXPECT_EQ(t.Actual, "<c #ff0000> 0.4%</c>");
  EXPECT_EQ(t.Importance, "<c #ff0000><b>高</b></c>");

  std::string long_event;
  for (int i = 0; i < 200; ++i) long_event += "美";
  e.event = long_event;
  e.importance = long_event;
  const CalendarRowTexts cut = BuildCalendarRowTexts(e, colours);
  // The event is cut to 141 two-byte characters between the 12-byte opening tag with its blank and
  // the 4-byte closing tag.
  EXPECT_EQ(gbk_length(cut.Event), 12 + 2 * 141 + 4);
  EXPECT_EQ(cut.Event.substr(cut.Event.size() - 4), "</c>");
  // Importance is cut so that, even with its bold and colour tags, it fits in kRowTextBytes.
  EXPECT_LE(gbk_length(cut.Importance), kRowTextBytes);
  EXPECT_EQ(cut.Importance.substr(cut.Importance.size() - 8), "</b></c>");
}

TEST(CalendarRowLook, OptionsAndBackgroundFollowTheStates) {
  // States 0 to 2 change the option: 0 leaves it enabled and clear, 1 enabled and selected, and 2
  // disabled. State 3 leaves it as it is.
  EXPECT_TRUE(OptionLookOf(0).change && OptionLookOf(0).enabled && !OptionLookOf(0).selected);
  EXPECT_TRUE(OptionLookOf(1).change && OptionLookOf(1).enabled && OptionLookOf(1).selected);
  EXPECT_TRUE(OptionLookOf(2).change && !OptionLookOf(2).enabled && !OptionLookOf(2).selected);
  EXPECT_FALSE(OptionLookOf(3).change);
  // The background depends on both states; these three pairs are pinned.
  EXPECT_EQ(CalendarRowBackground(0, 1), 0xFFF3F3F3u);
  EXPECT_EQ(CalendarRowBackground(1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(CalendarRowBackground(1, 3), 0xFFFFCCFFu);
}

}  // namespace
}  // namespace tolvane::market
