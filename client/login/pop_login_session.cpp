// The server session of the login window: the member connect and login of
// step 3, and every event of the receive thread, applied on the UI thread.
//
// Each session has a generation number; ending a session from our side moves
// the number on, so events still queued from an old session are dropped and
// a stale receive thread never touches a newer session.

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include "client/base/messages.h"
#include "client/login/pop_login.h"
#include "client/session/order_notice.h"
#include "client/session/outgoing_lines.h"
#include "client/session/server_texts.h"
#include "client/session/validity_date.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/text/gbk.h"

namespace tolvane::shell {

namespace dk = platform::desktop;

namespace {

// Width of the session's name and validity fields (20 bytes with terminator).
constexpr std::size_t kFieldBytes = 19;

// The UI thread handles the session's events for at most this long at a
// time; timers, input and paints come between two slices.
constexpr auto kInboxSlice = std::chrono::milliseconds(16);
// What may wait in the inbox: beyond it the receive thread stops reading and
// the connection holds the rest back.
constexpr std::size_t kInboxBytes = 64 * 1024 * 1024;

std::string Field(std::string_view text) { return platform::text::cut_gbk(text, kFieldBytes); }

// Runs the inbox's events for one slice when nothing else waits, and asks
// for the next slice while events are left.
void ScheduleDrain(dk::Hwnd window, std::shared_ptr<session::SessionInbox> inbox) {
  dk::run_when_idle(window, [window, inbox] {
    if (inbox->Drain(kInboxSlice)) ScheduleDrain(window, inbox);
  });
}

bool IsHeartbeat(std::string_view message) {
  const auto header = session::ParseServerHeader(message);
  return header && header->type == 8 && header->sub_type == 2;
}

}  // namespace

// ---- step 3: connect, start receiving, send the login ----

void PopLogin::StartMemberLogin() {
  const std::string account = account_edit_ != nullptr ? account_edit_->text() : std::string();
  const std::string password = password_edit_ != nullptr ? password_edit_->text() : std::string();
  if (platform::text::gbk_length(account) < 3 || platform::text::gbk_length(password) < 3) {
    steps_.ReturnToIdle("用户名或者密码太短！");
    return;
  }
  if (!session::IsProtocolSafeName(account)) {
    steps_.ReturnToIdle(session::kNameRefusedText);
    return;
  }
  EndSession();
  const std::uint64_t generation = generation_;
  const dk::Hwnd window = hwnd();
  auto inbox = std::make_shared<session::SessionInbox>(kInboxBytes);
  inbox_ = inbox;
  session::SessionCallbacks callbacks;
  callbacks.on_message = [this, window, generation, inbox](const std::string& message) {
    if (IsHeartbeat(message)) {
      dk::run_on_ui(window, [this, generation] { OnServerHeartbeat(generation); });
      return;
    }
    if (inbox->Push([this, generation, message] { OnServerMessage(generation, message); }, message.size()))
      ScheduleDrain(window, inbox);
  };
  callbacks.on_end = [this, window, generation, inbox](session::SessionEnd end) {
    if (inbox->Push([this, generation, end] { OnSessionEnded(generation, end); }, 0))
      ScheduleDrain(window, inbox);
  };
  session_ = session::ServerSession::Create(std::move(callbacks));
  // The connect may take up to its limit: it runs off the UI thread.
  auto session = session_;
  const std::string address = host_.server_address;
  const std::uint16_t port = host_.server_port;
  try {
    std::thread([this, window, generation, session, address, port] {
      const bool connected = session->Connect(address, port).ok;
      dk::run_on_ui(window, [this, generation, connected] { OnConnected(generation, connected); });
    }).detach();
  } catch (const std::system_error&) {
    session_.reset();
    steps_.ReturnToIdle("找不到可用服务器!");
  }
}

void PopLogin::OnConnected(std::uint64_t generation, bool connected) {
  if (generation != generation_ || session_ == nullptr) return;  // abandoned meanwhile
  if (!connected) {
    session_.reset();
    steps_.ReturnToIdle("找不到该服务器!");
    return;
  }
  if (!session_->StartReceiving()) {
    session_.reset();
    steps_.ReturnToIdle("登录初始化失败!");
    return;
  }
  const std::string account = account_edit_ != nullptr ? account_edit_->text() : std::string();
  if (account != state_.user_name) state_.user_name = Field(account);
  if (!placeholder_shown_ || !remembered_digest_) {
    const std::string password = password_edit_ != nullptr ? password_edit_->text() : std::string();
    state_.password_md5 = session::PasswordMd5Of(password);
  } else {
    state_.password_md5 = *remembered_digest_;
  }
  if (remember_ != nullptr && remember_->selected()) settings_.StoreLogin(state_.user_name, state_.password_md5);

  const auto lines = session::ComposeLoginLines(state_.user_name, state_.password_md5);
  if (!lines) {
    steps_.ReturnToIdle(session::kNameRefusedText);
    return;
  }
  awaiting_verdict_ = true;
  dk::set_timer(hwnd(), IDT_VERDICT_WAIT, kVerdictWaitMs);
  // A failed send has run the lost-connection steps: nothing more is sent.
  if (!SendToServer(lines->login)) return;
  SendToServer(lines->check);
}

bool PopLogin::SendToServer(std::string_view wire_bytes) {
  if (session_ == nullptr) return false;  // no session: nothing to lose
  if (session_->Send(wire_bytes)) return true;
  ConnectionLost();
  return false;
}

void PopLogin::CloseSession() { EndSession(); }

PopLogin::~PopLogin() {
  ++generation_;
  if (inbox_ != nullptr) inbox_->Close();
  if (session_ != nullptr) session_->Shutdown();
}

void PopLogin::AbandonLogin() { EndSession(); }

void PopLogin::EndSession() {
  ++generation_;
  if (session_ != nullptr) {
    session_->Shutdown();
    session_.reset();
  }
  // What the old session left waiting is dropped, and its receive thread
  // never waits for room again.
  if (inbox_ != nullptr) {
    inbox_->Close();
    inbox_.reset();
  }
  awaiting_verdict_ = false;
  member_session_ = false;
  if (hwnd() != 0) {
    dk::kill_timer(hwnd(), IDT_VERDICT_WAIT);
    dk::kill_timer(hwnd(), IDT_HEARTBEAT_WATCH);
  }
}

// The connection is gone during a session: before the main view exists the
// window returns to idle like a failed connect; afterwards it reopens for a
// re-login over the main window in its guest look.
void PopLogin::ConnectionLost() {
  EndSession();
  steps_.set_logged_in(false);
  if (!steps_.main_view_started()) {
    steps_.ReturnToIdle("找不到该服务器!");
    return;
  }
  show(dk::ShowCommand::show_normal);
  dk::set_foreground_window(hwnd());
  SendMainCommand(command::kGuestLook);
  ShowState("网络断开，请重新登录...");
  steps_.OnProgress(6);  // the window returns to idle for a re-login
}

void PopLogin::OnSessionEnded(std::uint64_t generation, session::SessionEnd) {
  if (generation != generation_) return;  // we ended it ourselves
  session_.reset();
  if (awaiting_verdict_) {
    awaiting_verdict_ = false;
    dk::kill_timer(hwnd(), IDT_VERDICT_WAIT);
    steps_.set_logged_in(false);
    steps_.ReturnToIdle("找不到该服务器!");
  } else if (member_session_) {
    ConnectionLost();
  }
}

// ---- messages of the server ----

void PopLogin::OnServerMessage(std::uint64_t generation, const std::string& message) {
  if (generation != generation_ || session_ == nullptr) return;
  if (auto event = session::ParseServerMessage(message)) OnEvent(*event);
}

void PopLogin::OnServerHeartbeat(std::uint64_t generation) {
  if (generation != generation_ || session_ == nullptr) return;
  OnHeartbeat();
}

void PopLogin::OnEvent(const session::ServerEvent& event) {
  if (const auto* refused = std::get_if<session::LoginRefused>(&event)) {
    if (!awaiting_verdict_) return;  // a verdict counts only while one is awaited
    if (refused->no_such_user) state_.no_such_user = *refused->no_such_user;
    if (refused->wrong_password) state_.wrong_password = *refused->wrong_password;
    if (refused->already_online) state_.already_online = *refused->already_online;
    state_.login_accepted = false;
    OnVerdict(false, nullptr);
  } else if (const auto* accepted = std::get_if<session::LoginAccepted>(&event)) {
    if (!awaiting_verdict_) return;
    state_.login_accepted = true;
    OnVerdict(true, accepted);
  } else if (std::holds_alternative<session::LoginVerdictUnchanged>(event)) {
    if (!awaiting_verdict_) return;
    OnVerdict(state_.login_accepted, nullptr);
  } else if (const auto* chat = std::get_if<session::ChatPush>(&event)) {
    SendMainCommand(command::kChatLine, 1, chat->chat_line);
  } else if (const auto* notice = std::get_if<session::NoticePush>(&event)) {
    SendMainCommand(command::kServerNotice, 1, notice->notice);
  } else if (std::holds_alternative<session::HeartbeatPush>(event)) {
    OnHeartbeat();
  } else if (const auto* order = std::get_if<session::OrderPush>(&event)) {
    // The sound is posted first: the chat line, sent, renders before the
    // main window takes the sound from its queue.
    const session::OrderNotice notice = session::FormatTradeOrderNotice(order->order_fields);
    if (notice.sound && host_.main_window != 0)
      dk::post(host_.main_window, WM_MAIN_COMMAND, *notice.sound, 0);
    SendMainCommand(command::kChatLine, 0, session::OrderChatLine(order->chat_head, notice.text));
  } else if (const auto* apply = std::get_if<session::ApplyResult>(&event)) {
    OnApplyResult(*apply);
  } else if (const auto* cancel = std::get_if<session::CancelResult>(&event)) {
    OnCancelResult(*cancel);
  } else if (const auto* trader = std::get_if<session::TraderEvent>(&event)) {
    OnTraderEvent(*trader);
  }
}

void PopLogin::OnVerdict(bool accepted, const session::LoginAccepted* fields) {
  awaiting_verdict_ = false;
  dk::kill_timer(hwnd(), IDT_VERDICT_WAIT);
  // The verdict is journaled once the window shows it: the refusal's text
  // with the buttons back, or the login going on.
  if (!accepted) {
    const std::string text =
        session::LoginRefusalText(state_.no_such_user, state_.wrong_password, state_.already_online);
    if (!text.empty()) ShowState(text);
    steps_.set_logged_in(false);  // before the buttons come back
    EndSession();
    steps_.OnProgress(5);
    dk::journal("login", "refused " + text);
    return;
  }
  if (fields != nullptr) {
    if (fields->member_status) state_.member_status = *fields->member_status;
    if (fields->system_trader_name) state_.system_trader_name = Field(*fields->system_trader_name);
    if (fields->system_trader_validity) state_.system_trader_validity = Field(*fields->system_trader_validity);
    if (fields->own_trader_name) state_.own_trader_name = Field(*fields->own_trader_name);
    if (fields->own_trader_validity) state_.own_trader_validity = Field(*fields->own_trader_validity);
  }
  steps_.set_logged_in(true);
  member_session_ = true;
  if (fields != nullptr && fields->chat_line) SendMainCommand(command::kChatLine, 0, *fields->chat_line);
  if (fields != nullptr && fields->notice) SendMainCommand(command::kServerNotice, 0, *fields->notice);
  steps_.OnProgress(3);
  dk::journal("login", "accepted");
}

void PopLogin::OnHeartbeat() {
  if (!host_.member_online || !host_.member_online()) return;
  dk::set_timer(hwnd(), IDT_HEARTBEAT_WATCH, kHeartbeatWatchMs);
  if (auto reply = session::ComposeHeartbeatReply(state_.user_name)) SendToServer(*reply);
}

void PopLogin::OnApplyResult(const session::ApplyResult& result) {
  dk::beep(0);
  if (auto text = session::ApplyResultPopup(result)) ShowPopup(*text);
  if (state_.own_trader_name.empty()) Traders().ShowOwnTrader("");
}

void PopLogin::OnCancelResult(const session::CancelResult& result) {
  dk::beep(0);
  ShowPopup(session::CancelResultPopup(result));
  if (result.outcome == session::CancelOutcome::kCancelled) {
    state_.own_trader_name.clear();
    state_.own_trader_validity.clear();
    Traders().ShowOwnTrader("");
    Traders().ShowOwnTraderValidity("");
    SendMainCommand(command::kOwnTradeMaster, 0, state_.own_trader_name);
  } else if (result.outcome == session::CancelOutcome::kNothingToCancel) {
    Traders().ShowOwnTrader(state_.own_trader_name);
  }
}

void PopLogin::StoreValidityDates() {
  state_.system_trader_validity = Field(session::FormatValidityDate(state_.system_trader_validity));
  state_.own_trader_validity = Field(session::FormatValidityDate(state_.own_trader_validity));
}

void PopLogin::OnTraderEvent(const session::TraderEvent& event) {
  dk::beep(0);
  const auto popup = session::TraderEventPopup(event);
  switch (event.kind) {
    case session::TraderEventKind::kApplicationRefused:
      Traders().ShowOwnTrader(state_.own_trader_name);
      Traders().ShowOwnTraderValidity(state_.own_trader_validity);
      break;
    case session::TraderEventKind::kApplicationAccepted:
      state_.own_trader_name = Field(event.trader_name);
      state_.own_trader_validity = Field(session::FormatValidityDate(event.validity));
      Traders().ShowOwnTrader(state_.own_trader_name);
      Traders().ShowOwnTraderValidity(session::ValidityLabel(state_.own_trader_validity));
      break;
    case session::TraderEventKind::kStopOrder:
      break;
    case session::TraderEventKind::kOwnValidityChanged:
      state_.own_trader_validity = Field(session::FormatValidityDate(event.validity));
      Traders().ShowOwnTraderValidity(session::ValidityLabel(state_.own_trader_validity));
      break;
    case session::TraderEventKind::kSystemValidityChanged:
      state_.system_trader_validity = Field(session::FormatValidityDate(event.validity));
      Traders().ShowSystemTrader(session::kSystemTraderLabel,
                                 session::ValidityLabel(state_.system_trader_validity));
      break;
    case session::TraderEventKind::kSystemTraderRemoved:
      state_.system_trader_validity.clear();
      Traders().ShowSystemTrader(session::kNoSystemTraderLabel, "");
      break;
    default:
      break;
  }
  if (popup) ShowPopup(*popup);
  switch (event.kind) {
    case session::TraderEventKind::kApplicationAccepted:
      SendMainCommand(command::kOwnTradeMaster, 0, state_.own_trader_name);
      SendMainCommand(command::kServerNotice, 1, event.text);
      break;
    case session::TraderEventKind::kStopOrder:
      dk::set_timer(hwnd(), IDT_LOGIN_QUIT, kStopOrderQuitMs);
      break;
    case session::TraderEventKind::kSystemValidityChanged:
      SendMainCommand(command::kSystemTradeMaster, 1);
      break;
    case session::TraderEventKind::kSystemTraderRemoved:
      SendMainCommand(command::kSystemTradeMaster, 0);
      break;
    default:
      break;
  }
}

// ---- other windows ----

void PopLogin::SendMainCommand(std::uint32_t cmd, dk::LParam arg, std::optional<std::string> text) {
  if (host_.main_window == 0) return;
  dk::send(host_.main_window, WM_MAIN_COMMAND, cmd, arg,
           text ? dk::Payload::from_text(std::move(*text)) : dk::Payload{});
}

TraderDisplay& PopLogin::Traders() { return host_.traders != nullptr ? *host_.traders : no_traders_; }

void PopLogin::ShowPopup(std::string_view text) {
  if (host_.show_message) host_.show_message(text);
}

}  // namespace tolvane::shell
