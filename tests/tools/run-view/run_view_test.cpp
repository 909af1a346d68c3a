/*
 * Tests RunView, which reads the journal of a scripted client run line by line. It passes on some
 * message lines and turns dumps of the main window into a quote board. ParseDumpedControl reads
 * one dumped control line, BoardFromDump keeps the shown rows of the Rates list, and FormatBoard
 * lays them out in aligned columns under a title naming the quote source. The view shows the board
 * after the first quotes and again only when the rows or their source change. Balloon lines switch
 * the source, so one view carries state through a whole journal.
 */
#include "tools/run-view/run_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/run-view/board_table.h"

namespace tolvane::run_view {
namespace {

using Lines = std::vector<std::string>;

// One board row's texts; shown false dumps its controls as hidden.
struct Quote {
  std::string symbol, bid, high, low;
  bool shown = true;
};

// The main window's tree as the scripted run dumps it, cut to what is around
// the board: another list before it, the board's rows, a control after it.
Lines MainTree(const std::vector<Quote>& quotes) {
  // The text in ListUI1 comes before the Rates list, so a board that picked it up would show a
  // wrong row.
  Lines tree = {
      "VerticalLayoutUI - \"\" visible enabled",   "  ListUI ListUI1 \"\" visible enabled",
      "    ContainerUI - \"\" hidden enabled",     "      TextUI - \"NOTABOARD\" visible enabled",
      "  VerticalLayoutUI - \"\" visible enabled", "    WebBrowserUI Title_ad \"\" visible enabled",
      "    ListUI Rates \"\" visible enabled",
  };
  // Each row is a depth-3 container holding seven depth-4 controls (two spaces per depth): symbol,
  // an empty text, bid, high, low and an option. The board keeps only the symbol and the three
  // prices.
  for (const Quote& q : quotes) {
    const std::string shown = q.shown ? " visible enabled" : " hidden enabled";
    tree.push_back("      ContainerUI - \"\" visible enabled");
    tree.push_back("        TextUI - \"" + q.symbol + "\"" + shown);
    tree.push_back("        TextUI - \"\" visible enabled");
    tree.push_back("        TextUI - \"" + q.bid + "\"" + shown);
    tree.push_back("        TextUI - \"" + q.high + "\"" + shown);
    tree.push_back("        TextUI - \"" + q.low + "\"" + shown);
    tree.push_back("        OptionUI - \"\"" + shown);
  }
  // This depth-2 layout comes after the rows and ends the Rates list, so its selected option is
  // not read as a row.
  tree.push_back("    HorizontalLayoutUI - \"\" visible enabled");
  tree.push_back("      OptionUI ChooseNews_Fx \"外汇\" visible enabled selected");
  return tree;
}

// Wraps a tree as the journal records a dump: a script line, begin and end markers naming the
// skin, and each control prefixed "dump: ". The last test passes another skin.
Lines Journal(const Lines& tree, const std::string& skin = "UISkin_main.xml") {
  Lines journal = {"script: dump " + skin, "dump: begin " + skin};
  for (const std::string& line : tree) journal.push_back("dump: " + line);
  journal.push_back("dump: end " + skin);
  return journal;
}

// Feeds every journal line to one view and collects whatever it emits, in order.
Lines Feed(RunView& view, const Lines& journal) {
  Lines shown;
  for (const std::string& line : journal) {
    for (auto& out : view.Take(line)) shown.push_back(std::move(out));
  }
  return shown;
}

const Quote kEur{"EURUSD", "1.08646", "1.08887", "1.08332"};
const Quote kJpy{"USDJPY", "149.537", "149.783", "149.200"};

// Depth is the indentation divided by two, so odd indentation is refused. Text runs from the first
// quote to the last, which keeps inner quotes. Flags after enabled, such as selected, do not
// matter.
TEST(RunViewDump, ControlLinesAreReadWithTheirDepthTextAndVisibility) {
  struct Case {
    std::string line;
    std::optional<DumpedControl> expected;
  } cases[] = {
      {"    TextUI - \"1.08646\" visible enabled", DumpedControl{2, "TextUI", "-", "1.08646", true}},
      {"OptionUI Option_Home \"主页\" hidden disabled selected",
       DumpedControl{0, "OptionUI", "Option_Home", "主页", false}},
      {"  TextUI - \"<c #6d6f6f>\"a\" b</c>\" visible enabled",
       DumpedControl{1, "TextUI", "-", "<c #6d6f6f>\"a\" b</c>", true}},
      {"   TextUI - \"x\" visible enabled", std::nullopt},  // odd indentation
      {"  TextUI - \"x visible enabled", std::nullopt},     // no closing quote
      {"  TextUI - x visible enabled", std::nullopt},
      {"begin UISkin_main.xml", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ParseDumpedControl(c.line);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->depth, c.expected->depth) << c.line;
    EXPECT_EQ(got->kind, c.expected->kind) << c.line;
    EXPECT_EQ(got->name, c.expected->name) << c.line;
    EXPECT_EQ(got->text, c.expected->text) << c.line;
    EXPECT_EQ(got->visible, c.expected->visible) << c.line;
  }
}

// Of four rows, the one with empty texts and the hidden GBPUSD row are left out, leaving EURUSD
// then USDJPY.
TEST(RunViewDump, TheBoardIsTheShownRowsOfRatesOnly) {
  const Lines tree =
      MainTree({kEur, {"", "", "", ""}, {"GBPUSD", "1.27033", "1.27287", "1.26662", false}, kJpy});
  EXPECT_EQ(BoardFromDump(tree), (std::vector<BoardRow>{{"EURUSD", "1.08646", "1.08887", "1.08332"},
                                                        {"USDJPY", "149.537", "149.783", "149.200"}}));
  EXPECT_TRUE(BoardFromDump({"VerticalLayoutUI - \"\" visible enabled"}).empty()) << "no board in the tree";
}

// Each column is padded to its widest cell plus two spaces after a two-space indent. Symbol is 6
// wide, so it takes 8 columns, and bid is 7 wide, so it takes 9.
TEST(RunViewTable, ColumnsLineUpAndTheTitleNamesTheSource) {
  const std::vector<BoardRow> rows = {{"EURUSD", "1.08646", "1.08887", "1.08332"},
                                      {"欧元", "162.423", "162.831", "162.031"},
                                      {"XXXXXX", "0.00000", "0.00000", "0.00000"}};
  EXPECT_EQ(FormatBoard(rows, QuoteSource::kDelayed), (Lines{
                                                          "quote board, delayed quotes from the web server:",
                                                          "  symbol  bid      high     low",
                                                          "  EURUSD  1.08646  1.08887  1.08332",
                                                          "  欧元    162.423  162.831  162.031",
                                                          "  XXXXXX  0.00000  0.00000  0.00000",
                                                      }));
  EXPECT_EQ(FormatBoard(rows, QuoteSource::kLive).front(),
            "quote board, live quotes from the trading terminal:");
  // Wide characters count two columns: 1 + 2 + 2 = 5. This is why "欧元" is 4 wide and takes four
  // spaces of padding where EURUSD takes two.
  EXPECT_EQ(DisplayWidth("a欧😀"), 5u);
}

TEST(RunViewJournal, TheBoardIsShownAfterTheFirstQuotesAndWhenItChanges) {
  RunView view;
  // A dump whose rows are all empty gives no board, so nothing is shown.
  EXPECT_TRUE(Feed(view, Journal(MainTree({{"", "", "", ""}, {"", "", "", ""}}))).empty()) << "no quotes yet";

  const Lines first = Feed(view, Journal(MainTree({kEur, kJpy})));
  // Four lines: the title, the header and two rows.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0], "quote board, delayed quotes from the web server:");
  EXPECT_EQ(first[2], "  EURUSD  1.08646  1.08887  1.08332");

  // The same rows a second time show nothing.
  EXPECT_TRUE(Feed(view, Journal(MainTree({kEur, kJpy}))).empty()) << "unchanged";
  Quote moved = kEur;
  moved.bid = "1.08650";
  const Lines changed = Feed(view, Journal(MainTree({moved, kJpy})));
  ASSERT_EQ(changed.size(), 4u);
  EXPECT_EQ(changed[2], "  EURUSD  1.08650  1.08887  1.08332");

  // The client announces a terminal: the same rows are shown again as live.
  EXPECT_EQ(Feed(view, {"balloon: Tolvane： | mt4服务器已连接！"}),
            Lines{"balloon: Tolvane： | mt4服务器已连接！"});
  // The balloon line itself is passed on, and the unchanged rows come again under the live title,
  // because a change of source counts as a change.
  const Lines live = Feed(view, Journal(MainTree({moved, kJpy})));
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(live[0], "quote board, live quotes from the trading terminal:");
  // This balloon switches the source back to delayed.
  Feed(view, {"balloon: Tolvane： | 当前为延时报价，即时行情请重新连接mt4软件！"});
  EXPECT_EQ(Feed(view, Journal(MainTree({moved, kJpy})))[0],
            "quote board, delayed quotes from the web server:");
}

TEST(RunViewJournal, MessagesAreShownAsTheyComeAndTheRestIsLeftOut) {
  RunView view;
  // The inserted lines land inside the dump. The speak line comes out at once, while the table
  // waits for the dump's end marker. The sound line, window-shown, navigate, click script,
  // tray-add and an empty status are dropped.
  Lines journal = Journal(MainTree({kEur}));
  // Another thread writes in the middle of the dump.
  journal.insert(journal.begin() + 5, "speak: 欧元兑美元 1.0865");
  journal.insert(journal.begin() + 6, "sound: 125");
  const Lines others = {
      "window-shown: [login.xml]",
      "navigate: FastNews /tmp/app/info/fastnews.html",
      "script: click login.xml SettingBtn",
      "box: Tolvane | 确定退出吗？ | 是",
      "error: download thread: cannot reach 127.0.0.1",
      "skin-error: PopPrice_UI.xml: not found",
      "script: FAILED line 3: no window with skin login.xml",
      "tray-add: Tolvane,软件反馈:feedback@localhost",
      "status:  ",
      "status: 恭喜！软件安装已完成！",
  };
  journal.insert(journal.end(), others.begin(), others.end());
  Lines expected = {"speak: 欧元兑美元 1.0865"};
  const Lines table = FormatBoard({{"EURUSD", "1.08646", "1.08887", "1.08332"}}, QuoteSource::kDelayed);
  expected.insert(expected.end(), table.begin(), table.end());
  expected.insert(
      expected.end(),
      {"box: Tolvane | 确定退出吗？ | 是", "error: download thread: cannot reach 127.0.0.1",
       "skin-error: PopPrice_UI.xml: not found", "script: FAILED line 3: no window with skin login.xml",
       "status: 恭喜！软件安装已完成！"});
  // Box, error, skin-error, failed script and a status with text are passed on in journal order.
  EXPECT_EQ(Feed(view, journal), expected);

  // A dump of another skin shows nothing, even though its rows differ from the last board shown.
  EXPECT_TRUE(Feed(view, Journal(MainTree({kJpy}), "QuilletAlertUI.xml")).empty()) << "other windows' dumps";
}

}  // namespace
}  // namespace tolvane::run_view
