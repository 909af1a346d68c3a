// The login window without a server: the skin, Setup.ini, the guest entry,
// local refusals and the close paths.
#include <gtest/gtest.h>

#include "client/folder/shared_names.h"
#include "client/session/outgoing_lines.h"
#include "login_fixture.h"
#include "platform/files/profile_file.h"
#include "platform/kit/edit.h"
#include "platform/kit/option.h"
#include "platform/system/user_protection.h"

namespace login_test {
namespace {

using namespace tolvane;
namespace ps = platform::system;

// Adds typed access to the remember option and the password edit, and the path of Setup.ini in the
// fixture's folder. Every test's files live in that folder, so each test starts with no Setup.ini.
class PopLoginTest : public LoginFixture {
 protected:
  // dynamic_cast gives nullptr when the named control is not a kit::Option. Callers dereference
  // the result without a check, so the skin must keep Rememcheck an Option.
  kit::Option* Remember() { return dynamic_cast<kit::Option*>(Control("Rememcheck")); }
  kit::Edit* Password() { return dynamic_cast<kit::Edit*>(Control("pwdedit")); }
  std::filesystem::path Ini() { return folder_ / "Setup.ini"; }
};

// A first start with no Setup.ini must show every control empty and unselected, leave the step at
// idle, and create no file.
TEST_F(PopLoginTest, FirstStartShowsAnEmptyWindowBuiltFromTheSkin) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(dk::is_visible(login_->hwnd()));
  EXPECT_EQ(dk::window_class_name(login_->hwnd()), "MenuWnd");
  EXPECT_EQ(dk::window_rect(login_->hwnd()).width(), 308);
  EXPECT_EQ(dk::window_rect(login_->hwnd()).height(), 228);
  // Streaming the name makes a failure report which control the skin lacks.
  for (auto name : {"closebtn", "loginBtn", "SettingBtn", "RegBtn", "Rememcheck", "pwdedit", "accountedit",
                    "LoginState"})
    EXPECT_NE(Control(name), nullptr) << name;
  EXPECT_EQ(Control("accountedit")->text(), "");
  EXPECT_EQ(Password()->text(), "");
  EXPECT_TRUE(Password()->password());
  EXPECT_FALSE(Remember()->selected());
  EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
  EXPECT_FALSE(std::filesystem::exists(Ini())) << "nothing is written until the user asks";
}

// The handlers are registered before Open so the window has its router from the start. The timer,
// the user message and the LoginState click reach it. Typing into the account edit does not, even
// though a text-changed handler is registered for every name.
TEST_F(PopLoginTest, WhatTheWindowLeavesGoesToItsRouter) {
  std::vector<std::string> routed;
  // Each handler returns the comma expression (push_back, true), so it reports the event as
  // handled.
  router_.OnTimer(130, [&] { routed.push_back("timer 130"); });
  router_.OnMessage(dk::WM_USER + 500, [&](const dk::Message&) { return routed.push_back("message"), true; });
  router_.OnNotify(kit::kNotifyClick, "LoginState",
                   [&](kit::Notification&) { return routed.push_back("click"), true; });
  router_.OnNotify(kit::kNotifyTextChanged, "",
                   [&](kit::Notification&) { return routed.push_back("typed"), true; });
  ASSERT_NE(Open(), nullptr);
  dk::send(login_->hwnd(), dk::WM_TIMER, 130);
  dk::send(login_->hwnd(), dk::WM_USER + 500);
  login_->paint_manager().send_notify(Control("LoginState"), "click");
  // The window handles the text change of its own edit itself, which is why "typed" never appears
  // in the expected list.
  Type("accountedit", "abc");  // the window's own
  EXPECT_EQ(routed, (std::vector<std::string>{"timer 130", "message", "click"}));
}

TEST_F(PopLoginTest, GuestEntryShowsTheMainWindowAndStartsTheMainViewOnce) {
  ASSERT_NE(Open(), nullptr);
  // SettingBtn starts the guest entry here. Both buttons stay disabled until the entry ends, so a
  // second click cannot start it twice.
  Click("SettingBtn");
  EXPECT_FALSE(Control("loginBtn")->enabled()) << "disabled while the entry runs";
  EXPECT_FALSE(Control("SettingBtn")->enabled());
  // The advances walk the entry's timed steps. After the last one the main window has received
  // three commands, in exactly this order.
  Advance(1);
  Advance(500);
  Advance(600);
  Advance(500);  // step 2: the finish
  EXPECT_EQ(main_.Numbers(), (std::vector<std::uint32_t>{command::kLoadWebsitePage, command::kLoadQuotesForLogin,
                                                         command::kGuestLook}));
  // The main view starts only after this further advance. It then counts one start, the login
  // window hides and the main window shows.
  Advance(10);
  EXPECT_EQ(main_.main_starts, 1);
  EXPECT_FALSE(dk::is_visible(login_->hwnd()));
  EXPECT_TRUE(dk::is_visible(main_.hwnd()));
  EXPECT_EQ(main_.Find("username")->text(), "");
  EXPECT_TRUE(Control("loginBtn")->enabled());
  EXPECT_TRUE(Control("SettingBtn")->enabled());

  // Late or stray codes change nothing, and the main view is not started again.
  for (int code : {0, 1, 2, 3, 5}) dk::send(login_->hwnd(), WM_LOGIN_PROGRESS, code);
  Advance(2000);
  EXPECT_EQ(main_.main_starts, 1);
  EXPECT_EQ(main_.commands.size(), 3u);
  EXPECT_EQ(login_->steps().step(), 2);
}

TEST_F(PopLoginTest, FailedPageDownloadBlocksTheEntry) {
  // Page code 0 makes the main window report a failed page download. The entry must stop at idle
  // with the buttons enabled again.
  main_.page_code = 0;
  ASSERT_NE(Open(), nullptr);
  RunStepsFrom("SettingBtn");
  EXPECT_EQ(State(), "更新外汇信息失败！");
  EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
  EXPECT_TRUE(Control("SettingBtn")->enabled());
  EXPECT_EQ(main_.main_starts, 0);
}

// Writes a remembered login before Open. The window shows only the placeholder, never the digest,
// while the session holds the digest itself.
TEST_F(PopLoginTest, RememberedLoginShowsThePlaceholderAndTheOption) {
  const std::string digest = session::PasswordMd5Of("alice123");
  ps::write_profile_string(Ini(), "Login", "User", "alice");
  // The digest is protected with the default key file for kSuite, the key that Open uses to
  // unprotect it.
  ps::write_profile_string(Ini(), "Login", "Password",
                           *ps::UserProtection(ps::UserProtection::default_key_file(kSuite)).protect(digest));
  ps::write_profile_string(Ini(), "Login", "Rememcheck", "1");
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Control("accountedit")->text(), "alice");
  EXPECT_EQ(Password()->text(), shell::kPasswordPlaceholder);
  EXPECT_TRUE(Remember()->selected());
  EXPECT_EQ(login_->session().password_md5, digest);

  // Clearing the option empties Password at once; the account stays.
  Click("Rememcheck");
  EXPECT_FALSE(Remember()->selected());
  EXPECT_EQ(ps::read_profile_string(Ini(), "Login", "Password", 255), "");
  EXPECT_EQ(ps::read_profile_string(Ini(), "Login", "Rememcheck", 1), "0");
  EXPECT_EQ(ps::read_profile_string(Ini(), "Login", "User", 19), "alice");
  Click("Rememcheck");
  EXPECT_EQ(ps::read_profile_string(Ini(), "Login", "Rememcheck", 1), "1");
}

// Protecting with another key file ("stranger") makes unprotection fail. The window then shows an
// empty password and keeps no digest, as if nothing had been remembered.
TEST_F(PopLoginTest, PasswordThatDoesNotUnprotectCountsAsNothingRemembered) {
  ps::write_profile_string(Ini(), "Login", "User", "alice");
  ps::write_profile_string(
      Ini(), "Login", "Password",
      *ps::UserProtection(folder_ / "stranger").protect(session::PasswordMd5Of("alice123")));
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Password()->text(), "");
  EXPECT_EQ(login_->session().password_md5, "");
}

// A digest stored without protection is still loaded. Any edit of the account then clears the
// placeholder, so the stored digest is never sent for another account.
TEST_F(PopLoginTest, EditingTheAccountDropsThePlaceholder) {
  ps::write_profile_string(Ini(), "Login", "User", "alice");
  ps::write_profile_string(Ini(), "Login", "Password", session::PasswordMd5Of("alice123"));
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Password()->text(), shell::kPasswordPlaceholder) << "a plain digest is accepted";
  // The pump delivers the text change before the password is read.
  ASSERT_TRUE(kit::type_into_control(login_->hwnd(), "accountedit", "x"));
  dk::pump();
  EXPECT_EQ(Password()->text(), "") << "alice's digest is not sent under another name";
}

// Port 1 has no server, so each case checks that the refusal comes before any connect. Account
// "ab" and password "xy" are each two characters, and the last two accounts contain a forbidden
// character.
TEST_F(PopLoginTest, AccountsThatTheServerWouldMisreadAreRefusedLocally) {
  struct Case {
    const char* account;
    const char* password;
    const char* text;
  } cases[] = {
      {"ab", "secret", "用户名或者密码太短！"},
      {"bob", "xy", "用户名或者密码太短！"},
      {"bo|b", "bob456", "用户名不能包含|或&字符！"},
      {"bo&b", "bob456", "用户名不能包含|或&字符！"},
  };
  // No server listens on port 1: the refusals come before any connect.
  ASSERT_NE(Open(1), nullptr);
  // The cases run one after another on the same window. Each one must also bring the window back
  // to idle with the login button enabled, or the next case would start from a busy window.
  for (const auto& c : cases) {
    Type("accountedit", c.account);
    Type("pwdedit", c.password);
    RunStepsFrom("loginBtn");
    EXPECT_EQ(State(), c.text) << c.account;
    EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
    EXPECT_FALSE(login_->session_open());
    EXPECT_TRUE(Control("loginBtn")->enabled());
  }
}

// A refused connect must end at idle with both buttons enabled again, so the user can retry.
TEST_F(PopLoginTest, ConnectFailureReturnsToIdle) {
  ASSERT_NE(Open(1), nullptr);  // nothing listens on port 1
  ASSERT_TRUE(LoginAs("bob", "bob456"));
  EXPECT_EQ(State(), "找不到该服务器!");
  EXPECT_EQ(login_->steps().step(), shell::kStepIdle);
  EXPECT_TRUE(Control("loginBtn")->enabled());
  EXPECT_TRUE(Control("SettingBtn")->enabled());
}

// Before any entry, WM_CLOSE and SC_CLOSE each leave the window in place. They remove the tray
// icon and skip the main window's close path, the one that writes config.xml.
TEST_F(PopLoginTest, CloseBeforeTheFirstEntryEndsTheClientButNeverDestroysTheWindow) {
  ASSERT_NE(Open(), nullptr);
  for (std::uint32_t message : {dk::WM_CLOSE, dk::WM_SYSCOMMAND}) {
    // SC_CLOSE travels as the wParam of WM_SYSCOMMAND. WM_CLOSE gets 0.
    dk::send(login_->hwnd(), message, message == dk::WM_SYSCOMMAND ? dk::SC_CLOSE : 0);
    EXPECT_TRUE(dk::is_window(login_->hwnd()));
  }
  EXPECT_FALSE(dk::tray_icon(main_.hwnd(), kTrayIconId)) << "the first-entry exit removes the tray icon";
  EXPECT_TRUE(main_.closes.empty()) << "and does not take the exit that writes config.xml";
  // A predicate that is never true means run_until can only return false. Here that is taken as
  // the sign of a pending quit.
  EXPECT_FALSE(dk::run_until([] { return false; })) << "the quit was posted";
  // The program's loop takes the quit and ends; so does this thread's here,
  // so no later test starts with it pending.
  EXPECT_EQ(dk::run(), 0);
}

TEST_F(PopLoginTest, RegisterButtonOpensTheRegistrationPage) {
  ASSERT_NE(Open(), nullptr);
  // Taking the mark before the click makes find_journal look only at entries made after it.
  const auto mark = dk::journal_mark();
  Click("RegBtn");
  EXPECT_TRUE(dk::find_journal("http://127.0.0.1:18080/pnzd/member/register.php?lang=cn", mark));
}

}  // namespace
}  // namespace login_test
