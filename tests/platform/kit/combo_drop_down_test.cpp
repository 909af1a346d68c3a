// The combo's drop-down list and the menus' keyboard on the headless
// desktop: opened by a press, F4 or Alt+Down, chosen by a click or Enter,
// closed by Escape or a press outside; the wheel over a closed combo.
#include <gtest/gtest.h>

#include "platform/desktop/desktop.h"
#include "platform/kit/combo.h"
#include "platform/kit/combo_drop_down.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/edit.h"
#include "platform/kit/kit_window.h"
#include "platform/kit/list.h"
#include "platform/kit/menu_window.h"
#include "platform/kit/skin_folder.h"
#include "test_support.h"

namespace platform::kit {
namespace {

namespace dk = platform::desktop;

// Test window that loads the shared test skin on WM_CREATE and logs each notification as
// "type:sender", so tests can count the combo's itemselect entries.
class ComboWindow : public KitWindow, public NotifyHandler {
 public:
  std::string window_class_name() const override { return "KitComboTestWnd"; }
  void notify(Notification& n) override {
    log.push_back(n.type + ":" + (n.sender != nullptr ? n.sender->name() : std::string()));
  }
  // Registration happens during WM_CREATE so later notifications reach log; every other message
  // falls through to KitWindow.
  dk::LResult on_message(const dk::Message& msg) override {
    if (msg.id == dk::WM_CREATE) {
      load_skin("test_window.xml");
      paint_manager().add_notifier(this);
      return 0;
    }
    return KitWindow::on_message(msg);
  }
  std::vector<std::string> log;
};

class ComboDropDownTest : public ::testing::Test {
 protected:
  // The skin folder is set before create, because create sends WM_CREATE, which loads
  // test_window.xml from that folder.
  void SetUp() override {
    dk::set_journal_echo(false);
    set_skin_folder(kit_test::test_skins());
    h = window.create(0, "组合框", dk::WS_POPUP, 0, dk::Rect::from_size(100, 100, 0, 0));
    ASSERT_NE(h, 0u);
    dk::show_window(h, dk::ShowCommand::show_normal);
    dk::set_focus(h);
    dk::pump();
    // Layout is forced after the pump so combo->rect() holds real coordinates before tests click
    // at its centre.
    window.paint_manager().update_layout();
    combo = window.paint_manager().find<Combo>("combo");
    ASSERT_NE(combo, nullptr);
  }
  // The window may already be gone, so it is destroyed only if still alive; the final pump lets
  // the destruction messages run before the next test.
  void TearDown() override {
    if (dk::is_window(h)) dk::destroy_window(h);
    dk::pump();
  }
  // The drop-down is looked up afresh on each call, so list_open turns false as soon as its window
  // is destroyed.
  dk::Hwnd list_window() const { return find_skin_window("#combo"); }
  bool list_open() const { return dk::is_window(list_window()); }
  int selects() const {
    return static_cast<int>(std::count(window.log.begin(), window.log.end(), "itemselect:combo"));
  }

  ComboWindow window;
  dk::Hwnd h = 0;
  Combo* combo = nullptr;
};

TEST_F(ComboDropDownTest, APressOpensTheListUnderTheComboAndAClickOnARowChoosesIt) {
  dk::inject_click(h, combo->rect().center());
  dk::pump();
  ASSERT_TRUE(list_open());
  const dk::Hwnd drop = list_window();
  const dk::Rect r = dk::window_rect(drop);
  // The combo's bottom-left corner in client coordinates, turned into screen coordinates because
  // window_rect reports the drop-down in screen space.
  const dk::Point corner = dk::client_to_screen(h, {combo->rect().left, combo->rect().bottom});
  EXPECT_EQ(r.top, corner.y) << "right under the combo";
  EXPECT_EQ(r.left, corner.x);
  EXPECT_GE(r.width(), combo->rect().width());
  PaintManager* pm = find_paint_manager(drop);
  ASSERT_NE(pm, nullptr);
  auto* rows = pm->find<List>("combo_items");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->count(), 2) << "the hidden item is not offered";

  // The drop-down has its own paint manager; its layout must run before row 1's rect can serve as
  // a click point.
  pm->update_layout();
  dk::inject_click(drop, rows->item(1)->rect().center());
  dk::pump();
  EXPECT_FALSE(list_open());
  EXPECT_EQ(combo->current_selection(), 1);
  EXPECT_EQ(combo->text(), "乙");
  EXPECT_EQ(selects(), 1) << "the same notification a key choice sends";
}

TEST_F(ComboDropDownTest, KeysOpenMoveChooseAndEscapeCloses) {
  combo->set_focus();
  combo->select_item(0);
  // Clearing here keeps the itemselect from select_item(0) out of selects().
  window.log.clear();
  dk::inject_key(h, dk::VK_DOWN, dk::MOD_ALT);
  dk::pump();
  ASSERT_TRUE(list_open()) << "Alt+Down";
  // The list has the keyboard now.
  dk::inject_key(list_window(), dk::VK_DOWN);
  dk::pump();
  EXPECT_EQ(combo->current_selection(), 0) << "moving the mark chooses nothing yet";
  // Enter commits the marked row: the list closes, row 1 becomes the selection and one itemselect
  // is sent.
  dk::inject_key(list_window(), dk::VK_RETURN);
  dk::pump();
  EXPECT_FALSE(list_open());
  EXPECT_EQ(combo->current_selection(), 1);
  EXPECT_EQ(selects(), 1);
  EXPECT_EQ(dk::focus_window(), h) << "the keyboard goes back to the combo's window";

  dk::inject_key(h, dk::VK_F4);
  dk::pump();
  ASSERT_TRUE(list_open()) << "F4";
  const dk::Hwnd drop = list_window();
  // Up moves the mark from row 1 back to row 0; Escape then discards that move.
  dk::inject_key(drop, dk::VK_UP);
  dk::inject_key(drop, dk::VK_ESCAPE);
  dk::pump();
  EXPECT_FALSE(list_open());
  EXPECT_EQ(combo->current_selection(), 1) << "Escape chooses nothing";
  EXPECT_EQ(selects(), 1);
}

TEST_F(ComboDropDownTest, APressOutsideClosesTheListAndTheWheelChangesAClosedCombo) {
  dk::inject_click(h, combo->rect().center());
  dk::pump();
  ASSERT_TRUE(list_open());
  // The caption label lies outside the combo, so this press only dismisses the list and sends no
  // itemselect.
  dk::inject_click(h, window.paint_manager().find_control("caption_label")->rect().center());
  dk::pump();
  EXPECT_FALSE(list_open());
  EXPECT_EQ(selects(), 0);

  combo->select_item(0);
  const dk::Point over = dk::client_to_screen(h, combo->rect().center());
  // A delta of -120 is one notch towards the user; the point is given in screen coordinates, hence
  // client_to_screen.
  dk::inject_wheel(h, -120, over);
  dk::pump();
  EXPECT_EQ(combo->current_selection(), 1) << "wheel towards the user: the next item";
  dk::inject_wheel(h, -120, over);
  dk::pump();
  EXPECT_EQ(combo->current_selection(), 1) << "the hidden item is skipped; the last stays";
  dk::inject_wheel(h, 120, over);
  dk::pump();
  EXPECT_EQ(combo->current_selection(), 0);
}

TEST_F(ComboDropDownTest, ALongListScrollsWithinItsDropBoxSize) {
  // dropboxsize is width,height: the drop-down becomes 160 wide and its list at most 100 high.
  combo->set_attribute("dropboxsize", "160,100");
  for (int i = 0; i < 20; ++i) {
    auto* item = combo->add_new<ListLabelElement>();
    item->set_text("项目" + std::to_string(i));
  }
  // count() is the skin's 3 items plus the 20 added, so 23 - 5 = 18, the item named 项目15.
  combo->select_item(combo->count() - 5);  // 项目15
  // Opened from code rather than by input; the pump lets the new window's messages run before its
  // rect is read.
  ASSERT_TRUE(combo->open_drop_down());
  dk::pump();
  const dk::Rect r = dk::window_rect(list_window());
  EXPECT_EQ(r.height(), 102) << "the list's most height and its border";
  EXPECT_EQ(r.width(), 160);
  auto* rows = find_paint_manager(list_window())->find<List>("combo_items");
  ASSERT_NE(rows, nullptr);
  // Content taller than the view means the list has to scroll for the chosen row to be visible.
  EXPECT_GT(rows->content_height(), rows->view().height());
  EXPECT_GT(rows->scroll_y(), 0) << "scrolled to the chosen item";
  EXPECT_EQ(rows->item(rows->current_selection())->text(), "项目15");
  combo->close_drop_down();
  dk::pump();
  EXPECT_FALSE(list_open());
}

TEST_F(ComboDropDownTest, TheCaretBlinksOnlyWhileItsEditHasTheKeyboard) {
  // A manual clock starting at 1000 drives the timers, so each advance by kCaretBlinkMs moves
  // exactly one blink period and the phases are repeatable; it is unset at the end so later tests
  // do not inherit it.
  auto clock = std::make_shared<dk::ManualClock>(1000);
  dk::set_timer_clock(clock);
  auto* edit = window.paint_manager().find<Edit>("edit");
  ASSERT_NE(edit, nullptr);
  combo->set_focus();  // the edit, first of the window's tab stops, had it from the start
  edit->set_focus();
  dk::pump();
  // Advances one blink period per step, pumps so the timer runs, and records whether the caret is
  // drawn; starting from shown, the sequence alternates false, true, false.
  const auto phases = [&](int steps) {
    std::vector<bool> seen;
    for (int i = 0; i < steps; ++i) {
      clock->advance(Edit::kCaretBlinkMs);
      dk::pump();
      seen.push_back(edit->caret_shown());
    }
    return seen;
  };
  EXPECT_TRUE(edit->caret_shown());
  EXPECT_EQ(phases(3), (std::vector<bool>{false, true, false}));
  combo->set_focus();
  dk::pump();
  EXPECT_EQ(phases(2), (std::vector<bool>{false, false})) << "no caret, no blinking, once the focus moved on";
  edit->set_focus();
  // Focus is handed back to the edit first, so only the hidden window can be what stops the
  // blinking.
  dk::show_window(h, dk::ShowCommand::hide);
  dk::pump();
  EXPECT_EQ(phases(2), (std::vector<bool>{false, false})) << "nor in a hidden window";
  dk::set_timer_clock(nullptr);
}

// place takes the combo's screen rect, the list size and the work area. 222 + 150 fits above 600,
// so the list sits below; 522 + 150 = 672 would pass 600, so it goes above at 500 - 150 = 350; 750
// + 120 = 870 passes 800, so left is pulled back to 800 - 120 = 680.
TEST(ComboPlacement, BelowTheComboOrAboveItWhenTheWorkAreaEndsFirst) {
  const dk::Rect work{0, 0, 800, 600};
  EXPECT_EQ(ComboDropDown::place({100, 200, 200, 222}, {100, 150}, work),
            dk::Rect::from_size(100, 222, 100, 150));
  EXPECT_EQ(ComboDropDown::place({100, 500, 200, 522}, {100, 150}, work),
            dk::Rect::from_size(100, 350, 100, 150));
  EXPECT_EQ(ComboDropDown::place({750, 200, 850, 222}, {120, 150}, work),
            dk::Rect::from_size(680, 222, 120, 150))
      << "kept inside on the right";
}

// Menu used by the test that records the names of rows sent with itemclick into a vector owned by
// the test; chosen must be set before the menu is opened.
class KeyMenu : public MenuWindowBase {
 public:
  std::string skin_file() const override { return "menu.xml"; }
  void notify(Notification& n) override {
    if (n.type == "itemclick" && n.sender != nullptr) chosen->push_back(n.sender->name());
  }
  std::vector<std::string>* chosen = nullptr;
};

TEST_F(ComboDropDownTest, MenuRowsAreMarkedWithUpAndDownAndChosenWithEnter) {
  std::vector<std::string> chosen;
  auto* menu = new KeyMenu();
  menu->chosen = &chosen;
  const dk::Hwnd m = menu->open(h, {10, 10});
  ASSERT_NE(m, 0u);
  dk::pump();
  PaintManager* pm = find_paint_manager(m);
  // With nothing marked, the first Down marks the first row and the second the next one,
  // menu_Paste.
  dk::inject_key(m, dk::VK_DOWN);
  dk::inject_key(m, dk::VK_DOWN);
  dk::pump();
  ASSERT_NE(pm->hot(), nullptr);
  EXPECT_EQ(pm->hot()->name(), "menu_Paste");
  // The first Up returns to the first row, and the second wraps round to the last row, menu_Help.
  dk::inject_key(m, dk::VK_UP);
  dk::inject_key(m, dk::VK_UP);
  dk::pump();
  EXPECT_EQ(pm->hot()->name(), "menu_Help") << "Up from the first row wraps to the last";
  // Enter sends itemclick for the marked row, which KeyMenu records.
  dk::inject_key(m, dk::VK_RETURN);
  dk::pump();
  EXPECT_EQ(chosen, std::vector<std::string>{"menu_Help"});
  // Escape destroys the menu window.
  dk::inject_key(m, dk::VK_ESCAPE);
  dk::pump();
  EXPECT_FALSE(dk::is_window(m));
}

}  // namespace
}  // namespace platform::kit
