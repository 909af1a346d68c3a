// The login window on the headless desktop, built from the real skin, with a
// stand-in main window and alert-and-settings window that record what the
// login window asks of them. Timers run on a manual clock; sockets and the
// login server run in real time.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/login/pop_login.h"
#include "client/base/messages.h"
#include "client/base/timer_ids.h"
#include "platform/desktop/desktop.h"
#include "platform/kit/container.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/kit_window.h"
#include "platform/kit/label.h"
#include "platform/kit/skin_folder.h"
#include "tests/support/temp_folder.h"

namespace login_test {

namespace dk = platform::desktop;
namespace kit = platform::kit;
using tolvane::shell::PopLogin;

struct MainCommand {
  std::uint32_t command;
  dk::LParam arg;
  std::string text;
};

// A kit window with a few named labels.
class StandIn : public kit::KitWindow {
 public:
  StandIn(std::string class_name, std::vector<std::string> labels)
      : class_name_(std::move(class_name)), labels_(std::move(labels)) {}
  std::string window_class_name() const override { return class_name_; }
  kit::Control* Find(std::string_view name) { return paint_manager().find_control(name); }

 protected:
  dk::LResult on_message(const dk::Message& msg) override {
    if (msg.id == dk::WM_CREATE) {
      auto root = std::make_unique<kit::Container>();
      for (const auto& name : labels_) root->add_new<kit::Label>()->set_name(name);
      paint_manager().attach(std::move(root));
    }
    return KitWindow::on_message(msg);
  }

 private:
  std::string class_name_;
  std::vector<std::string> labels_;
};

// The alert-and-settings window's trade-master display over the stand-in's
// labels.
class StandInTraders : public tolvane::TraderDisplay {
 public:
  explicit StandInTraders(StandIn& window) : window_(window) {}
  void ShowOwnTrader(std::string_view name) override { window_.Find("My_Trader")->set_text(name); }
  void ShowOwnTraderValidity(std::string_view text) override { window_.Find("My_littime")->set_text(text); }
  void ShowSystemTrader(std::string_view label, std::string_view validity) override {
    window_.Find("Sys_Trader")->set_text(label);
    window_.Find("Sys_Littime")->set_text(validity);
  }
  void EnableOwnTraderEntry(bool enabled) override { window_.Find("My_Trader")->set_enabled(enabled); }

 private:
  StandIn& window_;
};

// The main window: records WM_MAIN_COMMAND, its main-view timer and WM_CLOSE,
// keeps the member look flag, and answers the login downloads as the job
// threads would.
class MainStandIn : public StandIn {
 public:
  MainStandIn() : StandIn("UIMainFrame", {"username"}) {}
  std::vector<MainCommand> commands;
  int main_starts = 0;
  std::vector<dk::WParam> closes;
  bool member_online = false;
  int page_code = 1;    // answer to command 6
  int quotes_code = 2;  // answer to command 7
  dk::Hwnd login = 0;

  std::vector<std::uint32_t> Numbers() const {
    std::vector<std::uint32_t> out;
    for (const auto& c : commands) out.push_back(c.command);
    return out;
  }

 protected:
  dk::LResult on_message(const dk::Message& msg) override {
    using namespace tolvane;
    if (msg.id == WM_MAIN_COMMAND) {
      commands.push_back({static_cast<std::uint32_t>(msg.wparam), msg.lparam,
                          msg.payload.text() != nullptr ? *msg.payload.text() : std::string()});
      if (msg.wparam == command::kLoadWebsitePage) dk::post(login, WM_LOGIN_PROGRESS, page_code);
      if (msg.wparam == command::kLoadQuotesForLogin) dk::post(login, WM_LOGIN_PROGRESS, quotes_code);
      if (msg.wparam == command::kMemberLook || msg.wparam == command::kRelogin) member_online = true;
      if (msg.wparam == command::kGuestLook) member_online = false;
      return 0;
    }
    if (msg.id == dk::WM_TIMER && msg.wparam == IDT_MAIN_START) {
      dk::kill_timer(hwnd(), IDT_MAIN_START);
      ++main_starts;
      return 0;
    }
    if (msg.id == dk::WM_CLOSE) {
      closes.push_back(msg.wparam);
      return 0;
    }
    return StandIn::on_message(msg);
  }
};

class LoginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    dk::set_journal_echo(false);
    clock_ = std::make_shared<dk::ManualClock>(1000);
    dk::set_timer_clock(clock_);
    kit::set_skin_folder(TOLVANE_SKIN_DIR);
    ASSERT_NE(main_.create(0, "Tolvane", dk::WS_POPUP, 0, dk::Rect::from_size(0, 0, 1024, 744)), 0u);
    ASSERT_NE(settings_.create(0, "", dk::WS_POPUP, 0, dk::Rect::from_size(0, 0, 100, 100)), 0u);
    dk::TrayIcon icon;
    icon.owner = main_.hwnd();
    icon.id = static_cast<std::uint32_t>(tolvane::kTrayIconId);
    dk::tray_add(icon);
  }

  void TearDown() override {
    if (login_ != nullptr) dk::destroy_window(login_->hwnd());
    dk::pump();
    dk::set_timer_clock(nullptr);
  }

  tolvane::shell::LoginHost Host(int port = 2422) {
    tolvane::shell::LoginHost host;
    host.main_window = main_.hwnd();
    host.traders = &traders_;
    host.router = &router_;
    host.exe_folder = folder_.path();
    host.server_address = "127.0.0.1";
    host.server_port = static_cast<std::uint16_t>(port);
    host.web_server = "http://127.0.0.1:18080";
    host.show_message = [this](std::string_view text) { popups_.emplace_back(text); };
    host.member_online = [this] { return main_.member_online; };
    return host;
  }

  PopLogin* Open(int port = 2422) {
    login_ = tolvane::shell::CreatePopLogin(Host(port));
    if (login_ != nullptr) main_.login = login_->hwnd();
    dk::pump();
    return login_;
  }

  kit::Control* Control(std::string_view name) { return login_->paint_manager().find_control(name); }
  std::string State() { return Control("LoginState")->text(); }
  void Click(std::string_view name) {
    ASSERT_TRUE(kit::click_control(login_->hwnd(), name)) << name;
    dk::pump();
  }
  void Type(std::string_view name, std::string_view text) {
    Control(name)->set_text("");
    ASSERT_TRUE(kit::type_into_control(login_->hwnd(), name, text)) << name;
    dk::pump();
  }
  // Lets time pass on the timer clock in small steps.
  void Advance(std::int64_t ms) {
    for (std::int64_t done = 0; done < ms;) {
      const std::int64_t step = std::min<std::int64_t>(100, ms - done);
      clock_->advance(step);
      done += step;
      for (int i = 0; i < 3 && dk::pump() > 0; ++i) {
      }
    }
    dk::pump();
  }
  // Serves the loop in real time (sockets, the login server) until done.
  bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      dk::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    dk::pump();
    return true;
  }
  // A click on the button runs the steps up to the member connect (3) or the
  // finish (2).
  void RunStepsFrom(std::string_view button) {
    Click(button);
    Advance(1);     // step 0
    Advance(500);   // step 6: the page, answered at once
    Advance(600);   // step 1: the quote file
    Advance(500);   // step 3 or 2
  }
  // The member login up to its verdict (true when one came).
  bool LoginAs(std::string_view user, std::string_view password) {
    Type("accountedit", user);
    Type("pwdedit", password);
    RunStepsFrom("loginBtn");
    return WaitFor([&] { return login_->steps().step() != 3; });
  }
  // A member login that is accepted and finished.
  void EnterAs(std::string_view user, std::string_view password) {
    ASSERT_TRUE(LoginAs(user, password));
    ASSERT_EQ(State(), "正在启动软件...");
    Advance(500);
    ASSERT_EQ(login_->steps().step(), 2);
    ASSERT_TRUE(main_.member_online);
  }

  tolvane_test::TempFolder folder_;
  std::shared_ptr<dk::ManualClock> clock_;
  MainStandIn main_;
  StandIn settings_{"MenuWnd", {"My_Trader", "My_littime", "Sys_Trader", "Sys_Littime"}};
  StandInTraders traders_{settings_};
  tolvane::Router router_;
  PopLogin* login_ = nullptr;
  std::vector<std::string> popups_;
};

}  // namespace login_test
