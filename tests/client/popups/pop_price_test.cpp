// The eight price windows built from the real skin on the headless desktop,
// with stand-ins for the main window and the alert-and-settings window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "client/base/messages.h"
#include "client/popups/pop_important_handle.h"
#include "client/popups/pop_price.h"
#include "client/popups/pop_price_set.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/skin_folder.h"
#include "ui_test_support.h"

namespace tolvane::market {
namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;
using market_ui_test::Received;
using market_ui_test::RecorderWindow;

// A 1280 by 984 work area with its top at 0; the expected window positions in these tests are
// derived from it.
constexpr dk::Rect kWork{0, 0, 1280, 984};

class PopPriceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    // Clears the modal answers set on the desktop, so none set up by an earlier test applies to
    // this one's boxes.
    dk::clear_modal_answers();
    kit::set_skin_folder(market_ui_test::source_skins());
    ASSERT_NE(main.create("Tolvane"), 0u);
    ASSERT_NE(important.create("important"), 0u);
    handle.window = important.hwnd;
    PopPriceLinks links;
    links.main_window = main.hwnd;
    links.important = &handle;
    // Every tile call is recorded as (row, shown) in call order.
    links.set_tile = [this](int row, bool on) { tiles.push_back({row, on}); };
    // Only the set is made here; no window exists until CreateAll.
    set = std::make_unique<PopPriceSet>(links);
  }
  void TearDown() override {
    if (set) {
      // handles() holds 0 for a window already destroyed, and those slots are skipped.
      for (dk::Hwnd h : set->handles())
        if (h != 0) dk::destroy_window(h);
    }
    set.reset();
    // Serves the messages that the destruction queued.
    dk::pump();
  }
  PopPrice& create_all() {
    EXPECT_TRUE(set->CreateAll(kWork));
    dk::pump();
    // Row 0 is the only window shown after creation.
    return *set->window(0);
  }
  void click(PopPrice& w, std::string_view name) {
    ASSERT_TRUE(kit::click_control(w.hwnd(), name)) << name;
    dk::pump();
  }
  void right_click(PopPrice& w) {
    // Right-clicks at the centre of the Price control; the switch needs Price to take the mouse.
    dk::inject_click(w.hwnd(), w.price()->rect().center(), dk::MouseButton::right);
    dk::pump();
  }

  // The alert-and-settings window's handle over the stand-in.
  struct Handle : PopImportantHandle {
    // The set asks the handle for the alert window's handle each time, so changing window takes
    // effect at once.
    dk::Hwnd hwnd() const override { return window; }
    dk::Hwnd window = 0;
  };
  RecorderWindow main;
  RecorderWindow important;
  Handle handle;
  std::vector<std::pair<int, bool>> tiles;
  std::unique_ptr<PopPriceSet> set;
};

TEST(PopPriceRectTest, TheTopIsTakenFromTheWorkAreasHeight) {
  // A panel at the top (30 px) lowers the work area's bottom by nothing and
  // its height by 30: the pop-ups move up with it.
  const dk::Rect work{0, 30, 1280, 1024};
  struct Case {
    int row;
    dk::Point at;
  } cases[] = {{0, {1110, 594}}, {3, {645, 594}}, {4, {1110, 444}}, {7, {645, 444}}};
  for (const Case& c : cases)
    EXPECT_EQ(PopPriceRect(c.row, work), dk::Rect::from_size(c.at.x, c.at.y, 150, 140)) << "row " << c.row;
}

TEST_F(PopPriceTest, EightWindowsArePlacedByRowAndOnlyRowZeroIsShown) {
  create_all();
  for (int r = 0; r < kBoardRowCount; ++r) {
    PopPrice* w = set->window(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->row(), r);
    EXPECT_EQ(dk::window_class_name(w->hwnd()), "MenuWnd");
    EXPECT_EQ(dk::window_skin(w->hwnd()), "PopPrice_UI.xml");
    // k counts columns leftward from the right edge and l counts rows of four upward; for example
    // row 5 gives k = 1 and l = 1, at 955, 434.
    const int k = r % 4, l = r / 4;
    EXPECT_EQ(dk::window_rect(w->hwnd()), dk::Rect::from_size(1280 - 170 - 155 * k, 984 - 400 - 150 * l, 150, 140));
    // Only row 0 is visible after creation.
    EXPECT_EQ(dk::is_visible(w->hwnd()), r == 0) << r;
    EXPECT_FALSE(w->voice_key()->selected());
    EXPECT_TRUE(w->small_price()->visible());
    EXPECT_EQ(dk::window_style(w->hwnd()) & dk::WS_CAPTION, 0u);
    EXPECT_NE(dk::window_ex_style(w->hwnd()) & dk::WS_EX_TOPMOST, 0u);
    ASSERT_TRUE(dk::window_region(w->hwnd()).has_value()) << "rounded shape from the skin";
  }
  // The tile callback gets row 0 on, then rows 1 to 7 off, in that order.
  std::vector<std::pair<int, bool>> want{{0, true}};
  for (int r = 1; r < 8; ++r) want.push_back({r, false});
  EXPECT_EQ(tiles, want);
}

TEST_F(PopPriceTest, ShowsSymbolSplitBidHighLowAndDirection) {
  PopPrice& w = create_all();
  struct Case {
    const char* bid;
    bool five;
    const char* price;
    const char* small;
  } cases[] = {
      {"1.30712", true, "1.3071", "2"},
      {"110.123", true, "110.12", "3"},
      {"1.3071", false, "1.3071", ""},
      {"", true, "", ""},
  };
  for (const auto& c : cases) {
    // Set before each bid, so the small label's visibility follows the flag of that case.
    set->SetFiveDigitPrices(c.five);
    w.ShowBid(c.bid);
    EXPECT_EQ(w.price()->text(), c.price) << c.bid;
    EXPECT_EQ(w.small_price()->text(), c.small) << c.bid;
    EXPECT_EQ(w.small_price()->visible(), c.five);
  }
  // The fields are the symbol, price, small digit, high and low.
  w.SetTexts(PopPriceTexts{std::string("EURUSD"), "1.3071", "2", "1.3100", "1.3000"});
  EXPECT_EQ(w.rates()->text(), "EURUSD");
  EXPECT_EQ(w.high_price()->text(), "1.3100");
  EXPECT_EQ(w.low_price()->text(), "1.3000");
  w.SetTexts(PopPriceTexts{std::nullopt, "1.3072", "5", "1.3101", "1.2999"});
  EXPECT_EQ(w.rates()->text(), "EURUSD") << "no symbol keeps the old one";
  // A positive direction selects the rose image and a negative one the fell image.
  w.SetDirection(1);
  EXPECT_EQ(w.h_price()->bk_image(), kPriceRoseImage);
  w.SetDirection(-1);
  EXPECT_EQ(w.h_price()->bk_image(), kPriceFellImage);
  w.SetVoiceKey(true);
  EXPECT_TRUE(w.voice_key()->selected());
}

// The lowest row of white ink (the price's digits) inside the rectangle.
int LowestWhiteRow(const dk::PixelBuffer& px, const kit::Rect& r) {
  // Stays −1 if the rectangle holds no white pixel.
  int lowest = -1;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t v;
      // Each pixel is four bytes at row offset y·stride; the lowest three bytes are tested and the
      // top byte is ignored.
      std::memcpy(&v, px.data.data() + static_cast<std::size_t>(y) * px.stride + x * 4, 4);
      // Counts as white only if all three of those bytes are above 0xE0; since y only grows, the
      // last match is the lowest row.
      if ((v & 0xFF) > 0xE0 && ((v >> 8) & 0xFF) > 0xE0 && ((v >> 16) & 0xFF) > 0xE0) lowest = y;
    }
  return lowest;
}

TEST_F(PopPriceTest, TheSmallLastDigitSitsOnThePricesBaseline) {
  PopPrice& w = create_all();
  set->SetFiveDigitPrices(true);
  w.ShowBid("1.30712");
  dk::PixelBuffer px;
  ASSERT_TRUE(kit::render_pixels(w.paint_manager(), px));
  // Digits have no descenders: their ink ends on the baseline.
  const int price = LowestWhiteRow(px, w.price()->rect());
  const int small = LowestWhiteRow(px, w.small_price()->rect());
  // A value of 0 or −1 would mean no digits were drawn, so the comparison below would prove
  // nothing.
  ASSERT_GT(price, 0);
  ASSERT_GT(small, 0);
  EXPECT_EQ(small, price);
}

TEST_F(PopPriceTest, RightClickSwitchesTheLastDigitOfAllEightWindowsWithItsBoxes) {
  PopPrice& w = create_all();
  // Every row starts in five-digit mode with the same bid.
  for (int r = 0; r < 8; ++r) set->window(r)->ShowBid("1.30712");
  // Row 5 holds placeholder texts, which are not bids.
  set->window(5)->SetTexts(PopPriceTexts{std::string("USDCHF"), "更新中", "", "更新...", "更新..."});

  const std::size_t mark = dk::journal_mark();
  // One right-click on row 0 switches all eight windows and reports the switch with a box and a
  // beep.
  right_click(w);
  EXPECT_TRUE(dk::find_journal("box: 提示 | 转换为4位数平台显示，再次右击则恢复5位数显示！ | 确定", mark));
  EXPECT_TRUE(dk::find_journal("beep: 0", mark));
  EXPECT_FALSE(set->five_digit_prices());
  for (int r = 0; r < 8; ++r) {
    if (r == 5) continue;
    EXPECT_FALSE(set->window(r)->small_price()->visible()) << r;
    // In four-digit mode the last bid is shown whole again, not cut to 1.3071.
    EXPECT_EQ(set->window(r)->price()->text(), "1.30712") << "the whole bid, no digit lost";
  }
  EXPECT_EQ(set->window(5)->price()->text(), "更新中");
  // A bid arriving in four-digit mode is shown whole as well.
  set->window(2)->ShowBid("0.91234");
  EXPECT_EQ(set->window(2)->price()->text(), "0.91234");

  const std::size_t mark2 = dk::journal_mark();
  // A second right-click switches back, and it is accepted from a window that is not shown.
  right_click(*set->window(1));  // a hidden window answers the same way
  EXPECT_TRUE(dk::find_journal("box: 提示 | 恢复5位数平台显示！ | 确定", mark2));
  EXPECT_TRUE(set->five_digit_prices());
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(set->window(r)->small_price()->visible()) << r;
  // Switching back splits the last bid of each window again.
  EXPECT_EQ(w.price()->text(), "1.3071");
  EXPECT_EQ(w.small_price()->text(), "2");
  EXPECT_EQ(set->window(5)->price()->text(), "更新中") << "placeholders are not split";

  // With Price taking no mouse, a right-button-down posted straight to the window does not switch.
  w.price()->set_mouse_enabled(false);
  const std::size_t mark3 = dk::journal_mark();
  dk::post(w.hwnd(), dk::WM_RBUTTONDOWN, 0, dk::make_point_lparam(5, 5));
  dk::pump();
  EXPECT_FALSE(dk::find_journal("box:", mark3)) << "no switch while Price takes no mouse";
  EXPECT_TRUE(set->five_digit_prices());
}

TEST_F(PopPriceTest, ButtonsSendTheirSettingsCommandsForTheWindowsOwnRow) {
  create_all();
  // Row 3 is used so that the commands' lparam shows the window's own row.
  PopPrice& w = *set->window(3);
  w.SetTexts(PopPriceTexts{std::string("连接中"), "", "", "", ""});  // no text match needed
  w.show(dk::ShowCommand::show_normal);
  dk::pump();
  // Clicking Price brings the alert window forward and sends the command with wparam 4.
  click(w, "Price");
  EXPECT_TRUE(dk::is_visible(important.hwnd)) << "the alert window is brought forward";
  // Voicekey toggles its own selection, and each state sends its own wparam: 1 when selected, 0
  // when cleared.
  click(w, "Voicekey");
  EXPECT_TRUE(w.voice_key()->selected());
  click(w, "Voicekey");
  EXPECT_FALSE(w.voice_key()->selected());
  EXPECT_EQ(important.of(WM_SETTINGS_COMMAND),
            (std::vector<Received>{{WM_SETTINGS_COMMAND, 4, 3}, {WM_SETTINGS_COMMAND, 1, 3}, {WM_SETTINGS_COMMAND, 0, 3}}));

  // With no alert window handle, a click still toggles the key but sends nothing.
  handle.window = 0;
  click(w, "Voicekey");  // before the alert window exists: nothing is sent, nothing breaks
  EXPECT_EQ(important.of(WM_SETTINGS_COMMAND).size(), 3u);
}

TEST_F(PopPriceTest, HideButtonCloseMessageAndAltF4OnlyHideAndUnselectTheTile) {
  create_all();
  PopPrice& w = *set->window(6);
  const dk::Hwnd h = w.hwnd();
  // Shows the window again and clears the recorded tiles, so each way of closing is checked on its
  // own.
  auto reopen = [&] {
    w.show(dk::ShowCommand::show_normal);
    tiles.clear();
    dk::pump();
  };
  reopen();
  // The hide button hides the window and reports row 6's tile as off.
  click(w, "ButtonUI3");
  EXPECT_FALSE(dk::is_visible(h));
  EXPECT_EQ(tiles, (std::vector<std::pair<int, bool>>{{6, false}}));

  reopen();
  // WM_CLOSE hides the window instead of destroying it.
  dk::send(h, dk::WM_CLOSE);
  EXPECT_TRUE(dk::is_window(h)) << "the main window keeps using it";
  EXPECT_FALSE(dk::is_visible(h));
  EXPECT_EQ(tiles, (std::vector<std::pair<int, bool>>{{6, false}}));

  reopen();
  // Alt+F4 and the close system command each hide the window and report once, giving two entries.
  dk::inject_key(h, dk::VK_F4, dk::MOD_ALT);
  dk::pump();
  dk::send(h, dk::WM_SYSCOMMAND, dk::SC_CLOSE);
  EXPECT_TRUE(dk::is_window(h));
  EXPECT_FALSE(dk::is_visible(h));
  EXPECT_EQ(tiles, (std::vector<std::pair<int, bool>>{{6, false}, {6, false}}));
  // The set still holds the same object after all three.
  EXPECT_EQ(set->window(6), &w);
}

TEST_F(PopPriceTest, DestroyedWindowLeavesTheSet) {
  create_all();
  // Destroying the window directly, outside the set, empties its slot: window() gives null and
  // handles() gives 0.
  dk::destroy_window(set->window(2)->hwnd());
  EXPECT_EQ(set->window(2), nullptr);
  EXPECT_EQ(set->handles()[2], 0u);
  // A switch still reaches the remaining windows and skips the empty slot.
  set->SetFiveDigitPrices(false);  // the others still switch
  EXPECT_FALSE(set->window(3)->small_price()->visible());
}

TEST_F(PopPriceTest, SkinWithoutItsControlsReportsThemAndClosesTheClient) {
  market_ui_test::TempDir dir;
  // The skin has Rates and Price but lacks the other controls the window needs.
  dir.write("PopPrice_UI.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Window size=\"150,140\"><VerticalLayout>"
            "<Label name=\"Rates\"/><Button name=\"Price\"/></VerticalLayout></Window>");
  kit::set_skin_folder(dir.path());
  const std::size_t mark = dk::journal_mark();
  // CreateAll fails, names the missing controls in a box, and asks the main window to close with
  // wparam 1; no window is kept.
  EXPECT_FALSE(set->CreateAll(kWork));
  dk::pump();
  auto box = dk::find_journal("box: 错误 | 界面文件PopPrice_UI.xml无法使用，缺少：ButtonUI3、LowPrice、HighPrice", mark);
  EXPECT_TRUE(box.has_value());
  EXPECT_EQ(main.of(dk::WM_CLOSE), (std::vector<Received>{{dk::WM_CLOSE, 1, 0}}));
  EXPECT_EQ(set->window(0), nullptr);

  // A skin that cannot be parsed is refused with the same box, without a list of controls.
  dir.write("PopPrice_UI.xml", "<Window><broken");
  const std::size_t mark2 = dk::journal_mark();
  EXPECT_FALSE(set->CreateAll(kWork));
  EXPECT_TRUE(dk::find_journal("box: 错误 | 界面文件PopPrice_UI.xml无法使用", mark2));
}

}  // namespace
}  // namespace tolvane::market
