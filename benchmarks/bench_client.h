// The real client for benchmarks: its windows made as the program makes
// them (the main window with the main view and every area installed) in a temporary
// program folder, entered as a guest, on the manual clock (or the real one).
// A small web server in the process (its threads named "bench-web") stands
// in for the maker's: the web-site page, a quote file of nine symbols whose
// prices stay put until a benchmark moves one, today's calendar and the news
// feeds (the client writes its local news pages from them, shown in the
// panes as the program shows them); every other address answers 404.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/frame/frame_wnd.h"
#include "client/frame/shell_context.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/display_backend.h"

namespace bench {

class BenchClient {
 public:
  enum class Clock { manual, real };

  // Makes the windows and enters as a guest; nullptr with the reason in
  // `error`. Call once per process, after the display backend was chosen.
  static BenchClient* Start(std::string& error, Clock clock = Clock::manual);

  // Moves the manual clock on in 1 ms steps for `ms` of manual time,
  // serving the loop (and the display's events) after each; real time
  // passes too, for the worker threads. On the real clock: runs the loop
  // for `ms` of real time, as the program does.
  void Advance(std::int64_t ms);
  // Manual-clock instants at which the display had events to dispatch.
  std::uint64_t display_wakeups() const { return display_wakeups_; }

  // The bid of EURUSD in the quote file served from now on.
  static void SetServedBid(const std::string& bid);

  platform::desktop::ManualClock& clock() { return *clock_; }  // the manual clock only
  // The program folder (temp/ holds the downloaded files).
  const std::filesystem::path& folder() const { return context_->exe_folder; }
  tolvane::TolvaneFrameWnd& frame() { return *frame_; }
  ~BenchClient();

 private:
  BenchClient() = default;
  std::shared_ptr<platform::desktop::ManualClock> clock_;
  tolvane::ShellContext* context_ = nullptr;
  tolvane::TolvaneFrameWnd* frame_ = nullptr;
  std::uint64_t display_wakeups_ = 0;
};

}  // namespace bench
