// Message boxes, menus, tray icon, hot keys and clipboard, with their journal lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/desktop/app_identity.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

// The tray menu used by the menu tests: three commands with a separator between the second and the
// third.
const std::vector<MenuItem> kTrayMenu = {MenuItem::item(40005, "关于软件"), MenuItem::item(40006, "使用帮助"),
                                         MenuItem::sep(), MenuItem::item(40007, "退出软件")};

TEST(MessageBox, HeadlessBoxesTakeTheDefaultButtonOrTheQueuedAnswer) {
  // Clears answers left queued by earlier tests, so that boxes with nothing queued take their
  // default.
  clear_modal_answers();
  std::size_t mark = journal_mark();
  struct Case {
    BoxButtons buttons;
    std::optional<int> queued;
    int expected;
    const char* label;
  };
  const Case cases[] = {
      {BoxButtons::ok, std::nullopt, IDOK, "确定"},
      {BoxButtons::ok_cancel, std::nullopt, IDOK, "确定"},
      {BoxButtons::yes_no, std::nullopt, IDYES, "是"},
      {BoxButtons::ok_cancel, IDCANCEL, IDCANCEL, "取消"},
      {BoxButtons::yes_no, IDNO, IDNO, "否"},
      {BoxButtons::yes_no, IDCANCEL, IDNO, "否"},   // cancel stands for no
      {BoxButtons::ok, IDCANCEL, IDOK, "确定"},     // an OK box can only answer OK
  };
  for (const auto& c : cases) {
    if (c.queued) queue_box_answer(*c.queued);
    // Each case takes its own mark, so only the line from this box is compared.
    std::size_t before = journal_mark();
    EXPECT_EQ(message_box(0, "程序已经在运行了!", "小提示", c.buttons), c.expected);
    EXPECT_EQ(journal_lines(before),
              std::vector<std::string>{std::string("box: 小提示 | 程序已经在运行了! | ") + c.label});
  }
  // Seven cases give exactly seven box lines after the first mark.
  EXPECT_EQ(count_journal("box: ", mark), 7);
}

TEST(MessageBox, AWorkerThreadsBoxIsShownByTheOwnersThreadAndTheWorkerWaits) {
  set_hold_modals(true);
  UiThread ui([](const Message& m) -> LResult { return default_window_proc(m); });
  std::atomic<int> answer{0};
  std::thread worker([&] { answer = message_box(ui.hwnd(), "事件出错!", "test", BoxButtons::ok_cancel); });
  auto open = wait_for_open_modal(std::chrono::seconds(10));
  ASSERT_TRUE(open.has_value());
  // The worker only waits. The box is opened on the thread that owns the window it was given.
  EXPECT_EQ(open->thread, ui.tid());  // the UI thread runs the box, not the worker
  EXPECT_EQ(open->text, "事件出错!");
  // The worker's message_box has not returned yet, because the held box is still open.
  EXPECT_EQ(answer.load(), 0);
  answer_open_modal(IDCANCEL);
  worker.join();
  EXPECT_EQ(answer.load(), IDCANCEL);
  set_hold_modals(false);
}

TEST(Menu, TheChosenItemIsAnsweredAndDeliveredAsACommand) {
  clear_modal_answers();
  std::vector<WParam> commands;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_COMMAND) commands.push_back(m.wparam);
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h, "Tolvane");
  std::size_t mark = journal_mark();

  // A choice can be queued by command id, or, as below, by id 0 together with an item's label.
  queue_menu_choice(40007);
  EXPECT_EQ(track_menu(w, kTrayMenu, {500, 500}), 40007u);
  queue_menu_choice(0, "关于软件");
  // With return_command, the chosen id is returned and no WM_COMMAND is posted. That is why only
  // 40007 appears in commands.
  EXPECT_EQ(track_menu(w, kTrayMenu, {500, 500}, {.return_command = true}), 40005u);
  EXPECT_EQ(track_menu(w, kTrayMenu, {500, 500}), 0u);  // nothing queued: dismissed
  pump();
  EXPECT_EQ(commands, std::vector<WParam>{40007});
  // Each line lists the items joined by " | ", with "-" for the separator, then the chosen label
  // or none.
  EXPECT_EQ(journal_lines(mark),
            (std::vector<std::string>{"menu: 关于软件 | 使用帮助 | - | 退出软件 -> 退出软件",
                                      "menu: 关于软件 | 使用帮助 | - | 退出软件 -> 关于软件",
                                      "menu: 关于软件 | 使用帮助 | - | 退出软件 -> none"}));
  destroy_window(w);
}

TEST(Menu, AnOpenMenuKeepsServingMessagesUntilAnItemIsChosen) {
  set_hold_modals(true);
  std::atomic<std::uint32_t> chosen{1};
  std::atomic<int> command{0};
  UiThread ui([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 1) chosen = track_menu(m.hwnd, kTrayMenu, {10, 10});
    if (m.id == WM_USER + 2) return 7;
    if (m.id == WM_COMMAND) command = static_cast<int>(m.wparam);
    return default_window_proc(m);
  });
  post(ui.hwnd(), WM_USER + 1);
  auto open = wait_for_open_modal(std::chrono::seconds(10));
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->kind, OpenModal::Kind::menu);
  // The open menu's loop still serves sends to its owner.
  EXPECT_EQ(send(ui.hwnd(), WM_USER + 2).value, 7);
  answer_open_modal(40006);
  ASSERT_TRUE(wait_until([&] { return command.load() == 40006; }));
  EXPECT_EQ(chosen.load(), 40006u);
  set_hold_modals(false);
}

TEST(Tray, IconBalloonAndEventsReachTheCallbackMessage) {
  constexpr std::uint32_t kTrayNotify = WM_USER + 107;
  std::vector<std::pair<WParam, LParam>> events;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == kTrayNotify) events.emplace_back(m.wparam, m.lparam);
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h, "Tolvane");
  std::size_t mark = journal_mark();
  ASSERT_TRUE(tray_add({w, 103, "103", kTrayNotify, "Tolvane,软件反馈:"}));
  // A second add with the same window and id is refused, and nothing is journaled for it.
  EXPECT_FALSE(tray_add({w, 103, "103", kTrayNotify, "again"}));
  ASSERT_TRUE(tray_modify(w, 103, std::nullopt, Balloon{"交易提醒：", "EURUSD 1.1000", 3000}));
  ASSERT_TRUE(tray_modify(w, 103, std::nullopt, Balloon{"价格提醒：", "新的", 0}));
  // The second balloon replaces the first, and its zero time still shows.
  EXPECT_EQ(shown_balloon()->balloon.title, "价格提醒：");  // replaced
  // Mouse events come as the callback message, with the icon id in wparam and the mouse message in
  // lparam.
  EXPECT_TRUE(tray_mouse_event(w, 103, WM_RBUTTONDOWN));
  EXPECT_TRUE(tray_click_balloon());
  EXPECT_FALSE(tray_click_balloon());  // clicking closed it
  // Both events are posted, so they reach the handler only after pump().
  pump();
  EXPECT_EQ(events, (std::vector<std::pair<WParam, LParam>>{{103, WM_RBUTTONDOWN}, {103, NIN_BALLOONUSERCLICK}}));
  ASSERT_TRUE(tray_delete(w, 103));
  EXPECT_FALSE(tray_delete(w, 103));
  EXPECT_EQ(journal_lines(mark),
            (std::vector<std::string>{"tray-add: Tolvane,软件反馈:", "balloon: 交易提醒： | EURUSD 1.1000",
                                      "balloon: 价格提醒： | 新的", "tray-remove: Tolvane,软件反馈:"}));
  destroy_window(w);
}

TEST(Tray, DestroyingTheOwnerRemovesItsIcon) {
  FnHandler h([](const Message& m) -> LResult { return default_window_proc(m); });
  Hwnd w = make_window(&h);
  ASSERT_TRUE(tray_add({w, 1, "i", WM_USER, "tip"}));
  std::size_t mark = journal_mark();
  destroy_window(w);
  // The icon goes with its owner, and the removal is journaled once.
  EXPECT_FALSE(tray_icon(w, 1).has_value());
  EXPECT_EQ(count_journal("tray-remove: tip", mark), 1);
}

TEST(HotKey, RegistrationFailsWhenTakenAndAPressIsPostedAsHotKey) {
  std::vector<WParam> got;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_HOTKEY) got.push_back(m.wparam);
    return default_window_proc(m);
  });
  Hwnd a = make_window(&h);
  Hwnd b = make_window(&h);
  ASSERT_TRUE(register_hotkey(a, 1001, MOD_ALT, 'S'));
  // Lower case 's' is taken as the same key as 'S', so window b cannot register it.
  EXPECT_FALSE(register_hotkey(b, 1, MOD_ALT, 's'));
  // Marks the key as taken without a window holding it. Passing false below frees it again.
  mark_hotkey_taken(MOD_CONTROL, 'Q');
  EXPECT_FALSE(register_hotkey(b, 2, MOD_CONTROL, 'Q'));
  mark_hotkey_taken(MOD_CONTROL, 'Q', false);
  EXPECT_TRUE(press_hotkey(MOD_ALT, 'S'));
  pump();
  EXPECT_EQ(got, std::vector<WParam>{1001});
  destroy_window(a);
  // Destroying the window released its hot key, so the press finds nothing and window b can take
  // the key.
  EXPECT_FALSE(press_hotkey(MOD_ALT, 'S'));  // released with its window
  EXPECT_TRUE(register_hotkey(b, 1, MOD_ALT, 'S'));
  destroy_window(b);
}

TEST(Clipboard, TextRoundTripsAndIsJournaled) {
  std::size_t mark = journal_mark();
  set_clipboard_text("欧元兑美元 1.1000");
  EXPECT_EQ(clipboard_text(), "欧元兑美元 1.1000");
  EXPECT_EQ(journal_lines(mark), std::vector<std::string>{"clipboard: 欧元兑美元 1.1000"});
}

TEST(Journal, ObserversAndWaitsSeeLinesFromOtherThreadsAndBreaksStayOnOneLine) {
  std::size_t mark = journal_mark();
  std::atomic<int> observed{0};
  std::size_t id = add_journal_observer([&](std::size_t, const std::string& line) {
    // Counts only sound lines, so lines journaled by other threads at the same time do not change
    // the total.
    if (line.rfind("sound: ", 0) == 0) ++observed;
  });
  std::thread t([] { journal("sound", "109"); });
  auto found = wait_for_journal("sound: 109", std::chrono::seconds(10), mark);
  t.join();
  remove_journal_observer(id);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(observed.load(), 1);
  journal("speech", "第一行\n第二行");
  // journal_mark() - 1 reads back just the newest line. The line break is written as backslash-n,
  // so the entry stays on one line.
  EXPECT_EQ(journal_lines(journal_mark() - 1), std::vector<std::string>{"speech: 第一行\\n第二行"});
  EXPECT_FALSE(wait_for_journal("never written", std::chrono::milliseconds(20), mark).has_value());
}

TEST(Journal, LinesGoToTheFileNamedByTheEnvironment) {
  std::string path = ::testing::TempDir() + "/desktop_journal_" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
  ::setenv("TOLVANE_JOURNAL", path.c_str(), 1);
  set_journal_file("");  // choose the sink again
  journal("navigate", "info/fastnews.html");
  journal("balloon", "标题 | 正文");
  ::unsetenv("TOLVANE_JOURNAL");
  // Choosing the sink again after the variable is unset stops writing to the file before it is
  // read and removed.
  set_journal_file("");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Each line is written as the tag, a colon and a space, then the text and a newline.
  EXPECT_EQ(text.str(), "navigate: info/fastnews.html\nballoon: 标题 | 正文\n");
  std::remove(path.c_str());
}

}  // namespace
