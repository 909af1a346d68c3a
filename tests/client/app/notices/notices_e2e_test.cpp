// End to end: a member logged in to the real login server (a child process
// whose per-session script, tools/login-server/every-notice.script, pushes
// and sends every kind of notice, chat line and order) sees them in the main window of the real tolvane
// program, with their balloons and sounds; then the script clicks the main window's tabs and buttons. The
// test reads the journal: the dumps of the main window, the balloons, sounds, links, the clipboard and the
// boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/client/app/client_run.h"
#include "tests/support/client_suite.h"
#include "tests/tools/login-server/login_server_process.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

// The lines of the first dump after `after` (up to the next script step).
std::string DumpAfter(const std::string& journal, const std::string& after) {
  const std::size_t from = journal.find(after);
  if (from == std::string::npos) return {};
  const std::size_t at = journal.find("script: dump UISkin_main.xml", from);
  if (at == std::string::npos) return {};
  const std::size_t end = journal.find("script: ", at + 10);
  return journal.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The journal's lines of a kind ("balloon", "sound", ...), in order.
std::vector<std::string> Lines(const std::string& journal, const std::string& kind) {
  std::vector<std::string> out;
  std::istringstream in(journal);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(kind + ": ")) out.push_back(line.substr(kind.size() + 2));
  return out;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class NoticesRun : public ClientRun {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ClientRun::SetUp());
    for (const char* stale : {"config.xml", "Setup.ini", "hosts.ini"}) fs::remove(root_ / "app" / stale);
    fs::create_directory(root_ / "config");
    web_ = StartWebPeer();
    ASSERT_FALSE(web_.empty());
  }
  void TearDown() override {
    ClientRun::TearDown();
    server_.reset();
  }

  // The web peer again, the server and the client from now on on a test
  // clock `rate` times as fast as real time (the scripts' times are on it).
  void UseFastClock(int rate) {
    UseTestClock("2026-12-16T10:00:00", rate);
    StopWebPeer();
    web_ = StartWebPeer();
    ASSERT_FALSE(web_.empty());
  }

  // The login server with a script of "SECONDS COMMAND" lines run for each
  // session from its login on (none when empty).
  void StartServer(const std::string& script_file = {}, const std::string& heartbeat_seconds = "0") {
    std::vector<std::string> args = {"--accounts", LOGIN_ACCOUNTS, "--heartbeat", heartbeat_seconds};
    if (!script_file.empty()) args.insert(args.end(), {"--script", script_file});
    server_ = std::make_unique<LoginServerProcess>(args);
    ASSERT_GT(server_->port(), 0);
    WriteHosts(web_, server_->port());
  }

  // The member login of alice, then the rest of the script.
  int RunClient(const std::string& after_login) { return WaitExit(StartClient(after_login)); }
  pid_t StartClient(const std::string& after_login) {
    return Start("run",
                 "wait-journal 300000 window-shown: [login.xml]\n"
                 "type login.xml accountedit alice\n"
                 "type login.xml pwdedit alice123\n"
                 "click login.xml loginBtn\n"
                 "wait-journal 600000 window-shown: Tolvane\n" +
                     after_login + "quit 0\n",
                 {"XDG_CONFIG_HOME=" + (root_ / "config").string(), "HOME=" + root_.string()});
  }

  std::string web_;
  std::unique_ptr<LoginServerProcess> server_;
};

TEST_F(NoticesRun, EveryNoticeChatLineAndOrderTheServerSendsIsShownWithItsBalloonAndSound) {
  const std::string long_body = Repeat("维护", 30);  // 120 GBK bytes
  ASSERT_NO_FATAL_FAILURE(UseFastClock(10));
  StartServer(EVERY_NOTICE_SCRIPT);
  ASSERT_EQ(RunClient("wait-journal 300000 sound: 130\n"
                      "sleep 10000\n"
                      "dump UISkin_main.xml\n"),
            0)
      << ReadJournal("run") << server_->Log();
  const std::string log = ReadJournal("run");
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;

  const std::string dump = DumpAfter(log, "sound: 130");
  // The last notice replaced the others (the login's came first of all);
  // chat lines add up, paragraphs shown as "\r".
  EXPECT_NE(dump.find("TradeAnnouncement \"长公告" + long_body + "\""), std::string::npos) << dump;
  const std::vector<std::string> chat = {
      "系统 说：09:00:00\\r欢迎登录，祝您交易顺利！",  // the login's chat line
      "系统 说：10:00:00\\r今日行情提示：欧元区数据将于17:00公布。",
      "王老师 说：10:01:05\\r货币名：EURUSD  操作：买入(BUY)  下单量：0.10\\r开仓价：1.10250  止损：1.09800  "
      "止盈：1.11000  仓位风险：2.5%",
      "系统 说：10:05:00\\r系统交易提示",
      "王老师 说：10:06:00\\r加仓 http://example.com/plan",
      "王老师 说：10:08:00\\r货币名：GBPUSD  操作：卖出(SELL)  下单量：0.20\\r开仓价：1.27000  止损：1.28000 "
      " "
      "止盈：1.26000  仓位风险：没有设定",
      "王老师 说：10:01:05\\r\\r王老师 说：10:01:05\\r\\r王老师 说：10:01:05\\r货币名：EURUSD  "
      "操作：多单平仓",
  };
  std::size_t at = 0;
  for (const std::string& line : chat) {
    const std::size_t found = dump.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_EQ(dump.find("不显示的种类"), std::string::npos) << dump;

  // Balloons: the notices, each chat line, each trade line (the login's
  // texts come quietly, before the window that knows the tip options).
  const std::vector<std::string> balloons = Lines(log, "balloon");
  for (const char* expected :
       {"系统公告 | 服务器将于本周六凌晨维护两小时。", "系统 | 今日行情提示：欧元区数据将于17:00公布。",
        "系统 | 系统交易提示", "长公告 | 有新消息！"}) {
    EXPECT_NE(std::find(balloons.begin(), balloons.end(), expected), balloons.end()) << expected << "\n"
                                                                                     << log;
  }
  // Sounds: the notices (127), buy (134), sell (133), modification (136),
  // long close (130); kind 3 plays nothing.
  const std::vector<std::string> sounds = Lines(log, "sound");
  for (const char* expected : {"127", "134", "133", "136", "130"})
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), expected), sounds.end()) << expected << "\n" << log;
}

TEST_F(NoticesRun, TheMainWindowsTabsAndButtonsDoWhatTheySay) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock(10));
  StartServer();
  ASSERT_EQ(RunClient("wait-journal 300000 window-shown: [PopPrice_UI.xml]\n"
                      "click UISkin_main.xml Option_Todaydata\n"
                      "dump UISkin_main.xml\n"
                      "click UISkin_main.xml Option_Study\n"
                      "dump UISkin_main.xml\n"
                      "click UISkin_main.xml Option_DataAert\n"
                      "wait-journal 100000 window-shown: [QuilletAlertUI.xml]\n"
                      "dump QuilletAlertUI.xml\n"
                      "click UISkin_main.xml Option_Home\n"
                      "wait-journal 100000 window-hidden: [QuilletAlertUI.xml]\n"
                      "click UISkin_main.xml Mornews\n"
                      "answer-box 确定\n"
                      "click UISkin_main.xml Reg_btn\n"
                      "wait-journal 100000 box: 提醒\n"
                      "click UISkin_main.xml Exit_btn\n"
                      "wait-journal 100000 balloon: Tolvane：\n"),
            0)
      << ReadJournal("run") << server_->Log();
  const std::string log = ReadJournal("run");
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;

  const std::string calendar_page = DumpAfter(log, "script: click UISkin_main.xml Option_Todaydata");
  EXPECT_NE(calendar_page.find("ListUI1"), std::string::npos);
  EXPECT_NE(calendar_page.find("Option_Todaydata \"财经日历\" visible enabled selected"), std::string::npos)
      << calendar_page;
  const std::string study_page = DumpAfter(log, "script: click UISkin_main.xml Option_Study");
  EXPECT_NE(study_page.find("RichEditUI TradeInfo"), std::string::npos);
  EXPECT_NE(study_page.find("Option_Study \"学习\" visible enabled selected"), std::string::npos)
      << study_page;

  EXPECT_NE(log.find("link: " + web_ + "/\n"), std::string::npos) << log;
  EXPECT_NE(
      log.find(
          "clipboard: Tolvane软件,非常好用的交易辅助工具。即时新闻推送，语音报价，强大的交易提醒，完美整合"
          "MT4。下载地址：" +
          web_ + "/quilletdownload.html\n"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("box: 提醒 | 链接复制成功！您可在输入文字时点击右键选择粘贴。感谢您的分享！ | 确定"),
            std::string::npos);
  EXPECT_NE(log.find("balloon: Tolvane： | 软件正在为您实时监控市场动态，点击图标右键菜单退出！"),
            std::string::npos);
}

// A server that floods the member with 200,000 notices: the session hands
// them to the UI thread in slices, so meanwhile every heartbeat is answered,
// the minute tick still fetches the quote file, and a window message from
// another process is answered at once.
TEST_F(NoticesRun, AFloodOfNoticesLeavesTheClientAnswering) {
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized client handles the flood several times slower, and on a
  // loaded machine its answers miss the limits this run sets in real time;
  // the flood is judged in the plain build.
  GTEST_SKIP() << "timed for the plain build";
#endif
  // The client and both peers on a test clock ten times as fast as real
  // time: the server's script, its heartbeats and the minute tick come
  // sooner; the answers to this process are timed in real time.
  ASSERT_NO_FATAL_FAILURE(UseFastClock(10));
  // From 55 s to 79 s after the login on that clock, so the flood is still
  // arriving when the minute tick comes (60 s after the entry) however fast
  // it is handled: 1,000 lines of 200 notices each, then one to know the
  // end by.
  const fs::path script = root_ / "flood.script";
  {
    std::ofstream out(script);
    std::string notices = " push";
    for (int i = 0; i < 200; ++i) notices += " notice";
    for (int i = 0; i < 1000; ++i) out << 55 + i / 40 << notices << "\n";
    out << "80 send 8|1|最后的公告|0|0|255|10|220|到此为止\n";
  }
  StartServer(script.string(), "2");
  const pid_t pid = StartClient("wait-journal 1500000 balloon: 最后的公告\n");
  ASSERT_TRUE(WaitJournal("run", "window-shown: Tolvane")) << ReadJournal("run");
  ASSERT_TRUE(server_->WaitForLog("command: push notice", std::chrono::seconds(90))) << server_->Log();
  const auto quote_fetches = [this] {
    const std::string log = WebLog();
    std::size_t n = 0;
    for (std::size_t at = log.find("/soft/newsquote.xml"); at != std::string::npos;
         at = log.find("/soft/newsquote.xml", at + 1))
      ++n;
    return n;
  };
  const std::size_t fetched_before = quote_fetches();

  // While the notices are handled, messages from this process.
  tolvane_test::JoinClientSuite();
  ::setenv("TOLVANE_DESKTOP", (root_ / "desk").c_str(), 1);
  std::string error;
  ASSERT_TRUE(dk::enable_cross_process(&error)) << error;
  const dk::Hwnd client = dk::find_window("UIMainFrame", "Tolvane");
  ASSERT_NE(client, 0u);
  constexpr std::chrono::milliseconds kAnswerLimit{5000};
  std::vector<std::chrono::milliseconds> answers;
  int answered = 0;
  bool fetched_during = false;
  // The script ends the client once the last notice is shown.
  while (!Ended(pid)) {
    const auto sent = std::chrono::steady_clock::now();
    const dk::SendResult result = dk::send(client, dk::WM_NULL, 0, 0, {}, kAnswerLimit);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ASSERT_NE(result.status, dk::SendResult::Status::timed_out)
        << "no answer within " << kAnswerLimit.count() << " ms";
    // The window goes when the script quits after the last notice; the
    // process ends a moment later.
    if (result.status == dk::SendResult::Status::gone) {
      ASSERT_NE(ReadJournal("run").find("balloon: 最后的公告"), std::string::npos)
          << "the main window went before the last notice";
      break;
    }
    if (answered++ > 0) answers.push_back(took);  // the first one sets up the connection
    fetched_during = fetched_during || quote_fetches() > fetched_before;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  dk::disable_cross_process();
  ASSERT_GT(answers.size(), 10u) << "the flood ended before it could be watched";
  // Answered within 100 ms; a machine shared with other work may hold any
  // thread back now and then, so one in twenty may take up to a second.
  std::sort(answers.begin(), answers.end());
  EXPECT_LT(answers[answers.size() * 95 / 100], std::chrono::milliseconds(100));
  EXPECT_LT(answers.back(), std::chrono::seconds(1));
  EXPECT_TRUE(fetched_during) << "no quote file fetched while the notices were handled\n" << WebLog();

  EXPECT_EQ(WaitExit(pid), 0);
  const std::string server_log = server_->Log();
  // Every heartbeat the server sent before the last notice (one every 2 s
  // from the login to 80 s after it) is answered; the session held. Those
  // sent later wait behind the notices still on their way, and the script
  // ends the client at the last one.
  std::size_t replies = 0;
  for (std::size_t at = server_log.find("sent: 19|1|alice"); at != std::string::npos;
       at = server_log.find("sent: 19|1|alice", at + 1))
    ++replies;
  EXPECT_GE(replies + 3, 80u / 2) << "heartbeats answered: " << replies;
  const std::string log = ReadJournal("run");
  EXPECT_EQ(log.find("网络断开"), std::string::npos);
}

}  // namespace
