// The live path of a news page, in a cold process each time: a HeadNews
// pane (380 x 220, as the main window's box) is navigated to
// info/headnews.html before the file exists, as the client does at start;
// half a second later (the feeds take longer) the page is written as the
// client writes it (GBK, atomically) with
// its style sheet and image in info/. The UI thread runs its loop (messages,
// then a paint of the window) and each step is timed, until the page is
// shown, then while it is scrolled with the wheel.
//
// The web variant serves the same page with its style sheet and image from a
// local HTTP peer, and the pane is navigated to it: ready counts from the
// navigation.
//
// Counters: ready_ms and worst_ready_ms (from the write, or the navigation
// to the peer, to the first paint showing the page), max_step_ms (the longest UI-thread step while the page
// came and was scrolled, wall time) and max_step_cpu_ms (the same step's
// processor time: on a loaded machine the wall time also holds the
// scheduler's slices given to other threads). Goals: ready_ms under 30,
// steps under 8.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "benchmarks/head_news_sample.h"
#include "client/market/news_pages.h"
#include "platform/desktop/message_loop.h"
#include "platform/files/atomic_file.h"
#include "platform/html/page_fonts.h"
#include "platform/html/pane_pages.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
namespace kit = platform::kit;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Probe {
  double ready_ms = -1, max_step_ms = 0, max_step_cpu_ms = 0;
};

// The calling thread's processor time: a step's own cost, without the time
// a loaded machine gave other threads.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One run in this (fresh) process; answers false when the page never came.
// With `web`, the page comes from a local peer serving the folder's info/.
bool probe(const fs::path& folder, bool web, Probe& out) {
  platform::html::install_pane_pages(folder);
  // Where windows are shown the page workers load the fonts at the start;
  // this process draws without a display, so it loads them as the drawn
  // client would have by now.
  platform::html::warm_page_fonts();
  kit::PaintManager pm;
  kit::SkinBuilder builder;
  auto root = builder.build_from_text(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"380,220\">"
      "<VerticalLayout><WebBrowser name=\"HeadNews\"/></VerticalLayout></Window>",
      nullptr, &pm);
  if (!root) return false;
  pm.attach(std::move(root));
  pm.set_client_size({380, 220});
  auto* pane = pm.find<kit::BrowserPane>("HeadNews");
  const fs::path page = folder / tolvane::market::kHeadNewsPage;
  dk::PixelBuffer pixels;
  // A UI-thread step: the queue's messages, then a paint of the window.
  auto step = [&] {
    const auto start = Clock::now();
    const double cpu = thread_cpu_ms();
    dk::pump();
    kit::render_pixels(pm, pixels);
    out.max_step_ms = std::max(out.max_step_ms, ms(Clock::now() - start));
    out.max_step_cpu_ms = std::max(out.max_step_cpu_ms, thread_cpu_ms() - cpu);
  };
  std::string error;
  const std::string bytes = tolvane::market::HeadNewsPageBytes(bench::head_news_sample());
  httplib::Server peer;
  std::thread serving;
  Clock::time_point from;
  if (web) {
    if (!platform::system::replace_file_atomically(page, bytes, error)) return false;
    if (!peer.set_mount_point("/", (folder / "info").string())) return false;
    const int port = peer.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    serving = std::thread([&] { peer.listen_after_bind(); });
    from = Clock::now();
    pane->navigate("http://127.0.0.1:" + std::to_string(port) + "/headnews.html");
  } else {
    pane->navigate(page.string());
    // The client writes the page once the feeds arrived, seconds after the
    // start at the soonest: the UI loop runs meanwhile.
    const auto navigated = Clock::now();
    while (Clock::now() - navigated < std::chrono::milliseconds(500)) step();
    if (!platform::system::replace_file_atomically(page, bytes, error)) return false;
    from = Clock::now();  // the writer returned: the file is written
  }
  while (Clock::now() - from < std::chrono::seconds(10)) {
    step();
    // Shown: laid out, and painted by the step.
    if (pane->content() != nullptr && pane->content()->settled() && pane->page_height() > 0) break;
  }
  const bool shown = pane->page_height() > 0;
  if (shown) {
    out.ready_ms = ms(Clock::now() - from);
    for (int i = 0; i < 10; ++i) {
      pane->on_mouse_wheel({10, 10}, -120);
      step();
    }
  }
  if (web) {
    peer.stop();
    serving.join();
  }
  return shown;
}

fs::path fresh_folder() {
  char pattern[] = "/tmp/tolvane-bench-pane-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const fs::path folder = pattern;
  fs::copy(fs::path(TOLVANE_SOURCE_DIR) / "client" / "resources" / "info", folder / "info",
           fs::copy_options::recursive);
  return folder;
}

// Each iteration starts this program again as the probe and reads its
// numbers.
void live_path(benchmark::State& state, const char* mode) {
  double worst_step = 0, worst_cpu = 0, worst_ready = 0, ready_sum = 0;
  int runs = 0;
  for (auto _ : state) {
    const fs::path folder = fresh_folder();
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe " + mode + " " + folder.string();
    FILE* child = popen(command.c_str(), "r");
    Probe p;
    if (child == nullptr ||
        std::fscanf(child, "%lf %lf %lf", &p.ready_ms, &p.max_step_ms, &p.max_step_cpu_ms) != 3) {
      if (child != nullptr) pclose(child);
      state.SkipWithError("the probe did not answer");
      break;
    }
    pclose(child);
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (p.ready_ms < 0) {
      state.SkipWithError("the page was never shown");
      break;
    }
    worst_step = std::max(worst_step, p.max_step_ms);
    worst_cpu = std::max(worst_cpu, p.max_step_cpu_ms);
    worst_ready = std::max(worst_ready, p.ready_ms);
    ready_sum += p.ready_ms;
    ++runs;
  }
  state.counters["max_step_ms"] = worst_step;
  state.counters["max_step_cpu_ms"] = worst_cpu;
  state.counters["worst_ready_ms"] = worst_ready;
  state.counters["ready_ms"] = runs > 0 ? ready_sum / runs : 0;
}
void BM_HeadNewsLivePath(benchmark::State& state) { live_path(state, "--probe"); }
void BM_HeadNewsFromTheWebPeer(benchmark::State& state) { live_path(state, "--probe-web"); }
BENCHMARK(BM_HeadNewsLivePath)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeadNewsFromTheWebPeer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  const bool web = argc == 3 && std::strcmp(argv[1], "--probe-web") == 0;
  if (web || (argc == 3 && std::strcmp(argv[1], "--probe") == 0)) {
    Probe p;
    const bool shown = probe(argv[2], web, p);
    std::printf("%.3f %.3f %.3f\n", shown ? p.ready_ms : -1.0, p.max_step_ms, p.max_step_cpu_ms);
    std::fflush(stdout);
    _exit(0);  // the page workers are still running
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
