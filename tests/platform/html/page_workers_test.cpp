// A page worker out of jobs gives back the font files' pages its layouts
// read glyphs from: they are the page cache's, not the process's, until a
// glyph is read again.
#include "platform/html/page_workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/html/page_fonts.h"

namespace {

using namespace std::chrono_literals;

// The process's resident kB in mappings of font files.
long font_rss_kb() {
  std::ifstream smaps("/proc/self/smaps");
  long kb = 0;
  bool font = false;
  for (std::string line; std::getline(smaps, line);) {
    const auto space = line.find(' ');
    if (line.find('-') < space && line.find(':') > space) {
      font = line.size() > 4 && (line.ends_with(".ttf") || line.ends_with(".ttc") || line.ends_with(".otf"));
    } else if (font && line.rfind("Rss:", 0) == 0) {
      kb += std::stol(line.substr(4));
    }
  }
  return kb;
}

TEST(PageWorkers, AWorkerOutOfJobsGivesBackTheFontPagesItsLayoutsRead) {
  // Many different characters, so the measurement reads glyphs from all over the font files.
  std::string text;
  for (char32_t c = 0x4E00; c < 0x4E00 + 3000; c += 7) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  std::promise<long> measured;
  platform::html::run_page_job([&] {
    platform::html::page_text_width(*platform::html::page_font("SimSun", 14, 400, false), text);
    measured.set_value(font_rss_kb());
  });
  auto answer = measured.get_future();
  ASSERT_EQ(answer.wait_for(30s), std::future_status::ready);
  ASSERT_GT(answer.get(), 256) << "the measurement read the fonts";
  long now = font_rss_kb();
  for (auto until = std::chrono::steady_clock::now() + 10s;
       now > 0 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(20ms);
    now = font_rss_kb();
  }
  EXPECT_EQ(now, 0) << "kB of font pages left";
}

}  // namespace
