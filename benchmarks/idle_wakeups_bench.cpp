// How often an idle client wakes: the real client entered as a guest
// (bench_client.h), then left alone for one minute on the manual clock.
// Each distinct instant at which the UI thread served something (a timer
// tick, a message, or events of the display) is one wake-up of a loop on
// the real clock. The counters give the wake-ups per second and the ticks
// per minute of every timer, named "<skin>#<id>".
//
// Built twice: headless, and with TOLVANE_BENCH_XVFB on a private Xvfb (the
// windows drawn, the tray and the display's events served); that one is
// left out, with a line saying so, when Xvfb is not installed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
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

struct Served {
  std::set<std::int64_t> instants;   // manual-clock ms at which something was served
  std::map<std::string, int> ticks;  // "<skin>#<id>" -> ticks
};

void BM_IdleClientWakeups(benchmark::State& state) {
  std::string error;
  static bench::BenchClient* client = bench::BenchClient::Start(error);
  if (client == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  Served served;
  dk::set_message_filter([&served](const dk::Message& m) {
    served.instants.insert(client->clock().now_ms());
    if (m.id == dk::WM_TIMER) {
      const std::string skin = m.hwnd != 0 ? dk::window_skin(m.hwnd) : std::string("thread");
      ++served.ticks[(skin.empty() ? "window" : skin) + "#" + std::to_string(m.wparam)];
    }
    return false;
  });
  const std::uint64_t display_before = client->display_wakeups();
  for (auto _ : state) client->Advance(60'000);
  dk::set_message_filter({});

  const auto display = static_cast<double>(client->display_wakeups() - display_before);
  state.counters["wakeups_per_s"] = static_cast<double>(served.instants.size()) / 60.0;
  state.counters["display_events_per_s"] = display / 60.0;
  for (const auto& [timer, ticks] : served.ticks) state.counters[timer + "_per_min"] = ticks;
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
  dk::set_app_identity({"Tolvane", "tolvane", "TOLVANE"});
  if (dk::choose_display_backend() != "x11") {
    std::fprintf(stderr, "bench_idle_wakeups_xvfb: the private display did not answer\n");
    return 1;
  }
  platform::kit::install_window_painter();
  platform::kit::install_modal_presenter();
  benchmark::RegisterBenchmark("BM_IdleClientWakeups/xvfb", BM_IdleClientWakeups)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
#else
  benchmark::RegisterBenchmark("BM_IdleClientWakeups", BM_IdleClientWakeups)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
