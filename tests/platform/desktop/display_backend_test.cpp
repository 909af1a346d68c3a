// The display seam: the runtime tells the backend what it shows, asks it for
// grabs and the clipboard, and its loop serves the backend's descriptor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/modal_presenter.h"
#include "platform/desktop/text_input.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

// A backend whose "connection" is a pipe: a byte written there is an event.
struct PipeBackend : DisplayBackend {
  // fds[0] is the read end the runtime's loop waits on; the test writes "events" into fds[1].
  int fds[2] = {-1, -1};
  std::vector<std::string> seen;
  // Counts the calls the runtime's loop makes to dispatch_events.
  std::atomic<int> dispatched{0};
  bool refuse_grabs = false;
  bool windows_seen = false;
  bool notifications = false;
  std::vector<std::string> balloons;
  // While unset, clipboard_text falls back to the runtime's own text; once set, the other
  // program's text wins.
  std::optional<std::string> foreign_clipboard;
  PipeBackend() { EXPECT_EQ(::pipe(fds), 0); }
  ~PipeBackend() override {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  std::string_view name() const override { return "pipe"; }
  void window_visibility(Hwnd, bool visible) override { seen.push_back(visible ? "shown" : "hidden"); }
  void window_title(Hwnd, std::string_view title) override { seen.push_back("title " + std::string(title)); }
  void window_destroyed(Hwnd) override { seen.push_back("destroyed"); }
  // A refused grab makes register_hotkey report the key as taken.
  bool grab_hotkey(std::uint32_t, std::uint32_t) override { return !refuse_grabs; }
  std::optional<std::string> clipboard_get() override { return foreign_clipboard; }
  bool shows_windows() const override { return windows_seen; }
  // Every balloon is recorded. The return value says whether the desktop's notifications showed
  // it; false sends it on to the modal presenter.
  bool balloon(const ShownBalloon& b) override {
    balloons.push_back(b.balloon.title);
    return notifications;
  }
  void balloon_closed() override { balloons.push_back("closed"); }
  // A fixed tray rectangle whose top, 1010, is the anchor the presenter's balloon reports.
  std::optional<Rect> tray_icon_rect(Hwnd, std::uint32_t) override { return Rect{1890, 1010, 1914, 1034}; }
  std::vector<std::pair<Hwnd, std::optional<Rect>>> carets;
  void text_caret(Hwnd hwnd, std::optional<Rect> caret) override { carets.emplace_back(hwnd, caret); }
  int event_fd() const override { return fds[0]; }
  // Reads one byte per call. A 'q' posts quit with code 7, which run() then returns.
  void dispatch_events() override {
    char c;
    if (::read(fds[0], &c, 1) == 1 && c == 'q') post_quit(7);
    ++dispatched;
  }
};

// Installs the backend for one test and puts headless back afterwards.
struct Installed {
  // Ownership passes to the runtime through the unique_ptr; the raw pointer is only used for
  // inspection while this backend is installed.
  PipeBackend* backend = new PipeBackend;
  Installed() { set_display_backend(std::unique_ptr<DisplayBackend>(backend)); }
  ~Installed() { set_display_backend(nullptr); }
};

TEST(DisplayBackend, HeadlessUnlessOneIsInstalled) {
  EXPECT_EQ(display_backend().name(), "headless");
  {
    Installed pipe;
    EXPECT_EQ(display_backend().name(), "pipe");
  }
  EXPECT_EQ(display_backend().name(), "headless");
}

TEST(DisplayBackend, SeesTopLevelWindowsAndTheJournalStaysTheSame) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h, "board");
  ASSERT_NE(w, 0u);
  std::size_t before = journal_lines().size();
  show_window(w, ShowCommand::show);
  set_window_title(w, "行情");
  show_window(w, ShowCommand::hide);
  destroy_window(w);
  // Each window call reaches the backend, in order.
  EXPECT_EQ(pipe.backend->seen, (std::vector<std::string>{"shown", "title 行情", "hidden", "destroyed"}));
  auto lines = journal_lines();
  // The four calls add only two journal lines, the first of them for the show, as without a
  // backend.
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_NE(lines[before].find("window-shown: board"), std::string::npos);
}

TEST(DisplayBackend, AGrabRefusedByTheDisplayIsATakenHotKey) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h);
  pipe.backend->refuse_grabs = true;
  EXPECT_FALSE(register_hotkey(w, 1, MOD_ALT, 'S'));
  pipe.backend->refuse_grabs = false;
  EXPECT_TRUE(register_hotkey(w, 1, MOD_ALT, 'S'));
  destroy_window(w);
}

TEST(DisplayBackend, ClipboardOfAnotherProgramIsRead) {
  Installed pipe;
  set_clipboard_text("ours");
  EXPECT_EQ(clipboard_text(), "ours");
  pipe.backend->foreign_clipboard = "粘贴";
  EXPECT_EQ(clipboard_text(), "粘贴");
}

TEST(DisplayBackend, TextCaretsReachTheDisplayInTheirTopLevelWindowsOwnSpaceOncePerChange) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  // The caption gives the client area an offset from the window's own origin.
  const Hwnd dialog = make_window(&h, "对话", WS_POPUP | WS_CAPTION | WS_SYSMENU);
  CreateWindowParams child;
  child.class_name = "TestChild";
  child.style = WS_CHILD | WS_VISIBLE;
  child.rect = Rect::from_size(40, 30, 100, 50);
  child.parent = dialog;
  const Hwnd pane = create_window(child, &h);
  ASSERT_NE(pane, 0u);
  // The client origin in window coordinates; carets are reported in this space.
  const Point frame = client_to_window(dialog, {0, 0});
  ASSERT_GT(frame.y, 0) << "a captioned window's client area lies below its caption";

  set_text_caret(dialog, Rect{10, 20, 11, 36});
  set_text_caret(dialog, Rect{10, 20, 11, 36});  // the same caret again: nothing new to tell
  // The pane's caret is moved by the pane's offset (40, 30) to (45, 35, 46, 51) in the dialog's
  // client area. It is then reported against the top-level dialog.
  set_text_caret(pane, Rect{5, 5, 6, 21});
  clear_text_caret(pane);
  clear_text_caret(dialog);  // already cleared through its child
  const Rect first = Rect{10, 20, 11, 36}.offset(frame.x, frame.y);
  const Rect second = Rect{45, 35, 46, 51}.offset(frame.x, frame.y);
  // Three reports in all: the repeated caret adds nothing, the child's caret belongs to the
  // dialog, and only one clear is sent.
  EXPECT_EQ(pipe.backend->carets, (std::vector<std::pair<Hwnd, std::optional<Rect>>>{
                                      {dialog, first}, {dialog, second}, {dialog, std::nullopt}}));
  EXPECT_FALSE(text_caret(dialog));
  // An over-the-spot input method draws under the caret, not over the text.
  EXPECT_EQ(input_spot(first), (Point{first.left, first.bottom}));
  destroy_window(dialog);
}

TEST(DisplayBackend, TheLoopServesTheDisplayDescriptorWhileIdle) {
  Installed pipe;
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h);  // makes this the display's thread
  ASSERT_NE(w, 0u);
  // Writes an ordinary event byte, then the quit byte, while run() on this thread waits on the
  // descriptor.
  std::thread events([fd = pipe.backend->fds[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::write(fd, "e", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::write(fd, "q", 1), 1);
  });
  EXPECT_EQ(run(), 7);
  events.join();
  // Two bytes written give two dispatches.
  EXPECT_EQ(pipe.backend->dispatched.load(), 2);
  destroy_window(w);
}

// A person answering boxes and menus shown as windows.
struct FakePresenter : ModalPresenter {
  std::vector<std::string> seen;
  // Always answers No, so a box shown to the person is told apart from the headless Yes.
  std::optional<int> show_box(Hwnd, std::string_view text, std::string_view, BoxButtons) override {
    seen.push_back("box " + std::string(text));
    return IDNO;
  }
  std::uint32_t show_menu(Hwnd, const std::vector<MenuItem>& items, Point at) override {
    seen.push_back("menu at " + std::to_string(at.x) + "," + std::to_string(at.y));
    // Always picks the last item, here "退出" with id 2.
    return items.back().id;
  }
  void show_balloon(const ShownBalloon& b, std::optional<Rect> anchor) override {
    seen.push_back("balloon " + b.balloon.title + (anchor ? " above " + std::to_string(anchor->top) : ""));
  }
  void hide_balloon() override { seen.push_back("balloon hidden"); }
};

TEST(DisplayBackend, OnASeenDisplayBoxesMenusAndBalloonsAreShownUnlessAnswersAreQueued) {
  Installed pipe;
  FakePresenter person;
  set_modal_presenter(&person);
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  Hwnd w = make_window(&h);
  const std::vector<MenuItem> items = {MenuItem::item(1, "关于"), MenuItem::sep(), MenuItem::item(2, "退出")};

  // Not seen: the headless answers, the person is not asked.
  EXPECT_EQ(message_box(w, "保存吗？", "提示", BoxButtons::yes_no), IDYES);
  EXPECT_TRUE(person.seen.empty());

  // Once the backend shows windows, boxes and menus go to the presenter.
  pipe.backend->windows_seen = true;
  std::size_t mark = journal_mark();
  EXPECT_EQ(message_box(w, "保存吗？", "提示", BoxButtons::yes_no), IDNO);
  EXPECT_EQ(track_menu(w, items, {50, 60}, {true}), 2u);
  // Queued answers are used before the presenter is asked, so the person sees only the first box
  // and the first menu.
  queue_box_answer(IDYES);
  queue_menu_choice(0, "关于");
  EXPECT_EQ(message_box(w, "再问", "提示", BoxButtons::yes_no), IDYES) << "a queued answer wins";
  EXPECT_EQ(track_menu(w, items, {0, 0}, {true}), 1u);
  EXPECT_EQ(person.seen, (std::vector<std::string>{"box 保存吗？", "menu at 50,60"}));
  // The journal says the same as headless, with the person's answers.
  EXPECT_EQ(count_journal("box: 提示 | 保存吗？ | 否", mark), 1);
  // The menu's journal line lists the items, with "-" for the separator, and then the choice.
  EXPECT_EQ(count_journal("menu: 关于 | - | 退出 -> 退出", mark), 1);

  // Balloons: the desktop's notifications first, else the pop-up above the icon.
  ASSERT_TRUE(tray_add(TrayIcon{w, 7, "103", WM_USER + 9, "提示"}));
  person.seen.clear();
  pipe.backend->notifications = true;
  // With notifications on, the desktop shows the balloon and the presenter is not asked.
  tray_modify(w, 7, std::nullopt, Balloon{"通知", "正文", 0});
  EXPECT_TRUE(person.seen.empty());
  pipe.backend->notifications = false;
  // With notifications off, the presenter shows the balloon above the tray rectangle's top.
  tray_modify(w, 7, std::nullopt, Balloon{"弹出", "正文", 0});
  // Deleting the icon hides the presenter's balloon and tells the backend it closed.
  tray_delete(w, 7);
  EXPECT_EQ(person.seen, (std::vector<std::string>{"balloon 弹出 above 1010", "balloon hidden"}));
  // The backend is offered every balloon, whoever ends up showing it.
  EXPECT_EQ(pipe.backend->balloons, (std::vector<std::string>{"通知", "弹出", "closed"}));
  set_modal_presenter(nullptr);
  destroy_window(w);
}

TEST(DisplayBackend, TheRuntimesOwnBoxAndMenuWindowsAreNotJournaled) {
  FnHandler h([](const Message& m) { return default_window_proc(m); });
  CreateWindowParams p;
  // The runtime's own menu window class; no backend is installed in this test.
  p.class_name = "#32768";
  p.style = WS_POPUP;
  std::size_t mark = journal_mark();
  Hwnd w = create_window(p, &h);
  show_window(w, ShowCommand::show);
  show_window(w, ShowCommand::hide);
  destroy_window(w);
  // Showing and hiding this window writes nothing to the journal.
  EXPECT_TRUE(journal_lines(mark).empty());
}

}  // namespace
