// The member login and the session against the real login server, a child
// process on 127.0.0.1 with a free port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "client/folder/shared_names.h"
#include "client/session/outgoing_lines.h"
#include "login_fixture.h"
#include "login_server_process.h"
#include "platform/desktop/journal.h"
#include "platform/files/profile_file.h"
#include "platform/kit/option.h"
#include "platform/system/user_protection.h"

namespace login_test {
namespace {

using namespace tolvane;
namespace ps = platform::system;

class PopLoginSessionTest : public LoginFixture {
 protected:
  // The Setup.ini in the test folder, written directly by some tests before the window opens.
  std::filesystem::path Ini() { return folder_ / "Setup.ini"; }
  // Both the command number and its argument must match.
  bool HasCommand(std::uint32_t number, dk::LParam arg) {
    return std::any_of(main_.commands.begin(), main_.commands.end(),
                       [&](const MainCommand& c) { return c.command == number && c.arg == arg; });
  }
  // Scans from the end, so the newest matching command is returned; null when none was recorded.
  const MainCommand* LastCommand(std::uint32_t number) {
    for (auto it = main_.commands.rbegin(); it != main_.commands.rend(); ++it)
      if (it->command == number) return &*it;
    return nullptr;
  }
  int Count(std::uint32_t number) {
    return static_cast<int>(std::count_if(main_.commands.begin(), main_.commands.end(),
                                          [&](const MainCommand& c) { return c.command == number; }));
  }
  // Sends a chat push and waits until it is rendered: everything the server
  // sent before it has been handled.
  void Sync(LoginServerProcess& server) {
    // The count is taken first because chat lines also come from earlier pushes; only a rise above
    // it proves the new one arrived.
    const int before = Count(command::kChatLine);
    server.Command("push chat");
    ASSERT_TRUE(WaitFor([&] { return Count(command::kChatLine) > before; }));
  }
  // Waits for a line of the server's log while serving the UI loop.
  bool ServerLogged(LoginServerProcess& server, const std::string& text) {
    // The server's log is read again on every pump of WaitFor, up to its 30-second limit.
    return WaitFor([&] { return server.Log().find(text) != std::string::npos; });
  }
  void ExpectLostConnection() {
    // "网络断开，请重新登录..." comes first; the return to idle (code 6) ends
    // the steps with its own text.
    EXPECT_EQ(State(), "点击切换到会员登录...");
    // The guest look is the last thing the main window was asked to do.
    EXPECT_EQ(main_.commands.back().command, command::kGuestLook);
    EXPECT_TRUE(dk::is_visible(login_->hwnd()));
    EXPECT_TRUE(login_->steps().relogin_mode());
    EXPECT_FALSE(login_->steps().logged_in());
    EXPECT_FALSE(login_->session_open());
    // The guest button now carries the close text, as in re-login mode it only hides the window.
    EXPECT_EQ(Control("SettingBtn")->text(), "关闭");
    EXPECT_TRUE(Control("loginBtn")->enabled());
    EXPECT_TRUE(Control("SettingBtn")->enabled());
  }
};

TEST_F(PopLoginSessionTest, AcceptedLoginGivesTheMemberLookAndTheTradeMasters) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  // Ticking the remember box before the login makes the accepted login store the account and the
  // protected digest.
  Click("Rememcheck");
  EnterAs("alice", "alice123");
  // 10 ms more lets the main-start timer fire on the main window.
  Advance(10);
  EXPECT_EQ(main_.main_starts, 1);
  EXPECT_EQ(main_.Find("username")->text(), "用户名: alice");
  EXPECT_FALSE(dk::is_visible(login_->hwnd()));
  EXPECT_TRUE(dk::is_visible(main_.hwnd()));
  // The login's chat line and notice come before the member look.
  ASSERT_GE(main_.commands.size(), 5u);
  EXPECT_EQ(main_.commands[2].command, command::kChatLine);
  EXPECT_EQ(main_.commands[2].arg, 0);
  EXPECT_EQ(main_.commands[2].text, "3|系统|09:00:00|0|0|0|10|15|欢迎登录，祝您交易顺利！");
  EXPECT_EQ(main_.commands[3].command, command::kServerNotice);
  EXPECT_EQ(main_.commands[3].arg, 0);
  EXPECT_EQ(main_.commands[4].command, command::kMemberLook);
  const auto& session = login_->session();
  EXPECT_EQ(session.system_trader_name, "系统信息");
  EXPECT_EQ(session.system_trader_validity, "1924991999");
  EXPECT_EQ(session.own_trader_name, "王老师");
  EXPECT_EQ(session.member_status, 1);
  // Remembered as asked, the digest protected.
  EXPECT_EQ(ps::read_profile_string(Ini(), "Login", "User", 19), "alice");
  const std::string stored = ps::read_profile_string(Ini(), "Login", "Password", 255);
  // Only the key file of the default location for kSuite opens the stored value, and it yields the
  // digest of the typed password.
  EXPECT_EQ(ps::UserProtection(ps::UserProtection::default_key_file(kSuite)).unprotect(stored),
            session::PasswordMd5Of("alice123"));
  EXPECT_TRUE(server.WaitForLog("logged in as \"alice\""));
  // The clear digest never shows up in the server's log.
  EXPECT_EQ(server.Log().find(session::PasswordMd5Of("alice123")), std::string::npos);
}

// The ini already holds the account, a protected digest and the remember flag, so the login button
// goes through without typing.
TEST_F(PopLoginSessionTest, RememberedDigestLogsInWithoutTyping) {
  LoginServerProcess server({"--heartbeat", "0"});
  ps::write_profile_string(Ini(), "Login", "User", "bob");
  ps::write_profile_string(Ini(), "Login", "Password",
                           *ps::UserProtection(ps::UserProtection::default_key_file(kSuite))
                                .protect(session::PasswordMd5Of("bob456")));
  ps::write_profile_string(Ini(), "Login", "Rememcheck", "1");
  ASSERT_NE(Open(server.port()), nullptr);
  RunStepsFrom("loginBtn");
  ASSERT_TRUE(WaitFor([&] { return login_->steps().step() != 3; }));
  EXPECT_EQ(State(), "正在启动软件...");
  EXPECT_TRUE(server.WaitForLog("logged in as \"bob\""));
}

// Each case logs in, expects the refusal text on screen and in the journal, and checks that the
// window is idle with its buttons enabled.
TEST_F(PopLoginSessionTest, RefusalsShowTheirReasonAndReturnToIdle) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  struct Case {
    const char* user;
    const char* password;
    const char* text;
  } cases[] = {
      {"nobody", "nobody1", "用户名不存在！"},
      {"bob", "wrong1", "密码错误！"},
      {"carol", "carol789", "用户不能重复登录！"},
      // A real password that reads like the placeholder is digested too.
      {"bob", "qadne7.4", "密码错误！"},
  };
  for (const auto& c : cases) {
    // The journal mark limits the search to entries written during this case.
    const std::size_t mark = dk::journal_mark();
    ASSERT_TRUE(LoginAs(c.user, c.password)) << c.user;
    EXPECT_EQ(State(), c.text) << c.user;
    EXPECT_TRUE(dk::find_journal(std::string("login: refused ") + c.text, mark)) << c.user;
    EXPECT_FALSE(dk::find_journal("login: accepted", mark)) << c.user;
    EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
    EXPECT_FALSE(login_->steps().logged_in());
    EXPECT_FALSE(login_->session_open());
    EXPECT_TRUE(Control("loginBtn")->enabled());
    EXPECT_TRUE(Control("SettingBtn")->enabled());
    // The session holds the digest of whatever was typed, including the password that looks like
    // the placeholder.
    EXPECT_EQ(login_->session().password_md5, session::PasswordMd5Of(c.password));
  }
  // No refused case ever produced the member look.
  EXPECT_EQ(Count(command::kMemberLook), 0);
  // The right password then goes in.
  const std::size_t mark = dk::journal_mark();
  // After all the refusals, the same window accepts the right password.
  EnterAs("bob", "bob456");
  Advance(10);
  EXPECT_EQ(main_.main_starts, 1);
  EXPECT_TRUE(dk::find_journal("login: accepted", mark));
}

// The heartbeat stays answered until the server stops sending it; then the client reports the loss
// after 40 seconds and re-logs in over the running main window.
TEST_F(PopLoginSessionTest, HeartbeatIsAnsweredAndItsLossRunsTheLostConnectionSteps) {
  LoginServerProcess server({"--heartbeat", "0.2"});
  ASSERT_NE(Open(server.port()), nullptr);
  EnterAs("alice", "alice123");
  // The server has sent its first heartbeat line to alice.
  ASSERT_TRUE(ServerLogged(server, "sent: 19|1|alice"));
  server.Command("heartbeat off");
  ASSERT_TRUE(ServerLogged(server, "command: heartbeat off"));
  // Makes sure the server has handled heartbeat off before the clock is moved.
  Sync(server);
  Advance(39000);
  // 39000 ms is below the 40-second limit, so the session still counts as open.
  EXPECT_TRUE(login_->session_open()) << "40 s pass before the loss is reported";
  // 39000 + 1100 = 40100 ms passes the limit and starts the lost-connection steps.
  Advance(1100);
  ExpectLostConnection();

  // The re-login over the running main window.
  server.Command("heartbeat on");
  // Waits until the server has closed the old connection before the new login.
  ASSERT_TRUE(ServerLogged(server, "closed"));
  EnterAs("alice", "alice123");
  // As the main window already runs, the accepted login ends in the re-login command instead of
  // the member look.
  EXPECT_EQ(main_.commands.back().command, command::kRelogin);
  Advance(10);
  // The main-start timer does not run again on a re-login.
  EXPECT_EQ(main_.main_starts, 1) << "the main view is built once";
  EXPECT_FALSE(login_->steps().relogin_mode());
  EXPECT_FALSE(dk::is_visible(login_->hwnd()));
}

TEST_F(PopLoginSessionTest, ServerDroppingTheSessionRunsTheLostConnectionStepsAtOnce) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  EnterAs("bob", "bob456");
  // A dropped connection is seen on the socket in real time, so no clock advance is needed.
  server.Command("drop");
  ASSERT_TRUE(WaitFor([&] { return login_->steps().relogin_mode(); }));
  ExpectLostConnection();
  // In re-login mode the guest button and the close button only hide.
  Click("SettingBtn");
  EXPECT_FALSE(dk::is_visible(login_->hwnd()));
  // Sent synchronously, as the main window's login button would, to show the window again in
  // re-login mode.
  dk::send(login_->hwnd(), WM_LOGIN_PROGRESS, 6);  // the main window's Login_btn
  EXPECT_TRUE(dk::is_visible(login_->hwnd()));
  EXPECT_EQ(State(), "点击切换到会员登录...");
  // The close button only hides the window; the tray icon stays, so the client keeps running.
  Click("closebtn");
  EXPECT_FALSE(dk::is_visible(login_->hwnd()));
  EXPECT_TRUE(dk::tray_icon(main_.hwnd(), kTrayIconId)) << "the client keeps running";
}

// Three verdict-like lines pushed after login must not affect the session, the steps or the
// trade-master name.
TEST_F(PopLoginSessionTest, StrayVerdictsMidSessionAreIgnored) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  EnterAs("bob", "bob456");
  Advance(10);
  const std::size_t commands = main_.commands.size();
  server.Command("send 0|1|1|x|0|y|0");
  server.Command("send 0|0|1|1|1");
  server.Command("send 0|7");
  const std::size_t mark = dk::journal_mark();
  Sync(server);
  Advance(1000);
  EXPECT_FALSE(dk::find_journal("login: ", mark)) << "no verdict journaled mid-session";
  // The single added command is the chat line from Sync.
  EXPECT_EQ(main_.commands.size(), commands + 1) << "only the chat line";
  EXPECT_EQ(main_.main_starts, 1);
  EXPECT_TRUE(login_->session_open());
  EXPECT_EQ(login_->steps().step(), 2);
  EXPECT_EQ(login_->session().own_trader_name, "");
  EXPECT_FALSE(dk::is_visible(login_->hwnd()));
}

// An order push: its sound is posted before the chat line is sent, so the
// main window renders the line first and then plays the sound.
TEST_F(PopLoginSessionTest, OrderPushesSendTheirChatLineAndThenTheirSound) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  EnterAs("alice", "alice123");
  Advance(10);
  // Index where the commands of this push begin.
  std::size_t first = main_.commands.size();
  server.Command("push order-1-0");
  ASSERT_TRUE(WaitFor([&] { return main_.commands.size() >= first + 2; }));
  EXPECT_EQ(main_.commands[first].command, command::kChatLine);
  EXPECT_EQ(main_.commands[first].arg, 0);
  EXPECT_EQ(main_.commands[first].text,
            "6|王老师|10:01:05|0|0|255|0|12|货币名：EURUSD  操作：买入(BUY)  下单量：0.10\n开仓价：1.10250  "
            "止损：1.09800  止盈：1.11000  仓位风险：2.5%");
  // The second command, 46, is the sound that follows the chat line.
  EXPECT_EQ(main_.commands[first + 1].command, 46u);
  EXPECT_EQ(main_.commands[first + 1].arg, 0);

  // Kind 3 shows the head only and plays nothing; a modification of an
  // unknown operation plays without a text.
  first = main_.commands.size();
  // Two pushes: a kind-3 order and a modification of unknown operation 7; waiting for command 48
  // to arrive once.
  server.Command("push order-3-0 order-5-7");
  ASSERT_TRUE(WaitFor([&] { return Count(48) == 1; }));
  // Exactly three commands: two head-only chat lines and command 48, which comes from the
  // modification.
  ASSERT_EQ(main_.commands.size(), first + 3);
  EXPECT_EQ(main_.commands[first].command, command::kChatLine);
  EXPECT_EQ(main_.commands[first].text, "6|王老师|10:01:05|0|0|255|0|12|");
  EXPECT_EQ(main_.commands[first + 1].command, command::kChatLine);
  EXPECT_EQ(main_.commands[first + 1].text, "6|王老师|10:01:05|0|0|255|0|12|");
}

TEST_F(PopLoginSessionTest, TradeMasterEventsReachTheLabelsThePopupAndTheMainWindow) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  EnterAs("alice", "alice123");
  server.Command("push trader-1 trader-6 trader-7");
  Sync(server);
  EXPECT_EQ(login_->session().own_trader_name, "王老师");
  EXPECT_EQ(login_->session().own_trader_validity, "2031年01月01日");
  EXPECT_EQ(settings_.Find("My_Trader")->text(), "王老师");
  EXPECT_EQ(settings_.Find("My_littime")->text(), "有效期：<c #FF0000>2031年01月01日</c>");
  EXPECT_EQ(settings_.Find("Sys_Trader")->text(), "无");
  EXPECT_EQ(settings_.Find("Sys_Littime")->text(), "");
  ASSERT_EQ(popups_.size(), 3u);
  EXPECT_NE(popups_[0].find("同意了您的申请！"), std::string::npos);
  EXPECT_EQ(popups_[1], "管理员修改了有效期！");
  EXPECT_NE(popups_[2].find("系统交易信息已停止发送。"), std::string::npos);
  const MainCommand* own = LastCommand(command::kOwnTradeMaster);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->text, login_->session().own_trader_name);
  EXPECT_TRUE(HasCommand(command::kServerNotice, 1));
  EXPECT_TRUE(HasCommand(command::kSystemTradeMaster, 1));
  // The newest system trade-master command has argument 0, although an earlier one had 1.
  EXPECT_EQ(LastCommand(command::kSystemTradeMaster)->arg, 0);

  // A cancellation sent by the settings window, and the server's answer.
  ASSERT_TRUE(login_->SendToServer(*session::ComposeCancelTrader(login_->session().own_trader_name)));
  ASSERT_TRUE(WaitFor([&] { return popups_.size() == 4; }));
  EXPECT_NE(popups_[3].find("解除成功！"), std::string::npos);
  EXPECT_EQ(login_->session().own_trader_name, "");
  EXPECT_EQ(settings_.Find("My_Trader")->text(), "");
  EXPECT_EQ(LastCommand(command::kOwnTradeMaster)->text, "");
}

// After the stop push the close is posted three seconds later: 2900 ms gives none, 200 ms more
// gives one with wparam 0.
TEST_F(PopLoginSessionTest, StopOrderQuitsThroughTheMainWindowThreeSecondsLater) {
  LoginServerProcess server({"--heartbeat", "0"});
  ASSERT_NE(Open(server.port()), nullptr);
  EnterAs("bob", "bob456");
  server.Command("push stop");
  ASSERT_TRUE(WaitFor([&] { return !popups_.empty(); }));
  EXPECT_NE(popups_.back().find("软件准备退出..."), std::string::npos);
  Advance(2900);
  EXPECT_TRUE(main_.closes.empty());
  Advance(200);
  EXPECT_EQ(main_.closes, (std::vector<dk::WParam>{0})) << "the exit that writes config.xml";
}

// A peer that accepts the connection and reads the login but never answers.
class SilentPeer {
 public:
  // Listens on a loopback port the system picks (the zeroed address asks for port 0) and accepts
  // one connection on a thread, reading but never writing.
  SilentPeer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    // getsockname returns the port the system chose, which the login window is told to use.
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      peer_ = ::accept(fd_, nullptr, nullptr);
      std::string bytes;
      char buffer[256];
      // Reads until the login line containing 0|0|check has arrived.
      while (bytes.find("0|0|check") == std::string::npos) {
        const ssize_t got = ::recv(peer_, buffer, sizeof buffer, 0);
        // A closed or failed connection also ends the reading, and login_read is set anyway.
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
      }
      login_read = true;
    });
  }
  ~SilentPeer() {
    // Joins the reader before the sockets are closed.
    if (thread_.joinable()) thread_.join();
    ClosePeer();
    ::close(fd_);
  }
  int port() const { return port_; }
  // Setting -1 after closing lets ClosePeer run more than once, including from the destructor.
  void ClosePeer() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
  }
  std::atomic<bool> login_read{false};

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// With no verdict, the login waits at step 3 and then returns to idle with the server-not-found
// text.
TEST_F(PopLoginSessionTest, VerdictThatNeverComesReturnsToIdle) {
  SilentPeer peer;
  ASSERT_NE(Open(peer.port()), nullptr);
  Type("accountedit", "bob");
  Type("pwdedit", "bob456");
  RunStepsFrom("loginBtn");
  ASSERT_TRUE(WaitFor([&] { return peer.login_read.load(); }));
  EXPECT_EQ(State(), "正在登录服务器...");
  // 19000 ms leaves the machine still waiting at step 3.
  Advance(19000);
  EXPECT_EQ(login_->steps().step(), 3);
  // 1100 ms more passes the wait limit, and the failure text appears.
  Advance(1100);
  EXPECT_EQ(State(), "找不到该服务器!");
  EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
  EXPECT_FALSE(login_->session_open());
  EXPECT_TRUE(Control("loginBtn")->enabled());
}

// Closing the connection before a verdict gives the failure text at once, without advancing the
// timer clock.
TEST_F(PopLoginSessionTest, ConnectionClosedBeforeTheVerdictReturnsToIdleAtOnce) {
  SilentPeer peer;
  ASSERT_NE(Open(peer.port()), nullptr);
  Type("accountedit", "bob");
  Type("pwdedit", "bob456");
  RunStepsFrom("loginBtn");
  ASSERT_TRUE(WaitFor([&] { return peer.login_read.load(); }));
  peer.ClosePeer();
  ASSERT_TRUE(WaitFor([&] { return State() == "找不到该服务器!"; }));
  EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
  // The main view never started, so the loss returns to idle instead of re-login, and the guest
  // button keeps its normal text.
  EXPECT_FALSE(login_->steps().relogin_mode()) << "no re-login before the main view exists";
  EXPECT_TRUE(Control("SettingBtn")->enabled());
  EXPECT_NE(Control("SettingBtn")->text(), "关闭");
}

}  // namespace
}  // namespace login_test
