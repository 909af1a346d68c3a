// End to end: the real tolvane program with the local web peer and a
// trading-terminal simulator on its desktop. The board takes the
// simulator's Market Watch list and falls back to the delayed quotes when
// the simulator ends; an alert of config.xml fires once its price is passed
// and is told with its sound, its balloon and its spoken description.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/formats/config_layout.h"
#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

// The limits are wide enough for a run on the test clock.
constexpr const char* kEnter =
    "wait-journal 200000 login.xml\n"
    "click login.xml SettingBtn\n"
    "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Journal lines that start with `line`.
int Count(const std::string& journal, const std::string& line) {
  const std::string text = "\n" + journal;
  const std::string needle = "\n" + line;
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class TerminalAlertsRun : public ClientRun {};

TEST_F(TerminalAlertsRun, TheBoardFollowsTheTerminalAndFallsBackWhenItEnds) {
  // On a test clock ten times as fast as real time: the login's steps and
  // the client's reads of the terminal come sooner (the script's times are
  // on it); the simulator ticks in real time.
  UseTestClock("2026-12-16T10:00:00", 10);
  ASSERT_TRUE(UseWebPeer());
  const pid_t terminal = StartTerminal({"--tick-ms", "200"});
  ASSERT_GT(terminal, 0);
  const pid_t client = Start("run", std::string(kEnter) +
                                        "wait-journal 300000 balloon: Tolvane： | mt4服务器已连接！\n"
                                        "sleep 15000\n"
                                        "dump UISkin_main.xml\n"
                                        "wait-journal 600000 当前为延时报价，即时行情请重新连接mt4软件！\n"
                                        "sleep 5000\n"
                                        "dump UISkin_main.xml\n"
                                        "quit 0\n");
  ASSERT_TRUE(WaitJournal("run", "script: dump UISkin_main.xml")) << ReadJournal("run");
  KillTerminal(terminal);
  ASSERT_EQ(WaitExit(client), 0) << ReadJournal("run");

  const std::string journal = ReadJournal("run");
  EXPECT_EQ(Count(journal, "balloon: Tolvane： | mt4服务器已连接！"), 1) << journal;
  const std::size_t first = journal.find("script: dump UISkin_main.xml");
  const std::size_t second = journal.find("script: dump UISkin_main.xml", first + 1);
  ASSERT_NE(second, std::string::npos) << journal;
  // Attached: the simulator's symbols, XAUUSD among them (the delayed
  // board's eight default rows do not hold it).
  const std::string live = journal.substr(first, second - first);
  EXPECT_NE(live.find("TextUI - \"XAUUSD\""), std::string::npos) << live;
  EXPECT_NE(live.find("TextUI - \"GBPUSD\""), std::string::npos) << live;
  // Back on the delayed quotes: their symbols, nothing of the failed read.
  const std::string delayed = journal.substr(second);
  EXPECT_EQ(delayed.find("XXXXXX"), std::string::npos) << delayed;
  EXPECT_EQ(delayed.find("TextUI - \"XAUUSD\""), std::string::npos) << delayed;
  EXPECT_NE(delayed.find("TextUI - \"AUDUSD\""), std::string::npos) << delayed;
}

TEST_F(TerminalAlertsRun, AnAlertFiresWithItsSoundBalloonAndSpeechAndThePanesLoad) {
  // Gold above 1650.50 fires at once against the peer's level (2351.4);
  // RateSetup puts gold on the first row.
  const std::string folder = tolvane::market::SoftPathText(fs::canonical(root_ / "app"));
  std::ofstream(root_ / "app" / "config.xml", std::ios::binary)
      << "<Config Tolvane=\"Tolvane 外汇交易助手\"><General><SoftPath>" << folder
      << "</SoftPath><AlertCounts>1</AlertCounts><RateSetup>8 1 2 3 4 5 6 7</RateSetup></General>"
         "<TradeAlert><TradeAlert_child><Rats>XAUUSD</Rats><Price>1650.50</Price><Alerted>0</Alerted>"
         "<SoundType>1</SoundType><Voice>1</Voice><Num>2</Num><Way>1</Way><Notify>1</Notify><Sms>0</Sms>"
         "<Plan>计划:</Plan></TradeAlert_child></TradeAlert></Config>";
  // On a test clock ten times as fast as real time: the alert checks and the
  // script's times are on it.
  UseTestClock("2026-12-16T10:00:00", 10);
  ASSERT_TRUE(UseWebPeer());
  const pid_t client = Start("run", std::string(kEnter) +
                                        "wait-journal 300000 balloon: 交易提醒：\n"
                                        "sleep 10000\n"
                                        "answer-menu 退出软件\n"
                                        "tray right\n");
  ASSERT_EQ(WaitExit(client), 0) << ReadJournal("run");
  const std::string journal = ReadJournal("run");
  // The sound plays on a job thread of its own: its line has no fixed place.
  const std::size_t sound = journal.find("sound: 109");
  const std::size_t balloon = journal.find("balloon: 交易提醒： | 黄金目前上涨已突破:1650.50");
  const std::size_t speak = journal.find("speak: 黄金目前上涨已突破:1650.50");
  ASSERT_NE(sound, std::string::npos) << journal;
  ASSERT_NE(balloon, std::string::npos) << journal;
  ASSERT_NE(speak, std::string::npos) << journal;
  // Two reports (Num 2), spoken at the first only.
  EXPECT_EQ(Count(journal, "balloon: 交易提醒："), 2) << journal;
  EXPECT_EQ(Count(journal, "speak: 黄金"), 1) << journal;

  // The welcome balloon, then the speech thread's panes and alert-box page.
  const std::size_t welcome = journal.find("balloon: Tolvane v1.0 | 祝您交易顺利！");
  ASSERT_NE(welcome, std::string::npos) << journal;
  EXPECT_NE(journal.find("navigate: Alert_Ad http://", welcome), std::string::npos) << journal;
  EXPECT_NE(journal.find("navigate: Active_LeftAd http://", welcome), std::string::npos) << journal;
  EXPECT_FALSE(ReadAll(root_ / "app" / "info" / "alertbox.html").empty());

  // The saving exit keeps what the reports used up.
  const std::string saved = ReadAll(root_ / "app" / "config.xml");
  EXPECT_NE(saved.find("<Num>0</Num>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Voice>0</Voice>"), std::string::npos) << saved;
}

}  // namespace
