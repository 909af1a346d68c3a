/*
 * Runs the login window: it builds the skin controls, fills them from the remembered login, and
 * acts as the LoginStepActions of its own LoginSteps. Notifications, messages and timers it does
 * not claim go to the host's router. Closing either hides the window in re-login mode or ends the
 * client. Finishing a login sends commands to the main window, then hides this window and shows
 * the main one.
 */
#include "client/login/pop_login.h"

#include "client/base/job_ids.h"
#include "client/base/messages.h"
#include "client/base/timer_ids.h"
#include "client/folder/shared_names.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/shell_open.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"

namespace tolvane::shell {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {

std::filesystem::path KeyFileOf(const LoginHost& host) {
  // An empty key file in the host means the suite's default one.
  return host.protection_key_file.empty() ? platform::system::UserProtection::default_key_file(kSuite)
                                          : host.protection_key_file;
}

}  // namespace

PopLogin::PopLogin(LoginHost host)
    : host_(std::move(host)), settings_(host_.exe_folder / "Setup.ini", KeyFileOf(host_)), steps_(*this) {}

PopLogin* CreatePopLogin(LoginHost host) {
  auto* window = new PopLogin(std::move(host));
  // On a failed Create the object is deleted at once; a window that was made is never deleted
  // here.
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}

bool PopLogin::Create() {
  if (create(0, "", dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN, dk::WS_EX_TOPMOST | dk::WS_EX_TOOLWINDOW,
             dk::Rect::from_size(0, 0, 308, 228)) == 0)
    return false;
  if (host_.router != nullptr) host_.router->Watch(hwnd());
  center();
  show(dk::ShowCommand::show_normal);
  return true;
}

void PopLogin::init_window() {
  auto& pm = paint_manager();
  close_btn_ = pm.find_control("closebtn");
  login_btn_ = pm.find_control("loginBtn");
  setting_btn_ = pm.find_control("SettingBtn");
  reg_btn_ = pm.find_control("RegBtn");
  remember_ = pm.find<kit::Option>("Rememcheck");
  password_edit_ = pm.find<kit::Edit>("pwdedit");
  account_edit_ = pm.find<kit::Edit>("accountedit");
  login_state_ = pm.find_control("LoginState");
  // Every control may be missing from the skin, hence the null checks; the account is limited to
  // 18 characters and the password to 12.
  if (account_edit_ != nullptr) account_edit_->set_max_char(18);
  if (password_edit_ != nullptr) {
    password_edit_->set_max_char(12);
    password_edit_->set_password(true);
  }
  if (login_state_ != nullptr) login_state_->set_show_html(true);

  const RememberedLogin remembered = settings_.Load();
  remembered_user_ = remembered.user;
  remembered_digest_ = remembered.digest;
  state_.user_name = remembered.user;
  state_.password_md5 = remembered.digest.value_or("");
  if (account_edit_ != nullptr) account_edit_->set_text(remembered.user);
  // The box shows a placeholder, never the digest; placeholder_shown_ lets OnConnected use
  // remembered_digest_ instead of hashing the placeholder text.
  placeholder_shown_ = remembered.digest.has_value();
  if (password_edit_ != nullptr) password_edit_->set_text(placeholder_shown_ ? kPasswordPlaceholder : "");
  if (remember_ != nullptr) remember_->select(remembered.remember);
}

// ---- notifications and messages ----

void PopLogin::notify(kit::Notification& n) {
  // The router sees only notifications the window did not take.
  if (!OnOwnNotification(n) && host_.router != nullptr) host_.router->Notify(n);
}

bool PopLogin::OnOwnNotification(kit::Notification& n) {
  if (n.sender == nullptr) return false;
  if (n.type == kit::kNotifyTextChanged) {
    if (n.sender == password_edit_) {
      placeholder_shown_ = false;
    } else if (n.sender == account_edit_ && placeholder_shown_ && password_edit_ != nullptr) {
      // The remembered digest belongs to the remembered account only.
      placeholder_shown_ = false;
      password_edit_->set_text("");
    }
    // Text changes of the two edit boxes are taken; any other text change goes to the router.
    return n.sender == password_edit_ || n.sender == account_edit_;
  }
  if (n.type != kit::kNotifyClick) return false;
  if (n.sender == close_btn_) {
    OnCloseRequest();
  } else if (n.sender == login_btn_) {
    steps_.OnLoginClicked();
  } else if (n.sender == setting_btn_) {
    // When the guest button acts as a close button, the window is only hidden.
    if (steps_.OnGuestClicked()) show(dk::ShowCommand::hide);
  } else if (n.sender == reg_btn_) {
    dk::shell_open(host_.web_server + std::string(kRegisterPath));
  } else if (n.sender == remember_) {
    OnRememberClicked();
  } else {
    return false;
  }
  return true;
}

void PopLogin::OnRememberClicked() {
  // The click comes before the option toggles.
  settings_.SetRemember(!remember_->selected());
}

void PopLogin::OnCloseRequest() {
  if (steps_.relogin_mode()) {
    show(dk::ShowCommand::hide);
    return;
  }
  // Before the first entry: the client ends without writing config.xml.
  dk::kill_timer(hwnd(), IDT_LOGIN_STEP);
  if (host_.main_window != 0) dk::tray_delete(host_.main_window, kTrayIconId);
  CloseSession();
  dk::post_quit(0);
}

dk::LResult PopLogin::on_message(const dk::Message& msg) {
  const bool alt_f4 = msg.id == dk::WM_SYSKEYDOWN && msg.wparam == dk::VK_F4;
  // The low four bits of an SC_ command are used by the system, so wparam is masked before the
  // comparison.
  if (msg.id == dk::WM_CLOSE || alt_f4 || (msg.id == dk::WM_SYSCOMMAND && (msg.wparam & 0xFFF0) == dk::SC_CLOSE)) {
    OnCloseRequest();
    return 0;
  }
  if (msg.id == WM_LOGIN_PROGRESS) {
    // A wparam above 6 becomes -1 and is dropped. Code 6 also shows and raises the window, which
    // may have been hidden.
    const int code = msg.wparam <= 6 ? static_cast<int>(msg.wparam) : -1;
    if (code == 6) {
      steps_.OnProgress(6);
      show(dk::ShowCommand::show_normal);
      dk::set_foreground_window(hwnd());
    } else if (code >= 0) {
      steps_.OnProgress(code);
    }
    return 0;
  }
  if (msg.id == dk::WM_TIMER) {
    const auto id = static_cast<std::uint32_t>(msg.wparam);
    if (id == IDT_LOGIN_STEP || id == IDT_LOGIN_QUIT || id == IDT_HEARTBEAT_WATCH || id == IDT_VERDICT_WAIT) {
      OnTimer(id);
      return 0;
    }
    // After the router, other timers still fall through to PopupWindow; a message the router
    // handles returns 0 at once.
    if (host_.router != nullptr) host_.router->Timer(id);
  } else if (host_.router != nullptr && host_.router->Message(msg)) {
    return 0;
  }
  return PopupWindow::on_message(msg);
}

void PopLogin::OnTimer(std::uint32_t id) {
  switch (id) {
    case IDT_LOGIN_STEP:
      steps_.OnStepTimer();
      break;
    case IDT_LOGIN_QUIT:
      // Each of the window's timers is killed first, so it fires only once.
      dk::kill_timer(hwnd(), IDT_LOGIN_QUIT);
      // The main window's orderly exit: tray icon, config.xml once it has
      // been read, the session, the quit.
      if (host_.main_window != 0 && dk::post(host_.main_window, dk::WM_CLOSE, 0)) break;
      CloseSession();
      dk::post_quit(0);
      break;
    case IDT_HEARTBEAT_WATCH:
      dk::kill_timer(hwnd(), IDT_HEARTBEAT_WATCH);
      // The watchdog fires 40 s after the last heartbeat, and counts only while a member session
      // runs.
      if (member_session_) ConnectionLost();
      break;
    case IDT_VERDICT_WAIT:
      dk::kill_timer(hwnd(), IDT_VERDICT_WAIT);
      if (awaiting_verdict_) steps_.ReturnToIdle("找不到该服务器!");
      break;
    default:
      break;
  }
}

// ---- step actions ----

void PopLogin::ShowState(std::string_view text) {
  if (login_state_ != nullptr) login_state_->set_text(text);
}

void PopLogin::EnableButtons(bool enabled) {
  if (login_btn_ != nullptr) login_btn_->set_enabled(enabled);
  if (setting_btn_ != nullptr) setting_btn_->set_enabled(enabled);
}

void PopLogin::ArmStepTimer(std::uint32_t ms) { dk::set_timer(hwnd(), IDT_LOGIN_STEP, ms); }

void PopLogin::StopStepTimer() { dk::kill_timer(hwnd(), IDT_LOGIN_STEP); }

void PopLogin::RequestJob(int job) {
  // Any job other than the web-site page asks for the quotes.
  SendMainCommand(job == kJobWebsitePage ? command::kLoadWebsitePage : command::kLoadQuotesForLogin);
}

void PopLogin::Finish(bool member, bool first_entry) {
  if (member) {
    SendMainCommand(command::kMemberLook);
    state_.member_status = 1;
  } else {
    SendMainCommand(command::kGuestLook);
    state_.member_status = -1;
  }
  if (auto* label = kit::find(host_.main_window, "username"))
    label->set_text(member ? "用户名: " + state_.user_name : std::string());
  if (first_entry) {
    // A first entry starts the main view through the main window's 1 ms timer; a re-login enables
    // the own trader entry and sends the re-login command instead.
    if (host_.main_window != 0) dk::set_timer(host_.main_window, IDT_MAIN_START, 1);
  } else {
    if (host_.traders != nullptr) host_.traders->EnableOwnTraderEntry(true);
    SendMainCommand(command::kRelogin);
  }
  show(dk::ShowCommand::hide);
  if (host_.main_window != 0) dk::show_window(host_.main_window, dk::ShowCommand::show_normal);
}

void PopLogin::PrepareRelogin(bool close_mode) {
  if (auto* label = kit::find(host_.main_window, "username")) label->set_text("");
  // Only in close mode does the guest button become a close button.
  if (close_mode && setting_btn_ != nullptr) setting_btn_->set_text("关闭");
}

}  // namespace tolvane::shell
