/*
 * Tests the update descriptor reader, which walks the General section of an XML file and reports
 * events in the order its elements trigger them. The version in Ver is compared with the installed
 * one only when the notes in UpdataText are reached, and only once per file. SoftPer switches the
 * service flag and the Wintertime elements set the winter flags, both through references the
 * caller owns. A missing or unparsable file reports Walked false and changes nothing.
 * CompareVersions and IsNewerVersion are checked on their own.
 */
#include "client/market/update_descriptor_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/market/version_text.h"
#include "platform/text/gbk.h"
#include "tests/client/market/temp_folder.h"

namespace tolvane::market {
namespace {

using test::TempFolder;
using test::WriteFile;
using Events = std::vector<DescriptorEvent>;
// Short names keep the rows of the events table readable.
constexpr auto kStart = DescriptorEvent::kStartUpdater;
constexpr auto kSuspended = DescriptorEvent::kServiceSuspended;

// Every descriptor here is a Config root with a single General section holding the given elements.
std::string Descriptor(const std::string& general) {
  return "<Config><General>" + general + "</General></Config>";
}

// A version of 12 two-byte characters: 24 GBK bytes, cut to 9 characters.
const std::string kLongVer = "版本号一二三四五六七八九";

TEST(UpdateDescriptorReader, ComparesAtTheNotesStartsOnceAndSwitchesTheService) {
  // The file is declared gb2312 and converted whole, so its Ver 1.0.4 must be decoded through that
  // declaration to compare above 1.0.3.
  const std::string gb2312 =
      platform::text::utf8_to_gbk("<?xml version=\"1.0\" encoding=\"gb2312\"?>" +
                                  Descriptor("<Ver>1.0.4</Ver><UpdataText>修正|新增</UpdataText>"));
  struct Case {
    const char* what;
    std::string installed;
    std::string file;
    Events events;
    // This is false only in the cases whose SoftPer is 0 or 2.
    bool soft_per_after;
  } cases[] = {
      {"equal versions", "1.0.5", Descriptor("<Ver>1.0.5</Ver><UpdataText>a|b</UpdataText>"), {}, true},
      {"a newer version", "1.0.5", Descriptor("<Ver>1.0.10</Ver><UpdataText>a</UpdataText>"), {kStart}, true},
      {"an older version offers nothing",
       "1.0.5",
       Descriptor("<Ver>1.0.4</Ver><UpdataText>a</UpdataText>"),
       {},
       true},
      {"an empty version offers nothing",
       "1.0.5",
       Descriptor("<Ver></Ver><UpdataText>a</UpdataText>"),
       {},
       true},
      {"nothing installed: any version",
       "",
       Descriptor("<Ver>0.1</Ver><UpdataText>a</UpdataText>"),
       {kStart},
       true},
      {"declared gb2312", "1.0.3", gb2312, {kStart}, true},
      {"two notes start once",
       "1.0.3",
       Descriptor("<Ver>1.0.4</Ver><UpdataText>a</UpdataText><UpdataText>b</UpdataText>"),
       {kStart},
       true},
      {"notes before Ver", "1.0.3", Descriptor("<UpdataText>a</UpdataText><Ver>1.0.4</Ver>"), {}, true},
      {"no Ver at all",
       "1.0.5",
       Descriptor("<UpdataText>a</UpdataText><Downdload>http://x/p.zip</Downdload>"),
       {},
       true},
      {"suspended, then compared",
       "1.0.3",
       Descriptor("<SoftPer>0</SoftPer><Ver>1.0.4</Ver><UpdataText>a</UpdataText>"),
       {kSuspended, kStart},
       false},
      {"compared, then suspended",
       "1.0.3",
       Descriptor("<Ver>1.0.4</Ver><UpdataText>a</UpdataText><SoftPer>2</SoftPer>"),
       {kStart, kSuspended},
       false},
      {"SoftPer not a number", "1.0.5", Descriptor("<SoftPer>off</SoftPer>"), {}, true},
      {"long GBK Ver is cut like the installed one",
       CutVersion(kLongVer),
       Descriptor("<Ver>" + kLongVer + "</Ver><UpdataText>a</UpdataText>"),
       {},
       true},
      {"signature and package are not the client's",
       "1.0.5",
       Descriptor("<Ver>1.0.5</Ver><PackageSign>c2ln</PackageSign><UpdataText>a</UpdataText>"),
       {},
       true},
  };
  // "notes before Ver" gives no event, because no version is known yet when UpdataText is met.
  // "two notes" gives a single start.
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / "morvask.xml", c.file);
    // soft_per starts true, so only a suspending SoftPer can turn it false. The default
    // WinterFlags must come back unchanged, since no case has a Wintertime element.
    bool soft_per = true;
    WinterFlags winter;
    const auto read = ReadUpdateDescriptor(folder / "morvask.xml", c.installed, soft_per, winter);
    EXPECT_TRUE(read.Walked) << c.what;
    EXPECT_EQ(read.Events, c.events) << c.what;
    EXPECT_EQ(soft_per, c.soft_per_after) << c.what;
    EXPECT_EQ(winter, WinterFlags{}) << c.what;
  }
}

// Parts compare as numbers, so "1.10" is above "1.9" and "007" equals "7". An extra part or
// trailing letters make a version higher. "1.100000000000000000000" ranks above
// "1.99999999999999999999" even though both parts exceed 64 bits.
TEST(VersionOrder, NumbersCompareAsNumbersAndALongerVersionIsHigher) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"1.10", "1.9", 1},
      {"1.2.0", "1.2", 1},
      {"9.9.9", "1.0.0", 1},
      {"1.02", "1.2", 0},
      {"1.2", "1.2", 0},
      {"0.9.0", "1.0.0", -1},
      {"1.0", "1.0a", -1},
      {"2.0beta", "2.0alpha", 1},
      {"", "1.0", -1},
      {"10", "9", 1},
      {"007", "7", 0},
      {"1.0.0", "1-0-0", 1},
      {"1.99999999999999999999", "1.100000000000000000000", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " against " << c.b;
    // Swapping the arguments must negate the result, so each row is checked in both directions.
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.order) << c.b << " against " << c.a;
  }
  EXPECT_TRUE(IsNewerVersion("1.0.1", "1.0.0"));
  // An empty installed version counts as older than any non-empty one, while two empty versions
  // are equal.
  EXPECT_TRUE(IsNewerVersion("1.0", ""));
  EXPECT_FALSE(IsNewerVersion("", ""));
  EXPECT_FALSE(IsNewerVersion("0.9.0", "1.0.0"));
  EXPECT_FALSE(IsNewerVersion("1.0.0", "1.0.0"));
}

// SoftPer 1 resumes the service without any event.
TEST(UpdateDescriptorReader, SoftPerOneResumesTheService) {
  TempFolder folder;
  WriteFile(folder / "morvask.xml", Descriptor("<SoftPer>1</SoftPer>"));
  bool soft_per = false;
  WinterFlags winter;
  EXPECT_TRUE(ReadUpdateDescriptor(folder / "morvask.xml", "1.0.0", soft_per, winter).Events.empty());
  EXPECT_TRUE(soft_per);
}

// In the first case, Frankfurt 1 makes the first two flags true and New York 0 makes the third
// false. A missing or non-numeric element leaves its flags as they were.
TEST(UpdateDescriptorReader, WinterFlagsFollowTheirElementsAndKeepTheirValueOtherwise) {
  struct Case {
    const char* what;
    std::string general;
    WinterFlags before, after;
  } cases[] = {
      {"Frankfurt winter, New York summer",
       "<Wintertime_Frankfurt>1</Wintertime_Frankfurt>"
       "<Wintertime_NewYork>0</Wintertime_NewYork>",
       {false, false, true},
       {true, true, false}},
      {"no New York element",
       "<Wintertime_Frankfurt>0</Wintertime_Frankfurt>",
       {true, true, true},
       {false, false, true}},
      {"not numbers",
       "<Wintertime_Frankfurt>yes</Wintertime_Frankfurt><Wintertime_NewYork/>",
       {true, true, true},
       {true, true, true}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / "morvask.xml", Descriptor(c.general));
    bool soft_per = true;
    WinterFlags winter = c.before;
    ReadUpdateDescriptor(folder / "morvask.xml", "1.0.0", soft_per, winter);
    EXPECT_EQ(winter, c.after) << c.what;
    EXPECT_TRUE(soft_per) << c.what;
  }
}

TEST(UpdateDescriptorReader, AMissingOrBrokenFileChangesNothing) {
  TempFolder folder;
  // The document is unclosed, so even the SoftPer 0 read before the text ends must not be applied.
  WriteFile(folder / "broken.xml", "<Config><General><SoftPer>0</SoftPer>");
  for (const char* name : {"absent.xml", "broken.xml"}) {
    bool soft_per = true;
    WinterFlags winter{true, true, true};
    const auto read = ReadUpdateDescriptor(folder / name, "1.0.0", soft_per, winter);
    EXPECT_FALSE(read.Walked) << name;
    EXPECT_TRUE(read.Events.empty()) << name;
    EXPECT_TRUE(soft_per) << name;
    EXPECT_EQ(winter, (WinterFlags{true, true, true})) << name;
  }
}

}  // namespace
}  // namespace tolvane::market
