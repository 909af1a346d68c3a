/*
 * Tests ReadCalendarFile, which parses the server's GBK calendar file into a day's release and
 * finance slots. It returns whether the file loaded and which releases got a new actual value.
 * With the full flag set, the reader refills every counted release, arms reminders from time and
 * importance, and clears the flag once the last counted release is complete. With the flag clear,
 * it only matches releases by name and takes new actual values. CalendarFile writes a body under a
 * gb2312 header so each test can build the XML it needs, and the last test covers the date and
 * time parsers the reader relies on.
 */
#include "client/market/calendar_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "client/market/calendar_time.h"
#include "platform/text/gbk.h"
#include "platform/time/beijing_clock.h"
#include "tests/client/market/market_test_files.h"

namespace tolvane::market {
namespace {

using test::Fixture;
using test::TempFolder;
using test::WriteFile;

// A fixed clock at 20:00 Beijing time on the file's date, so release times become known offsets:
// 20:03 is kNow + 180 and 20:30 is kNow + 1800.
const std::int64_t kNow = platform::time::beijing_seconds(2026, 12, 16, 20, 0);

// Builds one release with every tag; its true tag, which holds the actual value, comes last.
std::string Release(std::string_view event, std::string_view time, std::string_view importance,
                    std::string_view actual = "") {
  return "<Calendar><date>2026-12-16</date><time>" + std::string(time) +
         "</time><longtime>x</longtime><event>" + std::string(event) + "</event><importance>" +
         std::string(importance) + "</importance><before>1</before><after>2</after><true>" +
         std::string(actual) + "</true></Calendar>";
}

// The counts block sets how many release and finance slots the reader fills.
std::string Counts(std::string_view data, std::string_view finance) {
  return "<Counts><Data_Amount>" + std::string(data) + "</Data_Amount><Fince_Amount>" + std::string(finance) +
         "</Fince_Amount></Counts>";
}

// A GBK file as the server writes it.
class CalendarFile {
 public:
  std::filesystem::path Write(std::string_view body) {
    // Only the body goes through utf8_to_gbk; the header is plain ASCII.
    WriteFile(path_, "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n" +
                         platform::text::utf8_to_gbk("<Reflash>" + std::string(body) + "</Reflash>"));
    return path_;
  }
  // The options are {now, only_alert, full}, and full is shared with the caller so a test sees the
  // reader clear it.
  CalendarRead Read(CalendarDays& days, bool& full, bool only_alert = false, std::int64_t now = kNow) {
    return ReadCalendarFile(path_, days, {now, only_alert, full});
  }

 private:
  TempFolder folder_;
  std::filesystem::path path_ = folder_ / "Calendar.xml";
};

TEST(CalendarReader, FullLoadStoresTheDayAndArmsOnlyImportantReleasesAhead) {
  CalendarDays days{};
  bool full = true;
  // The fixture's four releases are a past 高, a 高 three minutes ahead, a 中 ahead and a 高 at
  // exactly kNow.
  const CalendarRead read = ReadCalendarFile(Fixture("calendar_gbk_day.xml"), days, {kNow, true, full});
  ASSERT_TRUE(read.loaded);
  EXPECT_TRUE(read.published.empty());
  const CalendarDay& day = days[0];
  ASSERT_EQ(day.dataCount, 4);
  ASSERT_EQ(day.financeCount, 1);
  EXPECT_EQ(day.dataEvents[1].event, "欧元区12月制造业采购经理人指数初值");
  EXPECT_EQ(day.dataEvents[1].date, "2026-12-16");
  EXPECT_EQ(day.dataEvents[1].time, "20:03");
  EXPECT_EQ(day.dataEvents[1].importance, "高");
  EXPECT_EQ(day.dataEvents[1].before, "46.9");
  EXPECT_EQ(day.dataEvents[1].after, "47.0");
  EXPECT_EQ(day.dataEvents[0].actual, "88.1");
  EXPECT_EQ(day.dataEvents[1].eventTime, kNow + 180);
  // Past 高, 高 ahead, 中 ahead, 高 exactly now.
  const int alert[] = {2, 1, 0, 0};
  const int sms[] = {2, 0, 0, 0};
  // Only an important release strictly after now is armed (1). A past one gets 2 in both states,
  // while one at exactly now or of lower importance stays at 0.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(day.dataEvents[i].alertState, alert[i]) << i;
    EXPECT_EQ(day.dataEvents[i].smsState, sms[i]) << i;
  }
  // A completed full load clears the caller's flag, so later reads are updates.
  EXPECT_FALSE(full);
  EXPECT_EQ(day.financeEvents[0].date, "2026-12-16");
  EXPECT_EQ(day.financeEvents[0].time, "21:30");
  EXPECT_EQ(day.financeEvents[0].address, "华盛顿");
  EXPECT_EQ(day.financeEvents[0].currency, "USD");
  EXPECT_EQ(day.financeEvents[0].event, "美联储理事就经济前景发表讲话");
  EXPECT_EQ(days[1].dataCount, 0);  // no reader fills day 1
}

TEST(CalendarReader, ImportanceBeforeLongtimeAndBadDatesNeverArm) {
  CalendarFile file;
  // Record 0 gives importance before longtime, record 1 a date with no day, and record 2 a time
  // that is no clock time.
  file.Write(
      Counts("3", "0") +
      "<Calendar><date>2026-12-16</date><time>20:30</time><importance>高</importance>"
      "<longtime/><true/></Calendar>" +
      "<Calendar><date>2026-5</date><time>20:30</time><longtime/><importance>高</importance></Calendar>" +
      "<Calendar><date>2026-12-16</date><time>待定</time><longtime/><importance>高</importance></Calendar>");
  CalendarDays days{};
  bool full = true;
  file.Read(days, full);
  EXPECT_EQ(days[0].dataEvents[0].alertState, 0);  // armed against the old eventTime 0, then longtime
  EXPECT_EQ(days[0].dataEvents[0].eventTime, kNow + 1800);
  // A date or time that does not parse leaves eventTime 0 and sets both states to 2, as for a past
  // release, so the release is never reminded.
  for (int i : {1, 2}) {
    EXPECT_EQ(days[0].dataEvents[i].eventTime, 0) << i;
    EXPECT_EQ(days[0].dataEvents[i].alertState, 2) << i;
    EXPECT_EQ(days[0].dataEvents[i].smsState, 2) << i;
  }
}

TEST(CalendarReader, FewerReleasesThanCountedKeepTheRestAndStayFullLoad) {
  CalendarFile file;
  file.Write(
      Counts("3", "1") + Release("A", "20:30", "高") + Release("B", "20:40", "中") +
      "<FinceEvent><date>2026-12-16</date><time>21:30</time><address>东京</address><currency>JPY</currency>"
      "<event>讲话</event></FinceEvent>");
  CalendarDays days{};
  // Slot 2 holds an older release that this file never reaches.
  days[0].dataCount = 3;
  days[0].dataEvents[2].event = "earlier";
  days[0].dataEvents[2].alertState = 1;
  bool full = true;
  file.Read(days, full);
  EXPECT_EQ(days[0].dataEvents[1].event, "B");
  // The file ends after two releases, so slot 2 keeps its event and state from before.
  EXPECT_EQ(days[0].dataEvents[2].event, "earlier");
  EXPECT_EQ(days[0].dataEvents[2].date, "");
  EXPECT_EQ(days[0].dataEvents[2].alertState, 1);
  EXPECT_TRUE(full);  // the last record's true never came
  EXPECT_EQ(days[0].financeEvents[0].event, "讲话");
}

TEST(CalendarReader, CountsAreClampedAndAGrownCountStartsEmpty) {
  struct Case {
    const char* amount;
    int count;
    bool read_releases;
  };
  // Release counts clamp to 0..100 and finance counts to 20, and a count that is no number keeps
  // the previous 5. A zero count reads no release at all. Growing from 5 to 100 empties the slots
  // past the old count, while any other outcome leaves them.
  for (const Case& c :
       {Case{"0", 0, false}, Case{"150", 100, true}, Case{"-3", 0, false}, Case{"abc", 5, true}}) {
    SCOPED_TRACE(c.amount);
    CalendarFile file;
    file.Write(Counts(c.amount, "25") + Release("new", "20:30", "高"));
    CalendarDays days{};
    days[0].dataCount = 5;
    for (int i = 0; i < 100; ++i) days[0].dataEvents[i].event = "old";
    bool full = true;
    file.Read(days, full);
    EXPECT_EQ(days[0].dataCount, c.count);
    EXPECT_EQ(days[0].dataEvents[0].event, c.read_releases ? "new" : "old");
    EXPECT_EQ(days[0].dataEvents[4].event, "old");
    // Past the old count: emptied when the count grew, kept otherwise.
    EXPECT_EQ(days[0].dataEvents[50].event, c.count == 100 ? "" : "old");
    EXPECT_EQ(days[0].financeCount, 20);
  }
}

TEST(CalendarReader, UpdateLoadTakesNewActualsAndReportsRemindedOnes) {
  struct Case {
    int state;
    const char* stored;
    bool only_alert;
    const char* served;
    int state_after;
    const char* actual_after;
    bool reported;
  };
  // Only state 3 with no stored actual is reported, and only when only_alert is set. States 0, 1
  // and 3 all move to 2 on taking a new value. State 2 keeps its stored value, and an unchanged
  // value leaves state 3 as it is.
  const Case cases[] = {
      {3, "", true, "0.4%", 2, "0.4%", true},      {3, "", false, "0.4%", 2, "0.4%", false},
      {1, "", true, "0.4%", 2, "0.4%", false},     {0, "", true, "0.4%", 2, "0.4%", false},
      {2, "0.1%", true, "0.4%", 2, "0.1%", false}, {3, "0.4%", true, "0.4%", 3, "0.4%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " " + c.stored + " " + c.served);
    CalendarFile file;
    // Release A already holds its served actual 9 in state 2, so only B can change.
    file.Write(Counts("2", "0") + Release("A", "19:00", "高", "9") + Release("B", "20:30", "高", c.served));
    CalendarDays days{};
    days[0].dataCount = 2;
    days[0].dataEvents[0].event = "A";
    days[0].dataEvents[0].alertState = 2;
    days[0].dataEvents[0].actual = "9";
    days[0].dataEvents[1].event = "B";
    days[0].dataEvents[1].alertState = c.state;
    days[0].dataEvents[1].actual = c.stored;
    days[0].dataEvents[1].importance = "中";  // an update touches nothing but actual and the state
    bool full = false;
    const CalendarRead read = file.Read(days, full, c.only_alert);
    EXPECT_EQ(days[0].dataEvents[1].alertState, c.state_after);
    EXPECT_EQ(days[0].dataEvents[1].actual, c.actual_after);
    EXPECT_EQ(days[0].dataEvents[1].importance, "中");
    EXPECT_EQ(read.published, c.reported ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_FALSE(full);
  }
}

TEST(CalendarReader, UpdateKeyCarriesOverAndUnknownOrDuplicateNamesResolve) {
  CalendarFile file;
  file.Write(Counts("4", "0") +
             "<Calendar><event>X</event><true>1</true></Calendar>"  // unknown key
             "<Calendar><event>A</event><true>2</true></Calendar>"  // first A wins
             "<Calendar><true>3</true></Calendar>"                  // key A again: A is in state 2 now
             "<Calendar><event>C</event><true>4</true></Calendar>");
  // Two slots are named A. The first takes the update, slot 1 stays untouched even when the key A
  // repeats, D gets no record and X matches no slot.
  CalendarDays days{};
  days[0].dataCount = 4;
  for (int i = 0; i < 4; ++i) days[0].dataEvents[i].alertState = 3;
  days[0].dataEvents[0].event = "A";
  days[0].dataEvents[1].event = "A";
  days[0].dataEvents[2].event = "C";
  days[0].dataEvents[3].event = "D";
  bool full = false;
  const CalendarRead read = file.Read(days, full, true);
  EXPECT_EQ(days[0].dataEvents[0].actual, "2");
  EXPECT_EQ(days[0].dataEvents[1].actual, "");
  EXPECT_EQ(days[0].dataEvents[1].alertState, 3);
  EXPECT_EQ(days[0].dataEvents[2].actual, "4");
  EXPECT_EQ(days[0].dataEvents[3].alertState, 3);
  // published lists the changed slot indexes in file order.
  EXPECT_EQ(read.published, (std::vector<int>{0, 2}));
}

TEST(CalendarReader, MissingMalformedOrCountlessFilesChangeNothing) {
  TempFolder folder;
  WriteFile(folder / "broken.xml", "<Reflash><Counts><Data_Amount>3</Data_Amount>");
  // The quote file by mistake: no Counts, no Calendar.
  WriteFile(folder / "countless.xml", "<Reflash><News><Title>t</Title></News></Reflash>");
  // A missing file and one cut off mid-element fail to load. A well-formed file without a Counts
  // block loads but changes nothing. None of them clears full.
  for (const char* name : {"absent.xml", "broken.xml", "countless.xml"}) {
    SCOPED_TRACE(name);
    CalendarDays days{};
    days[0].dataCount = 1;
    days[0].dataEvents[0].event = "kept";
    days[0].dataEvents[0].alertState = 1;
    bool full = true;
    const CalendarRead read = ReadCalendarFile(folder / name, days, {kNow, true, full});
    EXPECT_EQ(read.loaded, std::string_view(name) == "countless.xml");
    EXPECT_EQ(days[0].dataCount, 1);
    EXPECT_EQ(days[0].dataEvents[0].event, "kept");
    EXPECT_EQ(days[0].dataEvents[0].alertState, 1);
    EXPECT_TRUE(full);
  }
}

TEST(CalendarTime, DatesAndTimesParseLikeTheFileReaderOrNotAtAll) {
  // The day start ignores a leading blank and anything after the date.
  EXPECT_EQ(CalendarDateStart("2026-12-16"), platform::time::beijing_seconds(2026, 12, 16));
  EXPECT_EQ(CalendarDateStart(" 2026-12-16 20:30"), platform::time::beijing_seconds(2026, 12, 16));
  // Hours and minutes need no leading zeros.
  EXPECT_EQ(CalendarEventTime("2026-12-16", "9:5"), platform::time::beijing_seconds(2026, 12, 16, 9, 5));
  // Wrong separators, a missing day, month 13, day 0 and an oversized year are all refused.
  for (const char* bad : {"", "2026-5", "2026/12/16", "99999999999-1-1", "2026-13-1", "2026-12-0"})
    EXPECT_FALSE(CalendarDateStart(bad)) << bad;
  // A time must be hour:minute, with the hour below 24 and the minute below 60.
  for (const char* bad : {"", "待定", "24:00", "20:60", "20"})
    EXPECT_FALSE(CalendarEventTime("2026-12-16", bad)) << bad;
}

}  // namespace
}  // namespace tolvane::market
