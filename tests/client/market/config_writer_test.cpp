/*
 * Checks that WriteConfig writes back what ReadConfig reads, and that ConfigStore saves only after
 * its one start-up Load. Tests read a fixture or hand-written file into Settings, then write it
 * and compare the bytes with a fixture or read them back into a second Settings. Values the reader
 * accepts but the window cannot produce, such as AlertTime 7, come out in a fixed form. FilesIn
 * counts folder entries to show that no temporary or extra file is left behind.
 */
#include "client/market/config_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "client/market/config_layout.h"
#include "client/market/config_reader.h"
#include "client/market/config_store.h"
#include "tests/client/market/temp_folder.h"

namespace tolvane::market {
namespace {

using test::Fixture;
using test::ReadFile;
using test::Replace;
using test::TempFolder;
using test::WriteFile;

// Counts every entry in the folder, files and directories alike.
std::size_t FilesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ConfigWriter, WritesTheExactLayoutBackByteForByte) {
  TempFolder folder;
  const std::string bytes =
      Replace(ReadFile(Fixture("config_three_alerts.xml")), "@FOLDER@", SoftPathText(folder.path()));
  WriteFile(folder / "config.xml", bytes);
  Settings s;
  ASSERT_TRUE(ReadConfig(folder.path(), s).Loaded);
  // Removed first, so the write cannot pass by leaving the old file in place.
  std::filesystem::remove(folder / "config.xml");

  std::string error;
  ASSERT_TRUE(WriteConfig(s, folder.path(), &error)) << error;
  EXPECT_EQ(ReadFile(folder / "config.xml"), bytes);
  EXPECT_EQ(FilesIn(folder.path()), 1u);  // no temporary file left beside it
}

// Reading the commented fixture and saving it yields the plain fixture byte for byte.
TEST(ConfigWriter, ACommentedFileIsSavedWithEveryAlert) {
  TempFolder folder;
  const std::string soft_path = SoftPathText(folder.path());
  WriteFile(folder / "config.xml",
            Replace(ReadFile(Fixture("config_three_alerts_commented.xml")), "@FOLDER@", soft_path));
  Settings s;
  ASSERT_TRUE(ReadConfig(folder.path(), s).Loaded);
  ASSERT_TRUE(WriteConfig(s, folder.path()));
  // The comments go; the three alerts and everything else stay.
  EXPECT_EQ(ReadFile(folder / "config.xml"),
            Replace(ReadFile(Fixture("config_three_alerts.xml")), "@FOLDER@", soft_path));
}

// AlertTime 7 is read as 7 but written as an empty AlertTime element, while SoundType 3 is written
// back as read.
TEST(ConfigWriter, ValuesTheWindowDoesNotOfferGoBackAsThePartSays) {
  TempFolder folder;
  WriteFile(
      folder / "config.xml",
      "<Config><General><AlertCounts>1</AlertCounts><AlertTime>7</AlertTime></General><TradeAlert>"
      "<TradeAlert_child><Rats>EURUSD</Rats><SoundType>3</SoundType><Plan>计划:</Plan></TradeAlert_child>"
      "</TradeAlert></Config>");
  Settings s;
  ASSERT_TRUE(ReadConfig(folder.path(), s).Loaded);
  ASSERT_TRUE(WriteConfig(s, folder.path()));
  const std::string text = ReadFile(folder / "config.xml");
  EXPECT_NE(text.find("<AlertTime/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<SoundType>3</SoundType>"), std::string::npos) << text;
}

TEST(ConfigWriter, RoundTripKeepsEveryValue) {
  TempFolder folder;
  Settings out;
  out.Ver = "2.1.7";
  out.SoftPer = false;
  out.NewsKey = true;
  out.FinanceKey = true;
  out.OnlyAlert = true;
  out.VoiceKey = true;
  out.AlertTime = 30;
  out.VoiceByPoints = false;
  out.VoicePointStep = 20;
  out.VoiceMinuteStep = 10;
  out.TrainMinutes = 3;
  // A newline, tag-like text, an ampersand and a quote must all survive escaping and the read
  // back.
  out.TrainText = "第一行\n第二行 <b> & \"x\"";
  // Board values at both ends of 0..17, in an order unlike the default.
  out.BoardSetup = {17, 0, 16, 1, 15, 2, 14, 3};
  out.AlertCounts = 2;
  // Target is written as 0 and left out of the loop below, because the read derives it from Price.
  out.AlertEntries[0] = {"XAGUSD", "30.5", 0, 1, 4, 2, true, true, true, true, false, "", "计划:看多"};
  out.AlertEntries[1] = {"CHFJPY", "88.25", 0, -1, 1, 1, false, false, false, false, false, "", "计划:"};
  ASSERT_TRUE(WriteConfig(out, folder.path()));

  Settings in;
  const ConfigReadResult result = ReadConfig(folder.path(), in);
  EXPECT_FALSE(result.SoftPathRewritten);
  EXPECT_EQ(in.Ver, out.Ver);
  EXPECT_EQ(in.SoftPer, out.SoftPer);
  EXPECT_EQ(in.NewsKey, out.NewsKey);
  EXPECT_EQ(in.FinanceKey, out.FinanceKey);
  EXPECT_EQ(in.OnlyAlert, out.OnlyAlert);
  EXPECT_EQ(in.VoiceKey, out.VoiceKey);
  EXPECT_EQ(in.AlertTime, out.AlertTime);
  EXPECT_EQ(in.VoiceByPoints, out.VoiceByPoints);
  EXPECT_EQ(in.VoicePointStep, out.VoicePointStep);
  EXPECT_EQ(in.VoiceMinuteStep, out.VoiceMinuteStep);
  EXPECT_EQ(in.TrainMinutes, out.TrainMinutes);
  EXPECT_EQ(in.TrainText, out.TrainText);
  EXPECT_EQ(in.BoardSetup, out.BoardSetup);
  ASSERT_EQ(in.AlertCounts, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const AlertEntry& a = in.AlertEntries[i];
    const AlertEntry& b = out.AlertEntries[i];
    EXPECT_EQ(a.Rats, b.Rats);
    EXPECT_EQ(a.Price, b.Price);
    EXPECT_EQ(a.Way, b.Way);
    EXPECT_EQ(a.Num, b.Num);
    EXPECT_EQ(a.SoundType, b.SoundType);
    EXPECT_EQ(a.Voice, b.Voice);
    EXPECT_EQ(a.Notify, b.Notify);
    EXPECT_EQ(a.Sms, b.Sms);
    EXPECT_EQ(a.Alerted, b.Alerted);
    EXPECT_EQ(a.Plan, b.Plan);
  }
  // Derived from the Price text "88.25", not from the 0 that was written.
  EXPECT_FLOAT_EQ(in.AlertEntries[1].Target, 88.25f);
}

TEST(ConfigWriter, StartsWithTheRootAndWritesOddValuesAsThePartSays) {
  TempFolder folder;
  Settings s;
  s.AlertTime = 7;       // only reachable by a hand-edited value
  s.AlertCounts = 14;    // never more than ten alerts
  ASSERT_TRUE(WriteConfig(s, folder.path()));
  const std::string text = ReadFile(folder / "config.xml");
  // rfind with start 0 matches only at position 0, so this checks that the file begins with the
  // root, General and Ver.
  EXPECT_EQ(text.rfind("<Config Tolvane=\"Tolvane 外汇交易助手\">\n  <General>\n    <Ver>1.0.0</Ver>\n", 0), 0u);
  EXPECT_NE(text.find("<AlertTime/>"), std::string::npos);
  EXPECT_NE(text.find("<Text/>"), std::string::npos);
  EXPECT_NE(text.find("<RateSetup>0 1 2 3 4 5 6 7</RateSetup>"), std::string::npos);
  std::size_t children = 0;
  // Restarting the search one past each hit counts every child; AlertCounts 14 still gives ten.
  for (auto at = text.find("<TradeAlert_child>"); at != std::string::npos; at = text.find("<TradeAlert_child>", at + 1)) {
    ++children;
  }
  EXPECT_EQ(children, 10u);
}

// Save before Load returns kNotLoaded and leaves the file untouched. Load returns a result only
// the first time, and Save works after it.
TEST(ConfigStore, SavesOnlyAfterTheStartUpRead) {
  TempFolder folder;
  const std::string before = "<Config><General><Ver>1.4</Ver><AlertCounts>1</AlertCounts></General>"
                             "<TradeAlert><TradeAlert_child><Rats>EURUSD</Rats></TradeAlert_child></TradeAlert>"
                             "</Config>";
  WriteFile(folder / "config.xml", before);
  ConfigStore store(folder.path());
  Settings s;
  // An exit during the login: nothing is written over the saved file.
  EXPECT_EQ(store.Save(s), ConfigStore::SaveResult::kNotLoaded);
  EXPECT_EQ(ReadFile(folder / "config.xml"), before);

  const auto first = store.Load(s);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(s.Ver, "1.4");
  EXPECT_EQ(s.AlertCounts, 1);
  EXPECT_TRUE(first->AlertRows.empty());  // no Plan: in use, but without a row
  EXPECT_FALSE(store.Load(s).has_value());  // the start-up read runs once

  EXPECT_EQ(store.Save(s), ConfigStore::SaveResult::kSaved);
  Settings again;
  ReadConfig(folder.path(), again);
  EXPECT_EQ(again.Ver, "1.4");
  EXPECT_EQ(again.AlertCounts, 1);
}

// A truncated file loads as defaults with Loaded false, yet the store may save. The saved file
// reads back, and the damaged one is kept beside it.
TEST(ConfigStore, MalformedFileLeavesDefaultsAndTheExitSaveReplacesIt) {
  TempFolder folder;
  WriteFile(folder / "config.xml", "<Config><General><Ver>9.9");
  ConfigStore store(folder.path());
  Settings s;
  const auto result = store.Load(s);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->Loaded);
  EXPECT_EQ(s.Ver, "1.0.0");
  EXPECT_EQ(store.Save(s), ConfigStore::SaveResult::kSaved);
  Settings again;
  EXPECT_TRUE(ReadConfig(folder.path(), again).Loaded);
  EXPECT_EQ(FilesIn(folder.path()), 2u);  // config.xml and the kept unreadable one
}

// The store's folder does not exist, so Save fails, names config.xml in the error and creates
// nothing in the parent.
TEST(ConfigStore, FailedSaveSaysWhereAndLeavesNoFile) {
  TempFolder folder;
  ConfigStore store(folder / "missing");
  Settings s;
  store.Load(s);
  std::string error;
  EXPECT_EQ(store.Save(s, &error), ConfigStore::SaveResult::kFailed);
  EXPECT_NE(error.find("config.xml"), std::string::npos);
  EXPECT_EQ(FilesIn(folder.path()), 0u);
}

}  // namespace
}  // namespace tolvane::market
