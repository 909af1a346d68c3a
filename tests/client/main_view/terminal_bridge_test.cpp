// The terminal bridge in the main view on the headless desktop, against
// real terminal simulators in a desktop folder of the test's own; the main
// window's timers on the manual clock are routed to the view.
#include "client/main_view/terminal_bridge.h"

#include <gtest/gtest.h>

#include <map>

#include "client/base/router.h"
#include "tests/support/terminal_sims.h"
#include "view_test_support.h"

namespace tolvane::view_test {
namespace {

using tolvane_test::TerminalSims;

// Wires a TerminalBridge into the view's steps and routes the main window's timer ticks through a
// Router. Nothing is routed until Run is called, because main_->router stays null and the skin
// window does not forward ticks itself.
class TerminalBridgeTest : public MainViewTest {
 protected:
  // The base SetUp must run first, because it creates view_, which the bridge is built over. The
  // delayed quote file written last has no news and all rates, so without a terminal the board
  // shows delayed values.
  void SetUp() override {
    MainViewTest::SetUp();
    bridge_ = std::make_unique<TerminalBridge>(*view_);
    view_->steps().discover_and_attach_terminal = [this] {
      bridge_->Discover();
      bridge_->Attach();
    };
    view_->steps().read_market_watch = [this] { bridge_->Read(); };
    // The main window's ticks as the client routes them.
    router_.OnTimer(IDT_MT4_DISCOVER, [this] {
      bridge_->Discover();
      bridge_->Attach();
    });
    router_.OnTimer(IDT_MT4_READ, [this] { bridge_->OnReadTick(); });
    router_.OnTimer(IDT_PRICE_HIGHLIGHT, [this] { view_->EndPriceHighlight(); });
    WriteQuotes(NewsQuoteXml(0));
  }
  // The bridge is released before the base TearDown resets view_, which the bridge was built over.
  void TearDown() override {
    bridge_.reset();
    MainViewTest::TearDown();
  }
  // Time passes in steps of 100 ms; each tick goes to the view.
  void Run(std::int64_t ms) {
    // Time advances in whole 100 ms steps while t stays below ms. Run(500) makes five steps, and
    // Run(150) makes two, so 200 ms pass.
    for (std::int64_t t = 0; t < ms; t += 100) {
      main_->ticks.clear();
      Advance(100);
      // The ticks are copied first, so a handler that adds to main_->ticks during dispatch does
      // not disturb this loop.
      const std::vector<std::uint32_t> ticks = main_->ticks;
      for (std::uint32_t id : ticks) {
        routed_.push_back(id);
        router_.Timer(id);
      }
      // Serves whatever the routed handlers posted before the next step.
      dk::pump();
    }
  }
  // Ticks of the id while ms pass.
  int TicksIn(std::uint32_t id, std::int64_t ms) {
    // Counts only the ticks of this call. For example, the 500 ms read timer yields 2 ticks over
    // 1000 ms.
    routed_.clear();
    Run(ms);
    return static_cast<int>(std::count(routed_.begin(), routed_.end(), id));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    // One name per board row, in board order.
    for (const QuoteBoardRow& row : view_->board()) out.push_back(row.NameLabel->text());
    return out;
  }
  // The combo in the alert window's skin that has three terminal items. ShowTerminals shows or
  // hides these items.
  kit::Combo* Choice() { return host_->pop_important()->Find<kit::Combo>("Select_Mt4"); }
  std::vector<std::string>& Balloons() { return host_->balloons; }
  // Every entry starts true and turns false only through SetVoiceRowLive.
  const std::array<bool, 8>& Live() { return host_->important_.live_rows; }
  // Each call rewrites the same rows.txt file; its path is passed to a sim as --rows-file.
  std::filesystem::path RowsFile(const std::string& text) {
    const auto file = files_ / "rows.txt";
    tolvane_test::write_file(file, text);
    return file;
  }
  // One line per board row, written as a symbol followed by four prices. The first price is the
  // one the board shows as bid, for example 1.23456 for EURUSD.
  std::string EightRows() {
    return "EURUSD 1.23456 1.23470 1.24000 1.23000\nGBPUSD 1.26731 1.26749 1.26800 1.26700\n"
           "USDJPY 149.832 149.846 150.120 149.500\nUSDCHF 0.88214 0.88231 0.88300 0.88100\n"
           "AUDUSD 0.65873 0.65886 0.65900 0.65800\nUSDCAD 1.35642 1.35661 1.35700 1.35600\n"
           "EURJPY 162.487 162.508 162.600 162.300\nXAUUSD 2034.56 2034.91 2040.00 2030.00\n";
  }
  // The order the board shows when it has only the delayed quote file. This differs from the
  // terminal order in EightRows.
  const std::vector<std::string> kDelayedNames{"EURUSD", "AUDUSD", "GBPUSD", "USDJPY",
                                               "USDCHF", "GBPJPY", "EURGBP", "EURJPY"};

  // Members are built in declaration order and destroyed in reverse, so the sims and the bridge go
  // before the desktop and the folder.
  tolvane_test::CrossProcessDesktop desktop_;
  tolvane_test::TempFolder files_;
  TerminalSims sims_;
  std::unique_ptr<TerminalBridge> bridge_;
  Router router_;
  std::vector<std::uint32_t> routed_;
};

// The choice stays hidden, the read timer never ticks in 6 s, and no balloon appears.
TEST_F(TerminalBridgeTest, WithoutATerminalTheDelayedBoardStays) {
  Start();
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(Choice()->item(k)->visible());
  EXPECT_FALSE(view_->Mt4Attached);
  EXPECT_EQ(Names(), kDelayedNames);
  EXPECT_EQ(TicksIn(IDT_MT4_READ, 6000), 0);
  EXPECT_TRUE(Balloons().empty());
}

TEST_F(TerminalBridgeTest, AttachShowsTheListInGreyThenOnlyChangedRows) {
  // The sim is started before Start, so the first discovery inside OnMainStart already finds it.
  const TerminalSims::Sim sim =
      sims_.Start({"--rows-file", RowsFile(EightRows()).string(), "--tick-ms", "0"});
  Start();
  // Start produces exactly one balloon.
  EXPECT_EQ(Balloons(), std::vector<std::string>{"Tolvane： | mt4服务器已连接！"});
  EXPECT_TRUE(view_->Mt4Attached);
  EXPECT_TRUE(bridge_->FirstPassDone());
  EXPECT_TRUE(Choice()->enabled());
  EXPECT_EQ(Choice()->item(0)->text(), "Broker Demo ");
  EXPECT_EQ(Names(), (std::vector<std::string>{"EURUSD", "GBPUSD", "USDJPY", "USDCHF", "AUDUSD", "USDCAD",
                                               "EURJPY", "XAUUSD"}));
  const QuoteBoardRow& row0 = view_->board()[0];
  EXPECT_EQ(row0.BidLabel->text(), "1.23456");
  // A first read paints rows in the first-display colour with direction 0.
  EXPECT_EQ(row0.BidLabel->text_color(), market::kFirstDisplayColour);
  EXPECT_EQ(view_->board_state()[0].Direction, 0);
  // The price window splits bid 1.23456 into "1.2345" and the last digit "6".
  EXPECT_EQ(host_->prices.Text(0, "Price"), "1.2345");
  EXPECT_EQ(host_->prices.Text(0, "SmallPrice"), "6");
  EXPECT_EQ(host_->pop_important()->Find<kit::Combo>("Currency")->item(7)->text(), "XAUUSD");
  // Steady prices: read every 500 ms, nothing is announced.
  EXPECT_EQ(TicksIn(IDT_MT4_READ, 1000), 2);
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 0);

  // Control returns 1 when the sim accepts the command. This raises the bid of row 0 by one last
  // digit.
  ASSERT_EQ(TerminalSims::Control(sim, "set 0 EURUSD 1.23457 1.23471 1.24000 1.23000"), 1);
  // Cleared so that Changed(0) counts only the read that follows.
  main_->messages.clear();
  // The read lands at the end of this 500 ms window, so the highlight it arms cannot tick yet.
  EXPECT_EQ(TicksIn(IDT_PRICE_HIGHLIGHT, 500), 0);  // the read comes at the end of these 500 ms
  EXPECT_EQ(Changed(0), 1);
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 1);
  // Direction is 1 because the bid rose from 1.23456 to 1.23457.
  EXPECT_EQ(view_->board_state()[0].Direction, 1);
  EXPECT_TRUE(view_->board_state()[0].Changed);
  EXPECT_FALSE(view_->QuotesIdle);
  EXPECT_EQ(row0.BidLabel->text(), "1.23457");
  EXPECT_EQ(host_->prices.Text(0, "Price"), "1.2345");
  EXPECT_EQ(host_->prices.Text(0, "SmallPrice"), "7");
  EXPECT_EQ(TicksIn(IDT_PRICE_HIGHLIGHT, 100), 0);
  // The highlight runs 200 ms after the read: the first 100 ms give no tick and the second 100 ms
  // give one.
  EXPECT_EQ(TicksIn(IDT_PRICE_HIGHLIGHT, 100), 1);  // 200 ms after the read
  EXPECT_EQ(Balloons().size(), 1u);                 // discovery keeps finding the same terminal

  // Reads stop with the service switch.
  host_->settings().SoftPer = false;
  // The bid falls to 1.23400, but with SoftPer off the label keeps the last read value.
  ASSERT_EQ(TerminalSims::Control(sim, "set 0 EURUSD 1.23400 1.23471 1.24000 1.23000"), 1);
  Run(1000);
  EXPECT_EQ(row0.BidLabel->text(), "1.23457");
}

TEST_F(TerminalBridgeTest, AShortListHidesTheRowsItLacks) {
  // Five rows, so board rows 5 to 7 have nothing to show after the read.
  sims_.Start({"--rows", "5", "--tick-ms", "0"});
  Start();
  // Row 6 (index 5) had its price window shown before the first read.
  view_->SetTile(5, true);
  dk::show_window(host_->prices.handle(5), dk::ShowCommand::show);
  // Chooses the only terminal and reads once, so the check does not depend on timers.
  bridge_->Choose(0);
  bridge_->Read();
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(view_->board()[r].NameLabel->visible(), r < 5) << r;
    EXPECT_EQ(view_->board()[r].TileOption->visible(), r < 5) << r;
  }
  // The hidden row 5 also loses its tile selection and its price window, and row 6 loses its bid
  // and its live flag.
  EXPECT_FALSE(view_->board()[5].TileOption->selected());
  EXPECT_FALSE(dk::is_visible(host_->prices.handle(5)));
  EXPECT_EQ(view_->board()[6].BidLabel->text(), "");
  EXPECT_FALSE(Live()[6]);
}

TEST_F(TerminalBridgeTest, ChoiceListsThreeTerminalsAndAttachesTheChosenOne) {
  std::vector<std::pair<pid_t, TerminalSims::Sim>> started;
  std::map<pid_t, std::string> titles;
  // Four terminals for three choice items. The expected text of each item is the title up to '-',
  // so "Second-1" gives "Second".
  for (const char* title : {"Broker Demo-Server", "Second-1", "Third-2", "Fourth-3"}) {
    const TerminalSims::Sim sim = sims_.Start({"--title", title, "--tick-ms", "0"});
    started.emplace_back(sim.pid, sim);
    titles[sim.pid] = std::string(title).substr(0, std::string(title).find('-'));
  }
  // Sorted by process id, because the listed three are the lowest ids in ascending order.
  std::sort(started.begin(), started.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Start();
  // The three of the lowest process ids, in that order; the first attached.
  EXPECT_EQ(bridge_->TerminalCount(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Choice()->item(k)->visible());
    EXPECT_EQ(Choice()->item(k)->text(), titles[started[static_cast<std::size_t>(k)].first]);
  }
  EXPECT_EQ(bridge_->terminals()[0].ProcessId, static_cast<std::uint32_t>(started[0].first));
  EXPECT_EQ(view_->Mt4TerminalIndex, 0);
  EXPECT_TRUE(view_->Mt4Attached);

  // A choice of the second one attaches to it.
  bridge_->Choose(1);
  EXPECT_EQ(view_->Mt4TerminalIndex, 1);
  // After Choose(1), reading resumes: one tick in 500 ms.
  EXPECT_EQ(TicksIn(IDT_MT4_READ, 500), 1);
  EXPECT_EQ(view_->board()[0].NameLabel->text(), "EURUSD");

  // A choice whose list is closed shows the failed read, and nothing reads.
  ASSERT_EQ(TerminalSims::Control(started[2].second, "list off"), 1);
  bridge_->Choose(2);
  // A failed read fills every name with XXXXXX and stops the read timer, while Mt4Attached stays
  // true.
  EXPECT_EQ(Names(), std::vector<std::string>(8, "XXXXXX"));
  EXPECT_EQ(TicksIn(IDT_MT4_READ, 1000), 0);
  EXPECT_TRUE(view_->Mt4Attached);
}

TEST_F(TerminalBridgeTest, TheTerminalEndsThenTheDelayedQuotesComeBack) {
  const TerminalSims::Sim sim = sims_.Start();
  Start();
  ASSERT_TRUE(view_->Mt4Attached);
  // Killing the sim makes the next read, within 500 ms, fail the same way as a closed list.
  sims_.Kill(sim);
  Run(500);
  EXPECT_EQ(Names(), std::vector<std::string>(8, "XXXXXX"));
  EXPECT_EQ(view_->board()[3].BidLabel->text(), "0.00000");
  EXPECT_EQ(host_->pop_important()->Find<kit::Combo>("Currency")->item(3)->text(), "XXXXXX");
  EXPECT_TRUE(view_->Mt4Attached);
  // Every voice row is marked not live after the failed read.
  for (bool live : Live()) EXPECT_FALSE(live);
  // Within the next 3 s, discovery finds no terminal. The view detaches, shows the balloon,
  // restores the delayed board, disables the choice and unlocks the board choices with the delayed
  // names.
  EXPECT_EQ(TicksIn(IDT_MT4_READ, 3000), 0);
  EXPECT_FALSE(view_->Mt4Attached);
  EXPECT_EQ(Balloons().back(), "Tolvane： | 当前为延时报价，即时行情请重新连接mt4软件！");
  EXPECT_EQ(Names(), kDelayedNames);
  EXPECT_EQ(view_->board()[1].BidLabel->text(), "1.10001");
  EXPECT_FALSE(Choice()->enabled());
  EXPECT_EQ(host_->important_.board_choices.back(),
            "unlocked EURUSD AUDUSD GBPUSD USDJPY USDCHF GBPJPY EURGBP EURJPY");
}

TEST_F(TerminalBridgeTest, ATerminalWithoutAListIsNeverReportedAttached) {
  const TerminalSims::Sim sim = sims_.Start({"--no-list", "--tick-ms", "0"});
  Start();
  // Over 9 s of discovery, a terminal without a list neither attaches nor shows a balloon, and the
  // board keeps its delayed bid.
  Run(9000);
  EXPECT_TRUE(Balloons().empty());
  EXPECT_FALSE(view_->Mt4Attached);
  EXPECT_FALSE(Choice()->enabled());
  EXPECT_EQ(Names(), kDelayedNames);
  EXPECT_EQ(view_->board()[0].BidLabel->text(), "1.10000");
  // Its list opens: the next discovery attaches.
  ASSERT_EQ(TerminalSims::Control(sim, "list on"), 1);
  // Within 3 s, a discovery finds the opened list. It attaches and reads the sim's default rows.
  Run(3000);
  EXPECT_EQ(Balloons(), std::vector<std::string>{"Tolvane： | mt4服务器已连接！"});
  EXPECT_EQ(view_->board()[0].NameLabel->text(), "EURUSD");
  EXPECT_EQ(view_->board()[0].BidLabel->text(), "1.08452");
  // Attached after the delayed quotes came: the board choices follow the
  // terminal's symbols and are locked.
  EXPECT_EQ(host_->important_.board_choices.back(),
            "locked EURUSD GBPUSD USDJPY USDCHF AUDUSD USDCAD EURJPY XAUUSD");
  EXPECT_TRUE(Choice()->enabled());
  // The attach set the price windows' digit mode at least once.
  EXPECT_GT(host_->prices.five_digit_calls, 0);
}

TEST_F(TerminalBridgeTest, ATerminalThatStopsAnsweringEndsTheReadAtItsLimit) {
  const TerminalSims::Sim sim = sims_.Start();
  Start();
  ASSERT_TRUE(view_->Mt4Attached);
  ASSERT_EQ(TerminalSims::Control(sim, "hang 5000"), 1);
  // Measured on the real clock, because a blocking read does not advance the manual one. Run(500)
  // must finish in under 3 s while the terminal hangs for 5000 ms.
  const auto before = std::chrono::steady_clock::now();
  Run(500);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  EXPECT_EQ(Names(), std::vector<std::string>(8, "XXXXXX"));
  // The read that hit its limit counts as failed, so reading stops.
  EXPECT_EQ(TicksIn(IDT_MT4_READ, 1000), 0);
}

}  // namespace
}  // namespace tolvane::view_test
