/*
 * Tests LoginSteps, the state machine behind the login window's steps, through a Recorder that
 * turns each requested action into one log line. The tests drive it with the login and guest
 * clicks, with OnStepTimer standing in for the step timer firing, and with OnProgress for the
 * codes that downloads and the server report. They then compare the log and step(). Codes 0 and 1
 * answer the page download, 2 and 3 the quote file, 3 the member verdict, and 6 a return to idle.
 * Any other code, or a code that arrives outside its step, leaves the machine unchanged.
 */
#include "client/login/login_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::shell {
namespace {

// Records what the machine asks for, one line per action.
struct Recorder : LoginStepActions {
  // One line per action, in call order; the tests compare whole sequences or the last entries.
  std::vector<std::string> log;
  void ShowState(std::string_view text) override { log.push_back("state " + std::string(text)); }
  void EnableButtons(bool on) override { log.push_back(on ? "enable" : "disable"); }
  void ArmStepTimer(std::uint32_t ms) override { log.push_back("timer " + std::to_string(ms)); }
  // Stopping the timer is not logged, so the expected logs contain only arming.
  void StopStepTimer() override {}
  void RequestJob(int job) override { log.push_back("job " + std::to_string(job)); }
  void StartMemberLogin() override { log.push_back("connect"); }
  void AbandonLogin() override { log.push_back("abandon"); }
  void Finish(bool member, bool first) override {
    log.push_back(std::string("finish ") + (member ? "member" : "guest") + (first ? " first" : " relogin"));
  }
  void PrepareRelogin(bool close_mode) override { log.push_back(close_mode ? "relogin close" : "relogin"); }
};

class LoginStepsTest : public ::testing::Test {
 protected:
  // Clicks and lets the timer fire until the machine waits for a code.
  void RunTo(int step) {
    // Fires the timer until step() reads the target, at most ten times; if the step is never
    // reached it stops quietly and the following checks fail.
    for (int i = 0; i < 10 && steps.step() != step; ++i) steps.OnStepTimer();
  }
  Recorder actions;
  LoginSteps steps{actions};
};

TEST_F(LoginStepsTest, MemberPathRunsEveryStepInOrder) {
  steps.OnLoginClicked();
  EXPECT_TRUE(steps.logged_in());
  // Login click gives disable and timer 1; the next timer firings show the connecting text,
  // request job 6 and show the logging-in text, each arming 500 ms.
  RunTo(5);  // 0 -> 6 -> 4 -> 5
  // Code 1, the page loaded, arms the 600 ms network-check step.
  steps.OnProgress(1);
  RunTo(1);
  steps.OnStepTimer();
  // Code 2, the quote file loaded, leads to the server-login text and a 500 ms timer, after which
  // the connect is started.
  steps.OnProgress(2);
  steps.OnStepTimer();  // step 3
  EXPECT_EQ(steps.step(), 3);
  // Code 3 at step 3 is the member verdict; the next firing finishes as a first member entry and
  // enables the buttons again.
  steps.OnProgress(3);
  steps.OnStepTimer();  // step 2
  EXPECT_EQ(actions.log,
            (std::vector<std::string>{"disable", "timer 1", "state 正在连接...", "timer 500", "job 6", "timer 500",
                                      "state    登录中....", "timer 500", "state 正在检查网络...", "timer 600",
                                      "state 正在更新外汇信息！", "job 7", "state 正在登录服务器...", "timer 500",
                                      "connect", "state 正在启动软件...", "timer 500", "finish member first",
                                      "enable"}));
  EXPECT_TRUE(steps.main_view_started());
}

// At step 1, code 3 means job 7 failed; the machine still arms 500 ms and then connects, so the
// quote file is not required for a member login.
TEST_F(LoginStepsTest, FailedQuoteFileStillLogsTheMemberIn) {
  steps.OnLoginClicked();
  RunTo(4);
  steps.OnProgress(1);
  steps.OnStepTimer();
  steps.OnProgress(3);  // job 7 failed: not a verdict
  EXPECT_EQ(actions.log.back(), "timer 500");
  steps.OnStepTimer();
  EXPECT_EQ(actions.log.back(), "connect");
}

// Each case builds a fresh machine, brings it to its waiting step and feeds it the codes that step
// must ignore; neither the log nor the step may change.
TEST_F(LoginStepsTest, CodesOutsideTheirStepAreIgnored) {
  struct Case {
    int step;  // where the machine waits
    std::vector<int> ignored;
  } cases[] = {
      {kStepIdle, {0, 1, 2, 3, 5}},
      {4, {2, 3, 5}},
      {1, {0, 1, 5}},
      {3, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    LoginSteps machine(recorder);
    if (c.step != kStepIdle) {
      machine.OnLoginClicked();
      // Case 4 stops after these three firings, so the machine has run step 4 and waits at step 5,
      // which is why the assertion below maps 4 to 5.
      for (int i = 0; i < 3; ++i) machine.OnStepTimer();  // 0, 6, 4
      if (c.step != 4) {
        machine.OnProgress(1);
        machine.OnStepTimer();
        if (c.step == 3) {
          machine.OnProgress(2);
          machine.OnStepTimer();
        }
      }
    }
    ASSERT_EQ(machine.step(), c.step == 4 ? 5 : c.step);
    const auto before = recorder.log;
    const int step_before = machine.step();
    for (int code : c.ignored) machine.OnProgress(code);
    EXPECT_EQ(recorder.log, before) << "step " << c.step;
    EXPECT_EQ(machine.step(), step_before);
  }
}

// A guest entry, a stray code after the finish, then code 6 switching to re-login, a guest click
// that only closes, and a member re-login.
TEST_F(LoginStepsTest, FinishStartsTheMainViewOnceAndReloginAfterwards) {
  steps.OnGuestClicked();
  EXPECT_FALSE(steps.logged_in());
  RunTo(4);
  steps.OnProgress(1);
  steps.OnStepTimer();
  steps.OnProgress(2);
  steps.OnStepTimer();
  // The finish is second to last because enable follows it.
  EXPECT_EQ(actions.log[actions.log.size() - 2], "finish guest first");
  steps.OnProgress(3);  // a stray code after the finish
  // The stray code 3 adds nothing after enable.
  EXPECT_EQ(actions.log.back(), "enable");

  // Code 6 after the main view has started turns on re-login mode and makes the guest button close
  // the window.
  steps.OnProgress(6);
  EXPECT_TRUE(steps.relogin_mode());
  EXPECT_TRUE(steps.guest_button_closes());
  EXPECT_EQ(actions.log.back(), "state 点击切换到会员登录...");
  // true tells the caller the click only closed; the close mode is then cleared and the machine
  // stays idle.
  EXPECT_TRUE(steps.OnGuestClicked()) << "the guest button now only closes";
  EXPECT_FALSE(steps.guest_button_closes());
  EXPECT_EQ(steps.step(), kStepIdle);

  steps.OnLoginClicked();
  RunTo(4);
  steps.OnProgress(1);
  steps.OnStepTimer();
  steps.OnProgress(2);
  steps.OnStepTimer();
  steps.OnProgress(3);
  steps.OnStepTimer();
  // The second finish is a member re-login, and re-login mode ends with it.
  EXPECT_EQ(actions.log[actions.log.size() - 2], "finish member relogin");
  EXPECT_FALSE(steps.relogin_mode());
}

// Code 6 before the main view exists returns to idle without re-login mode, so the guest button
// starts a guest entry again.
TEST_F(LoginStepsTest, ReloginBeforeTheMainViewOffersTheFirstEntryAgain) {
  steps.OnLoginClicked();
  RunTo(4);
  steps.OnProgress(6);
  EXPECT_FALSE(steps.relogin_mode());
  EXPECT_FALSE(steps.guest_button_closes());
  EXPECT_EQ(steps.step(), kStepIdle);
  // false means the click started an entry; the machine is back at step 0.
  EXPECT_FALSE(steps.OnGuestClicked()) << "a guest entry starts";
  EXPECT_EQ(steps.step(), 0);
}

// Code 0 while the page is awaited shows the failure text, enables the buttons and returns to
// idle.
TEST_F(LoginStepsTest, FailedPageDownloadReturnsToIdle) {
  steps.OnGuestClicked();
  RunTo(4);
  steps.OnProgress(0);
  EXPECT_EQ(steps.step(), kStepIdle);
  EXPECT_EQ(actions.log[actions.log.size() - 2], "state 更新外汇信息失败！");
  EXPECT_EQ(actions.log.back(), "enable");
}

}  // namespace
}  // namespace tolvane::shell
