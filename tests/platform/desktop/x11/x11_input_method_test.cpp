// The X input method under the X11 backend: keys reach a window with a text
// caret whether the input method XMODIFIERS names is not running yet, runs
// (then what it commits arrives as WM_IME_COMPOSITION) or has gone away.
#include "platform/desktop/x11/x11_input_method.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <filesystem>

#include "platform/desktop/text_input.h"
#include "tests/support/input_method.h"
#include "x11_test_support.h"

namespace {

using namespace x11_test;
using platform::desktop::x11::input_method_name;

TEST(X11InputMethodName, IsTheImModifierOfXmodifiers) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"@im=fcitx", "fcitx"}, {"@im=ibus@other=x", "ibus"}, {"@im=", ""}, {"@im=none", ""},
      {"@im=local", ""}, {"fcitx", ""},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(input_method_name(value), name) << value;
}

class X11InputMethod : public X11Test {
 protected:
  void SetUp() override {
    ::setenv("XMODIFIERS", "@im=fcitx", 1);  // read when the backend connects
    X11Test::SetUp();
  }
  void TearDown() override {
    X11Test::TearDown();
    ::unsetenv("XMODIFIERS");
  }
  void tap(std::uint32_t keysym) {
    person_->key(keysym, true);
    person_->key(keysym, false);
  }
};

TEST_F(X11InputMethod, KeysArriveBeforeTheInputMethodRunsThroughItAndAfterItEnds) {
  std::u32string typed;
  std::vector<std::string> committed;
  Hwnd w = make_shown([&](const Message& m) -> LResult {
    if (m.id == WM_CHAR) typed += static_cast<char32_t>(m.wparam);
    if (m.id == WM_IME_COMPOSITION && m.payload.text() != nullptr) committed.push_back(*m.payload.text());
    return default_window_proc(m);
  });
  ASSERT_NE(shown_x_window("测试窗口"), 0u);
  person_->click(150, 150);  // the keyboard follows the click
  set_text_caret(w, Rect{10, 10, 11, 26});

  // Named but not running: plain keys at once.
  tap(XKB_KEY_a);
  EXPECT_TRUE(serve([&] { return typed == U"a"; })) << "never waits for an input method that is not there";

  // It starts: the backend takes it up. It starts every input context in
  // Pinyin, so "ni" and Space commit 你. The context is made meanwhile,
  // which nothing shows: keys typed before then type plain letters, so the
  // person tries again.
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("x11-im-" + std::to_string(::getpid()));
  {
    tolvane_test::PrivateFcitx im(home, true);
    if (!im.installed()) GTEST_SKIP() << "fcitx5 is not installed";
    ASSERT_TRUE(im.running()) << im.log();
    // Keys typed before the context exists come back plain at once (the
    // space among them), and the person tries again.
    for (int attempt = 0; attempt < 10 && committed.empty(); ++attempt) {
      serve([] { return false; }, std::chrono::seconds(1));
      typed.clear();
      for (std::uint32_t k : {XKB_KEY_n, XKB_KEY_i, XKB_KEY_space}) tap(k);
      serve([&] { return !committed.empty() || typed.find(U' ') != std::u32string::npos; },
            std::chrono::seconds(8));
    }
    ASSERT_EQ(committed, (std::vector<std::string>{"你"})) << im.log();
    // Ctrl+Space turns Pinyin off: the keys it leaves come back plain. A
    // switch the method missed leaves the "b" in its composition, so the
    // person presses it again (an odd number of presses in all leaves it off).
    typed.clear();
    for (int attempt = 0; attempt < 3 && typed.find(U'b') == std::u32string::npos; ++attempt) {
      serve([] { return false; }, std::chrono::milliseconds(500));
      person_->chord({XKB_KEY_Control_L, XKB_KEY_space});
      tap(XKB_KEY_b);
      serve([&] { return typed.find(U'b') != std::u32string::npos; }, std::chrono::seconds(4));
    }
    EXPECT_NE(typed.find(U'b'), std::u32string::npos) << im.log();
  }
  // It has ended (its processes are gone): plain keys again.
  typed.clear();
  tap(XKB_KEY_c);
  EXPECT_TRUE(serve([&] { return typed.find(U'c') != std::u32string::npos; }))
      << "no key goes to an input method that ended";
  clear_text_caret(w);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

}  // namespace
