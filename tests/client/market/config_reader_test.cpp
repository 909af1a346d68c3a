/*
 * Exercises ReadConfig, which fills a Settings from the config.xml in a folder and reports in a
 * ConfigReadResult whether the file loaded, whether SoftPath was rewritten and saved, and one
 * composed row per alert that has a Plan. Each test writes a file into a fresh TempFolder, reads
 * it into a Settings and checks fields one by one. Fixture files carry an @FOLDER@ placeholder
 * that is replaced by SoftPathText, so their stored path already matches the folder. Unparsable or
 * out-of-range values are expected to leave the defaults in place, and the alert count to shrink
 * to the entries actually read. The optional name callback changes only the alert descriptions;
 * Rats keeps the symbol code.
 */
#include "client/market/config_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "client/market/config_layout.h"
#include "client/market/config_writer.h"
#include "client/market/symbol_names.h"
#include "platform/text/gbk.h"
#include "tests/client/market/temp_folder.h"

namespace tolvane::market {
namespace {

using test::Fixture;
using test::ReadFile;
using test::Replace;
using test::TempFolder;
using test::WriteFile;

// Name callback for ReadConfig: EURUSD gets a fixed name and any other symbol is wrapped in
// brackets, so XAUUSD becomes [XAUUSD] and a description shows which branch produced it.
std::string DisplayName(std::string_view symbol) { return symbol == "EURUSD" ? "欧元美元" : "[" + std::string(symbol) + "]"; }

// Checks the values a failed read must leave. Fields with a pinned value are compared to literals,
// and the rest to a freshly constructed Settings, so changing those defaults does not break this
// helper. TrainText must stay empty (nullopt), unlike an empty Text element, which gives an empty
// string.
void ExpectDefaults(const Settings& s) {
  const Settings d;
  EXPECT_EQ(s.Ver, "1.0.0");
  EXPECT_TRUE(s.SoftPer);
  EXPECT_EQ(s.NewsKey, d.NewsKey);
  EXPECT_EQ(s.FinanceKey, d.FinanceKey);
  EXPECT_EQ(s.OnlyAlert, d.OnlyAlert);
  EXPECT_EQ(s.VoiceKey, d.VoiceKey);
  EXPECT_EQ(s.AlertTime, 5);
  EXPECT_TRUE(s.VoiceByPoints);
  EXPECT_EQ(s.VoicePointStep, 5);
  EXPECT_EQ(s.VoiceMinuteStep, 1);
  EXPECT_EQ(s.TrainMinutes, 1);
  EXPECT_FALSE(s.TrainText.has_value());
  EXPECT_EQ(s.BoardSetup, DefaultRateSetup());
  EXPECT_EQ(s.AlertCounts, 0);
}

// A missing file and a truncated one both leave every default in place, and the truncated one also
// sets a non-empty Error. Reading never creates config.xml, and it does not rewrite a broken file
// even though that file's SoftPath differs from the folder.
TEST(ConfigReader, MissingOrMalformedFileKeepsTheDefaults) {
  TempFolder folder;
  Settings settings;
  ConfigReadResult result = ReadConfig(folder.path(), settings);
  EXPECT_FALSE(result.Loaded);
  ExpectDefaults(settings);
  EXPECT_FALSE(std::filesystem::exists(folder / "config.xml"));

  // The root element is never closed, so the document fails to parse even though Ver and SoftPath
  // look valid.
  const std::string broken = "<Config><General><Ver>2.0</Ver><SoftPath>/elsewhere/</SoftPath></General>";
  WriteFile(folder / "config.xml", broken);
  result = ReadConfig(folder.path(), settings);
  EXPECT_FALSE(result.Loaded);
  EXPECT_FALSE(result.Error.empty());
  ExpectDefaults(settings);
  EXPECT_EQ(ReadFile(folder / "config.xml"), broken);  // not rewritten by the read
}

// Parameterised on the fixture file name; the suite below runs each test once per name.
class ConfigFixture : public ::testing::TestWithParam<const char*> {};

// The commented twin has comments and a processing instruction between the
// elements; they change nothing.
INSTANTIATE_TEST_SUITE_P(Files, ConfigFixture,
                         ::testing::Values("config_three_alerts.xml", "config_three_alerts_commented.xml"));

TEST_P(ConfigFixture, FileOfTheLayoutFillsSettingsAlertsAndRows) {
  TempFolder folder;
  // @FOLDER@ becomes this folder's SoftPathText, so the stored SoftPath already matches and the
  // read must not rewrite the file; the byte comparison below checks that.
  const std::string bytes = Replace(ReadFile(Fixture(GetParam())), "@FOLDER@", SoftPathText(folder.path()));
  WriteFile(folder / "config.xml", bytes);
  Settings s;
  const ConfigReadResult result = ReadConfig(folder.path(), s, DisplayName);
  ASSERT_TRUE(result.Loaded);
  EXPECT_TRUE(result.GeneralRead);
  EXPECT_TRUE(result.VerRead);
  EXPECT_FALSE(result.SoftPathRewritten);
  EXPECT_EQ(ReadFile(folder / "config.xml"), bytes);

  EXPECT_EQ(s.Ver, "1.0.3");
  EXPECT_TRUE(s.SoftPer);
  EXPECT_TRUE(s.NewsKey);
  EXPECT_FALSE(s.FinanceKey);
  EXPECT_TRUE(s.OnlyAlert);
  EXPECT_TRUE(s.VoiceKey);
  EXPECT_EQ(s.AlertTime, 10);
  EXPECT_FALSE(s.VoiceByPoints);
  EXPECT_EQ(s.VoicePointStep, 15);
  EXPECT_EQ(s.VoiceMinuteStep, 3);
  EXPECT_EQ(s.TrainMinutes, 5);
  EXPECT_EQ(s.TrainText, "顺势而为\n严格止损");
  // Eight board positions exactly as the fixture lists them. All lie within 0..17, so the reader
  // keeps them rather than falling back to DefaultRateSetup.
  EXPECT_EQ(s.BoardSetup, (RateSetup{8, 1, 2, 3, 4, 5, 6, 17}));

  ASSERT_EQ(s.AlertCounts, 3);
  const AlertEntry& a = s.AlertEntries[0];
  EXPECT_EQ(a.Rats, "EURUSD");
  EXPECT_EQ(a.Price, "1.3050");
  // Target is derived from the Price text as a float, so "1.3050" gives 1.305f, compared with
  // float tolerance.
  EXPECT_FLOAT_EQ(a.Target, 1.305f);
  EXPECT_EQ(a.SoundType, 2);
  EXPECT_TRUE(a.Voice);
  EXPECT_EQ(a.Num, 3);
  EXPECT_EQ(a.Way, -1);
  EXPECT_FALSE(a.Notify);
  EXPECT_TRUE(a.Sms);
  EXPECT_FALSE(a.Alerted);
  // The description starts with DisplayName's result for EURUSD and then shows the price text,
  // while Rats above stays the symbol code.
  EXPECT_EQ(a.Description, "欧元美元目前下跌已突破:1.3050");
  EXPECT_TRUE(s.AlertEntries[1].Alerted);
  // XAUUSD is unknown to DisplayName, so it appears in brackets, and its Plan follows the price
  // after a comma.
  EXPECT_EQ(s.AlertEntries[1].Description, "[XAUUSD]目前上涨已突破:9650.50,计划:突破后做多");
  // The plan holds < and &, which the fixture has to escape as XML; the read gives them back as
  // plain characters.
  EXPECT_EQ(s.AlertEntries[2].Plan, "<注意> & 观望");

  ASSERT_EQ(result.AlertRows.size(), 3u);
  // Each row carries the index of the entry it describes. Every fixture entry has a Plan, so here
  // the indices run 0, 1, 2 with no gaps.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(result.AlertRows[i].Index, i);
  // Row layout: a space, the symbol, the price right-aligned in 10 columns (4 spaces + "1.3050"),
  // the Num right-aligned in 7 columns, then the entry's sound text.
  EXPECT_EQ(result.AlertRows[0].Line, " EURUSD    1.3050      3  Mt4报警音2+语音+短信");
}

TEST(ConfigReader, AlertsAreDescribedByTheirDisplayNames) {
  TempFolder folder;
  WriteFile(folder / "config.xml",
            Replace(ReadFile(Fixture("config_three_alerts.xml")), "@FOLDER@", SoftPathText(folder.path())));
  Settings s;
  // Same fixture with the real symbol-name table: only the description changes, and Rats keeps the
  // code.
  ReadConfig(folder.path(), s, [](std::string_view symbol) { return LookUpSymbolName(symbol).Name; });
  EXPECT_EQ(s.AlertEntries[0].Description, "欧美目前下跌已突破:1.3050");
  EXPECT_EQ(s.AlertEntries[0].Rats, "EURUSD");
}

// Wraps the given children in Config and General, reads that file into a default Settings and
// returns it. The read result is ignored, so a bad fragment simply shows up as defaults.
Settings ReadGeneral(const std::string& children) {
  TempFolder folder;
  WriteFile(folder / "config.xml", "<Config><General>" + children + "</General></Config>");
  Settings s;
  ReadConfig(folder.path(), s);
  return s;
}

// Worked fallbacks from the cases: PerDots -3 gives 5, PerTimes 0 gives 1, Times -1 gives 1 and an
// empty AlertTime gives 5. AlertTime 99999999999 is clamped to INT_MAX instead of overflowing.
// RateSetup must hold exactly eight values in 0..17, otherwise the whole default setup is kept, so
// a single 18 or -1 rejects all eight.
TEST(ConfigReader, TakesOnlyValuesTheWindowCouldProduce) {
  struct Case {
    const char* children;
    std::function<bool(const Settings&)> holds;
  };
  // Flags are on only for 1: SoftPer and OnlyAlert read 0 and 2 as false, "x" leaves the default,
  // and a leading space as in " 1" is accepted. Ver is cut to 19 bytes, so the 22-character
  // version keeps its first 19 characters.
  const Case cases[] = {
      // PerDots as read from 0 up: 0 speaks every move, and is saved as 0.
      {"<PerDots>0</PerDots>", [](const Settings& s) { return s.VoicePointStep == 0; }},
      {"<PerDots>7</PerDots>", [](const Settings& s) { return s.VoicePointStep == 7; }},
      {"<PerDots>-3</PerDots>", [](const Settings& s) { return s.VoicePointStep == 5; }},
      {"<PerDots>20</PerDots>", [](const Settings& s) { return s.VoicePointStep == 20; }},
      {"<PerTimes>0</PerTimes>", [](const Settings& s) { return s.VoiceMinuteStep == 1; }},
      {"<PerTimes>10</PerTimes>", [](const Settings& s) { return s.VoiceMinuteStep == 10; }},
      {"<Times>-1</Times>", [](const Settings& s) { return s.TrainMinutes == 1; }},
      {"<Times>3</Times>", [](const Settings& s) { return s.TrainMinutes == 3; }},
      {"<AlertTime>7</AlertTime>", [](const Settings& s) { return s.AlertTime == 7; }},  // as read
      {"<AlertTime/>", [](const Settings& s) { return s.AlertTime == 5; }},
      {"<AlertTime>30</AlertTime>", [](const Settings& s) { return s.AlertTime == 30; }},
      {"<AlertTime>99999999999</AlertTime>", [](const Settings& s) { return s.AlertTime == INT_MAX; }},
      {"<RateSetup>0 1 2 3 4 5 6 18</RateSetup>",
       [](const Settings& s) { return s.BoardSetup == DefaultRateSetup(); }},
      {"<RateSetup>1 2</RateSetup>", [](const Settings& s) { return s.BoardSetup == DefaultRateSetup(); }},
      {"<RateSetup>-1 1 2 3 4 5 6 7</RateSetup>",
       [](const Settings& s) { return s.BoardSetup == DefaultRateSetup(); }},
      {"<RateSetup>17 16 15 14 13 12 11 10</RateSetup>",
       [](const Settings& s) { return s.BoardSetup == RateSetup{17, 16, 15, 14, 13, 12, 11, 10}; }},
      // A text that is not a number changes nothing, whatever came before it.
      {"<Ver>1.0.0</Ver><NewsKey></NewsKey>", [](const Settings& s) { return !s.NewsKey; }},
      {"<SoftPer>x</SoftPer>", [](const Settings& s) { return s.SoftPer; }},
      {"<SoftPer>0</SoftPer>", [](const Settings& s) { return !s.SoftPer; }},
      {"<SoftPer>2</SoftPer>", [](const Settings& s) { return !s.SoftPer; }},
      {"<OnlyAlert>0</OnlyAlert>", [](const Settings& s) { return !s.OnlyAlert; }},
      {"<OnlyAlert>2</OnlyAlert>", [](const Settings& s) { return !s.OnlyAlert; }},
      {"<OnlyAlert>1</OnlyAlert>", [](const Settings& s) { return s.OnlyAlert; }},
      {"<VoiceType>0</VoiceType>", [](const Settings& s) { return !s.VoiceByPoints; }},
      {"<FinanceKey> 1</FinanceKey>", [](const Settings& s) { return s.FinanceKey; }},
      {"<newskey>1</newskey>", [](const Settings& s) { return !s.NewsKey; }},  // names are case-sensitive
      {"<Text/>", [](const Settings& s) { return s.TrainText == ""; }},
      {"<Ver>1.0.0.1234567890123456</Ver>", [](const Settings& s) { return s.Ver == "1.0.0.1234567890123"; }},
      // Cut on a character boundary: 9 characters of 2 bytes fit in 19.
      {"<Ver>版本一二三四五六七八九</Ver>", [](const Settings& s) { return s.Ver == "版本一二三四五六七"; }},
  };
  // Every case shares one EXPECT, so SCOPED_TRACE prints the failing fragment.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    EXPECT_TRUE(c.holds(ReadGeneral(c.children)));
  }
}

// Builds one alert child with Price "1.3" followed by n, and Num n, so n = 1 gives Price 1.31 and
// Num 1. Extra children go between Num and Plan. Plan comes last, so the row is composed after Num
// is read and shows the new Num.
std::string AlertChild(int n, const std::string& extra = "") {
  return "<TradeAlert_child><Rats>EURUSD</Rats><Price>1.3" + std::to_string(n) + "</Price><Num>" +
         std::to_string(n) + "</Num>" + extra + "<Plan>计划:</Plan></TradeAlert_child>";
}

// Writes the given AlertCounts text and alert markup after General, then reads into the caller's
// Settings, so values set beforehand take part in the read.
ConfigReadResult ReadAlerts(const std::string& count, const std::string& alerts, Settings& s) {
  TempFolder folder;
  WriteFile(folder / "config.xml", "<Config><General><AlertCounts>" + count + "</AlertCounts></General>" + alerts +
                                       "</Config>");
  return ReadConfig(folder.path(), s);
}

// AlertCounts ends as the smaller of the stated count and the children read, capped at ten: 2 of 3
// gives 2, 5 of 3 gives 3 and 20 of 12 gives 10. No TradeAlert, a negative or zero count and an
// empty first child all give 0. The empty first child ends the read even though a valid child
// follows it.
TEST(ConfigReader, AlertCountEndsAsTheEntriesActuallyRead) {
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += AlertChild(i);
  struct Case {
    const char* count;
    std::string alerts;
    int entries;
  };
  const Case cases[] = {
      {"2", "<TradeAlert>" + AlertChild(1) + AlertChild(2) + AlertChild(3) + "</TradeAlert>", 2},
      {"5", "<TradeAlert>" + AlertChild(1) + AlertChild(2) + AlertChild(3) + "</TradeAlert>", 3},
      {"20", "<TradeAlert>" + twelve + "</TradeAlert>", 10},
      {"3", "", 0},
      {"3", "<TradeAlert><TradeAlert_child/>" + AlertChild(2) + "</TradeAlert>", 0},
      {"-4", "<TradeAlert>" + AlertChild(1) + "</TradeAlert>", 0},
      {"0", "<TradeAlert>" + AlertChild(1) + "</TradeAlert>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.count) + " " + c.alerts);
    Settings s;
    const ConfigReadResult result = ReadAlerts(c.count, c.alerts, s);
    EXPECT_EQ(s.AlertCounts, c.entries);
    // ASSERT stops the test here, so the index loop below never reads past the rows.
    ASSERT_EQ(result.AlertRows.size(), static_cast<std::size_t>(c.entries));
    for (int i = 0; i < c.entries; ++i) EXPECT_EQ(result.AlertRows[i].Index, i);
  }
}

// Entry 0 is preloaded with Num 4 so the test can see that its row takes the Num held at the
// moment Plan is read.
TEST(ConfigReader, RowIsComposedWhenPlanIsMetAndOncePerEntry) {
  Settings s;
  s.AlertEntries[0].Num = 4;  // what the entry held before the read
  const std::string alerts =
      "<TradeAlert>"
      "<TradeAlert_child><Rats>EURUSD</Rats><Price>1.2</Price><Plan>计划:</Plan><Num>9</Num></"
      "TradeAlert_child>"
      "<TradeAlert_child><Rats>GBPUSD</Rats><Price>1.6</Price><Num>2</Num><Way>0</Way>"
      "<SoundType>7</SoundType></TradeAlert_child>"
      "<TradeAlert_child><Rats>USDJPY</Rats><Price>80</Price><Plan>a</Plan><Num>5</Num><Plan>b</Plan>"
      "</TradeAlert_child>"
      "</TradeAlert>";
  // Three children with AlertCounts 3, yet only two rows come back, because the GBPUSD child has
  // no Plan.
  const ConfigReadResult result = ReadAlerts("3", alerts, s);
  ASSERT_EQ(result.AlertRows.size(), 2u);
  // Plan before Num: the row shows the Num of before, the entry the new one.
  EXPECT_EQ(s.AlertEntries[0].Num, 9);
  EXPECT_EQ(result.AlertRows[0].Line, " EURUSD       1.2      4        Mt4报警音1");
  // No Plan: the entry is read and stays in use, but gets neither a
  // description nor a row; its sound type is kept as read.
  EXPECT_EQ(s.AlertCounts, 3);
  EXPECT_EQ(s.AlertEntries[1].Rats, "GBPUSD");
  EXPECT_EQ(s.AlertEntries[1].SoundType, 7);
  EXPECT_EQ(s.AlertEntries[1].Description, "");
  // The second row belongs to entry 2, so row indices skip the entries that have no Plan.
  EXPECT_EQ(result.AlertRows[1].Index, 2);
  // Two Plans: still one row, composed from the later one.
  EXPECT_EQ(s.AlertEntries[2].Description, "USDJPY目前下跌已突破:80,b");
  // Num 5 is read before the second Plan, so the row shows 5, and the price "80" is padded with 8
  // spaces to 10 columns.
  EXPECT_EQ(result.AlertRows[1].Line, " USDJPY        80      5        Mt4报警音1");
}

// SoundType 3 and 0 are kept as read but add no sound text. With Voice the row ends in the voice
// text alone, and with neither the row ends in padding only.
TEST(ConfigReader, ASoundTypeWithoutASoundShowsNoSoundText) {
  Settings s;
  const ConfigReadResult result =
      ReadAlerts("2",
                 "<TradeAlert>" + AlertChild(1, "<SoundType>3</SoundType><Voice>1</Voice>") +
                     AlertChild(2, "<SoundType>0</SoundType>") + "</TradeAlert>",
                 s);
  EXPECT_EQ(s.AlertEntries[0].SoundType, 3);
  EXPECT_EQ(s.AlertEntries[1].SoundType, 0);
  ASSERT_EQ(result.AlertRows.size(), 2u);
  EXPECT_EQ(result.AlertRows[0].Line, " EURUSD      1.31      1             +语音");
  // Price "1.32" takes 6 spaces to fill its 10 columns; the 18 trailing spaces are the empty sound
  // part.
  EXPECT_EQ(result.AlertRows[1].Line, " EURUSD      1.32      2" + std::string(18, ' '));
}

// A file saved for another folder and then moved here carries that folder's SoftPath. The read
// rewrites it to this folder and saves the file, which SoftPathRewritten and FixupSaved report.
TEST(ConfigReader, MovedFolderRewritesSoftPathInPlace) {
  TempFolder folder;
  TempFolder other;
  Settings saved;
  saved.Ver = "1.2.0";
  saved.AlertCounts = 1;
  saved.AlertEntries[0].Rats = "EURUSD";
  saved.AlertEntries[0].Plan = "计划:";
  ASSERT_TRUE(WriteConfig(saved, other.path()));
  // rename moves the only file out of other, so the saved SoftPath still points at other.
  std::filesystem::rename(other / "config.xml", folder / "config.xml");

  Settings s;
  const ConfigReadResult result = ReadConfig(folder.path(), s);
  EXPECT_TRUE(result.SoftPathRewritten);
  EXPECT_TRUE(result.FixupSaved) << result.Error;
  EXPECT_EQ(s.Ver, "1.2.0");
  EXPECT_EQ(s.AlertCounts, 1);
  // Everything else unchanged: the file is what the folder's own save gives.
  EXPECT_EQ(ReadFile(folder / "config.xml"), *BuildConfigDocument(saved, folder.path()).serialize());
  // Exactly one entry in the folder: the rewrite leaves no temporary or backup file beside
  // config.xml.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

  // Read again: nothing left to fix.
  Settings again;
  EXPECT_FALSE(ReadConfig(folder.path(), again).SoftPathRewritten);
}

// A file without SoftPath is never rewritten. A GBK file with a stale SoftPath is rewritten, but
// it keeps its gb2312 declaration, its GBK bytes and its other elements.
TEST(ConfigReader, FileWithoutSoftPathOrInGbkIsKeptAsItIs) {
  TempFolder folder;
  const std::string plain = "<Config><General><Ver>1.1</Ver></General></Config>";
  WriteFile(folder / "config.xml", plain);
  Settings s;
  EXPECT_FALSE(ReadConfig(folder.path(), s).SoftPathRewritten);
  EXPECT_EQ(ReadFile(folder / "config.xml"), plain);

  // A hand-edited file in GBK keeps its encoding through the fix-up.
  const std::string gbk_utf8 =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<Config><General><SoftPath>/old/</SoftPath>"
      "<Text>止损</Text></General></Config>";
  // The text is written in UTF-8 and then converted, so the bytes on disk are GBK and match the
  // declared encoding.
  WriteFile(folder / "config.xml", platform::text::utf8_to_gbk(gbk_utf8));
  Settings g;
  const ConfigReadResult result = ReadConfig(folder.path(), g);
  EXPECT_TRUE(result.FixupSaved) << result.Error;
  EXPECT_EQ(g.TrainText, "止损");
  // Converted back to UTF-8 before searching, because the rewritten file is still GBK.
  const std::string written = platform::text::gbk_to_utf8(ReadFile(folder / "config.xml"));
  EXPECT_NE(written.find("encoding=\"gb2312\""), std::string::npos);
  EXPECT_NE(written.find("<SoftPath>" + SoftPathText(folder.path()) + "</SoftPath>"), std::string::npos);
  EXPECT_NE(written.find("<Text>止损</Text>"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::market
