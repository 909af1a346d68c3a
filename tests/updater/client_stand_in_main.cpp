// Test helper: a stand-in for the running client. It holds the client's
// single-instance lock "tolvane" for its life and has one top-level window
// titled "Tolvane", served to other processes.
//   client_stand_in saves <folder>   WM_CLOSE 0 writes <folder>/config.xml
//                                    in the client's layout (Ver 1.0.0, an
//                                    alert, a Chinese training text), then
//                                    the process ends
//   client_stand_in stays <folder>   WM_CLOSE is answered, nothing ends
// Writes <folder>/stand-in.ready once it serves.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "client/market/config_writer.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/named_lock.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/remote/remote_server.h"
#include "platform/desktop/window.h"
#include "tests/support/client_suite.h"

using namespace platform::desktop;

namespace {

class StandIn : public WindowHandler {
 public:
  StandIn(bool saves, std::string folder) : saves_(saves), folder_(std::move(folder)) {}
  LResult handle_message(const Message& msg) override {
    if (msg.id == WM_CLOSE) {
      if (saves_ && msg.wparam == 0) {
        tolvane::market::Settings settings;
        settings.TrainText = "收盘前减仓";
        settings.AlertCounts = 1;
        settings.AlertEntries[0].Rats = "EURUSD";
        settings.AlertEntries[0].Price = "1.0850";
        settings.AlertEntries[0].Plan = "突破";
        tolvane::market::WriteConfig(settings, folder_);
        post_quit(0);
      }
      return 0;
    }
    return default_window_proc(msg);
  }

 private:
  bool saves_;
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  tolvane_test::JoinClientSuite();
  if (argc < 3) return 2;
  const std::string mode = argv[1], folder = argv[2];
  auto lock = NamedLock::acquire("tolvane");
  if (lock.status != NamedLock::Status::acquired) return 1;
  std::string error;
  if (!enable_cross_process(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  StandIn handler(mode == "saves", folder);
  CreateWindowParams params;
  params.class_name = "UIMainFrame";
  params.title = "Tolvane";
  params.style = WS_OVERLAPPEDWINDOW;
  if (create_window(params, &handler) == 0) return 1;
  std::ofstream(folder + "/stand-in.ready") << "ready\n";
  const int code = run();
  // Answers to the updater go out before the process ends, as the client's do.
  wait_for_remote_answers(std::chrono::seconds(1));
  disable_cross_process();
  std::_Exit(code);
}
