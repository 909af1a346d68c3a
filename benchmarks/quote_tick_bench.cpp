// The work of a minute's tick on the UI thread: the delayed-quote file
// loaded, its flash news and its rates read, the quote board brought up to
// date. Each tick is timed against the bare cost of the same file in
// libxml2 (load, the two XPath selections, a walk over every child's name
// and text), measured in the same run; the counter "ratio" is tick / bare
// (the goal: at most 1.5). "two_loads" is the tick that loads the file once
// per read, "one_load" the tick that loads it once for both.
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

#include "client/market/delayed_quote_reader.h"
#include "client/market/quote_board_update.h"
#include "client/market/symbol_list.h"
#include "platform/text/gbk.h"
#include "platform/xml/document.h"

namespace {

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

// A file like the server's: 10 News, then the 18 Rate elements.
std::string BuildQuoteFile(const QuoteFile& f, int bid_step) {
  const std::string nl = f.indented ? "\n  " : "";
  std::string body;
  for (int i = 0; i < 10; ++i) {
    std::string content;
    for (int k = 0; k < f.content_repeats; ++k) content += "欧元兑美元周二小幅走高，市场关注央行会议纪要。";
    body += nl + "<News>" + Element("Time", "09:" + std::to_string(10 + i)) +
            Element("Title", "欧元区通胀数据回落") + Element("NewsContent", content) +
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

// The files live in a folder of their own, removed at exit.
struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::filesystem::path WriteQuoteFile(const QuoteFile& f, int bid_step) {
  static const BenchFolder folder;
  const auto path = folder.path / (std::string(f.name) + "_" + std::to_string(bid_step) + ".xml");
  std::ofstream(path, std::ios::binary) << BuildQuoteFile(f, bid_step);
  return path;
}

// The bare cost: what libxml2 alone needs for the same file and the same
// reading. The bytes are read here, as the client's loader does (libxml2 may
// open no file itself in this process).
[[gnu::noinline]] void BareParse(const std::filesystem::path& file, bool gbk) {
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

struct Board {
  market::FlashNewsItems items{};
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

// Out of line, so a profile (callgrind) counts each part on its own.
[[gnu::noinline]] void TickTwoLoads(const std::filesystem::path& file, Board& b) {
  market::ReadFlashNews(file, b.items, true);
  if (market::ReadRateRecords(file, b.rates)) UpdateBoard(b);
}

[[gnu::noinline]] void TickOneLoad(const std::filesystem::path& file, Board& b) {
  auto document = platform::xml::Document::load(file);
  if (!document) return;
  market::ReadFlashNews(*document, b.items, true);
  if (market::ReadRateRecords(*document, b.rates)) UpdateBoard(b);
}

using Clock = std::chrono::steady_clock;

// Each iteration times the bare parse and the tick on the same file; the
// bids change every tick, so every row of the board changes.
template <void (*Tick)(const std::filesystem::path&, Board&)>
void BM_Tick(benchmark::State& state) {
  const QuoteFile& f = kFiles[state.range(0)];
  const std::filesystem::path files[2] = {WriteQuoteFile(f, 0), WriteQuoteFile(f, 1)};
  Board board;
  double bare_s = 0, tick_s = 0;
  int n = 0;
  for (auto _ : state) {
    const std::filesystem::path& file = files[n++ % 2];
    const auto t0 = Clock::now();
    BareParse(file, f.gbk);
    const auto t1 = Clock::now();
    Tick(file, board);
    const auto t2 = Clock::now();
    bare_s += std::chrono::duration<double>(t1 - t0).count();
    const double tick = std::chrono::duration<double>(t2 - t1).count();
    tick_s += tick;
    state.SetIterationTime(tick);
  }
  state.SetLabel(std::string(f.name) + ", " + std::to_string(std::filesystem::file_size(files[0])) +
                 " bytes");
  state.counters["bare_us"] = benchmark::Counter(bare_s * 1e6 / n);
  state.counters["ratio"] = benchmark::Counter(tick_s / bare_s);
}

void FileArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kFiles)); ++i) b->Arg(i);
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(BM_Tick, TickTwoLoads)->Name("BM_Tick/two_loads")->Apply(FileArgs);
BENCHMARK_TEMPLATE(BM_Tick, TickOneLoad)->Name("BM_Tick/one_load")->Apply(FileArgs);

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
