// End to end on a display with a real input method: a person types Chinese
// through fcitx5's Pinyin into the training text of the alert-and-settings
// window (Ctrl+Space, "nihao", Space), hears it previewed, leaves through the
// tray menu, which opens at the pointer, and finds the text in config.xml.
#include <xkbcommon/xkbcommon-keysyms.h>

#include "tests/client/app/xvfb/xvfb_run.h"
#include "tests/support/input_method.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using namespace std::chrono_literals;
using tolvane::testing::ReadAll;
using tolvane::testing::XvfbRun;
using tolvane_test::XPerson;

// A shown top-level window of another program than ours (an input method's
// pop-up); 0 when none.
xcb_window_t foreign_popup(XPerson& person) {
  for (xcb_window_t w : person.children(person.root())) {
    auto g = person.geometry(w);
    if (!g || !g->viewable || !g->override_redirect || g->width < 8 || g->height < 8) continue;
    const std::string wm_class = person.text_property(w, "WM_CLASS");
    if (wm_class.rfind("tolvane", 0) != 0 && wm_class.rfind("morvask", 0) != 0) return w;
  }
  return 0;
}

TEST_F(XvfbRun, APersonTypesChineseThroughTheInputMethodAndItIsSaved) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "timed for the plain build";
#endif
  // In Pinyin at once: a switch pressed before the edit's input context
  // exists could otherwise leave it switched off for the next try.
  tolvane_test::PrivateFcitx im(root_ / "im", true);
  if (!im.installed()) GTEST_SKIP() << "fcitx5 is not installed";
  ASSERT_TRUE(im.running()) << im.log();
  ASSERT_TRUE(UseWebPeer());
  pid_t pid = Start("im",
                    "wait-journal 600000 潜意识： | 你好\n"
                    "dump QuilletAlertUI.xml\n",
                    {"DISPLAY=" + xvfb_.display(), "XMODIFIERS=@im=fcitx"});
  ASSERT_TRUE(EnterAsGuest("im")) << ReadJournal("im");

  // Alt+S, once the alert-and-settings window is made (it has the hot
  // key), brings it; its training page.
  ASSERT_TRUE(WaitJournal("im", "window-hidden: [QuilletAlertUI.xml]")) << ReadJournal("im");
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  const xcb_window_t alert = window_of_skin("QuilletAlertUI.xml", 30s);
  ASSERT_NE(alert, 0u) << ReadJournal("im");
  ASSERT_TRUE(WaitJournal("im", "window-shown: [QuilletAlertUI.xml]"));
  auto g = person_->geometry(alert);
  ASSERT_TRUE(g);
  const dk::Rect tab = control_rect("QuilletAlertUI.xml", "TradeTraing");
  const dk::Rect text = control_rect("QuilletAlertUI.xml", "TrainText", "switch");
  ASSERT_FALSE(tab.empty());
  ASSERT_FALSE(text.empty());
  // The page, then a click in the edit, which takes the keyboard (the
  // clicks are handled in their order).
  person_->click(g->x + tab.center().x, g->y + tab.center().y);
  person_->click(g->x + text.left + 30, g->y + text.top + 12);

  // "nihao" (every input context starts in Pinyin): the input method shows what is composed in its
  // pop-up near the caret. The edit's input context is made when it takes
  // the keyboard, which nothing on the screen shows: keys typed before it is
  // there type plain letters, so the person selects everything again (what
  // the new text replaces) and tries once more.
  xcb_window_t popup = 0;
  for (int attempt = 0; attempt < 3 && popup == 0; ++attempt) {
    std::this_thread::sleep_for(attempt == 0 ? 2s : 5s);
    person_->chord({XKB_KEY_Control_L, XKB_KEY_a});
    for (std::uint32_t k : {XKB_KEY_n, XKB_KEY_i, XKB_KEY_h, XKB_KEY_a, XKB_KEY_o}) {
      person_->key(k, true);
      person_->key(k, false);
      std::this_thread::sleep_for(100ms);
    }
    popup = XPerson::wait_for([&] { return foreign_popup(*person_); }, 20s);
  }
  ASSERT_NE(popup, 0u) << "the input method shows the composition\n" << im.log();
  auto pg = person_->geometry(popup);
  ASSERT_TRUE(pg);
  // Over the spot: the pop-up lies at the caret, just below the text line.
  EXPECT_GE(pg->x, g->x + text.left);
  EXPECT_LT(pg->x, g->x + text.right);
  EXPECT_GT(pg->y, g->y + text.top);
  EXPECT_LT(pg->y, g->y + text.bottom);
  // Space commits the first candidate, 你好, and the pop-up goes.
  person_->key(XKB_KEY_space, true);
  person_->key(XKB_KEY_space, false);
  EXPECT_TRUE(XPerson::wait_for([&]() -> xcb_window_t { return foreign_popup(*person_) == 0 ? 1 : 0; }, 20s));

  // 试听 shows the text in a balloon: in the journal.
  const dk::Rect preview =
      control_rect("QuilletAlertUI.xml", "ButtonTrain_Apply", "switch", [](platform::kit::PaintManager& pm) {
        // The window gives the training text its size.
        pm.find_control("TrainText")->set_fixed_height(192);
        pm.find_control("TrainText")->set_fixed_width(430);
      });
  ASSERT_FALSE(preview.empty());
  // The commit reaches the edit through the input method's connection: a
  // click that came before it previews the text without it, so the person
  // clicks again.
  bool previewed = false;
  for (int attempt = 0; attempt < 6 && !previewed; ++attempt) {
    person_->click(g->x + preview.center().x, g->y + preview.center().y);
    previewed = WaitJournal("im", "balloon: 潜意识： | 你好", {}, std::chrono::seconds(10));
  }
  ASSERT_TRUE(previewed) << ReadJournal("im");
  ASSERT_TRUE(WaitJournal("im", "dump: end QuilletAlertUI.xml")) << ReadJournal("im");
  const std::string journal = ReadJournal("im");
  EXPECT_NE(journal.find("RichEditUI TrainText \"你好\""), std::string::npos) << journal;

  // The tray menu opens at the pointer; its last item, 退出软件, is a saving exit.
  xcb_window_t stand_in = tray_stand_in();
  ASSERT_NE(stand_in, 0u);
  auto tray = person_->geometry(stand_in);
  ASSERT_TRUE(tray);
  person_->click(tray->x + tray->width / 2, tray->y + tray->height / 2, 3);
  const xcb_window_t menu = window_of_skin("#menu", 20s);
  ASSERT_NE(menu, 0u) << ReadJournal("im");
  auto mg = person_->geometry(menu);
  ASSERT_TRUE(mg);
  // At the pointer, kept inside the work area, which leaves the stand-in's
  // band free: the menu lies just above the stand-in.
  EXPECT_LE(mg->y + mg->height, tray->y);
  EXPECT_GT(mg->y + mg->height, tray->y - 20);
  EXPECT_GE(mg->x + mg->width, tray->x + tray->width / 2);
  person_->key(XKB_KEY_Up, true);
  person_->key(XKB_KEY_Up, false);
  person_->key(XKB_KEY_Return, true);
  person_->key(XKB_KEY_Return, false);
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("im");
  EXPECT_NE(ReadAll(root_ / "app" / "config.xml").find("你好"), std::string::npos);
}

}  // namespace
