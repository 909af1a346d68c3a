// Rendering the generated head-news page into the main window's HeadNews
// pane at the size the main skin gives it: parsing and laying the page out
// (what a navigation costs) and painting it again (what a repaint or a
// scroll step costs).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "benchmarks/head_news_sample.h"
#include "client/market/news_pages.h"
#include "platform/html/page_source.h"
#include "platform/html/page_view.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"
#include "platform/kit/skin_folder.h"

namespace {

namespace fs = std::filesystem;

// The HeadNews pane's size in the main skin laid out at its window size.
platform::kit::Size head_news_size() {
  static const platform::kit::Size size = [] {
    const fs::path skin = fs::path(TOLVANE_SOURCE_DIR) / "client" / "skin" / "blue";
    platform::kit::set_skin_folder(skin);
    platform::kit::PaintManager pm;
    platform::kit::SkinBuilder builder;
    auto root = builder.build("UISkin_main.xml", nullptr, &pm);
    if (!root) throw std::runtime_error("main skin: " + builder.error());
    pm.attach(std::move(root));
    pm.set_client_size(builder.window_skin().size);
    pm.update_layout();
    auto* pane = pm.find<platform::kit::BrowserPane>("HeadNews");
    if (pane == nullptr) throw std::runtime_error("main skin: no HeadNews pane");
    return platform::kit::Size{pane->rect().width(), pane->rect().height()};
  }();
  return size;
}

// The page as the client writes it, from eleven items of feed-like length.
std::string head_news_text() {
  return platform::html::page_to_utf8(tolvane::market::HeadNewsPageBytes(bench::head_news_sample()));
}

const fs::path& info_folder() {
  static const fs::path folder = fs::temp_directory_path() / "tolvane-bench-info";
  return folder;
}

void BM_HeadNewsNavigate(benchmark::State& state) {
  const auto size = head_news_size();
  const std::string text = head_news_text();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    platform::html::PageView view(text, info_folder(), info_folder());
    view.layout(size.cx, size.cy);
    view.paint(cr, 0, 0, size.cx, size.cy);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["width"] = size.cx;
  state.counters["height"] = size.cy;
}
BENCHMARK(BM_HeadNewsNavigate)->Unit(benchmark::kMillisecond);

void BM_HeadNewsRepaint(benchmark::State& state) {
  const auto size = head_news_size();
  platform::html::PageView view(head_news_text(), info_folder(), info_folder());
  view.layout(size.cx, size.cy);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  cairo_t* cr = cairo_create(surface);
  int scroll = 0;
  for (auto _ : state) {
    view.paint(cr, 0, 0, size.cx, size.cy, scroll);
    scroll = (scroll + 48) % std::max(1, view.content_height());
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_HeadNewsRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
