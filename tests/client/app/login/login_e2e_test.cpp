// End to end: the real tolvane program logs in to the real login server (a
// child process on a free port) while the local web peer serves the pages
// and the quote file the login downloads. Each run has its own program
// folder (a copy of the built one), desktop folder, configuration folder,
// journal and script; the test reads the journal, the server's log and the
// files the client leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/client/app/client_run.h"
#include "tests/tools/login-server/login_server_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

constexpr auto kLimit = 90s;
// MD5 of "alice123", as the accounts file and the wire hold it.
constexpr const char* kAliceDigest = "7abdccbea8473767e91378e37850d296";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

// The lines of the last dump of `skin` in the journal (up to the next script step).
std::string LastDump(const std::string& journal, const std::string& skin) {
  const std::string head = "script: dump " + skin;
  const std::size_t at = journal.rfind(head);
  if (at == std::string::npos) return {};
  const std::size_t end = journal.find("script: ", at + head.size());
  return journal.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The value of a key in an INI text, empty when absent.
std::string IniValue(const std::string& ini, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(ini, m, std::regex("(^|\n)" + key + "=([^\r\n]*)"))) return {};
  return m[2].str();
}

// The script's member login: remember the password, type the account and
// password, click the member button.
std::string TypedMemberLogin(const std::string& account, const std::string& password, bool remember = false) {
  std::string s = "wait-journal 300000 window-shown: [login.xml]\n";  // wide enough for a test clock
  if (remember) s += "click login.xml Rememcheck\n";
  s += "type login.xml accountedit " + account + "\n";
  s += "type login.xml pwdedit " + password + "\n";
  s += "click login.xml loginBtn\n";
  return s;
}

class LoginRun : public ClientRun {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ClientRun::SetUp());
    for (const char* stale : {"config.xml", "Setup.ini", "hosts.ini"}) fs::remove(root_ / "app" / stale);
    fs::create_directory(root_ / "config");
    web_address_ = StartWebPeer();
    ASSERT_FALSE(web_address_.empty());
  }
  void TearDown() override {
    ClientRun::TearDown();
    server_.reset();
  }

  // The web peer again, the server and the client from now on on a test
  // clock ten times as fast as real time (the script's times are on it).
  void UseFastClock() {
    UseTestClock("2026-12-16T10:00:00", 10);
    StopWebPeer();
    web_address_ = StartWebPeer();
    ASSERT_FALSE(web_address_.empty());
  }

  // Starts the login server (port 0, the sample accounts) with extra options.
  void StartServer(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--accounts", LOGIN_ACCOUNTS});
    server_ = std::make_unique<LoginServerProcess>(args);
    ASSERT_GT(server_->port(), 0);
    WriteHosts(web_address_, server_->port());
  }

  // Starts the client with a fresh journal for this run.
  void StartClient(const std::string& script) {
    ++runs_;
    client_ = Start(run(), script,
                    {"XDG_CONFIG_HOME=" + (root_ / "config").string(), "HOME=" + root_.string()});
  }

  std::string run() const { return "run" + std::to_string(runs_); }
  fs::path journal() const { return ClientRun::Journal(run()); }
  std::string Journal() const { return ReadAll(journal()); }

  // Waits for `needle` in the journal after the first `after` (from the
  // start when empty).
  bool WaitJournal(const std::string& needle, const std::string& after = {}) const {
    return ClientRun::WaitJournal(run(), needle, after, kLimit);
  }

  // The exit code, -1 when the client did not end in time.
  int WaitExit() { return ClientRun::WaitExit(client_, kLimit); }

  // A login whose main window is up: the script then idles, the test acts.
  void LogInAliceAndWaitForTheMainWindow(const std::string& after = "sleep 120000\nquit 0\n") {
    StartClient(TypedMemberLogin("alice", "alice123") + "wait-journal 600000 window-shown: Tolvane\n" +
                after);
    // The main window is shown and hidden once at start, before the login.
    ASSERT_TRUE(WaitJournal("window-shown: Tolvane [UISkin_main.xml]", "window-shown: [login.xml]")) << Journal() << server_->Log();
    ASSERT_TRUE(server_->WaitForLog("logged in as \"alice\"")) << server_->Log();
  }

  std::string web_address_;
  std::unique_ptr<LoginServerProcess> server_;
  pid_t client_ = 0;
  int runs_ = 0;
};

// The member look, the remembered login and the heartbeat, with the server
// sending each message whole, in two halves, or several in one send.
class MemberLoginRun : public LoginRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(MemberLoginRun, AcceptedLoginShowsTheMemberLookAndRemembersTheProtectedDigest) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  std::vector<std::string> args = {"--heartbeat", "0.5"};
  if (std::string(GetParam()) != "whole") args.push_back(GetParam());
  StartServer(args);
  StartClient(TypedMemberLogin("alice", "alice123", /*remember=*/true) +
              "wait-journal 600000 window-shown: Tolvane\n"
              "sleep 10000\n"
              "dump UISkin_main.xml\n"
              "dump login.xml\n"
              "quit 0\n");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const std::string log = Journal();
  const std::string server_log = server_->Log();
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;

  const std::string main = LastDump(log, "UISkin_main.xml");
  EXPECT_NE(main.find("username \"用户名: alice\" visible"), std::string::npos) << main;
  EXPECT_NE(main.find("Login_btn \"登录\" hidden"), std::string::npos) << main;
  EXPECT_NE(log.find("window-hidden: [login.xml]"), std::string::npos) << log;

  // Heartbeats were answered in the account's name; the digest went only
  // on the wire, never into a log.
  EXPECT_NE(server_log.find("logged in as \"alice\""), std::string::npos) << server_log;
  EXPECT_NE(server_log.find("sent: 19|1|alice"), std::string::npos) << server_log;
  EXPECT_EQ(server_log.find("is not logged in"), std::string::npos) << server_log;
  EXPECT_EQ(server_log.find("unknown type"), std::string::npos) << server_log;
  EXPECT_EQ(log.find(kAliceDigest), std::string::npos);

  // Setup.ini holds the account and the digest protected for this user.
  const std::string ini = ReadAll(root_ / "app" / "Setup.ini");
  EXPECT_EQ(IniValue(ini, "User"), "alice") << ini;
  EXPECT_EQ(IniValue(ini, "Rememcheck"), "1") << ini;
  const std::string password = IniValue(ini, "Password");
  EXPECT_TRUE(password.starts_with("dp1:")) << ini;
  EXPECT_EQ(ini.find(kAliceDigest), std::string::npos) << ini;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "config")) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(ReadAll(entry.path()).find(kAliceDigest), std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ServerSends, MemberLoginRun, ::testing::Values("whole", "--split-sends", "--coalesce-sends"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name == "whole" ? std::string("Whole")
                                                  : name == "--split-sends" ? std::string("Split") : "Coalesced";
                         });

TEST_F(LoginRun, TheKeyboardAloneLogsInTabToThePasswordEnterInIt) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  // The login window opens with the caret in the account; Tab goes on to
  // the password, and Enter there presses the login button.
  std::string script = "wait-journal 300000 window-shown: [login.xml]\n";
  for (const char* k : {"a", "l", "i", "c", "e", "tab", "a", "l", "i", "c", "e", "1", "2", "3", "return"})
    script += std::string("key login.xml ") + k + "\n";
  StartClient(script + "wait-journal 600000 window-shown: Tolvane\nquit 0\n");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  EXPECT_TRUE(server_->WaitForLog("logged in as \"alice\"")) << server_->Log();
  EXPECT_NE(Journal().find("window-hidden: [login.xml]"), std::string::npos) << Journal();
}

TEST_F(LoginRun, RememberedPasswordLogsInAgainWithoutTyping) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  StartClient(TypedMemberLogin("alice", "alice123", /*remember=*/true) +
              "wait-journal 600000 window-shown: Tolvane\nquit 0\n");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  ASSERT_TRUE(IniValue(ReadAll(root_ / "app" / "Setup.ini"), "Password").starts_with("dp1:"));

  // The next start shows the account and the placeholder; the member button
  // alone logs in with the remembered digest.
  StartClient(
      "wait-journal 300000 window-shown: [login.xml]\n"
      "dump login.xml\n"
      "click login.xml loginBtn\n"
      "wait-journal 600000 window-shown: Tolvane\n"
      "dump UISkin_main.xml\n"
      "quit 0\n");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const std::string log = Journal();
  const std::string login = LastDump(log, "login.xml");
  EXPECT_NE(login.find("accountedit \"alice\""), std::string::npos) << login;
  EXPECT_EQ(login.find(kAliceDigest), std::string::npos) << login;
  EXPECT_NE(login.find("Rememcheck \"记住密码\" visible enabled selected"), std::string::npos) << login;
  EXPECT_NE(LastDump(log, "UISkin_main.xml").find("username \"用户名: alice\""), std::string::npos) << log;
  EXPECT_EQ(Count(server_->Log(), "logged in as \"alice\""), 2u) << server_->Log();
}

struct Refusal {
  const char* name;
  const char* account;
  const char* password;
  const char* text;
};

class RefusedLoginRun : public LoginRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedLoginRun, ShowsTheRefusalInLoginStateAndStaysOnTheLoginWindow) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  // The login window is dumped once it shows the verdict.
  StartClient(TypedMemberLogin(GetParam().account, GetParam().password) +
              "wait-journal 600000 login: refused\n"
              "dump login.xml\n"
              "quit 0\n");
  const std::string shown = std::string("LoginState \"") + GetParam().text + "\"";
  ASSERT_TRUE(WaitJournal(shown)) << Journal() << server_->Log();
  EXPECT_NE(server_->Log().find("refused"), std::string::npos) << server_->Log();
  const std::string log = Journal();
  const std::size_t dump = log.rfind("dump: begin login.xml", log.find(shown));
  ASSERT_NE(dump, std::string::npos) << log;
  const std::string login = log.substr(dump, log.find("dump: end login.xml", dump) - dump);
  // Idle again: both buttons work, the main window never came.
  EXPECT_NE(login.find("loginBtn \"登 录\" visible enabled"), std::string::npos) << login;
  EXPECT_NE(login.find("SettingBtn \"游客进入\" visible enabled"), std::string::npos) << login;
  EXPECT_EQ(log.find("window-shown: Tolvane", log.find("window-shown: [login.xml]")), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(EachFlag, RefusedLoginRun,
                         ::testing::Values(Refusal{"WrongPassword", "alice", "wrong99", "密码错误！"},
                                           Refusal{"NoSuchUser", "nobody", "abc123", "用户名不存在！"},
                                           Refusal{"AlreadyOnline", "carol", "carol789", "用户不能重复登录！"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server accepts, then drops the connection before the login window has
// finished: no member look without a session, the window back to idle.
TEST_F(LoginRun, ConnectionLostBeforeTheMainViewReturnsTheLoginWindowToIdle) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer({"--drop-after", "0"});
  // Nothing is journaled when the window goes back to idle: it is dumped
  // every tenth of a second (a second on the fast clock) for as long as the
  // test waits.
  std::string script = TypedMemberLogin("alice", "alice123");
  for (int i = 0; i < 900; ++i) script += "sleep 1000\ndump login.xml\n";
  script += "quit 0\n";
  StartClient(script);
  const std::string shown = "LoginState \"找不到该服务器!\"";
  ASSERT_TRUE(WaitJournal(shown)) << Journal() << server_->Log();
  EXPECT_NE(server_->Log().find("logged in as \"alice\""), std::string::npos) << server_->Log();
  const std::string log = Journal();
  const std::size_t dump = log.rfind("dump: begin login.xml", log.find(shown));
  ASSERT_NE(dump, std::string::npos) << log;
  const std::string login = log.substr(dump, log.find("dump: end login.xml", dump) - dump);
  EXPECT_NE(login.find("loginBtn \"登 录\" visible enabled"), std::string::npos) << login;
  EXPECT_NE(login.find("SettingBtn \"游客进入\" visible enabled"), std::string::npos) << login;
  EXPECT_EQ(log.find("window-shown: Tolvane", log.find("window-shown: [login.xml]")), std::string::npos) << log;
}

TEST_F(LoginRun, WrongThenRightPasswordLogsIn) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  // "alice12" is refused; one more character makes it right.
  StartClient(TypedMemberLogin("alice", "alice12") +
              "wait-journal 600000 login: refused\n"
              "dump login.xml\n"
              "type login.xml pwdedit 3\n"
              "click login.xml loginBtn\n"
              "wait-journal 600000 window-shown: Tolvane\n"
              "dump UISkin_main.xml\n"
              "quit 0\n");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const std::string log = Journal();
  const std::string server_log = server_->Log();
  EXPECT_NE(LastDump(log, "login.xml").find("LoginState \"密码错误！\""), std::string::npos) << log;
  const std::size_t refused = server_log.find("login of \"alice\" refused");
  ASSERT_NE(refused, std::string::npos) << server_log;
  EXPECT_NE(server_log.find("logged in as \"alice\"", refused), std::string::npos) << server_log;
  EXPECT_NE(LastDump(log, "UISkin_main.xml").find("username \"用户名: alice\" visible"), std::string::npos) << log;
}

TEST_F(LoginRun, ServerDropReopensTheLoginWindowForARelogin) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer({"--heartbeat", "1"});
  ASSERT_NO_FATAL_FAILURE(
      LogInAliceAndWaitForTheMainWindow("wait-journal 600000 window-shown: [login.xml]\n"
                                        "dump login.xml\n"
                                        "dump UISkin_main.xml\n"
                                        // The re-login over the running main window.
                                        "click login.xml loginBtn\n"
                                        "wait-journal 600000 window-hidden: [login.xml]\n"
                                        "sleep 10000\n"
                                        "dump UISkin_main.xml\n"
                                        "quit 0\n"));
  // Drop only once the main view is built, so the re-login finds it made.
  ASSERT_TRUE(WaitJournal("window-shown: [PopPrice_UI.xml]", "window-shown: Tolvane [UISkin_main.xml]"))
      << Journal();
  server_->Command("drop");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const std::string log = Journal();
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;

  const std::size_t reopened = log.find("script: dump login.xml");
  ASSERT_NE(reopened, std::string::npos) << log;
  const std::string login = LastDump(log, "login.xml");
  EXPECT_NE(login.find("LoginState \"点击切换到会员登录...\""), std::string::npos) << login;
  EXPECT_NE(login.find("SettingBtn \"关闭\" visible enabled"), std::string::npos) << login;
  EXPECT_NE(login.find("loginBtn \"登 录\" visible enabled"), std::string::npos) << login;
  // Meanwhile the main window went back to the guest look.
  const std::size_t main_at = log.find("script: dump UISkin_main.xml", reopened);
  const std::string main_after_drop = log.substr(main_at, log.find("script: click", main_at) - main_at);
  EXPECT_NE(main_after_drop.find("username \"\""), std::string::npos) << main_after_drop;
  EXPECT_NE(main_after_drop.find("Login_btn \"登录\" visible"), std::string::npos) << main_after_drop;

  // The re-login: the member look again, the main view not built twice.
  EXPECT_EQ(Count(server_->Log(), "logged in as \"alice\""), 2u) << server_->Log();
  const std::string main = LastDump(log, "UISkin_main.xml");
  EXPECT_NE(main.find("username \"用户名: alice\" visible"), std::string::npos) << main;
  const std::string before_relogin = log.substr(0, log.find("script: click login.xml loginBtn", reopened));
  const std::size_t price_windows = Count(before_relogin, "window-shown: [PopPrice_UI.xml]");
  EXPECT_GT(price_windows, 0u) << log;
  EXPECT_EQ(Count(log, "window-shown: [PopPrice_UI.xml]"), price_windows) << log;
}

// Two trade-master events in one send and one split over two sends: each is
// handled exactly once (one beep each), and the settings window's labels and
// the pop-up show what they carried.
TEST_F(LoginRun, TradeMasterEventsCoalescedOrSplitAreEachHandledOnce) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  ASSERT_NO_FATAL_FAILURE(
      LogInAliceAndWaitForTheMainWindow("wait-journal 600000 beep:\n"
                                        "wait-journal 600000 beep:\n"
                                        "wait-journal 600000 beep:\n"
                                        "sleep 20000\n"
                                        "dump QuilletAlertUI.xml\n"
                                        "dump messagebox.xml\n"
                                        "quit 0\n"));
  // The settings window exists once the main view is built.
  ASSERT_TRUE(WaitJournal("window-shown: [PopPrice_UI.xml]")) << Journal();
  server_->Command("together trader-4 trader-6");
  server_->Command("split trader-5");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const std::string log = Journal();
  EXPECT_EQ(Count(log, "beep: "), 3u) << log;
  const std::string settings = LastDump(log, "QuilletAlertUI.xml");
  // 1924991999 is 2031-01-01 07:59:59 in Beijing.
  EXPECT_NE(settings.find("Sys_Littime \"有效期：<c #FF0000>2031年01月01日</c>\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("My_littime \"有效期：<c #FF0000>2031年01月01日</c>\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("Sys_Trader \"<c #0000FF>系统</c>\""), std::string::npos) << settings;
  EXPECT_NE(LastDump(log, "messagebox.xml").find("交易师王老师修改了有效期！"), std::string::npos) << log;
}

// The settings window is built with the validities as dates, so a refused
// application, which shows the stored validity as it is, shows the date too.
TEST_F(LoginRun, ARefusedApplicationShowsTheOwnValidityAsADate) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  ASSERT_NO_FATAL_FAILURE(
      LogInAliceAndWaitForTheMainWindow("wait-journal 600000 beep:\n"
                                        "sleep 10000\n"
                                        "dump QuilletAlertUI.xml\n"
                                        "quit 0\n"));
  ASSERT_TRUE(WaitJournal("window-shown: [PopPrice_UI.xml]")) << Journal();
  server_->Command("push trader-0");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const std::string settings = LastDump(Journal(), "QuilletAlertUI.xml");
  // alice's own trade master is valid until 1893455999, 2030-01-01 in Beijing.
  EXPECT_NE(settings.find("My_littime \"2030年01月01日\""), std::string::npos) << settings;
}

// On a test clock ten times as fast as real time: the three seconds are on
// it.
TEST_F(LoginRun, StopOrderEndsTheClientThreeSecondsLaterWritingItsSettings) {
  ASSERT_NO_FATAL_FAILURE(UseFastClock());
  StartServer();
  ASSERT_NO_FATAL_FAILURE(
      LogInAliceAndWaitForTheMainWindow("wait-journal 600000 window-shown: [messagebox.xml]\n"
                                        "dump messagebox.xml\n"
                                        "sleep 1200000\n"
                                        "quit 0\n"));
  // The main view has read its settings at start-up.
  ASSERT_TRUE(WaitJournal("window-shown: [PopPrice_UI.xml]")) << Journal();
  const auto ordered = std::chrono::steady_clock::now();
  server_->Command("push stop");
  ASSERT_EQ(WaitExit(), 0) << Journal() << server_->Log();
  const auto waited = std::chrono::steady_clock::now() - ordered;
  EXPECT_GE(waited, 290ms);
  EXPECT_LT(waited, 60s);
  EXPECT_TRUE(fs::exists(root_ / "app" / "config.xml")) << Journal();
  const std::string log = Journal();
  EXPECT_NE(log.find("tray-remove: Tolvane"), std::string::npos) << log;
  // The pop-up told the user during those seconds.
  const std::string popup = LastDump(log, "messagebox.xml");
  EXPECT_NE(popup.find("设置为交易师必须先退出软件！"), std::string::npos) << log;
}

}  // namespace
