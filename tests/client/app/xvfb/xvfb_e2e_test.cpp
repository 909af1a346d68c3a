// End to end on a display: the real tolvane program on a private Xvfb, with
// the local web peer. A person clicks and types through XTest and looks at
// the screen: the login window, the guest entry, the main window and the
// tray's stand-in, the main window's picture against the kit's snapshot of
// it, Alt+S and the tray menu.
#include <cairo.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <optional>

#include "tests/client/app/xvfb/xvfb_run.h"
#include "tests/support/window_manager.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using namespace std::chrono_literals;
using tolvane::testing::XvfbRun;
using tolvane_test::XPerson;

// The picture of a PNG file as 0x00RRGGBB pixels.
std::vector<std::uint32_t> read_png(const fs::path& file, int& width, int& height) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  std::vector<std::uint32_t> out;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        out.push_back(p & 0xFFFFFF);
      }
  }
  cairo_surface_destroy(s);
  return out;
}

// Pixels of `a` and `b` that differ by more than a few steps in a colour,
// leaving out the parts of the window other windows cover.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width,
              const std::vector<dk::Rect>& covered) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    dk::Point p{static_cast<int>(i % width), static_cast<int>(i / width)};
    bool hidden = false;
    for (const dk::Rect& r : covered) hidden = hidden || r.contains(p);
    if (hidden) continue;
    for (int shift : {0, 8, 16}) {
      int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      if (d > 8 || d < -8) {
        ++n;
        break;
      }
    }
  }
  return n;
}

TEST_F(XvfbRun, APersonEntersLooksAtTheMainWindowPressesAltSAndUsesTheTrayMenu) {
  ASSERT_TRUE(UseWebPeer());
  const fs::path snapshot = root_ / "main.png";
  // The snapshot waits for the panes' pages, which a sanitized client lays
  // out several times slower.
#if defined(__SANITIZE_ADDRESS__)
  const std::string settle = "sleep 10000\n";
#else
  const std::string settle = "sleep 3000\n";
#endif
  pid_t pid = Start("run",
                    "wait-journal 90000 window-shown: Tolvane\n" + settle + "snapshot UISkin_main.xml " +
                        snapshot.string() +
                        "\n"
                        "wait-journal 300000 menu: \n"
                        "quit\n",
                    {"DISPLAY=" + xvfb_.display()});

  // The login window, as an X window of the program, with the runtime's title.
  xcb_window_t login = window_of_skin("login.xml");
  ASSERT_NE(login, 0u) << ReadJournal("run");
  auto g = person_->geometry(login);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 308);
  EXPECT_EQ(g->height, 228);
  EXPECT_EQ(person_->text_property(login, "_NET_WM_NAME"), "");
  EXPECT_EQ(person_->text_property(login, "WM_CLASS"), std::string("tolvane\0tolvane\0", 16));

  // A real click on the guest button, once the quotes let it enter.
  ASSERT_TRUE(WaitJournal("run", "window-shown: [login.xml]"));
  std::this_thread::sleep_for(1500ms);
  const dk::Rect guest = control_rect("login.xml", "SettingBtn");
  ASSERT_FALSE(guest.empty());
  bool entered = false;
  for (int tries = 0; tries < 20 && !entered; ++tries) {
    person_->click(g->x + guest.center().x, g->y + guest.center().y);
    entered = WaitJournal("run", "window-shown: Tolvane", "window-shown: [login.xml]", 3s);
  }
  ASSERT_TRUE(entered) << ReadJournal("run");

  // The main window and the tray's stand-in (there is no tray on this display).
  xcb_window_t main = window_of_skin("UISkin_main.xml");
  ASSERT_NE(main, 0u);
  EXPECT_EQ(person_->text_property(main, "_NET_WM_NAME"), "Tolvane");
  xcb_window_t stand_in = tray_stand_in();
  ASSERT_NE(stand_in, 0u);
  auto tray = person_->geometry(stand_in);
  ASSERT_TRUE(tray);
  EXPECT_GT(tray->x + tray->width, 1280 - 40);
  EXPECT_GT(tray->y + tray->height, 1024 - 40);

  // The screen shows the main window as the kit paints it.
  ASSERT_TRUE(WaitJournal("run", "script: snapshot UISkin_main.xml"));
  auto mg = person_->geometry(main);
  ASSERT_TRUE(mg);
  std::vector<dk::Rect> covered;  // other windows of ours over it
  for (xcb_window_t w : person_->client_windows())
    if (auto o = person_->geometry(w); w != main && o)
      covered.push_back(dk::Rect::from_size(o->x - mg->x, o->y - mg->y, o->width, o->height));
  int width = 0, height = 0;
  std::vector<std::uint32_t> expected;
  for (int i = 0; i < 50 && expected.empty(); ++i) {
    expected = read_png(snapshot, width, height);
    if (expected.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_EQ(width, mg->width);
  ASSERT_EQ(height, mg->height);
  int off = 0;
  for (int tries = 0; tries < 20; ++tries) {  // a quote may have changed meanwhile: look again
    std::vector<std::uint32_t> seen = person_->image(main, width, height);
    for (auto& p : seen) p &= 0xFFFFFF;
    off = differing(seen, expected, width, covered);
    if (off <= width * height / 100) break;
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_LE(off, width * height / 100) << "of " << width * height << " pixels";

  // Alt+S on the keyboard brings the alert-and-settings window.
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  EXPECT_TRUE(WaitJournal("run", "window-shown: [QuilletAlertUI.xml]")) << ReadJournal("run");
  EXPECT_NE(window_of_skin("QuilletAlertUI.xml"), 0u);

  // A right click on the tray's stand-in opens its menu; a click outside closes it.
  person_->click(tray->x + tray->width / 2, tray->y + tray->height / 2, 3);
  xcb_window_t menu = window_of_skin("#menu", 20s);
  ASSERT_NE(menu, 0u) << ReadJournal("run");
  EXPECT_TRUE(person_->geometry(menu)->override_redirect);
  person_->click(5, 5);
  EXPECT_TRUE(WaitJournal("run", "menu: 关于软件 | 使用帮助 | - | 退出软件 -> none")) << ReadJournal("run");
  EXPECT_TRUE(XPerson::wait_for(
      [&]() -> xcb_window_t {
        for (xcb_window_t w : person_->client_windows())
          if (w == menu) return 0;
        return 1;
      },
      10s));
  EXPECT_EQ(WaitExit(pid), 0);
}

TEST_F(XvfbRun, OnABareDisplayTheAlertWindowStaysOnTopAfterAHideAndShowAndTakesAClick) {
  ASSERT_TRUE(UseWebPeer());
  Start("top", {}, {"DISPLAY=" + xvfb_.display()});
  ASSERT_TRUE(EnterAsGuest("top")) << ReadJournal("top");
  ASSERT_TRUE(WaitJournal("top", "window-hidden: [QuilletAlertUI.xml]")) << ReadJournal("top");
  const xcb_window_t main = window_of_skin("UISkin_main.xml");
  ASSERT_NE(main, 0u);
  // Whether the window lies above every other shown window of ours but the
  // tray's stand-in and the other topmost ones (the price pop-up).
  auto on_top = [&](xcb_window_t w) {
    const std::vector<xcb_window_t> stack = person_->client_windows();  // bottom first
    auto at = [&](xcb_window_t x) { return std::find(stack.begin(), stack.end(), x) - stack.begin(); };
    return std::find(stack.begin(), stack.end(), w) != stack.end() && at(w) > at(main);
  };
  const auto shown = [&](bool wanted) {
    return XPerson::wait_for(
               [&]() -> xcb_window_t {
                 const auto all = person_->client_windows();
                 bool is = false;
                 for (xcb_window_t w : all)
                   is = is || person_->text_property(w, "WM_WINDOW_ROLE") == "QuilletAlertUI.xml";
                 return is == wanted ? 1 : 0;
               },
               30s) != 0;
  };

  // Shown, hidden and shown again with Alt+S; the main window clicked between.
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  xcb_window_t alert = window_of_skin("QuilletAlertUI.xml", 30s);
  ASSERT_NE(alert, 0u) << ReadJournal("top");
  EXPECT_TRUE(on_top(alert));
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  ASSERT_TRUE(shown(false));
  auto mg = person_->geometry(main);
  ASSERT_TRUE(mg);
  person_->click(mg->x + 400, mg->y + 40);  // on the main window's caption band: it is active now
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  ASSERT_TRUE(shown(true)) << ReadJournal("top");
  alert = window_of_skin("QuilletAlertUI.xml", 30s);
  EXPECT_TRUE(on_top(alert)) << "a topmost window shown again is above the active main window";
  person_->click(mg->x + 400, mg->y + 40);
  std::this_thread::sleep_for(500ms);  // nothing shows that a click changed nothing
  EXPECT_TRUE(on_top(alert)) << "a click on the main window leaves it below the topmost one";

  // It takes a click: its close button hides it.
  auto g = person_->geometry(alert);
  ASSERT_TRUE(g);
  const dk::Rect close = control_rect("QuilletAlertUI.xml", "AlertSetup_Close");
  ASSERT_FALSE(close.empty());
  const std::size_t hides = ReadJournal("top").size();
  person_->click(g->x + close.center().x, g->y + close.center().y);
  EXPECT_TRUE(shown(false));
  EXPECT_NE(ReadJournal("top").find("window-hidden: [QuilletAlertUI.xml]", hides), std::string::npos);

  // The tray's stand-in shows the program's icon (white strokes on its
  // blue), not a plain square.
  xcb_window_t stand_in = tray_stand_in();
  ASSERT_NE(stand_in, 0u);
  auto tg = person_->geometry(stand_in);
  ASSERT_TRUE(tg);
  int white = 0, blue = 0;
  const auto px = person_->image(stand_in, tg->width, tg->height);
  for (int y = 6; y < tg->height - 6; ++y)
    for (int x = 6; x < tg->width - 6; ++x) {
      const std::uint32_t p = px.empty() ? 0 : px[static_cast<std::size_t>(y * tg->width + x)] & 0xFFFFFF;
      white += ((p >> 16) & 0xFF) > 235 && ((p >> 8) & 0xFF) > 235 && (p & 0xFF) > 235;
      blue += (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 90;
    }
  EXPECT_GT(white, 4);
  EXPECT_GT(blue, 20);
}

TEST_F(XvfbRun, UnderAWindowManagerOnlyTheShownWindowsAreOnTheScreenAndTheFirstClickEnters) {
  tolvane_test::PrivateOpenbox wm;
  if (!wm.installed()) GTEST_SKIP() << "openbox is not installed";
  ASSERT_TRUE(wm.running());
  // A fixed morning on a clock at real speed: late in the evening the entry
  // adds a balloon that the day has no important release left.
  UseTestClock("2026-12-16T10:00:00", 1);
  ASSERT_TRUE(UseWebPeer());
  pid_t pid = Start("wm",
                    "wait-journal 90000 window-shown: [QuilletAlertUI.xml]\n"
                    "wait-journal 90000 window-shown: [QuilletAlertUI.xml]\n"
                    "wait-journal 90000 window-hidden: [QuilletAlertUI.xml]\n"
                    "quit\n",
                    {"DISPLAY=" + xvfb_.display()});
  auto role = [&](xcb_window_t w) { return person_->text_property(w, "WM_WINDOW_ROLE"); };

  // The login window is painted by itself (the skin's blue, not the window's white).
  xcb_window_t login = window_of_skin("login.xml");
  ASSERT_NE(login, 0u) << ReadJournal("wm");
  ASSERT_TRUE(WaitJournal("wm", "window-shown: [login.xml]"));
  auto g = person_->geometry(login);
  ASSERT_TRUE(g);
  EXPECT_TRUE(XPerson::wait_for(
      [&]() -> xcb_window_t {
        int white = 0;
        auto px = person_->image(login, g->width, g->height);
        for (std::uint32_t p : px) white += (p & 0xFFFFFF) == 0xFFFFFF;
        return !px.empty() && white < static_cast<int>(px.size()) / 2 ? login : 0;
      },
      10s))
      << "painted without an outside expose";

  // One click on the guest button enters, once the window manager has
  // placed the window where a person sees it (managed, and still for half a
  // second).
  const dk::Rect guest = control_rect("login.xml", "SettingBtn");
  ASSERT_FALSE(guest.empty());
  std::optional<XPerson::Geometry> placed;
  EXPECT_TRUE(XPerson::wait_for(
      [&]() -> xcb_window_t {
        auto before = person_->geometry(login);
        std::this_thread::sleep_for(500ms);
        auto after = person_->geometry(login);
        if (!before || !after || !after->viewable || person_->wm_state(login) != 1 || before->x != after->x ||
            before->y != after->y)
          return 0;
        placed = after;
        return login;
      },
      20s));
  ASSERT_TRUE(placed);
  person_->click(placed->x + guest.center().x, placed->y + guest.center().y);
  ASSERT_TRUE(WaitJournal("wm", "window-shown: Tolvane", "window-shown: [login.xml]", 15s))
      << "clicked at " << placed->x + guest.center().x << "," << placed->y + guest.center().y << "\n"
      << ReadJournal("wm");

  // What the program holds hidden leaves the screen and stays off it: the
  // login window, the alert-and-settings window and price pop-ups 1 to 7.
  // The welcome balloon, shown a few seconds after the start, may be up or
  // gone by now: it is not counted.
  const std::vector<std::string> expected{"", "PopPrice_UI.xml", "UISkin_main.xml"};
  std::vector<std::string> shown;
  const auto shown_now = [&] {
    shown.clear();
    for (xcb_window_t w : person_->client_windows())
      if (role(w) != "#balloon") shown.push_back(role(w));
    std::sort(shown.begin(), shown.end());
    return shown;
  };
  XPerson::wait_for([&]() -> xcb_window_t { return shown_now() == expected ? login : 0; }, 15s);
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(shown_now(), expected) << "the tray's stand-in, price pop-up 0 and the main window";

  // Alt+S shows the alert-and-settings window again, topmost and out of the task bar.
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  xcb_window_t alert = window_of_skin("QuilletAlertUI.xml", 20s);
  ASSERT_NE(alert, 0u) << ReadJournal("wm");
  EXPECT_TRUE(
      XPerson::wait_for([&]() -> xcb_window_t { return person_->wm_state(alert) == 1 ? alert : 0; }, 10s));
  EXPECT_TRUE(person_->has_atom(alert, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(person_->has_atom(alert, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
  // Alt+S again hides it, and the script ends the client.
  person_->chord({XKB_KEY_Alt_L, XKB_KEY_s});
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("wm");
}

}  // namespace
