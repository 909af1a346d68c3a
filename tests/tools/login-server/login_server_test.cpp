/*
 * Tests the login server end to end: each test spawns it through LoginServerProcess, connects
 * Client objects built on the real session core to the reported port, logs in against the accounts
 * file, and checks each parsed server event. The server's side is observed through its log and
 * steered with stdin commands and start options such as heartbeat period, split or coalesced
 * sends, drop timers and scripts. The last tests measure idle wakeups and exit codes on signals
 * and on its quit time.
 */
#include <signal.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <unistd.h>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/session/outgoing_lines.h"
#include "client/session/server_message.h"
#include "client/session/server_session.h"
#include "login_server_process.h"
#include "tests/support/thread_wakeups.h"

namespace tolvane::shell {
namespace {

using namespace std::chrono_literals;

// Digests sent at login in place of passwords; the first test also checks that the server log
// never contains one.
const std::string kAliceMd5 = "7abdccbea8473767e91378e37850d296";  // alice123
const std::string kBobMd5 = "3782b671390b01a8b68fe05e8a6ad00b";    // bob456
const std::string kCarolMd5 = "cd06ee7a049f1c342ccd6c0e6575d8b8";  // carol789
const std::string kDaveMd5 = "409db99b8a3b6ab171c78efdb010f038";   // dave000

// The accounts option comes first, and the extra options are appended after it.
std::vector<std::string> Args(std::vector<std::string> extra) {
  std::vector<std::string> args = {"--accounts", TOLVANE_TEST_SOURCE_DIR "/../../../tools/login-server/accounts.txt"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// A client made of the real session core: it records every message and the end.
class Client {
 public:
  // Both callbacks run on the session's receiving thread, so each one takes mutex_ and notifies
  // changed_, which wakes Next and WaitForEnd.
  explicit Client(int port) {
    session_ = session::ServerSession::Create({[this](const std::string& m) { Push(m); },
                                               [this](session::SessionEnd end) {
                                                 std::lock_guard lock(mutex_);
                                                 end_ = end;
                                                 changed_.notify_all();
                                               }});
    const auto connected = session_->Connect("127.0.0.1", static_cast<std::uint16_t>(port));
    EXPECT_TRUE(connected) << connected.error;
    EXPECT_TRUE(session_->StartReceiving());
  }
  // Shutdown and then a bounded wait for the end callback, so the callbacks that capture this are
  // done before the members they touch are destroyed.
  ~Client() {
    session_->Shutdown();
    WaitForEnd();
  }

  void Login(const std::string& name, const std::string& md5) {
    const auto lines = session::ComposeLoginLines(name, md5);
    ASSERT_TRUE(lines);
    ASSERT_TRUE(session_->Send(lines->login));
    ASSERT_TRUE(session_->Send(lines->check));
  }
  bool Send(const std::optional<std::string>& wire) { return wire && session_->Send(*wire); }

  // The next message, in order; nullopt after a generous wait.
  std::optional<std::string> Next(std::chrono::seconds limit = 30s) {
    std::unique_lock lock(mutex_);
    // nullopt on timeout, and also once the session has ended with nothing queued. Messages that
    // arrived before the end are still returned in order.
    if (!changed_.wait_for(lock, limit, [&] { return !messages_.empty() || end_; }) || messages_.empty()) {
      return std::nullopt;
    }
    std::string message = messages_.front();
    messages_.pop_front();
    return message;
  }
  // The event of the next message, which must give one.
  template <typename Event>
  Event NextAs() {
    const auto message = Next();
    EXPECT_TRUE(message) << "no message";
    // A default Event is returned after the recorded failure, so the test can continue and report
    // further mismatches.
    if (!message) return {};
    const auto event = session::ParseServerMessage(*message);
    EXPECT_TRUE(event && std::holds_alternative<Event>(*event)) << "unexpected message " << *message;
    if (!event || !std::holds_alternative<Event>(*event)) return {};
    return std::get<Event>(*event);
  }
  // Skips heartbeats and returns the next other message.
  std::optional<std::string> NextNotHeartbeat() {
    while (auto message = Next()) {
      // "8|2" is the heartbeat wire text; every other message, parsed or not, is returned.
      if (*message != "8|2") return message;
    }
    return std::nullopt;
  }
  std::optional<session::SessionEnd> WaitForEnd(std::chrono::seconds limit = 30s) {
    std::unique_lock lock(mutex_);
    // Gives end_ as it stands, which is nullopt if the limit passed without an end.
    changed_.wait_for(lock, limit, [&] { return end_.has_value(); });
    return end_;
  }

 private:
  void Push(const std::string& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    changed_.notify_all();
  }

  std::shared_ptr<session::ServerSession> session_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> messages_;
  std::optional<session::SessionEnd> end_;
};

TEST(LoginServer, AcceptsAMemberWithTradeMastersChatAndNoticeAndNeverLogsTheDigest) {
  LoginServerProcess server(Args({"--heartbeat", "0"}));
  Client client(server.port());
  client.Login("alice", kAliceMd5);
  const auto accepted = client.NextAs<session::LoginAccepted>();
  EXPECT_EQ(accepted.member_status, 1);
  EXPECT_EQ(accepted.system_trader_name, "系统信息");
  EXPECT_EQ(accepted.system_trader_validity, "1924991999");
  EXPECT_EQ(accepted.own_trader_name, "王老师");
  EXPECT_EQ(accepted.own_trader_validity, "1893455999");
  EXPECT_EQ(accepted.chat_line, "3|系统|09:00:00|0|0|0|10|15|欢迎登录，祝您交易顺利！");
  ASSERT_TRUE(accepted.notice);
  EXPECT_TRUE(accepted.notice->starts_with("系统公告|255|0|70|10|220|"));

  // Waiting for the check line ensures the login line was logged before it. The log must show the
  // withheld placeholder and never the digest itself.
  ASSERT_TRUE(server.WaitForLog("sent: 0|0|check"));
  EXPECT_NE(server.Log().find("sent: 0|alice|<digest withheld>"), std::string::npos);
  EXPECT_EQ(server.Log().find(kAliceMd5), std::string::npos);
}

TEST(LoginServer, RefusesWithEachFlagAndAnswersOtherStatuses) {
  LoginServerProcess server(Args({"--heartbeat", "0"}));
  // Each row sets exactly one refusal flag, and the loop checks that only that flag is set.
  const struct {
    const char* name;
    std::string md5;
    int no_such_user, wrong_password, already_online;
  } refusals[] = {
      {"nobody", kBobMd5, 1, 0, 0},
      {"bob", kAliceMd5, 0, 1, 0},
      {"carol", kCarolMd5, 0, 0, 1},
  };
  for (const auto& r : refusals) {
    // A fresh client for each row; it is destroyed at the end of the iteration, so the earlier
    // connection is closed before the next login.
    Client client(server.port());
    client.Login(r.name, r.md5);
    const auto refused = client.NextAs<session::LoginRefused>();
    EXPECT_EQ(refused.no_such_user, r.no_such_user) << r.name;
    EXPECT_EQ(refused.wrong_password, r.wrong_password) << r.name;
    EXPECT_EQ(refused.already_online, r.already_online) << r.name;
  }

  Client dave(server.port());
  dave.Login("dave", kDaveMd5);
  const auto other_status = dave.NextAs<session::LoginAccepted>();
  EXPECT_EQ(other_status.member_status, 2);
  // Status 2 accepts the login but carries no trader or chat fields.
  EXPECT_FALSE(other_status.system_trader_name || other_status.chat_line);

  // A digest in capitals is the same digest; a second login of a live account is refused.
  Client first(server.port());
  // The first client stays connected while the second logs in, which is what makes bob count as
  // already online. Upper case also checks that digests compare without regard to case.
  first.Login("bob", "3782B671390B01A8B68FE05E8A6AD00B");
  EXPECT_EQ(first.NextAs<session::LoginAccepted>().member_status, 1);
  Client second(server.port());
  second.Login("bob", kBobMd5);
  EXPECT_EQ(second.NextAs<session::LoginRefused>().already_online, 1);
}

TEST(LoginServer, SendsHeartbeatsOnItsPeriodAndLogsTheReplies) {
  // A 0.2 s period; each of three heartbeats is answered, and the log must show the reply.
  LoginServerProcess server(Args({"--heartbeat", "0.2"}));
  Client client(server.port());
  client.Login("bob", kBobMd5);
  client.NextAs<session::LoginAccepted>();
  for (int i = 0; i < 3; ++i) {
    client.NextAs<session::HeartbeatPush>();
    ASSERT_TRUE(client.Send(session::ComposeHeartbeatReply("bob")));
  }
  EXPECT_TRUE(server.WaitForLog("sent: 19|1|bob"));

  server.Command("heartbeat off");
  ASSERT_TRUE(server.WaitForLog("command: heartbeat off"));
  // Each Next(1s) consumes a heartbeat sent before the command took effect. The loop stops at the
  // first full second of silence, and after that two more seconds must stay empty.
  while (client.Next(1s)) {
  }  // heartbeats already on their way
  EXPECT_FALSE(client.Next(2s)) << "a heartbeat after \"heartbeat off\"";
}

TEST(LoginServer, MessagesSplitOverTwoSendsReassemble) {
  // The server splits each message over two sends, so the client must reassemble them.
  LoginServerProcess server(Args({"--heartbeat", "0", "--split-sends"}));
  Client client(server.port());
  client.Login("alice", kAliceMd5);
  EXPECT_EQ(client.NextAs<session::LoginAccepted>().own_trader_name, "王老师");
  server.Command("push notice chat");
  EXPECT_EQ(client.NextAs<session::NoticePush>().notice,
            "系统公告|255|0|70|10|220|服务器将于本周六凌晨维护两小时。");
  EXPECT_TRUE(client.NextAs<session::ChatPush>().chat_line.ends_with("欧元区数据将于17:00公布。"));
}

TEST(LoginServer, MessagesCoalescedInOneSendAreAllHandled) {
  // The 30 s period keeps periodic heartbeats out of the test; only the heartbeats the commands
  // ask for arrive.
  LoginServerProcess server(Args({"--heartbeat", "30", "--coalesce-sends"}));
  Client client(server.port());
  client.Login("bob", kBobMd5);
  client.NextAs<session::LoginAccepted>();
  client.NextAs<session::HeartbeatPush>();  // sent with the verdict, long before its period

  // Two messages in one send must still surface as two separate events, in order.
  server.Command("together heartbeat notice");
  client.NextAs<session::HeartbeatPush>();
  client.NextAs<session::NoticePush>();
  server.Command("split chat");
  client.NextAs<session::ChatPush>();
}

TEST(LoginServer, AnswersApplicationsAndCancellationsWithEachResult) {
  LoginServerProcess server(Args({"--heartbeat", "0"}));
  Client bob(server.port());
  bob.Login("bob", kBobMd5);
  bob.NextAs<session::LoginAccepted>();

  // One row per apply outcome, with the text the result must carry; an empty text means none is
  // expected.
  const struct {
    const char* trader;
    session::ApplyOutcome outcome;
    const char* text;
  } applications[] = {
      {"王老师", session::ApplyOutcome::kAwaitingCertification, ""},
      {"赵老师", session::ApplyOutcome::kCannotAdd, ""},
      {"无名氏", session::ApplyOutcome::kNotFound, "请检查交易师的名称。"},
      {"钱老师", session::ApplyOutcome::kTraderOffline, "钱老师今天休息"},
      {"孙老师", session::ApplyOutcome::kApplicationsForbidden, "暂停接受新的申请"},
  };
  for (const auto& a : applications) {
    ASSERT_TRUE(bob.Send(session::ComposeApplyTrader(a.trader)));
    const auto result = bob.NextAs<session::ApplyResult>();
    EXPECT_EQ(result.outcome, a.outcome) << a.trader;
    EXPECT_EQ(result.text, a.text) << a.trader;
  }

  // Cancelling before any application gives nothing to cancel. The application that follows gets
  // awaiting certification and then the trader's acceptance event.
  ASSERT_TRUE(bob.Send(session::ComposeCancelTrader("李老师")));
  EXPECT_EQ(bob.NextAs<session::CancelResult>().outcome, session::CancelOutcome::kNothingToCancel);

  ASSERT_TRUE(bob.Send(session::ComposeApplyTrader("李老师")));
  EXPECT_EQ(bob.NextAs<session::ApplyResult>().outcome, session::ApplyOutcome::kAwaitingCertification);
  const auto consent = bob.NextAs<session::TraderEvent>();
  EXPECT_EQ(consent.kind, session::TraderEventKind::kApplicationAccepted);
  EXPECT_EQ(consent.trader_name, "李老师");
  EXPECT_FALSE(consent.validity.empty());

  // Applying again to the trader already applied to above gives a duplicate event, and cancelling
  // that still-pending application fails.
  ASSERT_TRUE(bob.Send(session::ComposeApplyTrader("王老师")));
  EXPECT_EQ(bob.NextAs<session::TraderEvent>().kind, session::TraderEventKind::kDuplicateApplication);
  ASSERT_TRUE(bob.Send(session::ComposeCancelTrader("王老师")));
  EXPECT_EQ(bob.NextAs<session::CancelResult>().outcome, session::CancelOutcome::kFailed);
  ASSERT_TRUE(bob.Send(session::ComposeCancelTrader("李老师")));
  const auto cancelled = bob.NextAs<session::CancelResult>();
  EXPECT_EQ(cancelled.outcome, session::CancelOutcome::kCancelled);
  EXPECT_EQ(cancelled.text, "已解除与李老师的跟随关系。");
}

TEST(LoginServer, PlaysEveryPushOfItsScriptAsAClassifiedEvent) {
  LoginServerProcess server(Args({"--heartbeat", "0"}));
  Client client(server.port());
  client.Login("alice", kAliceMd5);
  client.NextAs<session::LoginAccepted>();
  server.Command("push all stop");

  int chats = 0, notices = 0, heartbeats = 0, orders = 0, events = 0;
  bool stop_order = false;
  // 34 is the script's total: 1 chat + 1 notice + 1 heartbeat + 23 orders + 8 trader events. Every
  // message must parse into some event.
  for (int i = 0; i < 34; ++i) {
    const auto message = client.Next();
    ASSERT_TRUE(message) << "after " << i << " messages";
    const auto event = session::ParseServerMessage(*message);
    ASSERT_TRUE(event) << *message;
    if (std::holds_alternative<session::ChatPush>(*event)) ++chats;
    if (std::holds_alternative<session::NoticePush>(*event)) ++notices;
    if (std::holds_alternative<session::HeartbeatPush>(*event)) ++heartbeats;
    if (std::holds_alternative<session::OrderPush>(*event)) ++orders;
    if (const auto* trader = std::get_if<session::TraderEvent>(&*event)) {
      ++events;
      // Overwritten on each trader event, so it ends up true only if the last trader event is the
      // stop order.
      stop_order = trader->kind == session::TraderEventKind::kStopOrder;
    }
  }
  EXPECT_EQ(chats, 1);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(heartbeats, 1);
  EXPECT_EQ(orders, 23);
  EXPECT_EQ(events, 8);
  EXPECT_TRUE(stop_order) << "the stop order comes last";
}

TEST(LoginServer, DropsConnectionsOnCommandAndAfterTheirTime) {
  LoginServerProcess server(Args({"--heartbeat", "0"}));
  Client client(server.port());
  client.Login("bob", kBobMd5);
  client.NextAs<session::LoginAccepted>();
  server.Command("drop");
  // The drop command closes the connection from the server side.
  EXPECT_EQ(client.WaitForEnd(), session::SessionEnd::kClosedByServer);

  // A second server drops each connection on its own 0.3 s after login.
  LoginServerProcess timed(Args({"--heartbeat", "0", "--drop-after", "0.3"}));
  Client dropped(timed.port());
  dropped.Login("bob", kBobMd5);
  dropped.NextAs<session::LoginAccepted>();
  EXPECT_EQ(dropped.WaitForEnd(), session::SessionEnd::kClosedByServer);
}

TEST(LoginServer, RunsAScriptForEachSession) {
  // The process id in the name keeps concurrent test runs from sharing one script file.
  const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                       ("login-server-script-" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(script);
    // A comment line, then two timed actions: one at 0.1 s pushing a trader event and one at 0.2 s
    // sending a raw line that must parse as a notice.
    out << "# pushes after login\n0.1 push trader-5\n0.2 send 8|1|脚本|0|0|0|10|15|正文\n";
  }
  LoginServerProcess server(Args({"--heartbeat", "0", "--script", script.string()}));
  Client client(server.port());
  client.Login("alice", kAliceMd5);
  client.NextAs<session::LoginAccepted>();
  const auto event = client.NextAs<session::TraderEvent>();
  EXPECT_EQ(event.kind, session::TraderEventKind::kOwnValidityChanged);
  EXPECT_EQ(event.validity, "1924991999");
  EXPECT_EQ(client.NextAs<session::NoticePush>().notice, "脚本|0|0|0|10|15|正文");
  std::filesystem::remove(script);
}

TEST(LoginServer, IdlesWithoutWakingUpWhenNothingIsDue) {
  // No heartbeat option, so the server's default period applies; a client that is not logged in
  // must still leave it idle.
  LoginServerProcess server(Args({}));
  Client client(server.port());  // connected, not logged in: nothing is due
  ASSERT_TRUE(server.WaitForLog(" connected"));
  // The short sleep lets the server settle after logging the connection before the wakeup count is
  // sampled.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto before = tolvane_test::thread_wakeups(server.pid());
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const auto after = tolvane_test::thread_wakeups(server.pid());
  ASSERT_TRUE(before && after) << "no thread status in /proc";
  // At most one wakeup is allowed in three idle seconds.
  EXPECT_LE(*after - *before, 1) << "woke up in three idle seconds";
}

TEST(LoginServer, EndsCleanlyOnSignalsAndOnItsQuitTime) {
  // Both SIGTERM and SIGINT must give exit status 0 and close the client's session from the server
  // side.
  for (const int signal_number : {SIGTERM, SIGINT}) {
    LoginServerProcess server(Args({}));
    Client client(server.port());
    ASSERT_TRUE(server.WaitForLog(" connected"));
    EXPECT_EQ(server.SignalAndWait(signal_number), 0);
    EXPECT_EQ(client.WaitForEnd(), session::SessionEnd::kClosedByServer);
  }
  // Without --accounts it reads the sample laid out beside the executable.
  LoginServerProcess quitting({"--quit-after", "0.5"});
  // The 0.5 s quit time must end the server on its own with status 0.
  EXPECT_EQ(quitting.WaitForExit(), 0);
}

}  // namespace
}  // namespace tolvane::shell
