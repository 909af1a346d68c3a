// How an idle client fares: the real client entered as a guest
// (bench_client.h) on the real clock, left alone for a minute, then measured
// over the next minute of real time, the minute's work (the quote file's
// download and read) included.
// Counters:
// - wakeups_per_s: the UI thread's real wake-ups (its loop's polls that
//   returned);
// - ctx_switches_per_s: the voluntary context switches of all the client's
//   threads (the process's, less the stand-in web server's threads);
// - "<skin>#<id>_per_min": the ticks of every timer;
// - rss_mib, private_mib: the process's memory at the end
//   (/proc/self/smaps_rollup: resident, and private clean + dirty).
//
// Built twice: headless, and with TOLVANE_BENCH_XVFB on a private Xvfb (the
// windows drawn, the tray and the display's events served); that one is
// left out, with a line saying so, when Xvfb is not installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "benchmarks/bench_client.h"
#include "platform/desktop/desktop.h"

#ifdef TOLVANE_BENCH_XVFB
#include "platform/desktop/app_identity.h"
#include "platform/desktop/display_choice.h"
#include "platform/kit/modal_presenter.h"
#include "platform/kit/paint/snapshot.h"
#include "tests/support/xvfb.h"
#endif

namespace {

namespace dk = platform::desktop;

struct Task {
  std::string name;
  long long switches = 0;
};

// The live threads of the process: name and voluntary context switches.
std::map<std::string, Task> Tasks() {
  std::map<std::string, Task> tasks;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    Task t;
    std::getline(std::ifstream(task.path() / "comm"), t.name);
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        t.switches = std::stoll(line.substr(line.find(':') + 1));
    tasks[task.path().filename().string()] = t;
  }
  return tasks;
}

// The voluntary context switches of the process's threads so far (those
// that ended included), less those of the stand-in web server's threads.
long long ClientContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  long long total = usage.ru_nvcsw;
  for (const auto& [tid, task] : Tasks())
    if (task.name == "bench-web") total -= task.switches;
  return total;
}

// Resident and private memory of the process in MiB (smaps_rollup).
std::pair<double, double> Memory() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  double rss_kb = 0, private_kb = 0;
  for (std::string line; std::getline(rollup, line);) {
    const auto value = [&] { return std::stod(line.substr(line.find(':') + 1)); };
    if (line.rfind("Rss:", 0) == 0) rss_kb = value();
    if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) private_kb += value();
  }
  return {rss_kb / 1024, private_kb / 1024};
}

void BM_IdleClient(benchmark::State& state) {
  std::string error;
  static bench::BenchClient* client = bench::BenchClient::Start(error, bench::BenchClient::Clock::real);
  if (client == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A minute first, so every timer armed at the start has had its first
  // tick (whole-second timers tick together from their second on).
  client->Advance(60'000);
  std::map<std::string, int> ticks;  // "<skin>#<id>" -> ticks
  dk::set_message_filter([&ticks](const dk::Message& m) {
    if (m.id == dk::WM_TIMER) {
      const std::string skin = m.hwnd != 0 ? dk::window_skin(m.hwnd) : std::string("thread");
      ++ticks[(skin.empty() ? "window" : skin) + "#" + std::to_string(m.wparam)];
    }
    return false;
  });
  const std::uint64_t polls_before = dk::loop_stats().wakeups;
  const long long switches_before = ClientContextSwitches();
  const std::map<std::string, Task> tasks_before = Tasks();
  for (auto _ : state) client->Advance(60'000);
  const std::uint64_t polls = dk::loop_stats().wakeups - polls_before;
  const long long switches = ClientContextSwitches() - switches_before;
  dk::set_message_filter({});

  // Each live thread's share, on standard error (threads are told apart by
  // where they wait).
  for (const auto& [tid, task] : Tasks()) {
    if (task.name == "bench-web") continue;
    const auto before = tasks_before.find(tid);
    const long long n = task.switches - (before != tasks_before.end() ? before->second.switches : 0);
    std::string wchan;
    std::getline(std::ifstream("/proc/self/task/" + tid + "/wchan"), wchan);
    if (n > 0)
      std::fprintf(stderr, "thread %s (waits in %s): %lld switches in the minute\n", tid.c_str(),
                   wchan.c_str(), n);
  }

  state.counters["wakeups_per_s"] = static_cast<double>(polls) / 60.0;
  state.counters["ctx_switches_per_s"] = static_cast<double>(switches) / 60.0;
  for (const auto& [timer, n] : ticks) state.counters[timer + "_per_min"] = n;
  const auto [rss, private_mib] = Memory();
  state.counters["rss_mib"] = rss;
  state.counters["private_mib"] = private_mib;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TOLVANE_BENCH_XVFB
  auto xvfb = std::make_unique<tolvane_test::PrivateXvfb>();
  if (xvfb->display().empty()) {
    std::fprintf(stderr, "bench_idle_wakeups_xvfb: Xvfb is not available, nothing measured\n");
    return 0;
  }
  xvfb->use();
  dk::set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
  if (dk::choose_display_backend() != "x11") {
    std::fprintf(stderr, "bench_idle_wakeups_xvfb: the private display did not answer\n");
    return 1;
  }
  platform::kit::install_window_painter();
  platform::kit::install_modal_presenter();
  benchmark::RegisterBenchmark("BM_IdleClient/xvfb", BM_IdleClient)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
#else
  benchmark::RegisterBenchmark("BM_IdleClient", BM_IdleClient)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
