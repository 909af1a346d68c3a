// The bridge's discovery and Market Watch reads against real simulators in
// a desktop folder of the test's own.
#include <gtest/gtest.h>

#include "client/market/market_watch_reader.h"
#include "client/market/terminal_discovery.h"
#include "tests/support/terminal_sims.h"

namespace tolvane::market {
namespace {

using namespace std::chrono_literals;
using tolvane_test::TerminalSims;

// Members are destroyed in reverse order, so the simulators go before the temporary folder and the
// desktop.
class TerminalReading : public ::testing::Test {
 protected:
  std::filesystem::path RowsFile(const std::string& text) {
    const auto file = files_ / "rows.txt";
    tolvane_test::write_file(file, text);
    return file;
  }
  // Collects the symbol of each row that was read, in row order.
  std::vector<std::string> Symbols(const MarketWatchRead& read) {
    std::vector<std::string> out;
    for (const MarketWatchRow& row : read.Rows) out.push_back(row.Symbol);
    return out;
  }

  tolvane_test::CrossProcessDesktop desktop_;
  tolvane_test::TempFolder files_;
  TerminalSims sims_;
};

TEST_F(TerminalReading, DiscoveryFindsThreeTerminalsWithTheirCutTitles) {
  Mt4Terminals terminals{};
  // No simulator has started yet, so discovery finds nothing.
  EXPECT_EQ(DiscoverTerminals(terminals), 0);

  std::vector<std::uint32_t> pids;
  for (const char* title : {"Broker Demo-Server", "Second - 1: Demo", "Third", "Fourth"})
    pids.push_back(static_cast<std::uint32_t>(sims_.Start({"--title", title, "--tick-ms", "0"}).pid));
  // This slot is set before discovery to show that discovery keeps a list handle already stored in
  // it.
  terminals[0].MarketWatch = 77;  // a list found earlier stays
  ASSERT_EQ(DiscoverTerminals(terminals), 3);
  std::vector<std::uint32_t> found;
  for (const Mt4Terminal& t : terminals) found.push_back(t.ProcessId);
  std::sort(pids.begin(), pids.end());
  EXPECT_EQ(found, std::vector<std::uint32_t>(pids.begin(), pids.begin() + 3));  // by process id
  for (const Mt4Terminal& t : terminals) {
    EXPECT_EQ(t.TitleBuffer, platform::desktop::window_title(t.MainWindow));
    // TitleBuffer holds the window's whole title, while Title must contain no '-', even for
    // "Broker Demo-Server".
    EXPECT_EQ(t.Title.find('-'), std::string::npos) << t.Title;
  }
  EXPECT_EQ(terminals[0].MarketWatch, 77u);
}

TEST_F(TerminalReading, ReadsTheFirstEightRowsCutToTheirBuffers) {
  const auto rows = RowsFile(
      "EURUSDm 12345.67 12345.99 12350.00 12340.01\n"
      "黄金白银 2034.56 2034.91 2040.00 2030.00\n"
      "A2 1 1 1 1\nA3 1 1 1 1\nA4 1 1 1 1\nA5 1 1 1 1\nA6 1 1 1 1\nA7 1 1 1 1\nA8 1 1 1 1\n"
      "A9 1 1 1 1\nA10 1 1 1 1\nA11 1 1 1 1\n");
  const TerminalSims::Sim sim = sims_.Start({"--rows-file", rows.string(), "--tick-ms", "0"});
  const std::optional<MarketWatchList> list = FindMarketWatchList(sim.window);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->ItemCount, 8);  // 12 rows, the board takes 8
  const MarketWatchRead read = ReadMarketWatchRows(list->Window, list->ItemCount);
  // Symbols are cut to a fixed length: "EURUSDm" loses its seventh character and "黄金白银" its
  // fourth, while the short "A" rows stay whole.
  ASSERT_EQ(read.Status, MarketWatchReadStatus::kRead);
  EXPECT_EQ(Symbols(read),
            (std::vector<std::string>{"EURUSD", "黄金白", "A2", "A3", "A4", "A5", "A6", "A7"}));
  // Eight-character prices lose their last character, while the seven-character "2040.00" is kept
  // whole.
  EXPECT_EQ(read.Rows[0].Bid, "12345.6");
  EXPECT_EQ(read.Rows[0].Ask, "12345.9");
  EXPECT_EQ(read.Rows[0].Low, "12340.0");
  EXPECT_EQ(read.Rows[1].High, "2040.00");
  // A count taken earlier is what is read.
  EXPECT_EQ(ReadMarketWatchRows(list->Window, 2).Rows.size(), 2u);
  // A count of zero reads no rows at all.
  EXPECT_TRUE(ReadMarketWatchRows(list->Window, 0).Rows.empty());
}

TEST_F(TerminalReading, NoListAGoneTerminalAndAHungOne) {
  const TerminalSims::Sim bare = sims_.Start({"--no-list"});
  EXPECT_FALSE(FindMarketWatchList(bare.window));
  // The simulator answers 1 when it accepts a control command; after "list on" the list is found.
  ASSERT_EQ(TerminalSims::Control(bare, "list on"), 1);
  EXPECT_TRUE(FindMarketWatchList(bare.window));

  const TerminalSims::Sim hung = sims_.Start();
  const auto list = FindMarketWatchList(hung.window);
  ASSERT_TRUE(list);
  ASSERT_EQ(TerminalSims::Control(hung, "hang 4000"), 1);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadMarketWatchRows(list->Window, list->ItemCount).Status, MarketWatchReadStatus::kFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);  // the first request's limit, not the hang
  // After the failed read, the hung window no longer yields a list.
  EXPECT_FALSE(FindMarketWatchList(hung.window));

  const TerminalSims::Sim gone = sims_.Start();
  const auto gone_list = FindMarketWatchList(gone.window);
  ASSERT_TRUE(gone_list);
  // The list is found before the kill, so the read goes to a window whose process is gone.
  sims_.Kill(gone);
  EXPECT_EQ(ReadMarketWatchRows(gone_list->Window, gone_list->ItemCount).Status,
            MarketWatchReadStatus::kFailed);
}

}  // namespace
}  // namespace tolvane::market
