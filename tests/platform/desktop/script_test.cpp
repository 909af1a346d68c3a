// The scripted run: answers for boxes, clicks through the control hooks,
// waits on the journal, failures that end the loop with a non-zero code.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/app_identity.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

// Stands in for the skin kit: one window built from "login.xml" with a
// button "ButtonGuest" at a known place; a click is injected as real input.
class FakeKit : public ControlHooks {
 public:
  // Only the skin name "login.xml" resolves, to the handle SetUp stores in window; any other name
  // yields 0, which the script runner treats as a window that has not appeared, as the
  // resolve-limit test shows.
  Hwnd find_skin_window(std::string_view skin) override { return skin == "login.xml" ? window : 0; }
  // The click is injected at the button's centre in client coordinates, so the window's own
  // handler receives a real WM_LBUTTONUP and writes the journal line the script waits for. Any
  // name but ButtonGuest returns false, which the runner reports as "no control <name> in <skin>".
  bool click_control(Hwnd hwnd, std::string_view name) override {
    if (name != "ButtonGuest") return false;
    return inject_click(hwnd, button.center());
  }
  // Same path as click_control with the right button, so the handler sees WM_RBUTTONUP and
  // journals "right-clicked ButtonGuest".
  bool right_click_control(Hwnd hwnd, std::string_view name) override {
    if (name != "ButtonGuest") return false;
    return inject_click(hwnd, button.center(), MouseButton::right);
  }
  // Only "EditUser" accepts text; the characters go to the window as input, and the handler
  // collects them from WM_CHAR into typed_.
  bool type_into_control(Hwnd hwnd, std::string_view name, std::string_view text) override {
    if (name != "EditUser") return false;
    return inject_text(hwnd, text);
  }
  // A fixed tree; the runner journals each entry between "dump: begin <skin>" and "dump: end
  // <skin>", and the second test checks that order.
  std::vector<std::string> dump_controls(Hwnd) override {
    return {"VerticalLayout", "  Button ButtonGuest '游客' visible enabled"};
  }
  // Always fails, with the target file named in the error text.
  bool snapshot(Hwnd, const std::string& file, std::string& error) override {
    error = "snapshot: cannot write " + file;
    return false;
  }
  // Filled in by SetUp; while it is 0, even "login.xml" resolves to no window.
  Hwnd window = 0;
  // Client coordinates of ButtonGuest: left 20, top 200, 80 wide and 30 high, so its centre is
  // (60, 215). handler_ hit-tests clicks against this same rectangle, so moving it moves both the
  // injection point and the hit area.
  Rect button = Rect::from_size(20, 200, 80, 30);
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers queued by an earlier test's answer-box would otherwise be taken by the first message
    // box of this test.
    clear_modal_answers();
    window_ = make_window(&handler_, "", WS_POPUP | WS_VISIBLE, Rect::from_size(500, 300, 300, 260));
    set_window_skin(window_, "login.xml");
    kit_.window = window_;
    // The hooks are registered globally; TearDown clears them before destroying the window, so the
    // registration never outlives the window it points at.
    set_control_hooks(&kit_);
  }
  void TearDown() override {
    set_control_hooks(nullptr);
    destroy_window(window_);
  }

  std::string typed_;
  // Turns input into journal lines that scripts wait on. WM_USER + 1 opens an OK/Cancel box and
  // journals "kept" when it returns IDCANCEL and "deleted" for any other answer.
  FnHandler handler_{[this](const Message& m) -> LResult {
    if (m.id == WM_LBUTTONUP && kit_.button.contains({point_x(m.lparam), point_y(m.lparam)}))
      journal("test", "clicked ButtonGuest");
    if (m.id == WM_RBUTTONUP && kit_.button.contains({point_x(m.lparam), point_y(m.lparam)}))
      journal("test", "right-clicked ButtonGuest");
    // wparam is cut to a char; the script's "key ... return" arrives here as '\r', which is why
    // the second test expects "abc\r".
    if (m.id == WM_CHAR) typed_ += static_cast<char>(m.wparam);
    if (m.id == WM_USER + 1) {
      int answer = message_box(m.hwnd, "请确定要删除这条提醒吗？", "提醒", BoxButtons::ok_cancel);
      journal("test", answer == IDCANCEL ? "kept" : "deleted");
    }
    return default_window_proc(m);
  }};
  FakeKit kit_;
  Hwnd window_ = 0;
};

TEST_F(ScriptTest, AnswersTheNextBoxAndWaitsForTheResult) {
  std::size_t mark = journal_mark();
  ASSERT_TRUE(
      start_script_text("# answer the delete question\n"
                        "answer-box 取消\n"
                        "wait-journal 10000 test: kept\n"
                        "quit 7\n"));
  // run() handles this message, and message_box takes the queued answer instead of waiting. That
  // answer maps to IDCANCEL, so the handler journals "kept", the wait is satisfied, and "quit 7"
  // ends the loop.
  post(window_, WM_USER + 1);  // the box comes after the answer was queued
  EXPECT_EQ(run(), 7);
  EXPECT_TRUE(find_journal("box: 提醒 | 请确定要删除这条提醒吗？ | 取消", mark).has_value());
  // run() returns the quit argument, while script_exit_code reports only the script's own status:
  // 0 here, 3 after a failure.
  EXPECT_EQ(script_exit_code(), 0);
}

TEST_F(ScriptTest, ClicksTypesAndDumpsThroughTheControlHooks) {
  std::size_t mark = journal_mark();
  ASSERT_TRUE(
      start_script_text("click login.xml ButtonGuest\n"
                        "wait-journal 10000 clicked ButtonGuest\n"
                        "right-click login.xml ButtonGuest\n"
                        "wait-journal 10000 right-clicked ButtonGuest\n"
                        "type login.xml EditUser abc\n"
                        "dump login.xml\n"
                        "key login.xml return\n"
                        "sleep 10\n"
                        "quit\n"));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(typed_, "abc\r");
  auto lines = journal_lines(mark);
  // at() gives a line's index, or lines.size() when the line is missing. As a result, each
  // EXPECT_LT also fails when its first line is absent.
  auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
  // The click line comes before the echo of the next command because wait-journal holds the script
  // until the handler has written it.
  EXPECT_LT(at("test: clicked ButtonGuest"), at("script: type login.xml EditUser abc"));
  EXPECT_LT(at("dump: begin login.xml"), at("dump:   Button ButtonGuest '游客' visible enabled"));
  // Comparing against lines.size() only checks that the end marker was journaled at all.
  EXPECT_NE(at("dump: end login.xml"), static_cast<long>(lines.size()));
}

TEST_F(ScriptTest, TheCursorFollowsInjectedMouseAndTheScriptPutsIt) {
  ASSERT_TRUE(start_script_text("click login.xml ButtonGuest\n"
                                "wait-journal 10000 clicked ButtonGuest\n"
                                "quit\n"));
  EXPECT_EQ(run(), 0);
  // The injected click moves the cursor: the button centre (60, 215) converted to screen
  // coordinates.
  EXPECT_EQ(cursor_position(), client_to_screen(window_, kit_.button.center()));
  EXPECT_TRUE(window_rect(window_).contains(cursor_position()));

  // The cursor command sets the position directly, and a negative coordinate is accepted.
  ASSERT_TRUE(start_script_text("cursor 10 -20\nquit\n"));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(cursor_position(), (Point{10, -20}));
  std::size_t mark = journal_mark();
  ASSERT_TRUE(start_script_text("cursor 10\n"));
  // A missing y coordinate is a usage failure, and failures end run() with 3.
  EXPECT_EQ(run(), 3);
  EXPECT_TRUE(find_journal("FAILED line 1: usage: cursor <x> <y>", mark).has_value());
  // Puts the cursor away so the position set here does not carry into later tests.
  set_cursor_position(kCursorNowhere);
}

TEST_F(ScriptTest, FailuresAreJournaledAndEndTheLoopWithANonZeroCode) {
  struct Case {
    const char* script;
    const char* why;
  };
  const Case cases[] = {
      {"click login.xml Missing\n", "FAILED line 1: no control Missing in login.xml"},
      {"right-click login.xml\n", "FAILED line 1: usage: right-click <skin> <control>"},
      {"\nwait-journal 30 never-written\n",
       "FAILED line 2: no journal line with 'never-written' within 30 ms"},
      {"launch rockets\n", "FAILED line 1: unknown command 'launch'"},
      {"answer-box maybe\n", "FAILED line 1: unknown button 'maybe'"},
  };
  for (const auto& c : cases) {
    std::size_t mark = journal_mark();
    ASSERT_TRUE(start_script_text(c.script));
    // Streaming the script into the failure message identifies which case failed.
    EXPECT_EQ(run(), 3) << c.script;
    EXPECT_EQ(script_exit_code(), 3);
    EXPECT_TRUE(find_journal(std::string("script: ") + c.why, mark).has_value()) << c.why;
  }
}

TEST_F(ScriptTest, AWindowThatNeverAppearsFailsAfterTheResolveLimit) {
  // With the clock frozen at 0, the runner's wait for the window advances only as the driver moves
  // it: at 50 ms per step, about 100 steps reach the 5 s limit.
  auto clock = std::make_shared<ManualClock>(0);
  set_timer_clock(clock);
  std::size_t mark = journal_mark();
  ASSERT_TRUE(start_script_text("dump PopPrice_UI.xml\n"));
  std::thread driver([&] {
    // Drive the clock until the script gave up (5 s of timer time).
    while (!find_journal("script: FAILED", mark)) {
      clock->advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // The loop runs on this thread; the driver thread only moves the clock and watches the journal,
  // and it stops once the failure line appears.
  EXPECT_EQ(run(), 3);
  driver.join();
  EXPECT_TRUE(find_journal("FAILED line 1: no window with skin PopPrice_UI.xml", mark).has_value());
  // Restores the real clock for later tests.
  set_timer_clock(nullptr);
}

TEST_F(ScriptTest, RunsTheFileNamedByTheEnvironment) {
  std::string path = ::testing::TempDir() + "/desktop_script.txt";
  std::ofstream(path) << "answer-box yes\nquit 0\n";
  set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
  ::setenv("TOLVANE_SCRIPT", path.c_str(), 1);
  EXPECT_TRUE(start_script_from_env());
  EXPECT_EQ(run(), 0);
  // The script's "answer-box yes" is still queued after it quits, so this box returns IDYES at
  // once.
  EXPECT_EQ(message_box(0, "t", "c", BoxButtons::yes_no), IDYES);
  ::unsetenv("TOLVANE_SCRIPT");
  // With the variable unset, there is no script to start and the call reports false.
  EXPECT_FALSE(start_script_from_env());
}

TEST(ScriptWithoutKit, ControlCommandsFailVisiblyWithoutHooks) {
  // This test has no fixture, so it clears the hooks itself; a control command then fails with its
  // own message instead of resolving a window.
  set_control_hooks(nullptr);
  std::size_t mark = journal_mark();
  ASSERT_TRUE(start_script_text("click login.xml ButtonGuest\n"));
  EXPECT_EQ(run(), 3);
  EXPECT_TRUE(find_journal("FAILED line 1: no control hooks registered", mark).has_value());
}

}  // namespace
