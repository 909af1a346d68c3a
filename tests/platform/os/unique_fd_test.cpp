// The descriptor owner closes exactly once, on destruction, reset or close.
#include "platform/os/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::os::UniqueFd;

// F_GETFD fails on a descriptor number that is not open.
bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesOnDestructionAndResetButNotAfterRelease) {
  int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  { UniqueFd fd(raw); }
  EXPECT_FALSE(is_open(raw));

  int a = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int b = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  UniqueFd fd(a);
  // reset closes the old descriptor before taking the new one.
  fd.reset(b);
  EXPECT_FALSE(is_open(a));
  // release hands b back without closing it and leaves fd empty.
  EXPECT_EQ(fd.release(), b);
  EXPECT_FALSE(fd.valid());
  EXPECT_TRUE(is_open(b));
  ::close(b);
}

TEST(UniqueFd, MovesOwnershipAndAnswersClose) {
  int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  UniqueFd first(raw);
  UniqueFd second = std::move(first);
  // A moved-from owner no longer holds a descriptor.
  EXPECT_FALSE(first.valid());
  EXPECT_EQ(second.get(), raw);
  UniqueFd third;
  third = std::move(second);
  // Move assignment passes ownership on without closing raw.
  EXPECT_TRUE(is_open(raw));
  // Closing a held descriptor reports 0 on success.
  EXPECT_EQ(third.close(), 0);
  EXPECT_FALSE(is_open(raw));
  EXPECT_EQ(third.close(), 0);  // nothing held: nothing closed
}

}  // namespace
