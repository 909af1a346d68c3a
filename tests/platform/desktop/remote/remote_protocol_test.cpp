// The request protocol answered without sockets: malformed frames, rights,
// and handles that are not ours.
#include <gtest/gtest.h>

#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote/remote_access_rights.h"
#include "platform/desktop/remote/remote_arena.h"
#include "platform/desktop/remote/remote_protocol.h"
#include "platform/desktop/remote/remote_server.h"
#include "platform/desktop/remote/remote_wire.h"

namespace {

using namespace platform::desktop;

// Passes the frame to answer_remote_request and decodes only the first reply byte as the answer
// code. rights goes by reference, so a memory_open answered here is seen by later requests that
// pass the same variable.
RemoteAnswer answer_of(const std::string& frame, std::uint32_t& rights) {
  std::string reply = answer_remote_request(frame, 4242, rights);
  WireReader in(reply);
  return static_cast<RemoteAnswer>(in.u8());
}

// A frame holding nothing but the one request byte.
std::string op(RemoteRequest r) { return WireWriter().u8(static_cast<std::uint8_t>(r)).data(); }

TEST(RemoteProtocol, MalformedFramesAreBadRequests) {
  std::uint32_t rights = 0;
  // Each frame is broken in one way, with rights left at 0. window_info carries an 8-byte handle
  // (see the u64 below), so 9 bytes is one too many. A post frame needs 8+4+8+8+1 bytes before its
  // byte string, so 20 is short. find_top_level's u32 of 100 promises more string bytes than the
  // frame holds.
  const std::string frames[] = {
      "",
      std::string(1, '\x63'),                                 // unknown request
      op(RemoteRequest::window_info),                         // handle missing
      op(RemoteRequest::window_info) + std::string(9, '\0'),  // a byte too many
      op(RemoteRequest::post) + std::string(20, '\0'),        // cut short
      WireWriter()
          .u8(static_cast<std::uint8_t>(RemoteRequest::find_top_level))
          .u64(0)
          .u32(100)
          .data(),  // string runs out
  };
  // Streaming f.size() makes a failure show which frame it was.
  for (const std::string& f : frames) EXPECT_EQ(answer_of(f, rights), RemoteAnswer::bad_request) << f.size();
}

TEST(RemoteProtocol, MemoryNeedsAnOpenWithTheRightRights) {
  std::uint32_t rights = 0;
  auto allocate = WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_allocate)).u32(8).data();
  // Without any memory_open, allocate is denied.
  EXPECT_EQ(answer_of(allocate, rights), RemoteAnswer::denied);
  auto open = [&](std::uint32_t access) {
    return answer_of(
        WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_open)).u32(access).data(), rights);
  };
  ASSERT_EQ(open(PROCESS_VM_READ), RemoteAnswer::ok);
  // Read rights alone do not allow allocate.
  EXPECT_EQ(answer_of(allocate, rights), RemoteAnswer::denied);
  ASSERT_EQ(open(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE), RemoteAnswer::ok);
  std::string reply = answer_remote_request(allocate, 4242, rights);
  WireReader in(reply);
  ASSERT_EQ(static_cast<RemoteAnswer>(in.u8()), RemoteAnswer::ok);
  // The block's address follows the answer byte in the reply.
  RemoteAddress block = in.u32();
  auto write = [&](RemoteAddress a, const std::string& bytes) {
    return answer_of(
        WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_write)).u32(a).bytes(bytes).data(),
        rights);
  };
  // The block was allocated with 8 bytes, so "12345678" fills it exactly and "123456789" runs one
  // byte past its end.
  EXPECT_EQ(write(block, "12345678"), RemoteAnswer::ok);
  EXPECT_EQ(write(block, "123456789"), RemoteAnswer::bad_address);
  // 0x1000 past the block's start lies outside the allocation.
  EXPECT_EQ(write(block + 0x1000, "1"), RemoteAnswer::bad_address);
  EXPECT_EQ(
      answer_of(WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_free)).u32(block).data(),
                rights),
      RemoteAnswer::ok);
}

TEST(RemoteProtocol, HandlesOfOtherProcessesAreGone) {
  std::uint32_t rights = 0;
  // The upper 32 bits of the handle name a process one above our own, and the low half is 1, so
  // the handle belongs to no window served here.
  Hwnd foreign = (static_cast<Hwnd>(this_process_id() + 1) << 32) | 1;
  EXPECT_EQ(
      answer_of(WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::window_info)).u64(foreign).data(),
                rights),
      RemoteAnswer::gone);
  // A zero handle is answered gone as well.
  EXPECT_EQ(
      answer_of(WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::children)).u64(0).data(), rights),
      RemoteAnswer::gone);
  // A full post frame, in order: handle, message, wparam, lparam, one byte and an empty byte
  // string. Only the foreign handle decides the answer.
  auto post = WireWriter()
                  .u8(static_cast<std::uint8_t>(RemoteRequest::post))
                  .u64(foreign)
                  .u32(WM_CLOSE)
                  .u64(0)
                  .i64(0)
                  .u8(0)
                  .bytes("")
                  .data();
  EXPECT_EQ(answer_of(post, rights), RemoteAnswer::gone);
}

}  // namespace
