// End to end: the editors of the alert-and-settings window in the real
// tolvane program, driven by its script against the local web peer (and the
// login server for the trade masters): an alert added, saved, shown at the
// next start and deleted; a board row given another symbol; autostart set
// and cleared in the run's own configuration folder; the training text
// previewed and its menu used; the trade-master requests answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/folder/shared_names.h"
#include "platform/system/autostart.h"
#include "tests/client/app/client_run.h"
#include "tests/tools/login-server/login_server_process.h"

namespace {

namespace fs = std::filesystem;
using tolvane::testing::ClientRun;

// The guest entry, then the alert-and-settings window by its hot key; the
// limits wide enough for a test clock ten times as fast as real time.
constexpr const char* kEnter =
    "wait-journal 200000 login.xml\n"
    "click login.xml SettingBtn\n"
    "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n"
    "hotkey alt+s\n";
// The tray menu's exit, which saves config.xml.
constexpr const char* kSavingExit = "answer-menu 退出软件\ntray right\n";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The dump of `skin` that the n-th (from 0) "dump" step of the script wrote.
std::string Dump(const std::string& journal, const std::string& skin, int n = 0) {
  const std::string head = "dump: begin " + skin;
  std::size_t at = journal.find(head);
  for (int i = 0; i < n && at != std::string::npos; ++i) at = journal.find(head, at + 1);
  if (at == std::string::npos) return {};
  const std::size_t end = journal.find("dump: end " + skin, at);
  return journal.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The lines of a dump that show controls of this name.
std::vector<std::string> Lines(const std::string& dump, const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.find(" " + name + " ") != std::string::npos) out.push_back(line);
  return out;
}

std::string Repeat(const std::string& step, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += step;
  return s;
}

class EditorsRun : public ClientRun {
 protected:
  fs::path config() const { return root_ / "app" / "config.xml"; }
  platform::system::Autostart autostart() const {
    return platform::system::Autostart(tolvane::kClientAutostart, root_ / "config" / "autostart");
  }

  // One run of the program with the script; its journal.
  std::string Run(const std::string& script) {
    ++runs_;
    const std::string name = "run" + std::to_string(runs_);
    const pid_t pid = Start(name, script);
    EXPECT_EQ(WaitExit(pid), 0) << ReadJournal(name);
    const std::string journal = ReadJournal(name);
    EXPECT_EQ(journal.find("script: FAILED"), std::string::npos) << journal;
    return journal;
  }

  // The programs and the web peer on a test clock ten times as fast as
  // real time, for the entries' steps.
  bool UseFastWebPeer() {
    UseTestClock("2026-12-16T10:00:00", 10);
    return UseWebPeer();
  }

  int runs_ = 0;
};

TEST_F(EditorsRun, AnAlertAddedInTheEditorIsSavedShownAtTheNextStartAndDeleted) {
  ASSERT_TRUE(UseFastWebPeer());
  // The editor starts on the first board row's bid: cleared, a target above.
  const std::string set_target =
      "click QuilletAlertUI.xml TagPrice\n" + Repeat("key QuilletAlertUI.xml back\n", 8);
  std::string journal = Run(std::string(kEnter) + "click QuilletAlertUI.xml TradeAlert\n" + set_target +
                            "type QuilletAlertUI.xml TagPrice 1.5\n"
                            "click QuilletAlertUI.xml Button_New\n"
                            "dump QuilletAlertUI.xml\n" +
                            kSavingExit);
  std::vector<std::string> rows = Lines(Dump(journal, "QuilletAlertUI.xml"), "p_Line");
  ASSERT_EQ(rows.size(), 1u) << journal;
  EXPECT_NE(rows[0].find("EURUSD"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("1.5"), std::string::npos) << rows[0];
  std::string saved = ReadAll(config());
  EXPECT_NE(saved.find("<AlertCounts>1</AlertCounts>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Rats>EURUSD</Rats>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Price>1.5</Price>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Way>1</Way>"), std::string::npos) << saved;

  // The next start shows it; a second alert below the price, then the first
  // deleted (the box answered OK), then all.
  journal = Run(std::string(kEnter) + "click QuilletAlertUI.xml TradeAlert\n" + "dump QuilletAlertUI.xml\n" +
                set_target +
                "type QuilletAlertUI.xml TagPrice 0.5\n"
                "click QuilletAlertUI.xml Button_New\n"
                "click QuilletAlertUI.xml p_Delete\n"
                "dump QuilletAlertUI.xml\n"
                "click QuilletAlertUI.xml Button_Del\n"
                "dump QuilletAlertUI.xml\n" +
                kSavingExit);
  rows = Lines(Dump(journal, "QuilletAlertUI.xml", 0), "p_Line");
  ASSERT_EQ(rows.size(), 1u) << journal;
  EXPECT_NE(rows[0].find("1.5"), std::string::npos) << rows[0];
  rows = Lines(Dump(journal, "QuilletAlertUI.xml", 1), "p_Line");
  ASSERT_EQ(rows.size(), 1u) << journal;
  EXPECT_NE(rows[0].find("0.5"), std::string::npos) << rows[0];
  EXPECT_NE(journal.find("box: 提醒 | 请确定要删除这条提醒吗？ | 确定"), std::string::npos) << journal;
  EXPECT_NE(journal.find("box: 提醒 | 请确定要删除全部提醒吗？ | 确定"), std::string::npos) << journal;
  EXPECT_TRUE(Lines(Dump(journal, "QuilletAlertUI.xml", 2), "p_Line").empty()) << journal;
  saved = ReadAll(config());
  EXPECT_NE(saved.find("<AlertCounts>0</AlertCounts>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<TradeAlert_child>"), std::string::npos) << saved;
}

TEST_F(EditorsRun, ABoardRowTakesAnotherSymbolAtOnceAndTheChoicesAreSaved) {
  ASSERT_TRUE(UseFastWebPeer());
  const std::string journal =
      Run(std::string(kEnter) + "click QuilletAlertUI.xml VoicePrice\n" +
          "click QuilletAlertUI.xml Currency_1\n" + Repeat("key QuilletAlertUI.xml down\n", 8) +  // XAUUSD
          "click QuilletAlertUI.xml PerDots\n"
          "key QuilletAlertUI.xml down\n"  // 10 points
          "click QuilletAlertUI.xml ButtonVoice_Ok\n"
          "dump UISkin_main.xml\n" +
          kSavingExit);
  const std::string board = Dump(journal, "UISkin_main.xml");
  EXPECT_NE(board.find("\"XAUUSD\""), std::string::npos) << board;
  EXPECT_EQ(board.find("\"EURUSD\""), std::string::npos) << board;
  const std::string saved = ReadAll(config());
  EXPECT_NE(saved.find("<RateSetup>8 1 2 3 4 5 6 7</RateSetup>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<PerDots>10</PerDots>"), std::string::npos) << saved;
}

TEST_F(EditorsRun, AutostartIsSetAndClearedInTheRunsConfigurationFolder) {
  ASSERT_TRUE(UseFastWebPeer());
  const std::string tick = std::string(kEnter) +
                           "click QuilletAlertUI.xml SystemSetup\n"
                           "click QuilletAlertUI.xml Bootallow\n"
                           "click QuilletAlertUI.xml ButtonSetup_Ok\n" +
                           kSavingExit;
  Run(tick);
  ASSERT_EQ(autostart().query(), platform::system::AutostartQuery::present);
  EXPECT_EQ(autostart().program(), fs::canonical(root_ / "app") / "tolvane");

  Run(tick);  // the box was ticked at the opening: the click clears it
  EXPECT_EQ(autostart().query(), platform::system::AutostartQuery::absent);
  EXPECT_FALSE(fs::exists(autostart().entry_file()));

  // A configuration folder whose autostart folder is a file.
  fs::remove_all(root_ / "config" / "autostart");
  std::ofstream(root_ / "config" / "autostart") << "x";
  const std::string journal = Run(tick);
  EXPECT_NE(journal.find("box: 提示 | 无法查询开机启动信息 | 确定"), std::string::npos) << journal;
  EXPECT_NE(journal.find("box: 提示 | 尝试开机启动设置失败！ | 确定"), std::string::npos) << journal;
}

TEST_F(EditorsRun, TheTrainingTextIsPreviewedAndItsMenuUsed) {
  ASSERT_TRUE(UseWebPeer());
  const std::string journal = Run(std::string(kEnter) +
                                  "click QuilletAlertUI.xml TradeTraing\n"
                                  "type QuilletAlertUI.xml TrainText 耐心等待\n"
                                  "click QuilletAlertUI.xml ButtonTrain_Apply\n"
                                  "wait-journal 20000 balloon: 潜意识：\n"
                                  "dump QuilletAlertUI.xml\n"
                                  "right-click QuilletAlertUI.xml TrainText\n"
                                  "wait-journal 20000 window-shown: [menu.xml]\n"
                                  "click menu.xml menu_Help\n"
                                  "wait-journal 20000 window-hidden: [menu.xml]\n" +
                                  std::string(kSavingExit));
  const std::size_t balloon = journal.find("balloon: 潜意识：");
  ASSERT_NE(balloon, std::string::npos) << journal;
  EXPECT_NE(journal.substr(balloon, journal.find('\n', balloon) - balloon).find("耐心等待"),
            std::string::npos);
  const std::vector<std::string> button = Lines(Dump(journal, "QuilletAlertUI.xml"), "ButtonTrain_Apply");
  ASSERT_EQ(button.size(), 1u) << journal;
  EXPECT_NE(button[0].find("请等待..."), std::string::npos) << button[0];
  EXPECT_NE(ReadAll(config()).find("耐心等待"), std::string::npos) << "the text is saved";
}

class TradeMasterRun : public EditorsRun {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorsRun::SetUp());
    for (const char* stale : {"config.xml", "Setup.ini", "hosts.ini"}) fs::remove(root_ / "app" / stale);
    // The client and both peers on a test clock ten times as fast as real
    // time (the script's times are on it).
    UseTestClock("2026-12-16T10:00:00", 10);
    const std::string web = StartWebPeer();
    ASSERT_FALSE(web.empty());
    server_ = std::make_unique<LoginServerProcess>(std::vector<std::string>{"--accounts", LOGIN_ACCOUNTS});
    ASSERT_GT(server_->port(), 0);
    WriteHosts(web, server_->port());
  }
  void TearDown() override {
    EditorsRun::TearDown();
    server_.reset();
  }

  // A member login, the trade masters' page, the steps, then a look at it.
  std::string MemberRun(const std::string& account, const std::string& password, const std::string& steps) {
    return Run(
        "wait-journal 300000 window-shown: [login.xml]\n"
        "type login.xml accountedit " +
        account +
        "\n"
        "type login.xml pwdedit " +
        password +
        "\n"
        "click login.xml loginBtn\n"
        "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n"
        "hotkey alt+s\n"
        "click QuilletAlertUI.xml SystemSetup\n" +
        steps + "sleep 10000\ndump QuilletAlertUI.xml\nquit 0\n");
  }

  std::unique_ptr<LoginServerProcess> server_;
};

TEST_F(TradeMasterRun, ACancelAndAnApplicationReachTheServerAndItsAnswersShow) {
  // alice follows 王老师: the cancel is answered and both labels empty.
  std::string journal = MemberRun("alice", "alice123", "click QuilletAlertUI.xml del_single\n");
  EXPECT_NE(server_->Log().find("sent: 5|1|王老师"), std::string::npos) << server_->Log();
  std::string page = Dump(journal, "QuilletAlertUI.xml");
  ASSERT_EQ(Lines(page, "My_Trader").size(), 1u) << journal;
  EXPECT_NE(Lines(page, "My_Trader")[0].find("My_Trader \"\""), std::string::npos) << page;
  EXPECT_NE(Lines(page, "My_littime")[0].find("My_littime \"\""), std::string::npos) << page;

  // bob follows nobody: 李老师 approves, with the validity of the following.
  journal = MemberRun("bob", "bob456",
                      "click QuilletAlertUI.xml My_Trader\n" + Repeat("key QuilletAlertUI.xml back\n", 8) +
                          "type QuilletAlertUI.xml My_Trader 李老师\n"
                          "click QuilletAlertUI.xml add_single\n");
  EXPECT_NE(server_->Log().find("sent: 4|0|李老师"), std::string::npos) << server_->Log();
  page = Dump(journal, "QuilletAlertUI.xml");
  ASSERT_EQ(Lines(page, "My_Trader").size(), 1u) << journal;
  EXPECT_NE(Lines(page, "My_Trader")[0].find("My_Trader \"李老师\""), std::string::npos) << page;
  EXPECT_NE(Lines(page, "My_littime")[0].find("有效期"), std::string::npos) << page;
}

}  // namespace
