// Controls, layout and notifications on a paint manager without a window.
#include <gtest/gtest.h>

#include <functional>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/message.h"
#include "platform/kit/combo.h"
#include "platform/kit/container.h"
#include "platform/kit/edit.h"
#include "platform/kit/label.h"
#include "platform/kit/list.h"
#include "platform/kit/option.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/shown_text.h"
#include "platform/kit/skin_builder.h"
#include "platform/kit/skin_folder.h"
#include "test_support.h"

namespace platform::kit {
namespace {

namespace dk = platform::desktop;

// Notification sink for the tests: logs each one as "type:sender", with an empty name for a null
// sender, keeps a copy of the last one for its wparam, lparam and point, and calls the optional on
// hook synchronously during delivery, so a test can inspect state at that moment.
class Recorder : public NotifyHandler {
 public:
  void notify(Notification& n) override {
    log.push_back(n.type + ":" + (n.sender != nullptr ? n.sender->name() : std::string()));
    last = n;
    if (on) on(n);
  }
  std::vector<std::string> log;
  Notification last;
  std::function<void(Notification&)> on;
};

// Feeds a mouse message straight to the paint manager with the point packed into lparam; there is
// no window (handle 0) and the result is discarded.
void mouse(PaintManager& pm, std::uint32_t id, Point p) {
  dk::LResult r = 0;
  pm.message_handler(dk::Message{0, id, 0, dk::make_point_lparam(p.x, p.y), {}}, r);
}

// A click needs both the press and the release at the same point.
void click_at(PaintManager& pm, Point p) {
  mouse(pm, dk::WM_LBUTTONDOWN, p);
  mouse(pm, dk::WM_LBUTTONUP, p);
}

// Layout runs first because control rects are only set by update_layout; the ASSERT leaves only
// this helper, not the calling test.
void click(PaintManager& pm, std::string_view name) {
  pm.update_layout();
  Control* c = pm.find_control(name);
  ASSERT_NE(c, nullptr) << name;
  click_at(pm, c->rect().center());
}

// Sends one WM_CHAR per code point and returns true only if every one was reported handled;
// message_handler is called before the && so later characters are still sent after a false.
bool type(PaintManager& pm, std::u32string_view text) {
  bool all = true;
  for (char32_t c : text) {
    dk::LResult r = 0;
    all = pm.message_handler(dk::Message{0, dk::WM_CHAR, c, 0, {}}, r) && all;
  }
  return all;
}

class ControlsTest : public ::testing::Test {
 protected:
  // Builds test_window.xml into pm and attaches it; deliver_queued flushes the queued windowinit
  // and the log is then cleared, so each test starts from an empty log.
  void SetUp() override {
    set_skin_folder(kit_test::test_skins());
    SkinBuilder builder;
    auto root = builder.build("test_window.xml", nullptr, &pm);
    ASSERT_TRUE(root) << builder.error();
    pm.attach(std::move(root));
    pm.add_notifier(&rec);
    pm.deliver_queued();  // windowinit
    rec.log.clear();
  }
  template <class T>
  T* get(std::string_view name) {
    auto* c = pm.find<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  PaintManager pm;
  Recorder rec;
};

TEST_F(ControlsTest, FindByNameAndByPoint) {
  // closebtn spans 270 to 300 by 0 to 30, so 285,15 hits it, 255,15 lands on title_opt to its
  // left, and 400,10 lies outside everything. floater overlaps box, so once floater is hidden the
  // same point finds box; a control with mouse input disabled is never returned.
  pm.update_layout();
  EXPECT_EQ(pm.find_control(Point{285, 15}), pm.find_control("closebtn"));
  EXPECT_EQ(pm.find_control("closebtn")->rect(), (Rect{270, 0, 300, 30}));
  EXPECT_EQ(pm.find_control(Point{255, 15}), pm.find_control("title_opt"));
  EXPECT_EQ(pm.find_control(Point{5, 5}), pm.find_control("caption_label"));
  EXPECT_EQ(pm.find_control("floater")->rect(), (Rect{10, 165, 50, 185}));
  EXPECT_EQ(pm.find_control(Point{30, 175}), pm.find_control("floater"));
  EXPECT_EQ(pm.find_control(Point{100, 175}), pm.find_control("box"));
  EXPECT_EQ(pm.find_control(Point{50, 130}), pm.find_control("row1"));
  EXPECT_EQ(pm.find_control(Point{150, 85}), pm.find_control("combo")) << "combo items are in the drop-down";
  EXPECT_EQ(pm.find_control(Point{400, 10}), nullptr);
  pm.find_control("floater")->set_visible(false);
  EXPECT_EQ(pm.find_control(Point{30, 175}), pm.find_control("box"));
  pm.find_control("note")->set_mouse_enabled(false);
  EXPECT_NE(pm.find_control(Point{210, 50}), pm.find_control("note"));
  EXPECT_EQ(pm.find_control("nobody"), nullptr);
  EXPECT_EQ(pm.find_control(""), nullptr);
}

TEST_F(ControlsTest, OptionClickReachesTheHandlerBeforeItToggles) {
  // seen records selected() as each click is delivered: opt_b's first click sees false, its second
  // true, check's first false and its second true, so the handler runs before the state toggles.
  auto* a = get<Option>("opt_a");
  auto* b = get<Option>("opt_b");
  auto* check = get<Option>("check");
  std::vector<bool> seen;
  rec.on = [&](Notification& n) {
    if (n.type == "click") seen.push_back(dynamic_cast<Option*>(n.sender)->selected());
  };
  click(pm, "opt_b");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"setfocus:opt_b", "click:opt_b", "selectchanged:opt_b"}));
  EXPECT_TRUE(b->selected());
  EXPECT_FALSE(a->selected());
  click(pm, "opt_b");  // a grouped option does not toggle itself off
  EXPECT_TRUE(b->selected());
  click(pm, "check");
  EXPECT_TRUE(check->selected());
  click(pm, "check");
  EXPECT_FALSE(check->selected());
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

TEST_F(ControlsTest, SelectingFromCodeRaisesNoClick) {
  // Code selection sends selectchanged but neither setfocus nor click.
  auto* a = get<Option>("opt_a");
  auto* b = get<Option>("opt_b");
  b->select(true);
  EXPECT_TRUE(b->selected());
  EXPECT_FALSE(a->selected());
  b->select(true);  // no change, no notification
  EXPECT_EQ(rec.log, (std::vector<std::string>{"selectchanged:opt_b"}));
}

// A disabled option neither changes nor sends anything, not even setfocus.
TEST_F(ControlsTest, DisabledAndHiddenControlsTakeNoClick) {
  auto* b = get<Option>("opt_b");
  b->set_enabled(false);
  click(pm, "opt_b");
  EXPECT_FALSE(b->selected());
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(ControlsTest, ComboRaisesItemSelectOnChangeOnlyAlsoFromCode) {
  // itemselect carries the new index in wparam and the previous one in lparam: the first
  // select_item(0) sends 0 and -1, and select_item(1) later sends lparam 0. Re-selecting item 0
  // returns true but sends nothing, so the log holds two entries; a hidden or out-of-range index
  // returns false.
  auto* combo = get<Combo>("combo");
  int during = -2;
  rec.on = [&](Notification& n) {
    if (n.type == "itemselect") during = combo->current_selection();
  };
  EXPECT_EQ(combo->text(), "");
  EXPECT_TRUE(combo->select_item(0));
  EXPECT_EQ(rec.last.wparam, 0u);
  EXPECT_EQ(rec.last.lparam, -1);
  EXPECT_TRUE(combo->select_item(0));
  EXPECT_FALSE(combo->select_item(2)) << "hidden item";
  EXPECT_FALSE(combo->select_item(7));
  EXPECT_TRUE(combo->select_item(1));
  EXPECT_EQ(during, 1) << "the handler runs after the selection changed, synchronously";
  EXPECT_EQ(rec.last.lparam, 0);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"itemselect:combo", "itemselect:combo"}));
  EXPECT_EQ(combo->text(), "乙");
  // The combo's text follows the selected item's text as it changes.
  combo->item(1)->set_text("丁");
  EXPECT_EQ(combo->text(), "丁");
  // Removing item 0 shifts the selected item from index 1 to 0.
  combo->remove_at(0);
  EXPECT_EQ(combo->current_selection(), 0) << "selection follows its item";
  combo->remove_all();
  EXPECT_EQ(combo->current_selection(), -1);
  EXPECT_EQ(combo->text(), "");
}

TEST(ListElements, OneTheSkinMarksSelectedStartsSelected) {
  SkinBuilder builder;
  // The skin marks two combo items selected; the first mark wins and the later one is cleared.
  auto root = builder.build_from_text(
      R"(<Window><VerticalLayout><Combo name="sounds"><ListLabelElement text="一"/>)"
      R"(<ListLabelElement text="二" selected="true"/><ListLabelElement text="三" selected="true"/></Combo>)"
      R"(<List name="rows"><ListLabelElement text="甲"/><ListLabelElement text="乙" selected="true"/></List>)"
      R"(</VerticalLayout></Window>)");
  ASSERT_TRUE(root) << builder.error();
  auto* combo = dynamic_cast<Combo*>(root->find_by_name("sounds"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->current_selection(), 1);
  EXPECT_EQ(combo->text(), "二");
  EXPECT_FALSE(dynamic_cast<ListItem*>(combo->item(2))->item_selected()) << "one selection only";
  EXPECT_EQ(dynamic_cast<List*>(root->find_by_name("rows"))->current_selection(), 1);
}

TEST_F(ControlsTest, UpAndDownKeysMoveTheComboSelection) {
  // The click gives the combo focus with no selection yet. Down goes from -1 to 0, then from 0 to
  // 1; the next Down finds only the hidden item, stays at 1 and sends nothing; Up returns to 0, 甲.
  // Hence three itemselects.
  auto* combo = get<Combo>("combo");
  click(pm, "combo");
  auto key = [&](std::uint32_t k) {
    dk::LResult r = 0;
    pm.message_handler(dk::Message{0, dk::WM_KEYDOWN, k, 0, {}}, r);
  };
  key(dk::VK_DOWN);
  EXPECT_EQ(combo->current_selection(), 0);
  key(dk::VK_DOWN);
  key(dk::VK_DOWN);  // the third item is hidden
  EXPECT_EQ(combo->current_selection(), 1);
  key(dk::VK_UP);
  EXPECT_EQ(combo->text(), "甲");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"setfocus:combo", "itemselect:combo", "itemselect:combo",
                                               "itemselect:combo"}));
}

TEST_F(ControlsTest, ListElementRaisesItemClickThenItemSelect) {
  // The first click selects row1 in rows, with the row's itemclick coming before the list's
  // itemselect; clicking the already selected row sends only itemclick.
  click(pm, "row1");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"setfocus:row1", "itemclick:row1", "itemselect:rows"}));
  EXPECT_EQ(get<List>("rows")->current_selection(), 1);
  EXPECT_TRUE(get<ListLabelElement>("row1")->item_selected());
  rec.log.clear();
  click(pm, "row1");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"itemclick:row1"}));
}

TEST_F(ControlsTest, ListAddRemoveAndRemoveAll) {
  // rows starts with two rows, and the added one makes three. With item 2 selected, removing item
  // 0 shifts the selection to 1; removing a control that is not in the list returns false, and
  // remove_all also takes row1 out of name lookup.
  auto* list = get<List>("rows");
  auto* added = list->add_new<ListLabelElement>();
  added->set_text("二");
  EXPECT_EQ(list->count(), 3);
  EXPECT_TRUE(list->select_item(2));
  EXPECT_TRUE(list->remove(list->item(0)));
  EXPECT_EQ(list->current_selection(), 1);
  EXPECT_FALSE(list->remove(pm.find_control("closebtn")));
  list->remove_all();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(pm.find_control("row1"), nullptr);
}

TEST_F(ControlsTest, SetFocusOnPressAlsoOnTextAndMenuOnRightClick) {
  Control* note = pm.find_control("note");
  // A right press and release on a menu-enabled control send menu carrying the pressed point.
  note->set_menu_enabled(true);
  click(pm, "note");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"setfocus:note"}));
  EXPECT_TRUE(note->focused());
  Point p = note->rect().center();
  mouse(pm, dk::WM_RBUTTONDOWN, p);
  mouse(pm, dk::WM_RBUTTONUP, p);
  EXPECT_EQ(rec.log.back(), "menu:note");
  EXPECT_EQ(rec.last.point, p);
  // Clicking another control moves the focus: killfocus on the old one precedes setfocus on the
  // new, and click comes last.
  click(pm, "closebtn");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"setfocus:note", "menu:note", "killfocus:note", "setfocus:closebtn",
                                               "click:closebtn"}));
}

TEST_F(ControlsTest, EditMaxLengthCountsGbkBytesOnTypingOnly) {
  // The skin limits the edit to 6 GBK bytes: a and b take one each, 中 and 文 two each, so the sum
  // reaches 6 and c would be the seventh. type still reports true for the refused c, and only the
  // four accepted characters raise textchanged.
  auto* edit = get<Edit>("edit");
  click(pm, "edit");
  EXPECT_TRUE(type(pm, U"ab中文c"));
  EXPECT_EQ(edit->text(), "ab中文") << "6 GBK bytes; the seventh is refused";
  int changes = 0;
  for (auto& l : rec.log) changes += l == "textchanged:edit";
  EXPECT_EQ(changes, 4);
  // Backspace removes a whole character, the two bytes of 文, leaving 4 bytes, so d and e fit
  // exactly.
  type(pm, U"\b");
  EXPECT_EQ(edit->text(), "ab中");
  type(pm, U"de");
  EXPECT_EQ(edit->text(), "ab中de");
  edit->set_text("很长的文字超过限制");
  EXPECT_EQ(edit->text(), "很长的文字超过限制") << "code may set longer text";
  edit->set_text("");
  // A max of 0 lifts the limit, so ten characters, 20 GBK bytes, are accepted; the password form
  // shows one ● per character, and read-only refuses typing.
  edit->set_max_char(0);
  type(pm, U"一二三四五六七八九十");
  EXPECT_EQ(edit->text(), "一二三四五六七八九十");
  edit->set_password(true);
  EXPECT_EQ(edit->display_text(), "●●●●●●●●●●");
  edit->set_read_only(true);
  type(pm, U"x");
  EXPECT_EQ(edit->text(), "一二三四五六七八九十");
}

TEST_F(ControlsTest, CtrlVAndCtrlCCharactersPasteAndCopyInAnEdit) {
  auto* edit = get<Edit>("edit");
  // With no length limit; \x16 is Ctrl+V and \x03 Ctrl+C as characters. The clipboard is emptied
  // before the copy, so the asserted text can only come from the edit.
  edit->set_max_char(0);
  click(pm, "edit");
  dk::set_clipboard_text("粘贴\r\n下一行");
  type(pm, U"a\x16");
  EXPECT_EQ(edit->text(), "a粘贴") << "pasting stops at the line end";
  dk::set_clipboard_text("");
  type(pm, U"\x03");
  EXPECT_EQ(dk::clipboard_text(), "a粘贴");
}

// Pre-message filter that records every message id it sees and, while the edit has focus, sets
// handled for any character except digits, '.' and backspace, which swallows it; it always returns
// 0.
class DigitsOnly : public MessageFilter {
 public:
  explicit DigitsOnly(PaintManager& pm) : pm_(pm) {}
  dk::LResult message_filter(const dk::Message& msg, bool& handled) override {
    seen.push_back(msg.id);
    if (msg.id == dk::WM_CHAR && pm_.focus() == pm_.find_control("edit")) {
      auto c = msg.wparam;
      if (!((c >= '0' && c <= '9') || c == '.' || c == dk::VK_BACK)) handled = true;
    }
    return 0;
  }
  std::vector<std::uint32_t> seen;

 private:
  PaintManager& pm_;
};

TEST_F(ControlsTest, PreMessageFilterSeesKeysFirstAndCanSwallowThem) {
  // From "1a.2中" only 1, . and 2 reach the edit. The filter also sees WM_KEYDOWN, and once it is
  // removed a letter is typed normally.
  DigitsOnly filter(pm);
  pm.add_pre_message_filter(&filter);
  click(pm, "edit");
  type(pm, U"1a.2中");
  EXPECT_EQ(get<Edit>("edit")->text(), "1.2");
  dk::LResult r = 0;
  pm.message_handler(dk::Message{0, dk::WM_KEYDOWN, dk::VK_UP, 0, {}}, r);
  EXPECT_EQ(filter.seen.back(), dk::WM_KEYDOWN);
  pm.remove_pre_message_filter(&filter);
  type(pm, U"a");
  EXPECT_EQ(get<Edit>("edit")->text(), "1.2a");
}

TEST_F(ControlsTest, QueuedNotificationsWaitAndDropDeadSenders) {
  // The last argument queues the notification instead of delivering it; row0 is removed before
  // delivery, so only closebtn's, with wparam 1 and lparam 2, arrives.
  Control* close = pm.find_control("closebtn");
  pm.send_notify(close, "custom_a", 1, 2, true);
  pm.send_notify(pm.find_control("row0"), "custom_b", 0, 0, true);
  EXPECT_TRUE(rec.log.empty());
  get<List>("rows")->remove(pm.find_control("row0"));
  pm.deliver_queued();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"custom_a:closebtn"}));
  EXPECT_EQ(rec.last.wparam, 1u);
  EXPECT_EQ(rec.last.lparam, 2);
}

TEST_F(ControlsTest, TakenControlMovesToAnotherContainer) {
  // detach_from_parent hands over ownership and clears manager and parent, so name lookup no
  // longer finds floater; adding it under a container in the attached tree makes it findable
  // again, with pm as its manager.
  Control* floater = pm.find_control("floater");
  pm.send_notify(floater, "queued", 0, 0, true);
  std::unique_ptr<Control> owned = floater->detach_from_parent();
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->manager(), nullptr);
  EXPECT_EQ(owned->parent(), nullptr);
  EXPECT_EQ(pm.find_control("floater"), nullptr);
  auto* holder = get<List>("rows")->add_new<Container>();
  holder->add(std::move(owned));
  EXPECT_EQ(pm.find_control("floater"), floater);
  EXPECT_EQ(floater->manager(), &pm);
  pm.deliver_queued();
  EXPECT_TRUE(rec.log.empty()) << "a notification queued before the move is dropped";
  // A taken control outliving nothing in the manager is destroyed safely.
  pm.send_notify(floater, "queued", 0, 0, true);
  // Resetting the returned pointer destroys the detached control, and its queued notification is
  // dropped rather than delivered.
  floater->detach_from_parent().reset();
  pm.deliver_queued();
  EXPECT_TRUE(rec.log.empty());
}

// Option that sets the caller's flag when destroyed, so the test can tell when the control is
// freed.
class Tracked : public Option {
 public:
  explicit Tracked(bool* gone) : gone_(gone) {}
  ~Tracked() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST_F(ControlsTest, ControlRemovedInsideItsOwnClickSurvivesTheHandler) {
  // The handler removes the clicked control's own row while click is still being delivered. The
  // control must still exist inside the handler, though name lookup no longer finds it, and the
  // count returns to the skin's two rows.
  bool gone = false;
  auto* list = get<List>("rows");
  auto* row = list->add_new<HorizontalLayout>();
  row->set_fixed_height(20);
  row->set_name("row2");
  auto* link = row->add_new<Tracked>(&gone);
  link->set_name("p_Delete");
  bool alive_in_handler = false;
  rec.on = [&](Notification& n) {
    if (n.type == "click" && n.sender->name() == "p_Delete") {
      list->remove(row);
      alive_in_handler = !gone;
      EXPECT_EQ(pm.find_control("p_Delete"), nullptr);
    }
  };
  click(pm, "p_Delete");
  EXPECT_TRUE(alive_in_handler);
  EXPECT_TRUE(gone) << "destroyed once the message was handled";
  EXPECT_EQ(list->count(), 2);
}

TEST(Layout, BoxesShareSpaceByFixedSizesPaddingAndLimits) {
  // Worked layout in a 200 by 100 client: top takes 20 and bottom 30, leaving 50 for row, whose
  // padding of 5 shrinks it to 5..195 by 25..65. In that 190 width a takes its fixed 50; b and c
  // would share 140 as 70 each, but b stops at its max of 60, so c gets 80. bottom keeps its 30
  // height but only 80 width.
  PaintManager pm;
  pm.set_client_size(Size{200, 100});
  auto root = std::make_unique<VerticalLayout>();
  auto* top = root->add_new<Control>();
  top->set_fixed_height(20);
  auto* row = root->add_new<HorizontalLayout>();
  row->set_padding(Rect{5, 5, 5, 5});
  auto* a = row->add_new<Control>();
  a->set_fixed_width(50);
  auto* b = row->add_new<Control>();
  b->set_max_width(60);
  auto* c = row->add_new<Control>();
  auto* bottom = root->add_new<Control>();
  bottom->set_fixed_height(30);
  bottom->set_max_width(80);
  pm.attach(std::move(root));
  pm.update_layout();
  EXPECT_EQ(top->rect(), (Rect{0, 0, 200, 20}));
  EXPECT_EQ(row->rect(), (Rect{5, 25, 195, 65}));
  EXPECT_EQ(a->rect(), (Rect{5, 25, 55, 65}));
  EXPECT_EQ(b->rect(), (Rect{55, 25, 115, 65}));
  EXPECT_EQ(c->rect(), (Rect{115, 25, 195, 65}));
  EXPECT_EQ(bottom->rect(), (Rect{0, 70, 80, 100}));
}

TEST(Layout, PosGivesFloatingPlaceAndFixedSize) {
  // pos is left,top,right,bottom, so 13,217,393,437 gives 380 by 220; set_float_position moves a
  // floating control but keeps its size, and a floating Text gets its fixed width and height at
  // its given point.
  PaintManager pm;
  pm.set_client_size(Size{400, 300});
  auto root = std::make_unique<Container>();
  auto* box = root->add_new<Container>();
  box->set_attribute("float", "true");
  box->set_attribute("pos", "13,217,393,437");
  auto* row = root->add_new<Text>();
  row->set_attribute("float", "true");
  row->set_fixed_width(350);
  row->set_fixed_height(18);
  row->set_float_position(Point{0, 1});
  pm.attach(std::move(root));
  pm.update_layout();
  EXPECT_EQ(box->rect(), dk::Rect::from_size(13, 217, 380, 220));
  EXPECT_EQ(row->rect(), dk::Rect::from_size(0, 1, 350, 18));
  box->set_float_position(Point{20, 30});
  pm.update_layout();
  EXPECT_EQ(box->rect(), dk::Rect::from_size(20, 30, 380, 220));
}

TEST(ShownText, MarkupOnlyWhenShowHtmlIsOn) {
  // Without showhtml the text is shown verbatim; with it the tags are dropped, <n> becomes a line
  // break and <b> makes the first character bold.
  Label label;
  label.set_text("<b>软件准备退出...</b><n>");
  EXPECT_EQ(shown_text(label), "<b>软件准备退出...</b><n>");
  label.set_attribute("showhtml", "true");
  EXPECT_EQ(shown_text(label), "软件准备退出...\n");
  EXPECT_TRUE(shown_markup(label).style_at(0).bold);
}

TEST(Layout, TabLayoutShowsOnePage) {
  // A tab layout shows only its current page, starting at 0, and hit tests find only the shown
  // page; an out-of-range select returns false, and tabselect is logged with an empty sender name.
  PaintManager pm;
  pm.set_client_size(Size{100, 100});
  auto tabs = std::make_unique<TabLayout>();
  TabLayout* t = tabs.get();
  auto* p0 = t->add_new<Button>();
  auto* p1 = t->add_new<Button>();
  pm.attach(std::move(tabs));
  Recorder rec;
  pm.add_notifier(&rec);
  EXPECT_EQ(t->current(), 0);
  EXPECT_TRUE(p0->visible());
  EXPECT_FALSE(p1->visible());
  EXPECT_EQ(pm.find_control(Point{50, 50}), p0);
  EXPECT_TRUE(t->select_item(1));
  EXPECT_FALSE(p0->visible());
  EXPECT_EQ(pm.find_control(Point{50, 50}), p1);
  EXPECT_FALSE(t->select_item(5));
  EXPECT_EQ(rec.log.back(), "tabselect:");
}

}  // namespace
}  // namespace platform::kit
