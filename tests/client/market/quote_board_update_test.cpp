/*
 * Checks UpdateBoardFromRates. It compares a RateTable with per-row QuoteBoardState and with what
 * the board shows, and returns a BoardUpdate. For each row, the update says whether to draw it for
 * the first time, as changed, as an empty row or not at all, together with the price pop-up texts.
 * The fixture keeps rows and shown between calls and applies each update to shown as the window
 * would, so the next call compares against what was drawn. SplitBid is also tested on its own.
 */
#include "client/market/quote_board_update.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::market {
namespace {

// Record i gets SymbolList[i], a bid ending in i % 10 (so "1.20003" for record 3), a fixed high
// and low, and a direction that alternates between 1 and -1. This shows whether an update rewrote
// the Direction.
RateTable SampleRates() {
  RateTable rates{};
  for (std::size_t i = 0; i < rates.size(); ++i) {
    rates[i].Symbol = std::string(SymbolList[i]);
    rates[i].Bid = "1.2000" + std::to_string(i % 10);
    rates[i].High = "1.3";
    rates[i].Low = "1.1";
    rates[i].Direction = (i % 2 == 0) ? 1 : -1;
  }
  return rates;
}

// What the window would show after applying an update.
void Apply(const BoardUpdate& update, BoardShown& shown) {
  for (int r = 0; r < kBoardRowCount; ++r) {
    const BoardRowUpdate& row = update.Rows[r];
    if (row.Action == BoardRowAction::kFirstDisplay || row.Action == BoardRowAction::kChanged ||
        row.Action == BoardRowAction::kNoRecord) {
      shown[r].BidLabel = row.Bid;
    }
  }
}

class QuoteBoard : public ::testing::Test {
 protected:
  BoardUpdate Update(bool five_digit = true) {
    // rows gets its Direction and Changed values inside the call, and shown is updated afterwards
    // by Apply.
    BoardUpdate update = UpdateBoardFromRates(rates, setup, rows, shown, five_digit);
    Apply(update, shown);
    return update;
  }
  RateTable rates = SampleRates();
  RateSetup setup = DefaultRateSetup();
  QuoteBoardState rows{};
  BoardShown shown{};
};

TEST_F(QuoteBoard, FirstLoadShowsEveryRowGreyWithoutAnnouncingIt) {
  const BoardUpdate update = Update();
  // A first display announces nothing: AnyChanged and Changed stay false, while the row's
  // Direction is copied from its record.
  EXPECT_FALSE(update.AnyChanged);
  for (int r = 0; r < kBoardRowCount; ++r) {
    SCOPED_TRACE(r);
    const BoardRowUpdate& row = update.Rows[r];
    EXPECT_EQ(row.Action, BoardRowAction::kFirstDisplay);
    EXPECT_EQ(row.Name, rates[r].Symbol);
    EXPECT_EQ(row.Bid, rates[r].Bid);
    EXPECT_EQ(rows[r].Direction, rates[r].Direction);
    EXPECT_FALSE(rows[r].Changed);
    ASSERT_TRUE(row.PopPrice.has_value());
    EXPECT_EQ(row.PopPrice->Rates, rates[r].Symbol);
    EXPECT_EQ(row.AlertCurrencyText, rates[r].Symbol);
  }
  // With five digits on, bid "1.20000" splits into Price "1.2000" and SmallPrice "0".
  EXPECT_EQ(update.Rows[0].PopPrice->Price, "1.2000");
  EXPECT_EQ(update.Rows[0].PopPrice->SmallPrice, "0");

  // The same bids again: nothing.
  const BoardUpdate again = Update();
  EXPECT_FALSE(again.AnyChanged);
  for (const BoardRowUpdate& row : again.Rows) EXPECT_EQ(row.Action, BoardRowAction::kNone);
}

TEST_F(QuoteBoard, OneChangedBidChangesOneRow) {
  Update();
  // Record 3 started with direction -1. A higher bid sets both the row's and the record's
  // direction to 1, and the empty Name means the name label is not rewritten.
  rates[3].Bid = "1.30712";
  rates[3].High = "1.4";
  const BoardUpdate update = Update();
  EXPECT_TRUE(update.AnyChanged);
  for (int r = 0; r < kBoardRowCount; ++r) {
    EXPECT_EQ(update.Rows[r].Action, r == 3 ? BoardRowAction::kChanged : BoardRowAction::kNone) << r;
  }
  const BoardRowUpdate& row = update.Rows[3];
  EXPECT_EQ(row.Name, "");  // NameLabel keeps its text
  EXPECT_EQ(row.Bid, "1.30712");
  EXPECT_EQ(row.High, "1.4");
  EXPECT_TRUE(rows[3].Changed);
  EXPECT_EQ(rows[3].Direction, 1);
  EXPECT_EQ(rates[3].Direction, 1);
  ASSERT_TRUE(row.PopPrice.has_value());
  EXPECT_EQ(row.PopPrice->Rates, "USDJPY");
  EXPECT_EQ(row.PopPrice->Price, "1.3071");
  EXPECT_EQ(row.PopPrice->SmallPrice, "2");
  EXPECT_EQ(row.PopPrice->HighPrice, "1.4");
}

TEST_F(QuoteBoard, DirectionComparesBidsAsSinglePrecisionNumbers) {
  struct Case {
    const char* before;
    const char* after;
    int direction;
  };
  // Bids are read the way "%f" reads them, into floats, and only a strictly higher value gives 1.
  // "1.3071" equals "1.30710", so it gives -1. Text that is not a number counts as 0, so "--" to
  // "1.2" gives 1. The action is still kChanged because the bid strings differ.
  const Case cases[] = {
      {"1.30710", "1.30712", 1},
      {"1.30710", "1.3071", -1},      // same number written differently
      {"1.30712", "1.30710", -1},
      {"2.00000001", "2.00000002", -1},  // equal in single precision
      {" 1.30710x", "1.30712", 1},    // "%f" prefix: blanks skipped, tail ignored
      {"--", "1.2", 1},               // not a number counts as 0
      {"1.2", "n/a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    // Clearing rows and shown makes each case start with a first display of its before bid.
    rows = {};
    shown = {};
    rates[0].Bid = c.before;
    Update();
    rates[0].Bid = c.after;
    const BoardUpdate update = Update();
    EXPECT_EQ(update.Rows[0].Action, BoardRowAction::kChanged);
    EXPECT_EQ(rows[0].Direction, c.direction);
  }
}

TEST_F(QuoteBoard, RowsSharingARecordBothChange) {
  // Rows 0 and 5 now both show record 0. Bid 1.5 beats 1.20000, so both rows change and row 5's
  // direction becomes 1.
  setup[5] = 0;
  Update();
  rates[0].Bid = "1.5";
  const BoardUpdate update = Update();
  EXPECT_EQ(update.Rows[0].Action, BoardRowAction::kChanged);
  EXPECT_EQ(update.Rows[5].Action, BoardRowAction::kChanged);
  EXPECT_EQ(rows[5].Direction, 1);
}

TEST_F(QuoteBoard, OddLengthsGivePlaceholdersInThePricePopUp) {
  // An oversized symbol gets placeholder texts in the pop-up and no alert currency text. The board
  // itself still shows the symbol as sent.
  rates[1].Symbol = "VERYLONGSYMBOL";
  BoardUpdate first = Update();
  ASSERT_TRUE(first.Rows[1].PopPrice.has_value());
  EXPECT_EQ(first.Rows[1].PopPrice->Rates, "连接中");
  EXPECT_EQ(first.Rows[1].PopPrice->Price, "更新中");
  EXPECT_EQ(first.Rows[1].PopPrice->SmallPrice, "");
  EXPECT_EQ(first.Rows[1].PopPrice->HighPrice, "更新...");
  EXPECT_EQ(first.Rows[1].PopPrice->LowPrice, "更新...");
  EXPECT_FALSE(first.Rows[1].AlertCurrencyText.has_value());
  EXPECT_EQ(first.Rows[1].Name, "VERYLONGSYMBOL");  // the board shows it as sent

  // Bids of 2 and 11 characters both fall back to the price placeholders. The pop-up keeps its
  // symbol text, and the board label still gets the raw bid.
  for (const char* bid : {"12", "1.234567890"}) {
    SCOPED_TRACE(bid);
    rates[2].Bid = bid;
    const BoardUpdate update = Update();
    ASSERT_EQ(update.Rows[2].Action, BoardRowAction::kChanged);
    ASSERT_TRUE(update.Rows[2].PopPrice.has_value());
    EXPECT_FALSE(update.Rows[2].PopPrice->Rates.has_value());  // keeps its text
    EXPECT_EQ(update.Rows[2].PopPrice->Price, "更新中");
    EXPECT_EQ(update.Rows[2].PopPrice->HighPrice, "更新...");
    EXPECT_EQ(update.Rows[2].Bid, bid);
  }
}

TEST_F(QuoteBoard, DisabledTileLeavesThePricePopUpAlone) {
  Update();
  // With the tile disabled, the row still changes, but no pop-up texts are produced.
  shown[4].TileEnabled = false;
  rates[4].Bid = "2.0";
  const BoardUpdate update = Update();
  EXPECT_EQ(update.Rows[4].Action, BoardRowAction::kChanged);
  EXPECT_FALSE(update.Rows[4].PopPrice.has_value());
}

TEST_F(QuoteBoard, SetupOutsideTheTableShowsAnEmptyRow) {
  // 18 and -1 point outside the table, so those rows come back as kNoRecord with an empty bid and
  // no pop-up. Row 5 is unaffected.
  setup[6] = 18;
  setup[7] = -1;
  const BoardUpdate update = Update();
  for (int r : {6, 7}) {
    EXPECT_EQ(update.Rows[r].Action, BoardRowAction::kNoRecord);
    EXPECT_EQ(update.Rows[r].Bid, "");
    EXPECT_FALSE(update.Rows[r].PopPrice.has_value());
  }
  EXPECT_EQ(update.Rows[5].Action, BoardRowAction::kFirstDisplay);
}

TEST(SplitBid, LastCharacterApartOrWholeBid) {
  struct Case {
    const char* bid;
    bool five_digit;
    const char* price;
    const char* small;
  };
  // With five digits on, the last character goes to SmallPrice, so "7" gives an empty Price. With
  // it off, the whole bid goes to Price and SmallPrice is empty. The split is made by character,
  // not by byte.
  const Case cases[] = {
      {"1.30712", true, "1.3071", "2"}, {"82.1", true, "82.", "1"}, {"", true, "", ""},
      {"7", true, "", "7"},             {"1.30712", false, "1.30712", ""}, {"", false, "", ""},
      {"价格", true, "价", "格"},  // never splits a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bid);
    const SplitPrice split = SplitBid(c.bid, c.five_digit);
    EXPECT_EQ(split.Price, c.price);
    EXPECT_EQ(split.SmallPrice, c.small);
  }
}

TEST_F(QuoteBoard, EmptyBidOnFirstDisplayAndFlagOffShowWholeBid) {
  rates[0].Bid = "";
  // With five digits off, the first display puts the whole bid into Price and leaves SmallPrice
  // empty. An empty bid leaves both empty.
  const BoardUpdate first = Update(false);
  EXPECT_EQ(first.Rows[0].PopPrice->Price, "");
  EXPECT_EQ(first.Rows[0].PopPrice->SmallPrice, "");
  EXPECT_EQ(first.Rows[1].PopPrice->Price, rates[1].Bid);
  EXPECT_EQ(first.Rows[1].PopPrice->SmallPrice, "");
}

}  // namespace
}  // namespace tolvane::market
