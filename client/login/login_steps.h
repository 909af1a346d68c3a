// The login step machine of the login window, without windows.
//
// Steps (LoginStep), each run when the step timer fires:
//   10 idle          a click on the member or guest button starts step 0
//   0  "正在连接..."                              -> 6 after 500 ms
//   6  ask the main window for the web-site page  -> 4 after 500 ms
//   4/5 "   登录中...." / "   登录中.." blinking   until code 0 or 1
//   1  "正在更新外汇信息！", ask for the quote file  until code 2 or 3
//   3  member connect and login                   until the verdict
//   2  finish: member or guest look, first entry or re-login
//
// Progress codes are taken only in the step that waits for them: 0 and 1 in
// steps 6, 4 and 5; 2 and 3 (the quote file fetched or not) in step 1; 3 and
// 5 (the verdict) in step 3; 6 (back to idle, for a re-login) in any step.
// The main view is started once per process: the finish chooses between the
// first entry and a re-login by that, not by the re-login mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::shell {

inline constexpr int kStepIdle = 10;

// What the machine asks of its window.
class LoginStepActions {
 public:
  virtual ~LoginStepActions() = default;
  virtual void ShowState(std::string_view text) = 0;
  virtual void EnableButtons(bool enabled) = 0;  // loginBtn and SettingBtn
  virtual void ArmStepTimer(std::uint32_t ms) = 0;
  virtual void StopStepTimer() = 0;
  virtual void RequestJob(int job) = 0;  // 6 the web-site page, 7 the quote file
  // Step 3: checks the typed account, connects, starts receiving and sends
  // the login; reports back with OnProgress(3/5) or ReturnToIdle.
  virtual void StartMemberLogin() = 0;
  // Drops a login still in flight (connecting or awaiting its verdict).
  virtual void AbandonLogin() = 0;
  // Step 2. first_entry: arm the main view; otherwise the re-login finish.
  virtual void Finish(bool member, bool first_entry) = 0;
  // Code 6: the main window's user label is emptied, and the guest button
  // turns into a close button ("关闭") when close_mode is set.
  virtual void PrepareRelogin(bool close_mode) = 0;
};

class LoginSteps {
 public:
  explicit LoginSteps(LoginStepActions& actions) : actions_(actions) {}

  int step() const { return step_; }
  bool logged_in() const { return logged_in_; }        // LoggedIn
  void set_logged_in(bool on) { logged_in_ = on; }
  bool relogin_mode() const { return relogin_mode_; }  // ReloginMode
  bool main_view_started() const { return main_view_started_; }
  bool guest_button_closes() const { return guest_button_closes_; }

  void OnLoginClicked();
  // The guest button: answers true when it is a close button (the window is
  // then hidden by the caller and the flag cleared).
  bool OnGuestClicked();
  void OnStepTimer();
  // Code 6 (the main window's re-login, and the last of the lost-connection
  // steps) ends at "点击切换到会员登录...".
  void OnProgress(int code);
  // A failure of step 3 (or of the session before the main view exists):
  // the text, the buttons enabled, idle.
  void ReturnToIdle(std::string_view state_text);

 private:
  void Next(int step, std::uint32_t ms);
  void Start(bool member);
  void OpenForRelogin();

  LoginStepActions& actions_;
  int step_ = kStepIdle;
  bool logged_in_ = false;
  bool relogin_mode_ = false;
  bool main_view_started_ = false;
  bool guest_button_closes_ = false;
};

}  // namespace tolvane::shell
