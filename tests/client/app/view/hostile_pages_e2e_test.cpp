// End to end, over a minute and a half of the program's clock: the real
// tolvane program, entered as a guest against a local web peer whose pages
// are hostile (a style sheet importing itself, spans of millions of cells, a
// small PNG of 20000 x 20000 pixels, a huge font size, elements nested
// 60,000 deep), stays up, stays small, journals what it cut, and its minute
// tick still fetches the quote file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

void append_chunk(std::string& png, const char* type, const std::string& data) {
  auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
  };
  be32(static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type) + data;
  png += body;
  be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// A grey PNG of side x side pixels, all black: small as a file, huge decoded.
std::string huge_png(std::uint32_t side) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (std::uint32_t v : {side, side})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xFF);
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, no interlace
  append_chunk(png, "IHDR", header);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const std::string row(side + 1, '\0');  // filter byte, then the row
  std::string out(1 << 20, '\0'), data;
  for (std::uint32_t y = 0; y < side; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      data.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  append_chunk(png, "IDAT", data);
  append_chunk(png, "IEND", "");
  return png;
}

// The peak resident memory of a running process in MB, -1 when unknown.
long peak_megabytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
  return -1;
}

class HostilePagesRun : public ClientRun {
 protected:
  // The demo data with hostile pages in place of the panes' pages.
  fs::path HostileData() {
    const fs::path data = root_ / "hostile-data";
    fs::copy(DEMO_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path pages = data / "pages";
    std::ofstream(pages / "style.css")
        << "@import url(style.css);\n@import \"style.css\";\nbody { color: #333 }\n";
    std::ofstream(pages / "logo.png", std::ios::binary) << huge_png(20000);
    std::ofstream(pages / "soft_index.html")
        << "<html><head><link rel='stylesheet' href='style.css'></head><body>"
           "<table><tr><td colspan=99999999>wide</td><td rowspan=999999999999>tall</td></tr>"
           "<tr><td>x</td></tr></table><p style='font-size:99999999999pt'>big</p>"
           "<img src='logo.png'></body></html>";
    std::ofstream(pages / "site_news.html") << repeat("<div>", 60000) << "deep";
    std::ofstream(pages / "title_ad.html") << repeat("<table><tr><td>", 3000) << "tables";
    std::ofstream(pages / "website.html") << repeat("<div>", 60000) << "local and deep";
    return data;
  }
};

TEST_F(HostilePagesRun, ClientStaysUpSmallAndOnTime) {
  // The client and the web peer on a test clock twenty times as fast as
  // real time: the minute tick comes soon after the hostile pages were
  // fetched and laid out, and the run ends half a minute after it.
  UseTestClock("2026-12-16T10:00:00", 20);
  const std::string web = StartWebPeer({"--data", HostileData().string()});
  ASSERT_FALSE(web.empty());
  WriteHosts(web);
  const pid_t client = Start("run",
                             "wait-journal 600000 window-shown: [login.xml]\n"
                             "click login.xml SettingBtn\n"
                             "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n"
                             "sleep 90000\n"
                             "quit 0\n",
                             {"HOME=" + root_.string()});
  // The quote file fetched again by the first minute tick after the start.
  auto quote_gets = [&] {
    std::size_t n = 0;
    const std::string log = WebLog();
    for (auto at = log.find("GET /soft/newsquote.xml 200"); at != std::string::npos;
         at = log.find("GET /soft/newsquote.xml 200", at + 1))
      ++n;
    return n;
  };
  long peak = 0;
  const auto until = std::chrono::steady_clock::now() + 100s;
  while (!Ended(client) && std::chrono::steady_clock::now() < until) {
    peak = std::max(peak, peak_megabytes(client));
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_EQ(WaitExit(client, 60s), 0) << ReadJournal("run");
  const std::string log = ReadJournal("run");
  const std::string requests = WebLog();
  EXPECT_GE(quote_gets(), 2u) << requests;
  std::cerr << "peak resident memory of the client: " << peak << " MB\n";
  EXPECT_GT(peak, 0);
  // AddressSanitizer's shadow memory and quarantine at least double a
  // process's resident memory; the goal is the plain build's.
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kPeakLimit = 600;
#else
  constexpr long kPeakLimit = 200;
#endif
  EXPECT_LT(peak, kPeakLimit) << "MB at the peak";
  // Every hostile page was fetched, and what was cut is journaled.
  for (const char* path : {"/soft/index.html", "/soft/style.css", "/soft/logo.png", "/index.php",
                           "/soft/title_fxcmad.html", "/soft/website.html"})
    EXPECT_NE(requests.find(std::string("GET ") + path + " 200"), std::string::npos) << path << "\n"
                                                                                     << requests;
  EXPECT_NE(log.find("error: page SiteNews: elements nest deeper than 256"), std::string::npos) << log;
  EXPECT_NE(log.find("error: page Website_ad: elements nest deeper than 256"), std::string::npos) << log;
  EXPECT_NE(log.find("error: page Title_ad: elements nest deeper than 256"), std::string::npos) << log;
}

}  // namespace
