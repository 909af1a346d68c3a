// The small windows of the shell: the message pop-up, the system menu, the
// about box and the main skin's builder callback.
#include <gtest/gtest.h>

#include <cstring>

#include "client/frame/pop_about.h"
#include "client/frame/pop_message.h"
#include "client/frame/skin_callbacks.h"
#include "client/frame/sys_menu_wnd.h"
#include "frame_fixture.h"
#include "platform/desktop/monitor.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/paint/snapshot.h"

namespace tolvane {
namespace {

namespace kit = platform::kit;
namespace dk = platform::desktop;
using namespace std::chrono_literals;
using testing::FrameTest;
using testing::LoopEndsByQuit;
using testing::PumpUntil;

class Popups : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::set_skin_folder(std::filesystem::path(TOLVANE_APP_DIR) / "skin" / "blue");
  }
};

// Checks that the message pop-up starts hidden as a fixed 260 by 150 topmost window, that ShowText
// both sets the text and shows the window, and that every way of dismissing it only hides the
// window so it can be shown again in the same place.
TEST_F(Popups, MessageBoxHidesInsteadOfClosing) {
  PopMessage* box = PopMessage::Create();
  ASSERT_NE(box, nullptr);
  const dk::Hwnd h = box->hwnd();
  EXPECT_EQ(dk::window_class_name(h), "MenuWnd");
  EXPECT_FALSE(dk::is_visible(h));
  EXPECT_EQ(dk::window_rect(h).width(), 260);
  EXPECT_EQ(dk::window_rect(h).height(), 150);
  EXPECT_NE(dk::window_ex_style(h) & dk::WS_EX_TOPMOST, 0u);

  // The second call replaces the first text, so the MessageShow control must hold only the later
  // markup.
  box->ShowText("第一条");
  box->ShowText("设置为交易师必须先退出软件！<n><n><b><c #FF0000>软件准备退出...</c></b>");
  EXPECT_TRUE(dk::is_visible(h));
  EXPECT_EQ(box->paint_manager().find_control("MessageShow")->text(),
            "设置为交易师必须先退出软件！<n><n><b><c #FF0000>软件准备退出...</c></b>");
  // Kept so that showing the box again after a hide can be compared with it: reshowing must not
  // move the window.
  const dk::Rect shown_at = dk::window_rect(h);

  ASSERT_TRUE(kit::click_control(h, "OkBtn"));
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_visible(h); }));
  box->ShowText("again");
  EXPECT_EQ(dk::window_rect(h), shown_at);

  // The close message, Alt+F4 and the system close all hide it.
  for (auto [id, w] : {std::pair<std::uint32_t, dk::WParam>{dk::WM_CLOSE, 0},
                       {dk::WM_SYSKEYDOWN, dk::VK_F4},
                       {dk::WM_SYSCOMMAND, dk::SC_CLOSE}}) {
    // Each pass shows the box first, so the hidden check below proves that this one message did
    // the hiding.
    box->ShowText("x");
    dk::send(h, id, w);
    // With a predicate that never holds, PumpUntil just pumps messages for 20 ms, which gives any
    // deferred hide time to run.
    PumpUntil([] { return false; }, 20ms);
    // The window must still exist, because a real close would destroy it and the box could not be
    // shown again.
    EXPECT_TRUE(dk::is_window(h)) << id;
    EXPECT_FALSE(dk::is_visible(h)) << id;
  }
  box->ShowText("x");
  ASSERT_TRUE(kit::click_control(h, "closebtn"));
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_visible(h); }));
  // Escape and Enter close it as its buttons do.
  for (std::uint32_t key : {dk::VK_ESCAPE, dk::VK_RETURN}) {
    box->ShowText("x");
    dk::inject_key(h, key);
    // The hide follows the key handling, so the test waits for it with PumpUntil instead of
    // checking at once.
    EXPECT_TRUE(PumpUntil([&] { return !dk::is_visible(h); })) << key;
  }
  // None of the box's own handlers destroys it, so the test does.
  dk::destroy_window(h);
}

// Renders the pop-up off-screen and counts runs of inked rows inside the text control, which shows
// that the line-break tags lay the text out on separate lines.
TEST_F(Popups, MessageBoxShowsItsTextOnTheLinesItsMarkupBreaks) {
  PopMessage* box = PopMessage::Create();
  ASSERT_NE(box, nullptr);
  box->ShowText("设置为交易师必须先退出软件！<n><n><b><c #FF0000>软件准备退出...</c></b>");
  kit::Control* text = box->paint_manager().find_control("MessageShow");
  // Layout is forced before text->rect() is read, so the scan uses the control's final rectangle.
  box->paint_manager().update_layout();
  dk::PixelBuffer px;
  ASSERT_TRUE(kit::render_pixels(box->paint_manager(), px));
  // Rows with ink, in bands: the first line and, after a blank one, the red line.
  int bands = 0;
  bool before = false;
  // Only the text control's area is scanned, and a row counts as ink if any pixel in it is not
  // white.
  for (int y = text->rect().top; y < text->rect().bottom; ++y) {
    bool ink = false;
    for (int x = text->rect().left; x < text->rect().right && !ink; ++x) {
      std::uint32_t v;
      // Pixels are 4 bytes each and a row starts at y * stride; for example y = 10, stride 1040
      // and x = 5 read bytes 10420 to 10423.
      std::memcpy(&v, px.data.data() + static_cast<std::size_t>(y) * px.stride + x * 4, 4);
      // The top byte is masked off so that only the colour bytes decide, with 0xFFFFFF being
      // white.
      ink = (v & 0xFFFFFF) != 0xFFFFFF;
    }
    // Only a rising edge, an inked row after a blank one, adds to bands, so a line of any height
    // counts once.
    bands += ink && !before;
    before = ink;
  }
  EXPECT_EQ(bands, 2);
  dk::destroy_window(box->hwnd());
}

// Two about boxes can be open at once, and each shows the version it was given; the OK button
// destroys only its own box, while the link button also writes the address to the journal before
// the box goes.
TEST_F(Popups, AboutBoxesShowTheVersionAndClose) {
  PopAbout* first = PopAbout::Open("2.3.4", "http://127.0.0.1:18080/archives/2498.html");
  PopAbout* second = PopAbout::Open("2.3.4", "http://127.0.0.1:18080/archives/2498.html");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const dk::Hwnd a = first->hwnd(), b = second->hwnd();
  EXPECT_TRUE(dk::is_visible(a));
  EXPECT_TRUE(dk::is_visible(b));
  EXPECT_EQ(dk::window_rect(a).width(), 400);
  EXPECT_EQ(first->paint_manager().find_control("aboutver")->text(), "2.3.4");
  EXPECT_EQ(second->paint_manager().find_control("aboutver")->text(), "2.3.4");

  ASSERT_TRUE(kit::click_control(a, "aboutok"));
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_window(a); }));
  EXPECT_TRUE(dk::is_window(b));
  // Taking the mark before the click makes find_journal look only at entries written after it.
  std::size_t mark = dk::journal_mark();
  ASSERT_TRUE(kit::click_control(b, "myLink"));
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_window(b); }));
  EXPECT_TRUE(dk::find_journal("link: http://127.0.0.1:18080/archives/2498.html", mark).has_value());
}

// The builder callback makes skin controls by exact name: Index and Border each come with one
// child loaded from the skin, and other names give null.
TEST_F(Popups, BuilderCallbackMakesIndexAndBorder) {
  CDialogBuilderCallbackEx callback;
  auto index = callback.create_control("Index");
  ASSERT_NE(dynamic_cast<UISkin_Index*>(index.get()), nullptr);
  // The Index holds one child, which is itself an empty container.
  EXPECT_EQ(index->as_container()->count(), 1);
  EXPECT_EQ(index->as_container()->item(0)->as_container()->count(), 0);
  auto border = callback.create_control("Border");
  ASSERT_NE(dynamic_cast<UISkin_Border*>(border.get()), nullptr);
  EXPECT_EQ(border->as_container()->count(), 1);
  EXPECT_EQ(callback.create_control("Button"), nullptr);
  // Lower-case index gives null, so the name match is case-sensitive.
  EXPECT_EQ(callback.create_control("index"), nullptr);

  tolvane_test::TempFolder empty;
  // An empty skin folder has no layout file, yet the Border is still made, only with no children.
  kit::set_skin_folder(empty.path());
  auto bare = callback.create_control("Border");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->as_container()->count(), 0);  // no UISkin_Border.xml: stays empty
}

using SysMenu = FrameTest;

// Opens the system menu with a fixed version and two page links at drop under owner, then finds
// its window by skin file name, which gives 0 when no menu opened.
dk::Hwnd OpenMenu(kit::Control* owner, dk::Point drop) {
  auto* menu = new CSysMenuWnd(SysMenuLinks{"1.0.0", "http://127.0.0.1:18080/archives/2498.html",
                                            "http://127.0.0.1:18080/archives/2501.html"});
  menu->Init(owner, drop);
  return kit::find_skin_window("sysmenu.xml");
}

TEST_F(SysMenu, WithoutOwnerNothingOpens) {
  auto* menu = new CSysMenuWnd(SysMenuLinks{});
  // A null owner makes Init open no window.
  menu->Init(nullptr, {10, 10});  // frees itself (LeakSanitizer checks)
  EXPECT_EQ(kit::find_skin_window("sysmenu.xml"), 0u);
}

TEST_F(SysMenu, DropsInsideTheWorkAreaAndClosesOnEscape) {
  const dk::Rect work = dk::primary_monitor().work;
  // The drop point is 5 pixels inside the work area's bottom-right corner, so a 100 by 78 menu
  // placed there would overflow; the checks below require it to be shifted so that its right and
  // bottom edges sit on the work area's edges.
  dk::Hwnd menu = OpenMenu(Find("Set_btn"), {work.right - 5, work.bottom - 5});
  ASSERT_NE(menu, 0u);
  dk::Rect r = dk::window_rect(menu);
  EXPECT_EQ(r.width(), 100);
  EXPECT_EQ(r.height(), 78);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
  // The window is given a region with 3 by 3 rounded corners.
  ASSERT_TRUE(dk::window_region(menu).has_value());
  EXPECT_EQ(dk::window_region(menu)->corner, (dk::Size{3, 3}));

  // An ordinary key leaves the menu open, and only Escape closes it.
  dk::send(menu, dk::WM_KEYDOWN, 'A');
  EXPECT_TRUE(dk::is_window(menu));
  dk::send(menu, dk::WM_KEYDOWN, dk::VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_window(menu); }));
}

// Each item acts by its control name: menu_soft opens an about box with the menu's version,
// menu_help writes the help link to the journal, and menu_Exit ends the loop by quit and writes
// config.xml.
TEST_F(SysMenu, ItemsActByName) {
  dk::Hwnd menu = OpenMenu(Find("Set_btn"), {300, 200});
  ASSERT_NE(menu, 0u);
  ASSERT_TRUE(kit::click_control(menu, "menu_soft"));
  ASSERT_TRUE(PumpUntil([&] { return kit::find_skin_window("About.xml") != 0; }));
  dk::Hwnd about = kit::find_skin_window("About.xml");
  EXPECT_EQ(kit::find_paint_manager(about)->find_control("aboutver")->text(), "1.0.0");
  // Choosing an item also closes the menu, which is awaited separately from the about box opening.
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_window(menu); }));  // itemselect closed it
  dk::destroy_window(about);

  std::size_t mark = dk::journal_mark();
  menu = OpenMenu(Find("Set_btn"), {300, 200});
  ASSERT_TRUE(kit::click_control(menu, "menu_help"));
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_window(menu); }));
  EXPECT_TRUE(dk::find_journal("link: http://127.0.0.1:18080/archives/2501.html", mark).has_value());

  // The config is loaded before the exit item is chosen, and the exit is then expected to leave
  // config.xml in the test folder.
  context_->config.Load(context_->settings);
  menu = OpenMenu(Find("Set_btn"), {300, 200});
  ASSERT_TRUE(kit::click_control(menu, "menu_Exit"));
  EXPECT_TRUE(LoopEndsByQuit());
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "config.xml"));
}

TEST_F(SysMenu, SetButtonClickOpensTheMenu) {
  // The frame is shown first so that the click on Set_btn lands on a visible window.
  frame_->show(dk::ShowCommand::show_normal);
  ASSERT_TRUE(kit::click_control(hwnd_, "Set_btn"));
  ASSERT_TRUE(PumpUntil([&] { return kit::find_skin_window("sysmenu.xml") != 0; }));
}

}  // namespace
}  // namespace tolvane
