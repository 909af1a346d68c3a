// Delayed quotes on the board and in the price windows: the first display in
// grey, a changed bid written, announced and highlighted, an unchanged one
// silent.
#include <gtest/gtest.h>

#include "view_test_support.h"

namespace tolvane::view_test {
namespace {

// Bids gives each symbol a distinct, fixed bid. Load writes a quote file and runs the same handler
// that a finished download triggers.
class BoardTest : public MainViewTest {
 protected:
  std::vector<std::string> Bids() {
    std::vector<std::string> bids;
    // For example, k = 2 gives "1.30712".
    for (std::size_t k = 0; k < market::kSymbolCount; ++k) bids.push_back("1.3071" + std::to_string(k % 10));
    return bids;
  }
  void Load(const std::vector<std::string>& bids) {
    WriteQuotes(NewsQuoteXml(3, bids));
    view_->OnNewsQuoteReady();
    // The pump delivers the WM_BOARD_ROW_CHANGED messages posted during the reload, so the counts
    // read afterwards include them.
    dk::pump();
  }
};

// The first display only paints rows. A later change to one bid posts one row message, marks the
// row changed with its direction, and arms the highlight timer.
TEST_F(BoardTest, FirstDisplayGreyThenAChangedBidIsAnnouncedAndHighlighted) {
  auto bids = Bids();
  WriteQuotes(NewsQuoteXml(3, bids));
  Start();
  const auto& board = view_->board();
  const QuoteBoardRow& row2 = board[2];
  EXPECT_EQ(row2.NameLabel->text(), "GBPUSD");
  // The price window splits a bid before its last character: "1.30712" shows as Price "1.3071" and
  // SmallPrice "2".
  EXPECT_EQ(row2.BidLabel->text(), "1.30712");
  EXPECT_EQ(row2.HighLabel->text(), "1.2");
  for (auto* label : {row2.NameLabel, row2.BidLabel, row2.HighLabel, row2.LowLabel})
    EXPECT_EQ(label->text_color(), market::kFirstDisplayColour);
  EXPECT_EQ(host_->prices.Text(2, "Rates"), "GBPUSD");
  EXPECT_EQ(host_->prices.Text(2, "Price"), "1.3071");
  EXPECT_EQ(host_->prices.Text(2, "SmallPrice"), "2");
  EXPECT_EQ(host_->pop_important()->Find<kit::Combo>("Currency")->item(2)->text(), "GBPUSD");
  // The start's own WM_FILE_READY 4 reads the same file: nothing changes.
  main_->ticks.clear();
  Advance(500);
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 0);
  EXPECT_EQ(main_->Ticks(IDT_PRICE_HIGHLIGHT), 0);
  EXPECT_TRUE(view_->QuotesIdle);

  // One bid changes, down in number though longer in text.
  bids[2] = "1.3071";
  // Compared as numbers, 1.3071 is below 1.30712, so the direction is -1 even though the text
  // changed length.
  Load(bids);
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 1);
  EXPECT_EQ(Changed(2), 1);
  EXPECT_FALSE(view_->QuotesIdle);
  EXPECT_EQ(row2.BidLabel->text(), "1.3071");
  EXPECT_EQ(view_->board_state()[2].Direction, -1);
  EXPECT_TRUE(view_->board_state()[2].Changed);
  // The same split on the new bid: "1.3071" shows as "1.307" and "1".
  EXPECT_EQ(host_->prices.Text(2, "Price"), "1.307");
  EXPECT_EQ(host_->prices.Text(2, "SmallPrice"), "1");
  main_->ticks.clear();
  // The highlight timer fires at 500 and not at 499.
  Advance(499);
  EXPECT_EQ(main_->Ticks(IDT_PRICE_HIGHLIGHT), 0);
  Advance(1);
  EXPECT_EQ(main_->Ticks(IDT_PRICE_HIGHLIGHT), 1);
  // The timer is killed by hand so it does not tick during the rest of the test.
  dk::kill_timer(main_->hwnd(), IDT_PRICE_HIGHLIGHT);

  // The same file again: silent.
  main_->messages.clear();
  Load(bids);
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 0);
  // Handling the row message paints the falling colour. It also moves the price window's H_Price
  // image to its falling slice, at 83–143, where a rise uses 23–83.
  view_->OnBoardRowChanged(2);
  EXPECT_EQ(row2.BidLabel->bk_color(), kBidFellColour);
  EXPECT_EQ(host_->prices.windows[2]->Find("H_Price")->bk_image(), "file='price.png' source='0,83,140,143'");
}

// Record 3 sits on rows 1 and 6, so one changed bid posts one message per row, in row order.
// Handling both announces the same text for each row.
TEST_F(BoardTest, TwoRowsOnOneSymbolBothChangeInRowOrderAndTheHighlightFollows) {
  // config.xml puts record 3 on rows 1 and 6.
  tolvane_test::write_file(folder_ / "config.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config><General>"
                           "<RateSetup>0 3 2 4 5 6 3 7</RateSetup></General></Config>");
  const auto& voice = host_->important_.voice_rows;
  auto bids = Bids();
  WriteQuotes(NewsQuoteXml(0, bids));
  Start();
  EXPECT_EQ(view_->board()[1].NameLabel->text(), "USDJPY");
  EXPECT_EQ(view_->board()[6].NameLabel->text(), "USDJPY");

  // The bid rises from "1.30713" to "1.30799", so both rows get direction 1.
  bids[3] = "1.30799";
  Load(bids);
  std::vector<dk::WParam> rows;
  for (const auto& m : main_->messages)
    if (m.id == WM_BOARD_ROW_CHANGED) rows.push_back(m.wparam);
  EXPECT_EQ(rows, (std::vector<dk::WParam>{1, 6}));

  for (dk::WParam r : rows) view_->OnBoardRowChanged(static_cast<int>(r));
  const QuoteBoardRow& row = view_->board()[6];
  EXPECT_EQ(view_->board_state()[6].Direction, 1);
  EXPECT_EQ(row.BidLabel->font(), 2);
  EXPECT_EQ(row.BidLabel->text_color(), 0xFFFFFFFFu);
  EXPECT_EQ(row.BidLabel->bk_color(), kBidRoseColour);
  EXPECT_EQ(host_->prices.windows[6]->Find("H_Price")->bk_image(), "file='price.png' source='0,23,140,83'");
  EXPECT_EQ(voice, (std::vector<std::pair<int, std::string>>{{1, "USDJPY 1.30799"}, {6, "USDJPY 1.30799"}}));

  // A row whose direction is unknown only copies its texts.
  view_->board_state()[0].Direction = 0;
  const auto before = view_->board()[0].BidLabel->bk_color();
  view_->OnBoardRowChanged(0);
  EXPECT_EQ(view_->board()[0].BidLabel->bk_color(), before);
  EXPECT_EQ(voice.back().first, 0);
  // The board has rows 0 to 7, so row 8 adds no voice entry.
  view_->OnBoardRowChanged(8);  // out of range: nothing
  EXPECT_EQ(voice.size(), 3u);
}

// Ending the highlight clears the background and font of each changed row and leaves its text in
// its direction's colour. Unchanged rows keep their colour, every Changed flag is cleared and the
// timer is killed.
TEST_F(BoardTest, TheHighlightEndsOnceWithTheColourOfEachDirection) {
  auto bids = Bids();
  WriteQuotes(NewsQuoteXml(0, bids));
  Start();
  bids[0] = "1.30799";  // EURUSD up
  bids[2] = "1.30701";  // GBPUSD down
  Load(bids);
  view_->OnBoardRowChanged(0);
  view_->OnBoardRowChanged(2);
  const auto& board = view_->board();
  // Row 1's bid did not change, so its colour is the reference for untouched rows.
  const auto grey_before = board[1].BidLabel->text_color();

  view_->EndPriceHighlight();
  EXPECT_EQ(board[0].BidLabel->bk_color(), 0u);
  EXPECT_EQ(board[0].BidLabel->font(), 0);
  EXPECT_EQ(board[0].BidLabel->text_color(), kBidRoseColour);
  EXPECT_EQ(board[2].BidLabel->bk_color(), 0u);
  EXPECT_EQ(board[2].BidLabel->text_color(), kBidFellColour);
  EXPECT_EQ(board[1].BidLabel->text_color(), grey_before);  // unchanged rows keep theirs
  for (int r = 0; r < 8; ++r) EXPECT_FALSE(view_->board_state()[r].Changed) << r;

  // The timer was killed: no further ticks.
  main_->ticks.clear();
  Advance(2000);
  EXPECT_EQ(main_->Ticks(IDT_PRICE_HIGHLIGHT), 0);
}

// After a new RateSetup, ResetBoardRows drops a pending highlight. The next file-ready shows every
// row again from the last file as a first display: grey, not changed, and not announced.
TEST_F(BoardTest, ANewSetupShowsEveryRowAnewFromTheLastFileAndEndsAPendingHighlight) {
  auto bids = Bids();
  WriteQuotes(NewsQuoteXml(0, bids));
  Start();
  bids[0] = "1.30799";
  Load(bids);
  view_->OnBoardRowChanged(0);
  ASSERT_TRUE(view_->board_state()[0].Changed);
  main_->messages.clear();

  // RateSetup maps board row to record index. Row 0 now shows record 9, which is USDCAD.
  host_->settings().RateSetup = {9, 1, 2, 3, 4, 5, 6, 7};
  view_->ResetBoardRows();
  const QuoteBoardRow& row0 = view_->board()[0];
  EXPECT_EQ(row0.BidLabel->bk_color(), 0u) << "no highlight left behind";
  EXPECT_EQ(row0.BidLabel->font(), 0);
  view_->OnFileReady(10);
  dk::pump();
  EXPECT_EQ(row0.NameLabel->text(), "USDCAD");
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(view_->board()[r].BidLabel->text_color(), market::kFirstDisplayColour) << r;
    EXPECT_FALSE(view_->board_state()[r].Changed) << r;
  }
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 0) << "a first display is not a change";
}

// An empty bid shows empty parts. A 35-character bid is split the same way without being cut: 34
// characters, then "0". A symbol over ten characters shows on the board, but the price window
// shows its placeholder texts.
TEST_F(BoardTest, EdgeRecordsOfTheFile) {
  // An empty first-display bid, a long one, a symbol over ten characters and
  // a file that reaches only the first records.
  auto bids = Bids();
  bids[0] = "";
  bids[1] = "1.307123456789012345678901234567890";
  std::string xml = NewsQuoteXml(0, bids);
  const std::string long_symbol = "<Symbol>GBPUSD</Symbol>";
  xml.replace(xml.find(long_symbol), long_symbol.size(), "<Symbol>GBPUSD.micro.x</Symbol>");
  WriteQuotes(xml);
  Start();
  EXPECT_EQ(view_->board()[0].BidLabel->text(), "");
  EXPECT_EQ(host_->prices.Text(0, "Price"), "");
  EXPECT_EQ(host_->prices.Text(0, "SmallPrice"), "");
  EXPECT_EQ(host_->prices.Text(1, "Price"), "1.30712345678901234567890123456789");
  EXPECT_EQ(host_->prices.Text(1, "SmallPrice"), "0");
  EXPECT_EQ(view_->board()[2].NameLabel->text(), "GBPUSD.micro.x");
  EXPECT_EQ(host_->prices.Text(2, "Rates"), "连接中");
  EXPECT_EQ(host_->prices.Text(2, "Price"), "更新中");

  // A shorter file: rows 0-1 change, the records it doesn't reach keep
  // their values and their rows stay silent.
  std::string two = "<Reflash><Rate><Symbol>EURUSD</Symbol><Bid>1.5</Bid></Rate>"
                    "<Rate><Symbol>AUDUSD</Symbol><Bid>x</Bid></Rate></Reflash>";
  // This file has two records. Each of those rows is compared with its previous bid, and "" and
  // "x" both count as 0.0. Rows past the file's end keep "1.30715" and post nothing.
  WriteQuotes(two);
  main_->messages.clear();
  view_->OnFileReady(10);
  dk::pump();
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 2);
  EXPECT_EQ(view_->board_state()[0].Direction, 1);   // "" counts as 0.0
  EXPECT_EQ(view_->board_state()[1].Direction, -1);  // "x" counts as 0.0
  EXPECT_EQ(host_->prices.Text(1, "Price"), "更新中");  // a one-character bid on a change
  EXPECT_EQ(view_->board()[5].BidLabel->text(), "1.30715");
}

}  // namespace
}  // namespace tolvane::view_test
