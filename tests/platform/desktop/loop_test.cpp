// Queues and loops: ordering, payloads, cross-thread sends, modal serving,
// destroyed targets, time limits, thread messages.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "test_support.h"

using namespace desktop_test;

namespace {

// Installs a manual timer clock that starts at 1000 for as long as the guard lives, and passes
// nullptr back on destruction so the clock does not outlive the test that made it.
struct ClockGuard {
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
  ClockGuard() { set_timer_clock(clock); }
  ~ClockGuard() { set_timer_clock(nullptr); }
};

// All three kinds are pending when the one pump starts: a send from another thread, a posted
// message and a due timer. The pump hands them out as sent, then posted, then WM_TIMER.
TEST(MessageLoop, SentBeforePostedBeforeTimerTicks) {
  ClockGuard guard;
  std::vector<std::string> order;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_TIMER) order.push_back("timer");
    if (m.id == WM_USER + 1) order.push_back("sent");
    if (m.id == WM_USER + 2) order.push_back("posted");
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(set_timer(w, 7, 10));
  // Moving the clock 20 past the 10 interval makes timer 7 due before anything is pumped.
  guard.clock->advance(20);
  ASSERT_TRUE(post(w, WM_USER + 2));
  // The send runs on its own thread because a same-thread send is a direct call that would never
  // queue. The sender stays blocked until pump() serves it.
  std::thread sender([w] { EXPECT_TRUE(send(w, WM_USER + 1).ok()); });
  ThreadId me = current_thread_id();
  // Waiting until the send is queued is what puts all three messages in the queue together.
  // Without it, pump() could finish before the send arrives and the order would not be tested.
  ASSERT_TRUE(wait_until([&] { return queue_depth(me).sent == 1; }));
  pump();
  sender.join();
  EXPECT_EQ(order, (std::vector<std::string>{"sent", "posted", "timer"}));
  destroy_window(w);
}

// Work cut into idle closures that ask for the next one: whatever is
// posted and every due timer run between two of them, and a closure for a
// window that went away is dropped.
TEST(MessageLoop, IdleClosuresComeAfterPostedMessagesAndDueTimers) {
  ClockGuard guard;
  std::vector<std::string> order;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_TIMER) order.push_back("timer");
    if (m.id == WM_USER + 2) order.push_back("posted");
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h);
  ASSERT_NE(w, 0u);
  int slices = 0;
  std::function<void()> slice = [&] {
    order.push_back("slice");
    // Only the first slice posts and moves the clock, so one posted message and one due timer are
    // waiting between the first and second slices.
    if (++slices == 1) {
      // Meanwhile a message comes and a timer falls due.
      ASSERT_TRUE(post(w, WM_USER + 2));
      guard.clock->advance(20);
    }
    // Re-queued only while fewer than three slices have run, so exactly three slices run and the
    // loop then goes idle.
    if (slices < 3) run_when_idle(w, slice);
  };
  ASSERT_TRUE(set_timer(w, 7, 10));
  ASSERT_TRUE(run_when_idle(w, slice));
  ASSERT_TRUE(post(w, WM_USER + 2));
  pump();
  // Trace: the message posted before pump() comes first, then slice 1. That slice's post and due
  // timer both run before slice 2, and slice 3 follows.
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "slice", "posted", "timer", "slice", "slice"}));

  bool ran = false;
  ASSERT_TRUE(run_when_idle(w, [&] { ran = true; }));
  // The window is destroyed before pump(), so its pending idle closure is dropped. Asking for a
  // closure on the dead handle then returns false.
  destroy_window(w);
  pump();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(run_when_idle(w, [] {}));
}

TEST(MessageLoop, PayloadsStayWithTheirMessagesUnderConcurrentPosts) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::mutex mu;
  std::map<int, std::vector<int>> seen;
  std::atomic<int> mismatches{0};
  std::atomic<int> total{0};
  UiThread ui([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 5) {
      const std::string* text = m.payload.text();
      int thread = static_cast<int>(m.lparam);
      int n = static_cast<int>(m.wparam);
      // Each poster puts its thread index in lparam and its counter in wparam, so the expected
      // text can be rebuilt from the message alone. A missing or different payload counts as a
      // mismatch.
      if (text == nullptr || *text != "t" + std::to_string(thread) + "-" + std::to_string(n)) ++mismatches;
      std::lock_guard lk(mu);
      seen[thread].push_back(n);
      ++total;
      return 0;
    }
    return default_window_proc(m);
  });
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int n = 0; n < kPerThread; ++n) {
        std::string text = "t";
        text += std::to_string(t);
        text += '-';
        text += std::to_string(n);
        ASSERT_TRUE(post(ui.hwnd(), WM_USER + 5, n, t, Payload::from_text(text)));
      }
    });
  for (auto& p : posters) p.join();
  // All posts are queued once the posters are joined. This waits for the UI thread to handle every
  // one of them.
  ASSERT_TRUE(wait_until([&] { return total.load() == kThreads * kPerThread; }));
  EXPECT_EQ(mismatches.load(), 0);
  std::lock_guard lk(mu);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
    // Only the order within each poster is checked. How the four posters interleave is left free.
    for (int n = 0; n < kPerThread; ++n) EXPECT_EQ(seen[t][n], n) << "thread " << t;
  }
}

TEST(MessageLoop, CrossThreadSendIsServedWhileTheOwnerSitsInAMessageBox) {
  // While modals are held, the box stays open until answer_open_modal answers it, so the test can
  // act while it is open.
  set_hold_modals(true);
  std::atomic<int> box_answer{0};
  std::atomic<int> ticks{0};
  UiThread ui([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 10) {
      // Timer 3 is set just before the box and killed after it, so any ticks counted must have
      // arrived while the box was open.
      set_timer(m.hwnd, 3, 5);
      box_answer = message_box(m.hwnd, "正文", "提醒", BoxButtons::ok_cancel);
      kill_timer(m.hwnd, 3);
      return 0;
    }
    if (m.id == WM_USER + 11) return 42 + static_cast<LResult>(m.wparam);
    if (m.id == WM_TIMER) ++ticks;
    return default_window_proc(m);
  });
  std::size_t mark = journal_mark();
  ASSERT_TRUE(post(ui.hwnd(), WM_USER + 10));
  auto open = wait_for_open_modal(std::chrono::seconds(10));
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->caption, "提醒");
  EXPECT_EQ(open->thread, ui.tid());

  // The box's own loop serves this send from the test thread. 42 plus wparam 8 gives 50.
  SendResult r = send(ui.hwnd(), WM_USER + 11, 8);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value, 50);
  EXPECT_TRUE(wait_until([&] { return ticks.load() > 0; }));  // timers run inside the box too

  ASSERT_TRUE(answer_open_modal(IDCANCEL));
  ASSERT_TRUE(wait_until([&] { return box_answer.load() != 0; }));
  EXPECT_EQ(box_answer.load(), IDCANCEL);
  // The journal line holds the caption, the text and the label of the button that answered.
  EXPECT_TRUE(find_journal("box: 提醒 | 正文 | 取消", mark).has_value());
  set_hold_modals(false);
}

TEST(MessageLoop, SendToADestroyedWindowAnswersGoneWithoutHanging) {
  std::atomic<bool> release{false};
  UiThread ui([&](const Message& m) -> LResult { return default_window_proc(m); });

  // A child of the UI thread that goes away while a send to it is queued.
  std::atomic<Hwnd> doomed{0};
  FnHandler child([](const Message& m) -> LResult { return m.id == WM_USER + 1 ? 1 : default_window_proc(m); });
  // The child is created by a closure on the UI thread, so the UI thread owns it and sends to it
  // must queue there.
  run_on_ui(ui.hwnd(), [&] { doomed = make_window(&child, "doomed"); });
  ASSERT_TRUE(wait_until([&] { return doomed != 0; }));

  std::atomic<bool> busy{false};
  // The closure keeps the UI thread busy until the send below is queued, then destroys the target.
  // The queued send therefore finds its window gone before it can be served.
  run_on_ui(ui.hwnd(), [&] {
    busy = true;
    wait_until([&] { return queue_depth(ui.tid()).sent == 1; });
    destroy_window(doomed);
    release = true;
  });
  ASSERT_TRUE(wait_until([&] { return busy.load(); }));
  // This send blocks until the window is destroyed under it. It returns gone instead of waiting
  // forever.
  SendResult queued = send(doomed, WM_USER + 1);
  EXPECT_EQ(queued.status, SendResult::Status::gone);
  EXPECT_TRUE(wait_until([&] { return release.load(); }));

  // Even with a 50 ms limit, the answer is gone and not timed_out, because the handle is already
  // dead.
  SendResult after = send(doomed, WM_USER + 1, 0, 0, {}, std::chrono::milliseconds(50));
  EXPECT_EQ(after.status, SendResult::Status::gone);
  EXPECT_FALSE(post(doomed, WM_USER + 1));
  EXPECT_FALSE(is_window(doomed));
}

TEST(MessageLoop, SendWithATimeLimitAnswersTimedOutWhenTheOwnerIsBusy) {
  std::atomic<bool> release{false};
  std::atomic<int> late_handled{0};
  std::atomic<bool> busy{false};
  UiThread ui([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 1) {
      busy = true;
      // The handler holds the UI thread until release is set, so no send can be served in the
      // meantime.
      wait_until([&] { return release.load(); });
      return 0;
    }
    if (m.id == WM_USER + 2) ++late_handled;
    return default_window_proc(m);
  });
  ASSERT_TRUE(post(ui.hwnd(), WM_USER + 1));
  ASSERT_TRUE(wait_until([&] { return busy.load(); }));
  // The 100 ms limit runs out while the owner is still busy, and the send is withdrawn.
  SendResult r = send(ui.hwnd(), WM_USER + 2, 0, 0, {}, std::chrono::milliseconds(100));
  EXPECT_EQ(r.status, SendResult::Status::timed_out);
  release = true;
  // The 10 second limit leaves room for the released UI thread to finish WM_USER + 1 and then
  // serve this send.
  SendResult ok = send(ui.hwnd(), WM_USER + 3, 0, 0, {}, std::chrono::seconds(10));
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(late_handled.load(), 0);  // a withdrawn send is never handled
}

TEST(MessageLoop, SendsBetweenTwoThreadsThatSendToEachOtherDoNotDeadlock) {
  UiThread b([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 1) {
      Hwnd back = static_cast<Hwnd>(m.wparam);
      // B's handler sends back to A while A is still blocked in its own send to B. A has to serve
      // incoming sends while it waits, or both threads would stop.
      return send(back, WM_USER + 2).value + 1;  // sends back while A waits for it
    }
    return default_window_proc(m);
  });
  UiThread a([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 2) return 10;
    if (m.id == WM_USER + 3) return send(b.hwnd(), WM_USER + 1, m.hwnd).value;
    return default_window_proc(m);
  });
  // Trace: A handles WM_USER + 3 by sending to B. B sends WM_USER + 2 back and gets 10, then adds
  // 1. The result, 11, comes back through both sends.
  SendResult r = send(a.hwnd(), WM_USER + 3);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value, 11);
}

TEST(MessageLoop, ThreadMessagesAndClosuresReachAGetMessageLoopInOrder) {
  std::promise<ThreadId> ready;
  std::vector<std::string> got;
  std::thread worker([&] {
    ready.set_value(current_thread_id());
    Message m;
    // get_message returns false once WM_QUIT arrives and leaves that message in m, so its wparam
    // is still readable after the loop.
    while (get_message(m)) {
      got.push_back(std::to_string(m.id) + ":" + (m.payload.text() ? *m.payload.text() : ""));
    }
    got.push_back("quit:" + std::to_string(m.wparam));
  });
  ThreadId tid = ready.get_future().get();
  std::atomic<bool> closure_ran{false};
  EXPECT_TRUE(post_thread(tid, WM_USER + 102, 0, 0, Payload::from_text("a")));
  // The closure runs inside get_message and is never returned as a message, so it adds nothing to
  // got.
  EXPECT_TRUE(run_on_thread(tid, [&] { closure_ran = true; }));
  EXPECT_TRUE(post_thread(tid, WM_USER + 104, 0, 0, Payload::from_text("b")));
  EXPECT_TRUE(post_thread(tid, WM_QUIT, 5));
  worker.join();
  EXPECT_TRUE(closure_ran.load());
  // With WM_USER at 1024, the two thread messages read 1126 and 1128. The quit's wparam of 5 comes
  // after them.
  EXPECT_EQ(got, (std::vector<std::string>{"1126:a", "1128:b", "quit:5"}));
  EXPECT_FALSE(post_thread(tid, WM_USER));  // the thread is gone
}

TEST(MessageLoop, SameThreadSendIsADirectCallAndPostedMessagesToDestroyedWindowsAreDropped) {
  int handled = 0;
  FnHandler h([&](const Message& m) -> LResult {
    if (m.id == WM_USER + 1) return ++handled;
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h);
  // A same-thread send calls the handler at once, with no queue and no pump.
  EXPECT_EQ(send(w, WM_USER + 1).value, 1);  // no pump needed
  ASSERT_TRUE(post(w, WM_USER + 1));
  destroy_window(w);
  // The message posted before the window was destroyed is dropped, so handled stays at 1.
  pump();
  EXPECT_EQ(handled, 1);
}

TEST(MessageLoop, QuitEndsAModalLoopAndIsLeftForTheLoopBelow) {
  set_hold_modals(true);
  FnHandler h([](const Message& m) -> LResult {
    if (m.id == WM_USER + 1) {
      // The quit is posted before the box opens. It ends the box's loop and is left for run(),
      // which returns its code, 4.
      post_quit(4);
      return message_box(m.hwnd, "t", "c", BoxButtons::yes_no);
    }
    return default_window_proc(m);
  });
  Hwnd w = make_window(&h);
  ASSERT_TRUE(post(w, WM_USER + 1));
  EXPECT_EQ(run(), 4);
  set_hold_modals(false);
  destroy_window(w);
}

}  // namespace
