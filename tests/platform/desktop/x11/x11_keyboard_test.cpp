// Keys typed at the X display reach the focused window as the runtime's key
// messages and characters, the same ones the script's key and type send.
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/desktop/x11/x11_keyboard.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;

// Letters map to their capital's code whichever case the symbol has. Keypad Enter, arrows and
// digits fold into the main block's codes, or into VK_NUMPAD0 plus the digit. F12 is VK_F1 + 11,
// either Control gives the one code, and a comma has no code, so 0.
TEST(X11Keys, KeySymbolsMapToTheRuntimesKeyCodes) {
  struct Case {
    std::uint32_t sym;
    std::uint32_t key;
  } cases[] = {{XKB_KEY_a, 'A'},
               {XKB_KEY_Z, 'Z'},
               {XKB_KEY_7, '7'},
               {XKB_KEY_Return, VK_RETURN},
               {XKB_KEY_KP_Enter, VK_RETURN},
               {XKB_KEY_BackSpace, VK_BACK},
               {XKB_KEY_Escape, VK_ESCAPE},
               {XKB_KEY_Tab, VK_TAB},
               {XKB_KEY_F4, VK_F4},
               {XKB_KEY_F12, VK_F1 + 11},
               {XKB_KEY_Left, VK_LEFT},
               {XKB_KEY_KP_Down, VK_DOWN},
               {XKB_KEY_Delete, VK_DELETE},
               {XKB_KEY_Home, VK_HOME},
               {XKB_KEY_KP_3, VK_NUMPAD0 + 3},
               {XKB_KEY_Alt_L, VK_MENU},
               {XKB_KEY_Control_R, VK_CONTROL},
               {XKB_KEY_comma, 0}};
  // Each case is checked on its own, and the keysym in hex names the one that failed.
  for (const Case& c : cases)
    EXPECT_EQ(platform::desktop::x11::virtual_key(c.sym), c.key) << std::hex << c.sym;
}

class X11Keyboard : public X11Test {};

TEST_F(X11Keyboard, TypedKeysArriveAsKeyMessagesAndCharacters) {
  std::vector<std::string> seen;
  // Only downs and characters are written down, so releases never appear in the list compared
  // below.
  Hwnd w = make_shown([&](const Message& m) -> LResult {
    char buf[48];
    if (m.id == WM_KEYDOWN || m.id == WM_SYSKEYDOWN) {
      std::snprintf(buf, sizeof buf, "%s %02X", m.id == WM_KEYDOWN ? "down" : "sysdown",
                    static_cast<unsigned>(m.wparam));
      seen.push_back(buf);
    } else if (m.id == WM_CHAR) {
      std::snprintf(buf, sizeof buf, "char %02X", static_cast<unsigned>(m.wparam));
      seen.push_back(buf);
    }
    return default_window_proc(m);
  });
  ASSERT_NE(w, 0u);
  xcb_window_t xw = shown_x_window("测试窗口");
  ASSERT_NE(xw, 0u);
  person_->click(150, 150);  // the keyboard follows the click
  // Keys go where the X input focus is, so the test waits for the click to hand the focus to this
  // window before typing.
  ASSERT_TRUE(serve([&] {
    auto f =
        xcb_get_input_focus_reply(person_->connection(), xcb_get_input_focus(person_->connection()), nullptr);
    bool ours = f != nullptr && f->focus == xw;
    std::free(f);
    return ours;
  }));
  person_->chord({XKB_KEY_a});
  person_->chord({XKB_KEY_Shift_L, XKB_KEY_b});
  person_->chord({XKB_KEY_Return});
  person_->chord({XKB_KEY_Control_L, XKB_KEY_v});
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_F4});
  // Shift, Control and Alt show as downs 10, 11 and 12. Shift+b gives the character 42 ('B'), and
  // Ctrl+V gives 16, which is 22, V's place in the alphabet. With Alt held both downs come as
  // sysdown, with no character.
  const std::vector<std::string> expected = {"down 41", "char 61", "down 10",    "down 42",
                                             "char 42", "down 0D", "char 0D",    "down 11",
                                             "down 56", "char 16", "sysdown 12", "sysdown 73"};
  // Waiting for the count first lets the comparison see the whole sequence, not a part still
  // arriving.
  EXPECT_TRUE(serve([&] { return seen.size() >= expected.size(); })) << seen.size();
  EXPECT_EQ(seen, expected);
}

}  // namespace

namespace {

using namespace x11_test;

// Grabs Alt+<key> on the root as another program would; answers whether it got it.
bool grab_as_other_program(tolvane_test::XPerson& other, xcb_keycode_t key) {
  auto cookie = xcb_grab_key_checked(other.connection(), 1, other.root(), XCB_MOD_MASK_1, key,
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  // The server refuses a key grab that another client already holds on the same key and modifiers,
  // so an error here means the key is taken.
  xcb_generic_error_t* e = xcb_request_check(other.connection(), cookie);
  std::free(e);
  return e == nullptr;
}

TEST_F(X11Keyboard, AltSIsAGrabOfTheWholeDisplayThatAnotherProgramMayHold) {
  int presses = 0;
  Hwnd w = make_shown([&](const Message& m) -> LResult {
    if (m.id == WM_HOTKEY && m.wparam == 5) ++presses;
    return default_window_proc(m);
  });
  const xcb_keycode_t s = person_->keycode(XKB_KEY_s);
  ASSERT_NE(s, 0);
  // The other program holds Alt+S first, so registering must fail.
  ASSERT_TRUE(grab_as_other_program(*person_, s));
  EXPECT_FALSE(register_hotkey(w, 5, MOD_ALT, 'S')) << "taken by another program";
  xcb_ungrab_key(person_->connection(), s, person_->root(), XCB_MOD_MASK_1);
  // The sync makes sure the server has let go before the hotkey is registered again.
  person_->sync();

  ASSERT_TRUE(register_hotkey(w, 5, MOD_ALT, 'S'));
  // Pressed anywhere, with the pointer over no window of ours.
  person_->move_to(900, 900);
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  EXPECT_TRUE(serve([&] { return presses == 1; }));

  tolvane_test::XPerson other;
  // A fresh connection stands for a third program, and its grab now fails because the backend
  // holds the key.
  EXPECT_FALSE(grab_as_other_program(other, s)) << "held by us now";
  ASSERT_TRUE(unregister_hotkey(w, 5));
  EXPECT_TRUE(grab_as_other_program(other, s)) << "let go";
}

}  // namespace
