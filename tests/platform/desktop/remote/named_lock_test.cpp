/*
 * Checks NamedLock against other processes, using the lock holder helper started through the
 * fixture. Each test therefore gets a fresh TOLVANE_DESKTOP folder, and any holder still running
 * is killed in TearDown. A holder writes its verdict (acquired, taken or failed) to a status file
 * and then keeps the lock for the given number of seconds.
 */
#include "platform/desktop/remote/named_lock.h"

#include <csignal>

#include <gtest/gtest.h>

#include "desktop_test_support.h"
#include "platform/desktop/remote/process_start.h"

namespace {

using platform::desktop::NamedLock;
using Status = NamedLock::Status;

class NamedLockTest : public desktop_test::DesktopFolderTest {
 protected:
  // Starts a holder and waits for its verdict.
  std::string run_holder(const std::filesystem::path& status, int seconds, pid_t* pid = nullptr) {
    // The holder renames its status file into place, so once the file exists its first line is the
    // complete verdict.
    pid_t p = start(LOCK_HOLDER, {status.string(), std::to_string(seconds)});
    if (pid) *pid = p;
    EXPECT_TRUE(desktop_test::wait_until([&] { return std::filesystem::exists(status); }));
    auto text = desktop_test::read_file(status);
    return text.substr(0, text.find('\n'));
  }
};

// The first holder sleeps 120 s, so it still holds the lock while the second holder and this
// process try. TearDown ends it afterwards.
TEST_F(NamedLockTest, SecondInstanceIsRefusedWhileTheFirstHoldsIt) {
  auto files = scratch();
  pid_t first = 0;
  ASSERT_EQ(run_holder(files / "first", 120, &first), "acquired");
  EXPECT_EQ(run_holder(files / "second", 0), "taken");
  EXPECT_EQ(NamedLock::acquire("tolvane").status, Status::taken);
  // Another name is independent.
  EXPECT_EQ(NamedLock::acquire("morvask").status, Status::acquired);
}

// Both the holder that exits by itself and the one killed with SIGKILL must leave the lock free.
// The wait for process end makes sure the kill has taken effect before the third try.
TEST_F(NamedLockTest, LockIsFreeAgainAfterTheHolderEndsOrIsKilled) {
  auto files = scratch();
  ASSERT_EQ(run_holder(files / "a", 0), "acquired");  // ends at once
  pid_t killed = 0;
  ASSERT_EQ(run_holder(files / "b", 120, &killed), "acquired");
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_TRUE(platform::desktop::wait_for_process_end(killed, std::chrono::seconds(30)));
  EXPECT_EQ(run_holder(files / "c", 0), "acquired");
}

// A second acquire in the same process is refused, moving the lock object keeps it held, and only
// release frees the name.
TEST_F(NamedLockTest, HeldInThisProcessUntilReleased) {
  auto held = NamedLock::acquire("tolvane");
  ASSERT_EQ(held.status, Status::acquired) << held.error;
  EXPECT_EQ(NamedLock::acquire("tolvane").status, Status::taken);
  NamedLock moved = std::move(held.lock);
  EXPECT_EQ(NamedLock::acquire("tolvane").status, Status::taken);
  moved.release();
  EXPECT_EQ(NamedLock::acquire("tolvane").status, Status::acquired);
}

// Each bad name must fail with a non-empty message. The world-writable folder must be named in the
// error. TearDown unsets the variable again.
TEST_F(NamedLockTest, BadNamesAndUnsafeFolderFail) {
  for (const char* name : {"", "../x", "a/b", ".hidden", "sp ace"}) {
    auto r = NamedLock::acquire(name);
    EXPECT_EQ(r.status, Status::failed) << name;
    EXPECT_FALSE(r.error.empty());
  }
  ::setenv("TOLVANE_DESKTOP", "/tmp", 1);  // world-writable: refused
  auto r = NamedLock::acquire("tolvane");
  EXPECT_EQ(r.status, Status::failed);
  EXPECT_NE(r.error.find("/tmp"), std::string::npos) << r.error;
}

}  // namespace
