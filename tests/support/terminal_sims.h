// Trading-terminal simulators for tests, in a desktop folder of the test's
// own: CrossProcessDesktop points TOLVANE_DESKTOP at a fresh folder and
// switches this process's cross-process reach on (both undone at the end);
// TerminalSims starts simulators there, waits for their windows, steers them
// with the control message and kills what is left at the end. The program
// is the TERMINAL_SIM the test target defines.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/process_start.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/window.h"
#include "tests/support/client_suite.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "tools/terminal-sim/sim_control.h"

namespace tolvane_test {

class CrossProcessDesktop {
 public:
  CrossProcessDesktop() {
    tolvane_test::JoinClientSuite();
    ::setenv("TOLVANE_DESKTOP", folder_.path().c_str(), 1);
    std::string error;
    enabled_ = platform::desktop::enable_cross_process(&error);
    EXPECT_TRUE(enabled_) << error;
  }
  ~CrossProcessDesktop() {
    if (enabled_) platform::desktop::disable_cross_process();
    ::unsetenv("TOLVANE_DESKTOP");
  }
  CrossProcessDesktop(const CrossProcessDesktop&) = delete;
  CrossProcessDesktop& operator=(const CrossProcessDesktop&) = delete;
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  bool enabled_ = false;
};

class TerminalSims {
 public:
  static constexpr char kClass[] = "MetaQuotes::MetaTrader::4.00";
  static constexpr int kListId = 35441;

  struct Sim {
    pid_t pid = 0;
    platform::desktop::Hwnd window = 0;
  };

  TerminalSims() = default;
  ~TerminalSims() {
    for (pid_t pid : started_) Kill(pid);
  }
  TerminalSims(const TerminalSims&) = delete;
  TerminalSims& operator=(const TerminalSims&) = delete;

  // Starts one and waits for its window, and for its list unless --no-list.
  Sim Start(std::vector<std::string> args = {"--tick-ms", "0"}) {
    Sim sim;
    const auto started = platform::desktop::start_process({TERMINAL_SIM, args, {}});
    EXPECT_TRUE(started) << started.error;
    if (!started) return sim;
    sim.pid = started.pid;
    started_.push_back(sim.pid);
    EXPECT_TRUE(WaitUntil([&] {
      for (auto h = platform::desktop::find_window(kClass, ""); h != 0;
           h = platform::desktop::find_window(kClass, "", h))
        if (platform::desktop::window_process_id(h) == static_cast<std::uint32_t>(sim.pid)) sim.window = h;
      return sim.window != 0;
    })) << "terminal-sim did not show its window";
    if (sim.window != 0 && std::find(args.begin(), args.end(), "--no-list") == args.end()) {
      EXPECT_TRUE(WaitUntil([&] { return ListOf(sim.window) != 0; })) << "terminal-sim shows no list";
    }
    return sim;
  }

  // The control message of sim_control.h; its answer (1 done).
  static platform::desktop::LResult Control(const Sim& sim, const std::string& text) {
    return platform::desktop::send(sim.window, terminal_sim::kSimControl, 0, 0,
                                   platform::desktop::Payload::from_text(text))
        .value;
  }

  static platform::desktop::Hwnd ListOf(platform::desktop::Hwnd terminal) {
    platform::desktop::Hwnd list = 0;
    for (const auto& child : platform::desktop::child_windows(terminal))
      if (child.control_id == kListId) list = child.hwnd;
    return list;
  }

  static void Kill(pid_t pid) {
    if (platform::desktop::is_process_alive(pid)) ::kill(pid, SIGKILL);
    platform::desktop::wait_for_process_end(pid, std::chrono::seconds(10));
  }
  void Kill(const Sim& sim) { Kill(sim.pid); }

 private:
  std::vector<pid_t> started_;
};

}  // namespace tolvane_test
