// The process's one font map: texts measured and drawn on several threads
// at once come out as on one thread, and each font file is mapped once for
// all threads, not once more per thread.
#include "platform/kit/paint/font_map.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit/paint/text_painter.h"
#include "platform/kit/text_measure.h"
#include "tests/support/font_mappings.h"

namespace {

using namespace platform::kit;

TextStyle style_of(const char* face, int size) {
  TextStyle s;
  s.font.face = face;
  s.font.size = size;
  return s;
}

TEST(FontMap, ThreadsMeasureAndDrawAsOneAndShareTheFontFiles) {
  const std::string texts[] = {"EURUSD 1.30712", "欧元区通胀回落，欧元兑美元小幅走高。", "行情 Quotes 0123"};
  const TextStyle styles[] = {style_of("宋体", 12), style_of("微软雅黑", 14), style_of("Arial", 12)};
  std::vector<Size> alone;
  for (const auto& s : styles)
    for (const auto& t : texts) alone.push_back(measure_text(t, s, 200));

  // Four threads at once, each measuring and drawing into its own surface;
  // they stay until the mappings are counted.
  constexpr int kThreads = 4;
  std::barrier done(kThreads + 1), counted(kThreads + 1);
  std::vector<std::vector<Size>> measured(kThreads);
  std::vector<std::thread> threads;
  for (auto& out : measured)
    threads.emplace_back([&, &out = out] {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 40);
      cairo_t* cr = cairo_create(surface);
      for (int round = 0; round < 50; ++round)
        for (const auto& s : styles)
          for (const auto& t : texts) {
            draw_text(cr, Rect{0, 0, 300, 40}, t, s);
            const Size size = measure_text(t, s, 200);
            if (round == 0) out.push_back(size);
          }
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      done.arrive_and_wait();
      counted.arrive_and_wait();
    });
  done.arrive_and_wait();
  const auto mappings = tolvane_test::font_mappings();
  counted.arrive_and_wait();
  for (auto& t : threads) t.join();
  for (const auto& out : measured) EXPECT_EQ(out, alone);

  // Each font file: the drawing library's mapping and the shaper's, however
  // many threads used it.
  EXPECT_FALSE(mappings.empty());
  for (const auto& [file, n] : mappings) EXPECT_LE(n, 2) << file;
}

}  // namespace
