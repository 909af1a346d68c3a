// Edits and rich edits as a person uses them (caret, selection, clipboard,
// limits) and the window's keyboard (Tab order, Enter, Escape), on a paint
// manager without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/message.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/edit.h"
#include "platform/kit/paint/control_painter.h"
#include "platform/kit/paint/text_painter.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/skin_builder.h"
#include "platform/kit/skin_folder.h"
#include "platform/text/utf8.h"
#include "test_support.h"

namespace platform::kit {
namespace {

namespace dk = platform::desktop;

// Collects each notification the paint manager sends as "type:sender" text, with nothing after the
// colon when there is no sender, so tests can compare entries such as "click:ok" or
// "textchanged:digits".
class Recorder : public NotifyHandler {
 public:
  void notify(Notification& n) override {
    log.push_back(n.type + ":" + (n.sender != nullptr ? n.sender->name() : std::string()));
  }
  // Counts exact matches of a whole entry; a partial string never matches.
  int count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  std::vector<std::string> log;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skin lookup goes through this folder, so it must be set before keyboard.xml is built.
    set_skin_folder(kit_test::test_skins());
    SkinBuilder builder;
    auto root = builder.build("keyboard.xml", nullptr, &pm);
    // A null root stops the test here and prints the builder's reason.
    ASSERT_TRUE(root) << builder.error();
    pm.attach(std::move(root));
    pm.add_notifier(&rec);
    pm.update_layout();
    // Notifications raised while the skin was attached and laid out are delivered now and then
    // cleared, so each test's log starts empty.
    pm.deliver_queued();
    rec.log.clear();
  }
  // Builds a message with window handle 0 and hands it straight to the paint manager; the return
  // value is whether the manager handled it, and the LResult is dropped.
  bool send(std::uint32_t id, dk::WParam w, dk::LParam l = 0) {
    dk::LResult r = 0;
    return pm.message_handler(dk::Message{0, id, w, l, {}}, r);
  }
  // Modifier state travels in the lparam, so held is either zero or kKeyShiftHeld.
  bool key(std::uint32_t vk, dk::LParam held = 0) { return send(dk::WM_KEYDOWN, vk, held); }
  void chars(std::u32string_view text) {
    // Sends one WM_CHAR per code point, so a CJK character arrives whole rather than as UTF-8
    // bytes.
    for (char32_t c : text) send(dk::WM_CHAR, c);
  }
  void mouse(std::uint32_t id, Point p) { send(id, 0, dk::make_point_lparam(p.x, p.y)); }
  // The client point of the boundary before character `index` of an edit.
  Point point_of(Edit& e, std::size_t index) {
    const std::string shown = e.display_text();
    std::size_t byte = 0;
    // Turns a character index into a byte offset by counting one byte for an ASCII lead byte and
    // three otherwise, which fits the ASCII, CJK and ● text these tests use; for example, index 1
    // of "一二三四" is byte 3.
    for (std::size_t i = 0; i < index; ++i) byte += static_cast<unsigned char>(shown[byte]) < 0x80 ? 1 : 3;
    const Rect area = e.text_area();
    // The x is the width of the shown text up to that byte, moved right by the area's left edge
    // and back by the edit's horizontal scroll; the y is the area's middle line.
    return {area.left + text_x_of(shown, control_text_style(e, pm), byte) - e.scroll_x(), area.center().y};
  }
  // Steps: "<" ">" Left/Right, "^" Home, "$" End, "S" before one of them for
  // Shift, "x" Delete, "b" Backspace, "a" Ctrl+A, any other character typed.
  void steps(std::string_view list) {
    dk::LParam held = 0;
    for (char32_t c : platform::text::from_utf8(list)) {
      switch (c) {
        // Shift applies to the next step only: continue skips the reset below, and every other
        // step clears it. Because S, x, b and a are commands, those letters can't be typed through
        // a list, so the cases type X, Y and Z.
        case U'S':
          held = dk::kKeyShiftHeld;
          continue;
        case U'<':
          key(dk::VK_LEFT, held);
          break;
        case U'>':
          key(dk::VK_RIGHT, held);
          break;
        case U'^':
          key(dk::VK_HOME, held);
          break;
        case U'$':
          key(dk::VK_END, held);
          break;
        case U'x':
          key(dk::VK_DELETE, held);
          break;
        case U'b':
          // A backspace character, not a key-down, deletes before the caret.
          chars(U"\b");
          break;
        case U'a':
          chars(U"\x01");
          break;
        default:
          chars(std::u32string(1, c));
          break;
      }
      held = 0;
    }
  }
  template <class T>
  T* get(std::string_view name) {
    // When no control is found, this records a nonfatal failure naming it and returns null, so the
    // rest of the test still runs.
    auto* c = pm.find<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  PaintManager pm;
  Recorder rec;
};

TEST_F(KeyboardTest, EditCaretAndSelectionFollowTheKeys) {
  struct Case {
    const char* start;
    const char* steps;
    const char* text;
    std::size_t anchor, caret;
  };
  // anchor is the fixed end of the selection and caret the moving end; equal values mean no
  // selection. Trace "<S<S<" from "abcd": the caret starts at 4, Left takes it to 3, Shift+Left to
  // 2 with the anchor left at 3, and Shift+Left again to 1, giving anchor 3 and caret 1.
  const Case cases[] = {
      {"abcd", "<<X", "abXcd", 3, 3},    // typing goes in at the caret
      {"abcd", "^Y", "Yabcd", 1, 1},     // Home, then type
      {"abcd", "<S<S<", "abcd", 3, 1},   // Shift+Left twice selects back from the caret
      {"abcd", "<S<S<Z", "aZd", 2, 2},   // typing replaces the selection
      {"abcd", "S^", "abcd", 4, 0},      // Shift+Home selects to the start
      {"abcd", "S^<", "abcd", 0, 0},     // Left collapses a selection at its start
      {"abcd", "^S>S>>", "abcd", 2, 2},  // Right collapses it at its end
      {"abcd", "^x", "bcd", 0, 0},       // Delete removes after the caret
      {"abcd", "<b", "abd", 2, 2},       // Backspace before it
      {"abcd", "S<S<x", "ab", 2, 2},     // Delete removes the selection
      {"中文字", "<<b", "文字", 0, 0},   // characters, not bytes
      {"abcd", "aZ", "Z", 1, 1},         // Ctrl+A selects everything
      {"abcd", "$>>", "abcd", 4, 4},     // End stays at the end
  };
  auto* edit = get<Edit>("account");
  // Keys and characters go to the focused control, so focusing the edit once serves every case.
  pm.set_focus(edit);
  for (const Case& c : cases) {
    // set_text leaves the caret at the end with no selection carried over: "S^" still starts from
    // anchor 4 after the case before it ended at 1.
    edit->set_text(c.start);
    steps(c.steps);
    EXPECT_EQ(edit->text(), c.text) << c.start << " + " << c.steps;
    EXPECT_EQ(edit->anchor(), c.anchor) << c.start << " + " << c.steps;
    EXPECT_EQ(edit->caret(), c.caret) << c.start << " + " << c.steps;
  }
}

TEST_F(KeyboardTest, EditPressPutsTheCaretAndADragSelects) {
  auto* edit = get<Edit>("account");
  edit->set_text("一二三四");
  // There is no set_focus here, because the press itself must focus the edit and put the caret on
  // the boundary it hit.
  mouse(dk::WM_LBUTTONDOWN, point_of(*edit, 1));
  EXPECT_EQ(pm.focus(), edit);
  EXPECT_EQ(edit->caret(), 1u);
  // A move while the button is down extends the selection from the press point, here over
  // characters 1 to 3.
  mouse(dk::WM_MOUSEMOVE, point_of(*edit, 3));
  mouse(dk::WM_LBUTTONUP, point_of(*edit, 3));
  EXPECT_EQ(edit->selected_text(), "二三");
  // Typing replaces the two selected characters, leaving three characters, so the end of the text
  // is index 3.
  chars(U"X");
  EXPECT_EQ(edit->text(), "一X四");
  // A press two pixels inside the right edge lies past the text and lands the caret at the end.
  mouse(dk::WM_LBUTTONDOWN, {edit->rect().right - 2, edit->rect().center().y});
  mouse(dk::WM_LBUTTONUP, {edit->rect().right - 2, edit->rect().center().y});
  EXPECT_EQ(edit->caret(), 3u) << "right of the text: its end";
  const Rect caret = edit->caret_rect();
  // The caret rectangle must have a real height and lie inside the edit, since it is what the
  // window reports as the caret position.
  EXPECT_GT(caret.height(), 8);
  EXPECT_TRUE(edit->rect().contains(caret.center())) << "the caret's rectangle lies in the edit";
}

TEST_F(KeyboardTest, EditClipboardWorksOnTheSelectionAndPastesAtTheCaret) {
  auto* edit = get<Edit>("account");
  pm.set_focus(edit);
  edit->set_text("价格提醒");
  // Selection (0, 2) covers the first two characters; the Ctrl+C character copies them.
  edit->set_selection(0, 2);
  chars(U"\x03");
  EXPECT_EQ(dk::clipboard_text(), "价格");
  // An empty selection at 4 is a caret at the end, so the paste appends.
  edit->set_selection(4, 4);
  chars(U"\x16");
  EXPECT_EQ(edit->text(), "价格提醒价格");
  edit->set_selection(2, 4);
  // Ctrl+X both copies the selection and removes it.
  chars(U"\x18");
  EXPECT_EQ(dk::clipboard_text(), "提醒");
  EXPECT_EQ(edit->text(), "价格价格");
  dk::set_clipboard_text("一\r\n二");
  edit->set_selection(0, 0);
  // WM_PASTE pastes the same way the Ctrl+V character does.
  send(dk::WM_PASTE, 0);
  EXPECT_EQ(edit->text(), "一价格价格") << "a paste ends at its line break";
  // Only 一 is inserted, so the caret stands just after it.
  EXPECT_EQ(edit->caret(), 1u);

  auto* pwd = get<Edit>("pwd");
  pm.set_focus(pwd);
  chars(U"abc");
  // The edit stores abc but shows one ● per character.
  EXPECT_EQ(pwd->display_text(), "●●●");
  for (const std::string& line : dump_control_tree(*pm.root()))
    EXPECT_EQ(line.find("abc"), std::string::npos) << "the dump shows no password: " << line;
  // Seeds the clipboard so that any copy out of the password edit would show up as a change.
  dk::set_clipboard_text("kept");
  chars(U"\x01\x03");
  EXPECT_EQ(dk::clipboard_text(), "kept") << "a password is never copied";
}

TEST_F(KeyboardTest, EditLimitsHoldForTypingPastingAndInputMethodText) {
  auto* digits = get<Edit>("digits");
  pm.set_focus(digits);
  // The letter is dropped, while the digits on either side still go in.
  chars(U"1a2");
  EXPECT_EQ(digits->text(), "12") << "a number edit takes digits only";
  dk::set_clipboard_text("3456");
  chars(U"\x16");
  // Two typed digits plus two pasted ones make 1234; 5 and 6 fall beyond the limit the skin gives
  // this edit.
  EXPECT_EQ(digits->text(), "1234") << "maxchar cuts the paste";
  // The log is cleared so that only the inserts below are counted.
  rec.log.clear();
  digits->set_selection(1, 3);
  // Selection 1..3 covers "23", which the insert replaces; insert_text returns true because the
  // text changed, and that one change raises one textchanged.
  EXPECT_TRUE(digits->insert_text("9"));
  EXPECT_EQ(digits->text(), "194");
  EXPECT_EQ(rec.count("textchanged:digits"), 1);
  // A non-digit is refused with false and raises no notification.
  EXPECT_FALSE(digits->insert_text("x")) << "nothing inserted, nothing changed";
  EXPECT_EQ(rec.count("textchanged:digits"), 1);

  auto* account = get<Edit>("account");
  account->set_max_char(6);
  pm.set_focus(account);
  EXPECT_TRUE(account->insert_text("中文字"));  // what an input method commits
  EXPECT_EQ(account->text(), "中文字");
  account->set_selection(1, 1);
  // With three characters already filling the limit, even an insert that replaces nothing is
  // refused whole.
  EXPECT_FALSE(account->insert_text("再"));
  EXPECT_EQ(account->text(), "中文字") << "6 GBK bytes already";
  account->set_read_only(true);
  account->set_selection(0, 3);
  // Read-only blocks both typing and Delete, even over a selection.
  chars(U"x");
  key(dk::VK_DELETE);
  EXPECT_EQ(account->text(), "中文字");
}

TEST_F(KeyboardTest, RichEditSelectsByDragAndShiftArrowsAndPastesAtTheCaret) {
  auto* rich = get<RichEdit>("rich");
  pm.set_focus(rich);
  // A carriage return typed as a character becomes a line break, stored as \r.
  chars(U"第一行\r第二行");
  EXPECT_EQ(rich->text(), "第一行\r第二行");
  // Home goes to the start of the current line, index 4 after "第一行\r", so two Shift+Rights select
  // 第二.
  key(dk::VK_HOME);
  key(dk::VK_RIGHT, dk::kKeyShiftHeld);
  key(dk::VK_RIGHT, dk::kKeyShiftHeld);
  EXPECT_EQ(rich->selected_text(), "第二");
  chars(U"\x03");
  EXPECT_EQ(dk::clipboard_text(), "第二");
  key(dk::VK_UP);
  EXPECT_LT(rich->caret(), 4u) << "Up goes to the first line";
  // Home after Up puts the caret at 0, where the paste below must land.
  key(dk::VK_HOME);
  dk::set_clipboard_text("插入");
  chars(U"\x16");
  EXPECT_EQ(rich->text(), "插入第一行\r第二行") << "pasted at the caret, not glued to the start";

  // A drag over the first line from its start.
  const Rect area = rich->text_area();
  // A point three pixels below the top lies on the first line, and a point one pixel inside the
  // left edge lies before its first character.
  mouse(dk::WM_LBUTTONDOWN, {area.left + 1, area.top + 3});
  EXPECT_EQ(rich->caret(), 0u);
  mouse(dk::WM_MOUSEMOVE, {area.right - 2, area.top + 3});
  mouse(dk::WM_LBUTTONUP, {area.right - 2, area.top + 3});
  // A drag to the far right of the first line selects all five of its characters, but not the line
  // break.
  EXPECT_EQ(rich->selected_text(), "插入第一行");
  // Further down: onto the second line.
  mouse(dk::WM_LBUTTONDOWN, {area.right - 2, area.bottom - 4});
  mouse(dk::WM_LBUTTONUP, {area.right - 2, area.bottom - 4});
  EXPECT_EQ(rich->caret(), rich->length()) << "below the text: its end";

  auto* view = get<RichEdit>("view");
  pm.set_focus(view);
  // Ctrl+A and then Ctrl+C; the view's text comes from the skin.
  chars(U"\x01\x03");
  EXPECT_EQ(dk::clipboard_text(), "只读的文字") << "a read-only rich edit selects and copies";
  // Typing into the read-only view changes nothing.
  chars(U"x");
  EXPECT_EQ(view->text(), "只读的文字");
}

TEST_F(KeyboardTest, TabMovesBetweenTheTypingControlsAndEnterPressesTheDefaultButton) {
  auto* account = get<Edit>("account");
  pm.set_focus(account);
  account->set_text("alice");
  // key returns whether the paint manager handled the key; Tab counts as handled when focus moves.
  EXPECT_TRUE(key(dk::VK_TAB));
  EXPECT_EQ(pm.focus(), get<Edit>("pwd")) << "past the button and the label";
  EXPECT_TRUE(key(dk::VK_TAB));
  EXPECT_EQ(pm.focus(), get<Edit>("digits"));
  // Two Shift+Tabs from digits step back through pwd to account.
  EXPECT_TRUE(key(dk::VK_TAB, dk::kKeyShiftHeld));
  EXPECT_TRUE(key(dk::VK_TAB, dk::kKeyShiftHeld));
  EXPECT_EQ(pm.focus(), account);
  EXPECT_EQ(account->selected_text(), "alice") << "tabbing into an edit selects its text";
  EXPECT_TRUE(key(dk::VK_TAB, dk::kKeyShiftHeld));
  EXPECT_EQ(pm.focus(), get<RichEdit>("rich")) << "Shift+Tab wraps to the last, skipping the read-only one";
  // Focus is set on a button directly; Tab then carries on from that button's place in the order.
  pm.set_focus(get<Button>("reg"));
  EXPECT_TRUE(key(dk::VK_TAB));
  EXPECT_EQ(pm.focus(), get<Edit>("pwd")) << "from a clicked button on to the next tab stop after it";

  pm.set_focus(get<Edit>("pwd"));
  // Enter in an edit presses the skin's default button ok, and Escape presses its cancel button;
  // each click is the last entry in the log.
  EXPECT_TRUE(key(dk::VK_RETURN));
  EXPECT_EQ(rec.log.back(), "click:ok");
  EXPECT_TRUE(key(dk::VK_ESCAPE));
  EXPECT_EQ(rec.log.back(), "click:cancel");
  pm.set_focus(get<Button>("other"));
  EXPECT_TRUE(key(dk::VK_RETURN));
  EXPECT_EQ(rec.log.back(), "click:other") << "Enter presses the focused button";

  pm.set_focus(get<RichEdit>("rich"));
  rec.log.clear();
  // The key still counts as handled, but the rich edit takes it as a line break instead of a
  // click.
  EXPECT_TRUE(key(dk::VK_RETURN));
  EXPECT_EQ(rec.count("click:ok"), 0) << "a rich edit that takes returns keeps Enter";
  get<Button>("ok")->set_enabled(false);
  pm.set_focus(get<Edit>("pwd"));
  // With the default button disabled, Enter goes unhandled and key returns false.
  EXPECT_FALSE(key(dk::VK_RETURN)) << "a disabled default button is not pressed";
}

}  // namespace
}  // namespace platform::kit
