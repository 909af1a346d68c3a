// PopLogin: the login window (skin login.xml, class "MenuWnd"). One instance
// lives for the whole process: it greets the user at start, runs the login
// steps (the start-up downloads, then a member connect and login or the
// guest entry), finishes by showing the main window and starting its main
// view once, and later serves the re-login over the running main window. It
// also holds the server session: every event of the receive thread is
// applied here, on the UI thread.
//
// Timers of the window: 120 the login steps, 124 the quit after the
// server's stop order, 125 the 40 s heartbeat watchdog, 126 the verdict wait.
// WM_LOGIN_PROGRESS codes come from the job threads (0/1 page, 2/3 quote
// file) and from the main window (6: reopen for a re-login).
//
// The close button, Alt+F4 and the close message hide the window in
// re-login mode and otherwise end the client; the window is never destroyed
// by them. What the window's own cases leave (messages, other timers,
// notifications) goes to the router of its host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/base/timer_ids.h"
#include "client/login/login_host.h"
#include "client/login/login_settings.h"
#include "client/login/login_steps.h"
#include "client/login/session_state.h"
#include "client/session/server_message.h"
#include "client/session/server_session.h"
#include "client/session/session_inbox.h"
#include "platform/kit/edit.h"
#include "platform/kit/option.h"
#include "platform/kit/popup_window.h"

namespace tolvane::shell {

inline constexpr std::uint32_t kHeartbeatWatchMs = 40000;
inline constexpr std::uint32_t kVerdictWaitMs = 20000;
inline constexpr std::uint32_t kStopOrderQuitMs = 3000;
inline constexpr std::string_view kPasswordPlaceholder = "qadne7.4";
inline constexpr std::string_view kRegisterPath = "/pnzd/member/register.php?lang=cn";

class PopLogin : public platform::kit::PopupWindow, private LoginStepActions {
 public:
  explicit PopLogin(LoginHost host);
  ~PopLogin() override;

  // Creates the 308 x 228 topmost tool window, visible and centred; false
  // when it could not be made.
  bool Create();

  void notify(platform::kit::Notification& n) override;

  // SendToServer: sends wire bytes on the session (outgoing_lines.h); a
  // failed send runs the lost-connection steps. UI thread only.
  bool SendToServer(std::string_view wire_bytes);
  // Ends the session from our side (the exits of the main window).
  void CloseSession();

  const SessionState& session() const { return state_; }
  // The trade masters' validities held from now on as dates: the
  // alert-and-settings window is built with them, and every later writer of
  // My_littime or Sys_Littime shows the date.
  void StoreValidityDates();
  const LoginSteps& steps() const { return steps_; }
  bool session_open() const { return session_ != nullptr; }

 protected:
  std::string skin_file() const override { return "login.xml"; }
  void init_window() override;
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  // LoginStepActions.
  void ShowState(std::string_view text) override;
  void EnableButtons(bool enabled) override;
  void ArmStepTimer(std::uint32_t ms) override;
  void StopStepTimer() override;
  void RequestJob(int job) override;
  void StartMemberLogin() override;
  void AbandonLogin() override;
  void Finish(bool member, bool first_entry) override;
  void PrepareRelogin(bool close_mode) override;

  // The window's own notifications; false for one it leaves to its router.
  bool OnOwnNotification(platform::kit::Notification& n);
  void OnTimer(std::uint32_t id);
  void OnCloseRequest();
  void OnRememberClicked();
  void OnConnected(std::uint64_t generation, bool connected);

  // Session events, on the UI thread; stale generations are dropped. The
  // receive thread hands them over through the inbox, which the UI thread
  // drains in slices; heartbeats pass the inbox by, so however much waits
  // in it they are answered at once.
  void OnServerMessage(std::uint64_t generation, const std::string& message);
  void OnServerHeartbeat(std::uint64_t generation);
  void OnSessionEnded(std::uint64_t generation, SessionEnd end);
  void OnVerdict(bool accepted, const LoginAccepted* fields);
  void OnEvent(const ServerEvent& event);
  void OnHeartbeat();
  void OnApplyResult(const ApplyResult& result);
  void OnCancelResult(const CancelResult& result);
  void OnTraderEvent(const TraderEvent& event);
  void ConnectionLost();
  void EndSession();

  void SendMainCommand(std::uint32_t command, platform::desktop::LParam arg = 0,
                       std::optional<std::string> text = std::nullopt);
  // The host's trade-master display, or one that shows nothing.
  TraderDisplay& Traders();
  void ShowPopup(std::string_view text);

  LoginHost host_;
  TraderDisplay no_traders_;
  LoginSettings settings_;
  LoginSteps steps_;
  SessionState state_;

  platform::kit::Control* close_btn_ = nullptr;
  platform::kit::Control* login_btn_ = nullptr;
  platform::kit::Control* setting_btn_ = nullptr;
  platform::kit::Control* reg_btn_ = nullptr;
  platform::kit::Option* remember_ = nullptr;
  platform::kit::Edit* password_edit_ = nullptr;
  platform::kit::Edit* account_edit_ = nullptr;
  platform::kit::Control* login_state_ = nullptr;

  // The box shows the placeholder for the remembered digest and the user
  // has not touched it since.
  bool placeholder_shown_ = false;
  std::optional<std::string> remembered_digest_;
  std::string remembered_user_;

  std::shared_ptr<ServerSession> session_;
  std::shared_ptr<SessionInbox> inbox_;  // what the session's threads hand over
  std::uint64_t generation_ = 0;
  bool awaiting_verdict_ = false;
  bool member_session_ = false;  // the verdict accepted, the session runs
};

// Made by the main window's IDT_CREATE_POPUPS step. Answers the window
// (which lives until the process ends), or nullptr when it could not be made.
PopLogin* CreatePopLogin(LoginHost host);

}  // namespace tolvane::shell
