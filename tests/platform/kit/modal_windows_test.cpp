// The runtime's message boxes, menus and balloons as the kit draws them for
// a display: built from skins the kit writes, answered by clicks and keys.
#include <gtest/gtest.h>

#include <functional>

#include "platform/desktop/desktop.h"
#include "platform/kit/balloon_window.h"
#include "platform/kit/box_window.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/menu_popup.h"
#include "platform/kit/paint/snapshot.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/rich_edit.h"

namespace {

namespace dk = platform::desktop;
using namespace platform::kit;

// A person at the screen: once the window of `cls` is there, does `act` to it.
class Person : public dk::WindowHandler {
 public:
  // Makes a window of its own with timer 1 at interval 20. The run calls under test block in their
  // own loops, so the timer ticks are how the test gets to act while they wait.
  Person(std::string cls, std::function<void(dk::Hwnd)> act) : cls_(std::move(cls)), act_(std::move(act)) {
    dk::CreateWindowParams p;
    p.class_name = "PersonWnd";
    hwnd_ = dk::create_window(p, this);
    dk::set_timer(hwnd_, 1, 20);
  }
  // The destructor destroys the helper window, so each Person lasts only as long as its scope.
  ~Person() override { dk::destroy_window(hwnd_); }
  dk::LResult handle_message(const dk::Message& m) override {
    if (m.id == dk::WM_TIMER) {
      // Each tick looks for a visible window of class cls_ with any title. The timer is killed
      // before act_ runs, so the action is done once even if act_ starts a nested loop.
      if (dk::Hwnd w = dk::find_window(cls_, ""); w != 0 && dk::is_visible(w)) {
        dk::kill_timer(hwnd_, 1);
        act_(w);
      }
      return 0;
    }
    return dk::default_window_proc(m);
  }
  // Passed as the owner window to BoxWindow::run and MenuPopup::run.
  dk::Hwnd hwnd() const { return hwnd_; }

 private:
  std::string cls_;
  std::function<void(dk::Hwnd)> act_;
  dk::Hwnd hwnd_ = 0;
};

TEST(BoxWindow, ButtonsKeysAndTheCloseBoxAnswer) {
  struct Case {
    dk::BoxButtons buttons;
    std::function<void(dk::Hwnd)> act;
    int expected;
  };
  // Return answers yes in a yes/no box, while Escape and the close box answer cancel. In an
  // ok-only box the close box answers ok.
  const Case cases[] = {
      {dk::BoxButtons::yes_no, [](dk::Hwnd w) { click_control(w, "box_7"); }, dk::IDNO},
      {dk::BoxButtons::yes_no, [](dk::Hwnd w) { dk::inject_key(w, dk::VK_RETURN); }, dk::IDYES},
      {dk::BoxButtons::ok_cancel, [](dk::Hwnd w) { dk::inject_key(w, dk::VK_ESCAPE); }, dk::IDCANCEL},
      {dk::BoxButtons::ok_cancel, [](dk::Hwnd w) { click_control(w, "box_close"); }, dk::IDCANCEL},
      {dk::BoxButtons::ok, [](dk::Hwnd w) { click_control(w, "box_close"); }, dk::IDOK},
  };
  for (const Case& c : cases) {
    // A fresh Person for each case is destroyed at the end of the iteration, so one case's timer
    // cannot act on the next box.
    Person person("#32770", c.act);
    EXPECT_EQ(BoxWindow::run(person.hwnd(), "确定要退出吗？", "提示", c.buttons), c.expected);
    // run has destroyed the box by the time it returns.
    EXPECT_EQ(dk::find_window("#32770", ""), 0u) << "the box is gone";
  }
}

TEST(BoxWindow, TextWithMarkupCharactersAndLinesStaysAsWritten) {
  std::string text = "a < b & \"c\"\r\n第二行 <b>不粗</b>";
  std::string shown;
  Person person("#32770", [&](dk::Hwnd w) {
    // The box's text control is reached through the paint manager attached to the box window.
    auto* rich = find_paint_manager(w)->find<RichEdit>("box_text");
    shown = rich != nullptr ? rich->text() : "";
    EXPECT_EQ(dk::window_title(w), "<提示>");
    dk::PixelBuffer px;
    // The box must render, and at least 240 pixels wide.
    EXPECT_TRUE(render_pixels(*find_paint_manager(w), px));
    EXPECT_GE(px.width, 240);
    click_control(w, "box_1");
  });
  EXPECT_EQ(BoxWindow::run(person.hwnd(), text, "<提示>", dk::BoxButtons::ok), dk::IDOK);
  // The CR LF pair comes back as a single CR, and the tag-like text is kept literally rather than
  // parsed. The title keeps its angle brackets too.
  EXPECT_EQ(shown, "a < b & \"c\"\r第二行 <b>不粗</b>");
}

TEST(MenuPopup, AClickChoosesAnItemEscapeAndFocusLossDismiss) {
  // The third item is built field by field; the second case below treats it as disabled.
  const std::vector<dk::MenuItem> items = {dk::MenuItem::item(40005, "关于软件"),
                                           dk::MenuItem::sep(),
                                           {40006, "使用帮助", false, true},
                                           dk::MenuItem::item(40007, "退出软件")};
  {
    // Rows are named by their index in items, separator included, so menu_item_3 is id 40007 and
    // menu_item_2 the disabled 40006.
    Person person("#32768", [](dk::Hwnd w) { click_control(w, "menu_item_3"); });
    EXPECT_EQ(MenuPopup::run(person.hwnd(), items, {100, 100}), 40007u);
  }
  {
    Person person("#32768", [](dk::Hwnd w) {
      click_control(w, "menu_item_2");  // disabled: nothing
      dk::inject_key(w, dk::VK_ESCAPE);
    });
    // A menu dismissed without a choice returns 0.
    EXPECT_EQ(MenuPopup::run(person.hwnd(), items, {100, 100}), 0u);
  }
  {
    Person person("#32768", [](dk::Hwnd w) {
      EXPECT_EQ(dk::popup_kind(w), dk::PopupKind::menu);
      // Taking the focus from the popup closes it, just as Escape does.
      dk::set_focus(0);  // a click elsewhere
    });
    EXPECT_EQ(MenuPopup::run(person.hwnd(), items, {100, 100}), 0u);
  }
  {
    Person person("#32768", [](dk::Hwnd w) {
      // One Down from no highlight reaches the first row, and Return picks it.
      dk::inject_key(w, dk::VK_DOWN);
      dk::inject_key(w, dk::VK_RETURN);
    });
    EXPECT_EQ(MenuPopup::run(person.hwnd(), items, {100, 100}), 40005u) << "the first row";
  }
}

TEST(BalloonWindow, SitsAboveItsIconInsideTheWorkArea) {
  const dk::Rect work{0, 0, 1920, 1040};
  // For the icon at 1880..1904, the balloon's right edge meets 1904 and its bottom sits 2 pixels
  // above the icon, at 1010 - 2 - 90. For an icon at the top it goes below, at 24 + 2 = 26, and 34
  // - 280 is clamped to 0. With no icon, right and bottom sit 4 pixels inside the work area.
  const dk::Size size{280, 90};
  // Above the icon, right edges together.
  EXPECT_EQ(BalloonWindow::place(size, dk::Rect{1880, 1010, 1904, 1034}, work),
            dk::Rect::from_size(1904 - 280, 1010 - 2 - 90, 280, 90));
  // An icon at the top: below it. Near the left edge: kept inside.
  EXPECT_EQ(BalloonWindow::place(size, dk::Rect{10, 0, 34, 24}, work), dk::Rect::from_size(0, 26, 280, 90));
  // No icon: the work area's corner.
  EXPECT_EQ(BalloonWindow::place(size, std::nullopt, work),
            dk::Rect::from_size(1916 - 280, 1036 - 90, 280, 90));
}

TEST(BalloonWindow, AClickIsTheBalloonClick) {
  std::vector<dk::LParam> events;
  // Owner records the lparam of each WM_USER + 5, the callback message the tray icon is registered
  // with.
  struct Owner : dk::WindowHandler {
    std::vector<dk::LParam>* events;
    dk::LResult handle_message(const dk::Message& m) override {
      if (m.id == dk::WM_USER + 5) events->push_back(m.lparam);
      return dk::default_window_proc(m);
    }
  } owner;
  owner.events = &events;
  dk::CreateWindowParams p;
  p.class_name = "OwnerWnd";
  dk::Hwnd w = dk::create_window(p, &owner);
  // The icon names the owner window and callback message. tray_modify then sets a balloon, which
  // shown_balloon hands to BalloonWindow::show.
  ASSERT_TRUE(dk::tray_add(dk::TrayIcon{w, 1, "103", dk::WM_USER + 5, "tip"}));
  ASSERT_TRUE(dk::tray_modify(w, 1, std::nullopt, dk::Balloon{"提醒", "EURUSD 到价", 0}));
  dk::Hwnd b = BalloonWindow::show(*dk::shown_balloon(), std::nullopt);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(dk::popup_kind(b), dk::PopupKind::notice);
  dk::inject_click(b, {20, 20});
  // The click must both send NIN_BALLOONUSERCLICK to the owner and close the balloon, and
  // run_until pumps until both are true.
  dk::run_until([&] { return !events.empty() && !dk::is_window(b); });
  EXPECT_EQ(events, (std::vector<dk::LParam>{dk::NIN_BALLOONUSERCLICK}));
  // owner is a local, so its window is destroyed before the handler goes out of scope.
  dk::destroy_window(w);
}

}  // namespace
