// The inbox between a session's receive thread and the UI thread, with a
// real pushing thread.
#include "client/session/session_inbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/wait_until.h"

namespace tolvane::shell {
namespace {

using namespace std::chrono_literals;

TEST(SessionInbox, EventsRunInOrderAndOneDrainIsAskedForAtATime) {
  SessionInbox inbox(1 << 20);
  std::vector<int> ran;
  int asked = 0;
  std::thread receiver([&] {
    for (int i = 0; i < 1000; ++i) asked += inbox.Push([&ran, i] { ran.push_back(i); }, 10);
  });
  receiver.join();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(inbox.Drain(10s));
  ASSERT_EQ(ran.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  // Drained empty: the next push asks again.
  EXPECT_TRUE(inbox.Push([] {}, 1));
}

TEST(SessionInbox, ADrainEndsAfterItsSliceAndLeavesTheRest) {
  SessionInbox inbox(1 << 20);
  int ran = 0;
  for (int i = 0; i < 20; ++i)
    inbox.Push(
        [&ran] {
          std::this_thread::sleep_for(5ms);
          ++ran;
        },
        1);
  EXPECT_TRUE(inbox.Drain(12ms));
  EXPECT_GE(ran, 1);
  EXPECT_LT(ran, 20);
  EXPECT_EQ(inbox.queued(), static_cast<std::size_t>(20 - ran));
  while (inbox.Drain(12ms)) {
  }
  EXPECT_EQ(ran, 20);
}

TEST(SessionInbox, AFullInboxHoldsTheReceiverBackAndCloseLetsItGo) {
  SessionInbox inbox(100);  // one event of 60 bytes at a time
  std::atomic<int> pushed{0};
  std::atomic<bool> last_taken{true};
  std::thread receiver([&] {
    for (int i = 0; i < 5; ++i) {
      last_taken = inbox.Push([] {}, 60);
      ++pushed;
    }
  });
  ASSERT_TRUE(tolvane_test::WaitUntil([&] { return pushed == 1; }, 10s));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pushed, 1) << "the second event waits for room";
  inbox.Drain(0ns);  // one event taken: room for the next
  ASSERT_TRUE(tolvane_test::WaitUntil([&] { return pushed == 2; }, 10s));
  inbox.Close();
  receiver.join();
  EXPECT_EQ(pushed, 5);
  EXPECT_FALSE(last_taken) << "a push after the close is dropped";
  EXPECT_EQ(inbox.queued(), 0u);
}

}  // namespace
}  // namespace tolvane::shell
