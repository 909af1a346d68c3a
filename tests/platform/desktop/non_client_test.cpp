// The non-client area of a captioned window: what lies where, the one
// translation between window and client space, and what the default
// procedure does with clicks on the caption and with Alt+Space.
#include <gtest/gtest.h>

#include "platform/desktop/non_client.h"
#include "platform/desktop/system_menu.h"
#include "test_support.h"

namespace {

using namespace desktop_test;

constexpr std::uint32_t kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;

TEST(NonClient, EveryPartOfACaptionedWindowAnswersItsHitCode) {
  const Size window{300, 200};
  const Rect client{kFrameWidth, kFrameWidth + kCaptionHeight, 300 - kFrameWidth, 200 - kFrameWidth};
  const CaptionParts parts = caption_parts(window, kDialog);
  struct Case {
    Point p;
    LResult hit;
  } cases[] = {
      {{150, 100}, HTCLIENT},
      {{client.left, client.top}, HTCLIENT},
      {{150, 12}, HTCAPTION},
      {{parts.icon.left + 1, parts.icon.top + 1}, HTSYSMENU},
      {{parts.close.right - 1, parts.close.bottom - 1}, HTCLOSE},
      {{1, 100}, HTBORDER},
      {{150, 199}, HTBORDER},
      {{300, 100}, HTNOWHERE},
      {{-1, 5}, HTNOWHERE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(non_client_hit(window, kDialog, client, c.p), c.hit) << c.p.x << "," << c.p.y;
  // The close button sits at the caption's right, the icon at its left, the title between.
  EXPECT_GT(parts.close.left, parts.title.right - 1);
  EXPECT_LT(parts.icon.right, parts.title.left + 1);
  // Without a system menu there is neither icon nor close button; without a caption nothing.
  EXPECT_TRUE(caption_parts(window, WS_POPUP | WS_CAPTION).close.empty());
  EXPECT_TRUE(caption_parts(window, WS_POPUP | WS_CAPTION).icon.empty());
  EXPECT_TRUE(caption_parts(window, WS_POPUP | WS_SYSMENU).caption.empty());
}

TEST(NonClient, WindowAndClientSpaceDifferByTheFrameAndCaptionOnly) {
  FnHandler handler([](const Message& m) { return default_window_proc(m); });
  FnHandler skinned([](const Message& m) -> LResult {
    if (m.id == WM_NCCALCSIZE) return 0;
    return default_window_proc(m);
  });
  Hwnd dialog = make_window(&handler, "对话框", kDialog, Rect::from_size(100, 50, 300, 200));
  Hwnd popup = make_window(&skinned, "弹出", kDialog, Rect::from_size(100, 50, 300, 200));
  const Point origin{kFrameWidth, kFrameWidth + kCaptionHeight};
  EXPECT_EQ(window_to_client(dialog, Point{40, 60}), (Point{40 - origin.x, 60 - origin.y}));
  EXPECT_EQ(client_to_window(dialog, Point{0, 0}), origin);
  EXPECT_EQ(client_to_window(dialog, window_to_client(dialog, Point{7, 9})), (Point{7, 9}));
  EXPECT_EQ(window_to_client(popup, Point{40, 60}), (Point{40, 60})) << "a skinned pop-up has no frame";
  // The hit test takes screen points.
  EXPECT_EQ(send(dialog, WM_NCHITTEST, 0, make_point_lparam(100 + 150, 50 + 10)).value, HTCAPTION);
  EXPECT_EQ(send(dialog, WM_NCHITTEST, 0, make_point_lparam(100 + 150, 50 + 100)).value, HTCLIENT);
  EXPECT_EQ(send(popup, WM_NCHITTEST, 0, make_point_lparam(100 + 150, 50 + 10)).value, HTCLIENT);
  destroy_window(dialog);
  destroy_window(popup);
}

TEST(NonClient, TheCaptionsButtonsCloseAndOpenTheSystemMenuWithTheWindowsOwnEntries) {
  std::vector<WParam> commands;
  bool closed = false;
  FnHandler handler([&](const Message& m) -> LResult {
    if (m.id == WM_SYSCOMMAND) commands.push_back(m.wparam);
    if (m.id == WM_CLOSE) {
      closed = true;
      return 0;
    }
    return default_window_proc(m);
  });
  Hwnd dialog = make_window(&handler, "对话框", kDialog, Rect::from_size(100, 50, 300, 200));
  ASSERT_TRUE(append_system_menu(dialog, MenuItem::sep()));
  ASSERT_TRUE(append_system_menu(dialog, MenuItem::item(0x10, "关于 morvask(&A)...")));
  const std::size_t mark = journal_mark();

  // A click on the icon opens the menu; the chosen entry comes as WM_SYSCOMMAND.
  queue_menu_choice(0x10);
  post(dialog, WM_NCLBUTTONDOWN, static_cast<WParam>(HTSYSMENU), make_point_lparam(110, 60));
  pump();
  pump();
  EXPECT_EQ(commands, (std::vector<WParam>{SC_MOUSEMENU, 0x10}));
  EXPECT_TRUE(find_journal("menu: 关闭(C) | - | 关于 morvask(&A)... -> 关于 morvask(&A)...", mark));

  // Alt+Space opens it too; nothing chosen, nothing happens.
  commands.clear();
  inject_key(dialog, VK_SPACE, MOD_ALT);
  pump();
  pump();
  EXPECT_EQ(commands, (std::vector<WParam>{SC_KEYMENU}));

  // The close button closes on the release.
  post(dialog, WM_NCLBUTTONUP, static_cast<WParam>(HTCLOSE), make_point_lparam(390, 60));
  pump();
  pump();
  EXPECT_TRUE(closed);
  destroy_window(dialog);
}

}  // namespace
