// The work of a minute's tick on the UI thread of the real client
// (bench_client.h, entered as a guest, headless): the quote file downloaded
// into temp/, then WM_FILE_READY as the download thread posts it: the file
// loaded once, its flash news and its rates read, the quote board and the
// flash-news rows brought up to date, and what that posts served. Each tick
// is timed against the bare cost of the same file in libxml2 (load, the two
// XPath selections, a walk over every child's name and text), measured in
// the same run; the counter "ratio" is tick / bare (the goal: at most 1.0).
// "flash_same" ticks change the bids only, "flash_new" ticks bring other
// flash news each time (so the rows are rendered again).
//
// The functions are out of line, so a profile counts each on its own:
// scripts/bench.sh gives the instruction counts' ratio under callgrind.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "benchmarks/bench_client.h"
#include "client/base/messages.h"
#include "client/market/quote_board_update.h"
#include "client/market/symbol_list.h"
#include "platform/desktop/desktop.h"
#include "platform/text/gbk.h"

namespace {

namespace dk = platform::desktop;
namespace market = tolvane::market;

struct QuoteFile {
  const char* name;
  int content_repeats;  // length of each NewsContent, in phrases
  bool gbk;
  bool indented;
  bool commented;
};

const QuoteFile kFiles[] = {
    {"gbk_flat", 2, true, false, false},
    {"gbk_long_texts", 9, true, false, false},
    {"gbk_indented_commented", 2, true, true, true},
    {"utf8_flat", 2, false, false, false},
};

std::string Element(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">";
}

// A file like the server's: 10 News, then the 18 Rate elements. The news
// differ with news_step.
std::string BuildQuoteFile(const QuoteFile& f, int bid_step, int news_step) {
  const std::string nl = f.indented ? "\n  " : "";
  std::string body;
  for (int i = 0; i < 10; ++i) {
    std::string content;
    for (int k = 0; k < f.content_repeats; ++k) content += "欧元兑美元周二小幅走高，市场关注央行会议纪要。";
    body += nl + "<News>" + Element("Time", "09:" + std::to_string(10 + i + news_step)) +
            Element("Title", "欧元区通胀数据回落" + std::to_string(news_step)) +
            Element("NewsContent", content) +
            Element("Link", "http://127.0.0.1/article/flash/" + std::to_string(i) + ".html") +
            Element("New", i == 0 ? "1" : "0") + "</News>";
    if (f.commented) body += nl + "<!-- 快讯 -->";
  }
  for (std::size_t i = 0; i < market::kSymbolCount; ++i) {
    const std::string bid = "1." + std::to_string(30000 + static_cast<int>(i) * 100 + bid_step);
    body += nl + "<Rate>" + Element("Symbol", std::string(market::SymbolList[i])) + Element("Bid", bid) +
            Element("High", "1.31020") + Element("Low", "1.29110") +
            Element("Direction", bid_step % 2 ? "1" : "-1") + "</Rate>";
    if (f.commented) body += nl + "<!-- 报价 -->";
  }
  const std::string text = "<Reflash>" + body + (f.indented ? "\n" : "") + "</Reflash>\n";
  if (!f.gbk) return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n" + platform::text::utf8_to_gbk(text);
}

// The bare cost: what libxml2 alone needs for the same file and the same
// reading. The bytes are read here, as the client's loader does (libxml2 may
// open no file itself in this process). It and the tick are instantiated
// once per file and kind of tick, so a profile tells the cases apart.
template <int kFile, bool kFlashChanges>
[[gnu::noinline]] void BareParse(const std::filesystem::path& file, bool gbk) {
  benchmark::DoNotOptimize(kFile * 2 + kFlashChanges);  // keeps the instantiations apart
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "bare.xml",
                                gbk ? "GBK" : nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
  if (doc == nullptr) std::abort();
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  for (const char* xpath : {"//Reflash//News", "//Reflash//Rate"}) {
    xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctx);
    if (found && found->nodesetval && found->nodesetval->nodeNr > 0) {
      for (xmlNodePtr e = found->nodesetval->nodeTab[0]; e; e = e->next) {
        for (xmlNodePtr c = e->children; c; c = c->next) {
          benchmark::DoNotOptimize(c->name);
          xmlChar* text = xmlNodeGetContent(c);
          benchmark::DoNotOptimize(text);
          xmlFree(text);
        }
      }
    }
    xmlXPathFreeObject(found);
  }
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
}

// The tick: the download thread's WM_FILE_READY, then what it posted.
template <int kFile, bool kFlashChanges>
[[gnu::noinline]] void LiveTick(dk::Hwnd main) {
  benchmark::DoNotOptimize(kFile * 2 + kFlashChanges);
  dk::send(main, tolvane::WM_FILE_READY, tolvane::kNewsQuoteReady, 0);
  dk::pump();
}

bench::BenchClient* Client(benchmark::State& state) {
  static std::string error;
  static bench::BenchClient* client = bench::BenchClient::Start(error);
  if (client == nullptr) state.SkipWithError(error.c_str());
  return client;
}

using Clock = std::chrono::steady_clock;

// Each iteration writes the next file as the download does, then times the
// bare parse and the tick on it; the bids change every tick, so every row of
// the board changes.
template <int kFile, bool kFlashChanges>
void BM_LiveTick(benchmark::State& state) {
  bench::BenchClient* client = Client(state);
  if (client == nullptr) return;
  const QuoteFile& f = kFiles[kFile];
  std::string files[2][2];
  for (int bid = 0; bid < 2; ++bid)
    for (int news = 0; news < 2; ++news) files[bid][news] = BuildQuoteFile(f, bid, news);
  const std::filesystem::path target = client->folder() / "temp" / "newsquote.xml";
  const dk::Hwnd main = client->frame().hwnd();
  double bare_s = 0, tick_s = 0;
  int n = 0;
  for (auto _ : state) {
    std::ofstream(target, std::ios::binary | std::ios::trunc) << files[n % 2][kFlashChanges ? n % 2 : 0];
    ++n;
    const auto t0 = Clock::now();
    BareParse<kFile, kFlashChanges>(target, f.gbk);
    const auto t1 = Clock::now();
    LiveTick<kFile, kFlashChanges>(main);
    const auto t2 = Clock::now();
    bare_s += std::chrono::duration<double>(t1 - t0).count();
    const double tick = std::chrono::duration<double>(t2 - t1).count();
    tick_s += tick;
    state.SetIterationTime(tick);
  }
  state.SetLabel(std::string(f.name) + ", " + std::to_string(files[0][0].size()) + " bytes");
  state.counters["bare_us"] = benchmark::Counter(bare_s * 1e6 / n);
  state.counters["ratio"] = benchmark::Counter(tick_s / bare_s);
}

#define TOLVANE_LIVE_TICK(file, name)          \
  BENCHMARK_TEMPLATE(BM_LiveTick, file, false) \
      ->Name("BM_LiveTick/flash_same/" name)   \
      ->UseManualTime()                        \
      ->Unit(benchmark::kMicrosecond);         \
  BENCHMARK_TEMPLATE(BM_LiveTick, file, true)  \
      ->Name("BM_LiveTick/flash_new/" name)    \
      ->UseManualTime()                        \
      ->Unit(benchmark::kMicrosecond)
TOLVANE_LIVE_TICK(0, "gbk_flat");
TOLVANE_LIVE_TICK(1, "gbk_long_texts");
TOLVANE_LIVE_TICK(2, "gbk_indented_commented");
TOLVANE_LIVE_TICK(3, "utf8_flat");

struct Board {
  market::RateTable rates{};
  market::QuoteBoardState rows{};
  market::BoardShown shown{};
};

void UpdateBoard(Board& b) {
  const market::BoardUpdate update =
      market::UpdateBoardFromRates(b.rates, market::DefaultRateSetup(), b.rows, b.shown, true);
  for (int r = 0; r < tolvane::kBoardRowCount; ++r)
    if (update.Rows[r].Action != market::BoardRowAction::kNone) b.shown[r].BidLabel = update.Rows[r].Bid;
  benchmark::DoNotOptimize(update);
}

// The board update alone, eight rows changing every time.
void BM_BoardUpdate(benchmark::State& state) {
  Board board;
  for (std::size_t i = 0; i < market::kSymbolCount; ++i)
    board.rates[i].Symbol = std::string(market::SymbolList[i]);
  int n = 0;
  for (auto _ : state) {
    for (auto& rate : board.rates) rate.Bid = n % 2 ? "1.30712" : "1.30715";
    ++n;
    UpdateBoard(board);
  }
}
BENCHMARK(BM_BoardUpdate);

}  // namespace

BENCHMARK_MAIN();
