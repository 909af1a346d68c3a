// Painting the main window of the real client (bench_client.h: real skin,
// real board, entered as a guest) into an image surface with the kit's
// painting, as a display paints it:
// - BM_MainWindowFullPaint: the whole client area (a window mapped or
//   uncovered).
// - BM_MainWindowBidRepaint: what one bid change invalidates, found by
//   moving EURUSD's bid in the served quote file and letting the minute tick
//   read it (the board update and the row's highlight); then only those
//   rectangles are painted. Counters: the painted area, the window's area
//   and the number of rectangles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmarks/bench_client.h"
#include "client/base/messages.h"
#include "platform/desktop/desktop.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint_manager.h"

namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;

// The headless display, keeping what the main window's board update and
// highlight invalidate while `recording` is set, merged as a display merges
// the parts it still has to paint.
class RecordingDisplay : public dk::DisplayBackend {
 public:
  void invalidate(dk::Hwnd hwnd, const dk::Rect& client) override {
    if (recording && hwnd == window) dk::add_dirty_rect(rects, client, 16);
  }
  dk::Hwnd window = 0;
  bool recording = false;
  std::vector<dk::Rect> rects;
};

RecordingDisplay* display = nullptr;

bench::BenchClient* Client(benchmark::State& state) {
  static std::string error;
  static bench::BenchClient* client = [] {
    auto recording = std::make_unique<RecordingDisplay>();
    display = recording.get();
    dk::set_display_backend(std::move(recording));
    kit::install_window_painter();
    return bench::BenchClient::Start(error);
  }();
  if (client == nullptr) state.SkipWithError(error.c_str());
  return client;
}

kit::PaintManager* MainWindow(benchmark::State& state, bench::BenchClient& client) {
  kit::PaintManager* manager = kit::find_paint_manager(client.frame().hwnd());
  if (manager == nullptr) state.SkipWithError("the main window has no skin");
  return manager;
}

void BM_MainWindowFullPaint(benchmark::State& state) {
  bench::BenchClient* client = Client(state);
  if (client == nullptr) return;
  kit::PaintManager* manager = MainWindow(state, *client);
  if (manager == nullptr) return;
  dk::PixelBuffer pixels;
  for (auto _ : state) {
    kit::render_pixels(*manager, pixels);
    benchmark::DoNotOptimize(pixels.data.data());
  }
  state.counters["painted_px"] = static_cast<double>(pixels.width) * pixels.height;
}
BENCHMARK(BM_MainWindowFullPaint)->Unit(benchmark::kMillisecond);

// Moves the bid and serves the minute's read of the quote file, recording
// what the read and the row's highlight invalidate.
std::vector<dk::Rect> BidChangeRects(bench::BenchClient& client, kit::PaintManager& manager) {
  dk::PixelBuffer shown;  // the window as the display has painted it
  kit::render_pixels(manager, shown);
  display->window = client.frame().hwnd();
  display->rects.clear();
  bool highlighted = false;
  dk::set_message_filter([&highlighted](const dk::Message& m) {
    display->recording = (m.id == tolvane::WM_FILE_READY && m.wparam == tolvane::kNewsQuoteReady) ||
                         m.id == tolvane::WM_BOARD_ROW_CHANGED;
    highlighted = highlighted || m.id == tolvane::WM_BOARD_ROW_CHANGED;
    return false;
  });
  bench::BenchClient::SetServedBid("1.30755");
  // The next minute tick fetches the file on the download thread.
  for (int i = 0; i < 1200 && !highlighted; ++i) client.Advance(100);
  client.Advance(1);
  dk::set_message_filter({});
  display->recording = false;
  return display->rects;
}

void BM_MainWindowBidRepaint(benchmark::State& state) {
  bench::BenchClient* client = Client(state);
  if (client == nullptr) return;
  kit::PaintManager* manager = MainWindow(state, *client);
  if (manager == nullptr) return;
  // Once: the benchmark runs this function more than once.
  static const std::vector<dk::Rect> rects = BidChangeRects(*client, *manager);
  if (rects.empty()) {
    state.SkipWithError("the bid change invalidated nothing");
    return;
  }
  dk::PixelBuffer pixels;
  kit::render_pixels(*manager, pixels);
  for (auto _ : state) {
    for (const dk::Rect& r : rects) kit::render_pixels(*manager, r, pixels);
    benchmark::DoNotOptimize(pixels.data.data());
  }
  double area = 0;
  for (const dk::Rect& r : rects) area += static_cast<double>(r.width()) * r.height();
  state.counters["painted_px"] = area;
  state.counters["window_px"] = static_cast<double>(pixels.width) * pixels.height;
  state.counters["rects"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_MainWindowBidRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
