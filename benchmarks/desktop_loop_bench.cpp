// Desktop runtime loop: message round trips, and how often an idle thread
// with one 1-second timer wakes up (should be about once a second).
#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/desktop/desktop.h"

namespace {

using namespace platform::desktop;

class Echo : public WindowHandler {
 public:
  LResult handle_message(const Message& m) override {
    if (m.id == WM_USER + 1) post_thread(static_cast<ThreadId>(m.wparam), WM_USER + 2, 0, 0, m.payload);
    if (m.id == WM_USER + 3) return static_cast<LResult>(m.wparam) + 1;
    if (m.id == WM_TIMER) ++ticks;
    return default_window_proc(m);
  }
  std::atomic<int> ticks{0};
};

struct UiThread {
  Echo handler;
  std::thread thread;
  Hwnd hwnd = 0;
  ThreadId tid = 0;
  LoopStats stats;
  explicit UiThread(std::uint32_t timer_ms = 0) {
    std::promise<void> ready;
    thread = std::thread([&, timer_ms] {
      CreateWindowParams p;
      p.class_name = "BenchWnd";
      hwnd = create_window(p, &handler);
      tid = current_thread_id();
      if (timer_ms != 0) set_timer(hwnd, 1, timer_ms);
      ready.set_value();
      run();
      stats = loop_stats();
    });
    ready.get_future().wait();
  }
  ~UiThread() {
    post_thread(tid, WM_QUIT);
    thread.join();
  }
};

// Post to another thread's window; its handler posts back to us.
void BM_PostHandleRoundTrip(benchmark::State& state) {
  UiThread ui;
  ThreadId me = current_thread_id();
  Payload payload = Payload::from_text("EURUSD 1.10000");
  Message m;
  for (auto _ : state) {
    post(ui.hwnd, WM_USER + 1, me, 0, payload);
    get_message(m);
    benchmark::DoNotOptimize(m.payload.text());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostHandleRoundTrip);

// Cross-thread send that blocks until handled.
void BM_CrossThreadSend(benchmark::State& state) {
  UiThread ui;
  WParam n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(send(ui.hwnd, WM_USER + 3, n++).value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossThreadSend);

// Post to a window of the same thread and serve it.
void BM_SameThreadPostAndPump(benchmark::State& state) {
  Echo handler;
  CreateWindowParams p;
  p.class_name = "BenchWnd";
  Hwnd hwnd = create_window(p, &handler);
  for (auto _ : state) {
    post(hwnd, WM_USER + 4);
    benchmark::DoNotOptimize(pump());
  }
  destroy_window(hwnd);
}
BENCHMARK(BM_SameThreadPostAndPump);

// A thread with one 1-second timer, left idle for a few seconds: the counters
// give its wake-ups and ticks per second (about 1 each when it doesn't poll).
void BM_IdleTimerWakeups(benchmark::State& state) {
  double wakeups_per_s = 0;
  double ticks_per_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::uint64_t wakeups = 0;
    int ticks = 0;
    {
      UiThread ui(1000);
      std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
      ticks = ui.handler.ticks.load();
      post_thread(ui.tid, WM_QUIT);
      ui.thread.join();
      wakeups = ui.stats.wakeups;
      ui.thread = std::thread([] {});  // the destructor joins something harmless
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    wakeups_per_s = static_cast<double>(wakeups) / seconds;
    ticks_per_s = ticks / seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["wakeups_per_s"] = wakeups_per_s;
  state.counters["ticks_per_s"] = ticks_per_s;
}
BENCHMARK(BM_IdleTimerWakeups)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
