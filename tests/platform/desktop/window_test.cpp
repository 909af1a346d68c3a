// Windows: creation and destruction order, classes, geometry, show states,
// focus, children, finding, and foreign handles with and without a router.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote_router.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

TEST(Window, CreateDeliversCreationInsideAndDestroyEndsWithTheFinalMessage) {
  std::vector<std::string> log;
  FnHandler child([&](const Message& m) -> LResult {
    if (m.id == WM_DESTROY) log.push_back("child-destroy");
    return default_window_proc(m);
  });
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_CREATE) {
      // WM_CREATE carries the CreateWindowParams as its payload, so the title can be read during
      // creation; "?" records a missing payload.
      auto* params = m.payload.get<CreateWindowParams>();
      log.push_back("create:" + (params ? params->title : std::string("?")));
    }
    if (m.id == WM_DESTROY) log.push_back("destroy");
    if (m.id == WM_NCDESTROY) log.push_back("ncdestroy");
    return default_window_proc(m);
  });
  h.on_final = [&](Hwnd) { log.push_back("final"); };
  Hwnd w = make_window(&h, "Tolvane");
  ASSERT_NE(w, 0u);
  // Creation is delivered inside make_window, before it returns.
  EXPECT_EQ(log, std::vector<std::string>{"create:Tolvane"});
  CreateWindowParams cp;
  cp.class_name = "Child";
  cp.style = WS_CHILD | WS_VISIBLE;
  cp.parent = w;
  cp.control_id = 7;
  cp.rect = Rect::from_size(10, 10, 50, 20);
  Hwnd c = create_window(cp, &child);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(child_by_control_id(w, 7), c);
  EXPECT_EQ(window_process_id(w), this_process_id());
  // The process id sits in the handle's upper 32 bits; the foreign handles below rely on this.
  EXPECT_EQ(w >> 32, this_process_id());

  EXPECT_TRUE(destroy_window(w));
  // Order on destroy: the parent's WM_DESTROY, then each child's, then the parent's WM_NCDESTROY,
  // and on_final comes last.
  EXPECT_EQ(log,
            (std::vector<std::string>{"create:Tolvane", "destroy", "child-destroy", "ncdestroy", "final"}));
  EXPECT_FALSE(is_window(w));
  EXPECT_FALSE(is_window(c));
  // A second destroy of the same handle returns false.
  EXPECT_FALSE(destroy_window(w));
}

TEST(Window, CreationAnsweredMinusOneFails) {
  bool final_called = false;
  FnHandler h([](const Message& m) -> LResult { return m.id == WM_CREATE ? -1 : default_window_proc(m); });
  h.on_final = [&](Hwnd) { final_called = true; };
  // Answering -1 to WM_CREATE makes creation return 0, yet on_final still runs, so the handler's
  // cleanup runs on failure too.
  EXPECT_EQ(make_window(&h), 0u);
  EXPECT_TRUE(final_called);
}

TEST(Window, ASecondClassRegistrationKeepsTheFirst) {
  // The class registry lasts for the whole process, so each repeated run needs a name that has not
  // been registered yet.
  static int run = 0;  // a fresh name for each repetition of the test
  std::string name = "MenuWndTest" + std::to_string(run++);
  EXPECT_TRUE(register_class({name, 0}));
  EXPECT_FALSE(register_class({name, CS_DBLCLKS}));
  // The rejected second registration leaves the first class_style (0) in place.
  EXPECT_EQ(find_class(name)->class_style, 0u);
}

TEST(Window, GeometryFrameAndPointConversion) {
  FnHandler framed([](const Message& m) -> LResult { return default_window_proc(m); });
  FnHandler borderless([](const Message& m) -> LResult {
    if (m.id == WM_NCCALCSIZE) return 0;  // no frame, as skinned windows answer
    return default_window_proc(m);
  });
  Hwnd a = make_window(&framed, "a", WS_OVERLAPPEDWINDOW, Rect::from_size(100, 50, 400, 300));
  Hwnd b = make_window(&borderless, "b", WS_OVERLAPPEDWINDOW, Rect::from_size(100, 50, 400, 300));
  // Without the handler's override, the client area loses kFrameWidth on every side and
  // kCaptionHeight at the top.
  EXPECT_EQ(client_rect(a), (Rect{0, 0, 400 - 2 * kFrameWidth, 300 - 2 * kFrameWidth - kCaptionHeight}));
  EXPECT_EQ(client_to_screen(a, {0, 0}), (Point{100 + kFrameWidth, 50 + kFrameWidth + kCaptionHeight}));
  // Answering 0 to WM_NCCALCSIZE makes the client area the whole window, so converting a point is
  // a plain shift by the window origin: (5, 6) becomes (105, 56).
  EXPECT_EQ(client_rect(b), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(client_to_screen(b, {5, 6}), (Point{105, 56}));
  EXPECT_EQ(screen_to_client(b, {105, 56}), (Point{5, 6}));
  destroy_window(a);
  destroy_window(b);
}

TEST(Window, CentreAndMaximiseUseTheWorkAreaOfTheMonitor) {
  std::vector<WParam> sizes;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_NCCALCSIZE) return 0;
    if (m.id == WM_SIZE) sizes.push_back(m.wparam);
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h, "Tolvane", WS_POPUP, Rect::from_size(0, 0, 1024, 744));
  ASSERT_TRUE(center_window(w));
  // Centring in the 1920x1040 work area: (1920 - 1024) / 2 = 448 and (1040 - 744) / 2 = 148.
  EXPECT_EQ(window_rect(w), Rect::from_size(448, 148, 1024, 744));  // 1920x1040 work area
  show_window(w, ShowCommand::show_maximized);
  EXPECT_TRUE(is_maximized(w));
  EXPECT_EQ(window_rect(w), (Rect{0, 0, 1920, 1040}));
  show_window(w, ShowCommand::minimize);
  EXPECT_TRUE(is_minimized(w));
  show_window(w, ShowCommand::restore);  // back to maximised
  show_window(w, ShowCommand::restore);  // back to normal
  EXPECT_EQ(window_rect(w), Rect::from_size(448, 148, 1024, 744));
  // center_window only moves the window, so it sends no WM_SIZE; each show command below sends
  // exactly one.
  EXPECT_EQ(sizes, (std::vector<WParam>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));

  set_monitors({Monitor{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, true},
                Monitor{{1280, 0, 3200, 1080}, {1280, 0, 3200, 1040}, false}});
  move_window(w, Rect::from_size(2000, 100, 200, 100));
  // The window's left edge at x 2000 lies on the second monitor, so its work area applies.
  EXPECT_EQ(work_area(w), (Rect{1280, 0, 3200, 1040}));
  EXPECT_EQ(work_area(0), (Rect{0, 0, 1280, 984}));
  set_monitors({});
  destroy_window(w);
}

TEST(Window, ShowAndHideAreJournaledWithTitleOrSkin) {
  FnHandler h([](const Message& m) -> LResult { return default_window_proc(m); });
  std::size_t mark = journal_mark();
  Hwnd w = make_window(&h, "Tolvane");
  set_window_skin(w, "UISkin_main.xml");
  show_window(w, ShowCommand::show_normal);
  show_window(w, ShowCommand::show);  // already visible: no second line
  show_window(w, ShowCommand::hide);
  auto lines = journal_lines(mark);
  // Shown and hidden lines name the title and, in brackets, the skin.
  EXPECT_EQ(lines, (std::vector<std::string>{"window-shown: Tolvane [UISkin_main.xml]",
                                             "window-hidden: Tolvane [UISkin_main.xml]"}));
  destroy_window(w);
}

TEST(Window, FocusMovesWithKillAndSetFocusMessages) {
  std::vector<std::string> log;
  auto logger = [&](const char* name) {
    // name is captured by value, because the returned lambda outlives this call of logger; log is
    // captured by reference.
    return [&, name](const Message& m) -> LResult {
      if (m.id == WM_SETFOCUS) log.push_back(std::string(name) + "+");
      if (m.id == WM_KILLFOCUS) log.push_back(std::string(name) + "-");
      return default_window_proc(m);
    };
  };
  FnHandler ha(logger("a")), hb(logger("b"));
  Hwnd a = make_window(&ha, "a", WS_POPUP | WS_VISIBLE);
  Hwnd b = make_window(&hb, "b", WS_POPUP | WS_VISIBLE);
  set_focus(a);
  set_focus(b);
  EXPECT_EQ(focus_window(), b);
  EXPECT_EQ(active_window(), b);
  EXPECT_EQ(foreground_window(), b);
  show_window(b, ShowCommand::hide);  // hiding the focus window takes the focus away
  EXPECT_EQ(focus_window(), 0u);
  // Setting the focus on b first takes it from a, and hiding b removes it, with no window
  // receiving focus after that.
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-"}));
  destroy_window(a);
  destroy_window(b);
}

TEST(Window, SystemCommandsMinimiseMaximiseAndClose) {
  bool destroyed = false;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_DESTROY) destroyed = true;
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h, "w", WS_POPUP | WS_VISIBLE);
  send(w, WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(is_minimized(w));
  send(w, WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(is_minimized(w));
  // SC_CLOSE passes through default_window_proc and destroys the window, so the test does not
  // destroy it again.
  send(w, WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_TRUE(destroyed);
}

TEST(Window, FindWindowByClassAndTitleAfterAHandle) {
  FnHandler h([](const Message& m) -> LResult { return default_window_proc(m); });
  CreateWindowParams p;
  p.class_name = "FindMe";
  p.title = "Tolvane";
  Hwnd a = create_window(p, &h);
  Hwnd b = create_window(p, &h);
  p.title = "other";
  Hwnd c = create_window(p, &h);
  EXPECT_EQ(find_window("FindMe", "Tolvane"), a);
  // Passing a handle continues the search after it; once b has been passed, there are no more
  // matches.
  EXPECT_EQ(find_window("FindMe", "Tolvane", a), b);
  EXPECT_EQ(find_window("FindMe", "Tolvane", b), 0u);
  // An empty class name matches windows of any class.
  EXPECT_EQ(find_window("", "other"), c);
  for (Hwnd x : {a, b, c}) destroy_window(x);
}

// A router that records what reaches it.
class RecordingRouter : public RemoteRouter {
 public:
  bool post(const Message& msg) override {
    posted.push_back(msg);
    return true;
  }
  // Answers with twice the wparam: sending 21 returns 42.
  SendResult send(const Message& msg, std::optional<std::chrono::milliseconds>) override {
    return {SendResult::Status::ok, static_cast<LResult>(msg.wparam) * 2};
  }
  bool exists(Hwnd h) override { return h == foreign; }
  std::optional<std::string> title(Hwnd h) override {
    return h == foreign ? std::optional<std::string>("MetaTrader") : std::nullopt;
  }
  std::optional<std::string> class_name(Hwnd) override { return "Terminal"; }
  // Reads the process id from the handle's upper 32 bits, as local handles do.
  std::optional<std::uint32_t> process_id(Hwnd h) override { return static_cast<std::uint32_t>(h >> 32); }
  std::optional<bool> visible(Hwnd) override { return true; }
  std::vector<ChildWindow> children(Hwnd) override { return {{foreign + 1, 0xE81E}}; }
  Hwnd find_top_level(Hwnd after, const std::string& cls, const std::string&) override {
    // Matches only the first call of a search (after == 0), so a search for "Terminal" yields one
    // window.
    return (after == 0 && cls == "Terminal") ? foreign : 0;
  }
  // Another process's id goes in the upper bits, so calls on this handle leave the local window
  // table and go to the router.
  Hwnd foreign = (static_cast<Hwnd>(this_process_id() + 1) << 32) | 5;
  std::vector<Message> posted;
};

TEST(Window, ForeignHandlesAreGoneWithoutARouterAndRoutedWithOne) {
  Hwnd foreign = (static_cast<Hwnd>(this_process_id() + 1) << 32) | 5;
  // Without a router, a foreign handle behaves like a handle that no longer exists: post fails,
  // send reports gone, and queries come back empty.
  set_remote_router(nullptr);
  EXPECT_FALSE(post(foreign, WM_CLOSE));
  EXPECT_EQ(send(foreign, WM_CLOSE).status, SendResult::Status::gone);
  EXPECT_EQ(window_title(foreign), "");
  EXPECT_FALSE(is_window(foreign));
  EXPECT_TRUE(child_windows(foreign).empty());

  RecordingRouter router;
  set_remote_router(&router);
  // The payload travels with the message to the router unchanged.
  EXPECT_TRUE(post(foreign, WM_CLOSE, 0, 0, Payload::from_text("x")));
  ASSERT_EQ(router.posted.size(), 1u);
  EXPECT_EQ(*router.posted[0].payload.text(), "x");
  EXPECT_EQ(send(foreign, WM_USER, 21).value, 42);
  EXPECT_EQ(window_title(foreign), "MetaTrader");
  EXPECT_EQ(window_process_id(foreign), this_process_id() + 1);
  EXPECT_TRUE(is_visible(foreign));
  ASSERT_EQ(child_windows(foreign).size(), 1u);
  EXPECT_EQ(child_windows(foreign)[0].control_id, 0xE81E);
  EXPECT_EQ(find_window("Terminal", ""), foreign);  // no local match: continues into other processes
  set_remote_router(nullptr);
}

TEST(Window, LocalAccessSendsFromANonUiThreadAndEnumerates) {
  UiThread ui([](const Message& m) -> LResult {
    if (m.id == WM_USER + 9) return m.payload.text() ? static_cast<LResult>(m.payload.text()->size()) : -1;
    return default_window_proc(m);
  });
  std::thread socket_thread([&] {
    // send_local runs on a thread with no window, yet the handler runs on the UI thread's loop and
    // returns the text length: 5 for "hello".
    SendResult r = send_local(Message{ui.hwnd(), WM_USER + 9, 0, 0, Payload::from_text("hello")});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, 5);
  });
  socket_thread.join();
  auto info = local_window_info(ui.hwnd());
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->title, "ui-thread");
  EXPECT_EQ(info->thread, ui.tid());
  bool listed = false;
  for (auto& w : local_top_level_windows()) listed = listed || w.hwnd == ui.hwnd();
  EXPECT_TRUE(listed);
}

}  // namespace
