/*
 * Runs the login window's steps through the LoginStepActions interface, without touching windows
 * itself. Next stores the following step and arms the one-shot step timer, and OnStepTimer runs
 * whatever step is stored when that timer fires. Steps that do not call Next wait for a progress
 * code, which OnProgress takes only in the step expecting it. step_, logged_in_ and the flags for
 * the main view, re-login and close button are shared by all handlers, and ReturnToIdle and
 * OpenForRelogin are the ways back to idle.
 */
#include "client/login/login_steps.h"

#include "client/base/job_ids.h"

namespace tolvane::shell {

void LoginSteps::Next(int step, std::uint32_t ms) {
  // Nothing runs a step directly: the stored step runs only when the timer fires after ms.
  step_ = step;
  actions_.ArmStepTimer(ms);
}

void LoginSteps::Start(bool member) {
  logged_in_ = member;
  // Buttons are disabled first so no second click starts another run; step 0 follows after 1 ms.
  actions_.EnableButtons(false);
  Next(0, 1);
}

void LoginSteps::OnLoginClicked() {
  if (step_ == kStepIdle) Start(true);
}

bool LoginSteps::OnGuestClicked() {
  // In close mode the click is taken once: the flag clears and no step starts, even when idle.
  if (guest_button_closes_) {
    guest_button_closes_ = false;
    return true;
  }
  if (step_ == kStepIdle) Start(false);
  return false;
}

void LoginSteps::OnStepTimer() {
  // The timer is stopped first because steps 1, 3 and 2 do not rearm it; 4 and 5 rearm each other
  // every 500 ms, which blinks the text.
  actions_.StopStepTimer();
  switch (step_) {
    case 0:
      actions_.ShowState("正在连接...");
      Next(6, 500);
      break;
    case 6:
      actions_.RequestJob(kJobWebsitePage);
      Next(4, 500);
      break;
    case 4:
      actions_.ShowState("   登录中....");
      Next(5, 500);
      break;
    case 5:
      actions_.ShowState("   登录中..");
      Next(4, 500);
      break;
    case 1:
      actions_.ShowState("正在更新外汇信息！");
      actions_.RequestJob(kJobLoginQuotes);
      break;
    case 3:
      actions_.StartMemberLogin();
      break;
    case 2: {
      // Only the first finish of the process sees first_entry true; every later one is a re-login
      // finish.
      const bool first_entry = !main_view_started_;
      main_view_started_ = true;
      actions_.Finish(logged_in_, first_entry);
      relogin_mode_ = false;
      actions_.EnableButtons(true);
      break;
    }
    default:
      break;
  }
}

void LoginSteps::OnProgress(int code) {
  // Codes 0 and 1 answer the page request, so they count only in steps 6, 4 and 5.
  const bool waiting_for_page = step_ == 6 || step_ == 4 || step_ == 5;
  switch (code) {
    case 0:
      if (!waiting_for_page) return;
      actions_.StopStepTimer();
      actions_.ShowState("更新外汇信息失败！");
      actions_.EnableButtons(true);
      step_ = kStepIdle;
      return;
    case 1:
      if (!waiting_for_page) return;
      actions_.StopStepTimer();
      actions_.ShowState("正在检查网络...");
      Next(1, 600);
      return;
    case 2:
    case 3:
      if (step_ == 1) {
        // The quote file came (2) or not (3): either way a member logs in
        // and a guest goes on to the finish.
        if (logged_in_) {
          actions_.ShowState("正在登录服务器...");
          Next(3, 500);
        } else {
          Next(2, 500);
        }
      } else if (step_ == 3 && code == 3) {
        actions_.ShowState("正在启动软件...");
        Next(2, 500);
      }
      return;
    case 5:
      // Code 5 (refused) leaves step 3 idle with the buttons back; it is ignored in any other
      // step.
      if (step_ != 3) return;
      step_ = kStepIdle;
      actions_.EnableButtons(true);
      return;
    case 6:
      OpenForRelogin();
      return;
    default:
      return;
  }
}

void LoginSteps::OpenForRelogin() {
  actions_.StopStepTimer();
  // Only step 3 has a login in flight to drop.
  if (step_ == 3) actions_.AbandonLogin();
  step_ = kStepIdle;
  // A re-login exists only over a main view; before it the window simply
  // offers the first entry again.
  relogin_mode_ = main_view_started_;
  guest_button_closes_ = main_view_started_;
  actions_.PrepareRelogin(guest_button_closes_);
  actions_.EnableButtons(true);
  actions_.ShowState("点击切换到会员登录...");
}

void LoginSteps::ReturnToIdle(std::string_view state_text) {
  actions_.StopStepTimer();
  if (step_ == 3) actions_.AbandonLogin();
  step_ = kStepIdle;
  actions_.ShowState(state_text);
  actions_.EnableButtons(true);
}

}  // namespace tolvane::shell
