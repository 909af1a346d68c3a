// The trade-master commands of the main window reach the alert-and-settings
// window's intents through the main window's router.
#include "client/main_view/trade_master_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/base/messages.h"

namespace tolvane {
namespace {

namespace dk = platform::desktop;

// Records each intent it receives as a short string, so the test can compare the order of calls.
class RecordingHandle : public market::PopImportantHandle {
 public:
  void SetOwnTradeMasterOptions(bool named) override { calls.push_back(named ? "own named" : "own none"); }
  void SetSystemTradeMasterOptions(bool present) override {
    calls.push_back(present ? "system" : "no system");
  }
  void EnableTraderRequests(bool enabled) override {
    calls.push_back(enabled ? "requests on" : "requests off");
  }
  std::vector<std::string> calls;
};

// A WM_MAIN_COMMAND to window 1. Empty text sends no payload at all, rather than an empty one.
dk::Message Command(dk::WParam cmd, dk::LParam arg = 0, std::string text = {}) {
  return dk::Message{1, WM_MAIN_COMMAND, cmd, arg,
                     text.empty() ? dk::Payload{} : dk::Payload::from_text(text)};
}

TEST(TradeMasterCommands, ReachTheAlertWindowsIntents) {
  Router router;
  RecordingHandle important;
  InstallTradeMasterCommands(router, important);
  EXPECT_TRUE(router.Message(Command(command::kOwnTradeMaster, 0, "老王")));
  // An empty name and a text that begins with a NUL byte both give "own none", as the recorded
  // list shows.
  EXPECT_TRUE(router.Message(Command(command::kOwnTradeMaster, 0, "")));
  EXPECT_TRUE(router.Message(Command(command::kOwnTradeMaster, 0, std::string("\0x", 2))));
  // Relogin turns trader requests on.
  EXPECT_TRUE(router.Message(Command(command::kRelogin)));
  EXPECT_TRUE(router.Message(Command(command::kSystemTradeMaster, 1)));
  EXPECT_TRUE(router.Message(Command(command::kSystemTradeMaster, 0)));
  // A chat line is not a trade-master command, so the router reports it unhandled and it records
  // nothing.
  EXPECT_FALSE(router.Message(Command(command::kChatLine, 0, "0|x"))) << "not theirs";
  EXPECT_EQ(important.calls, (std::vector<std::string>{"own named", "own none", "own none", "requests on",
                                                       "system", "no system"}));
}

}  // namespace
}  // namespace tolvane
