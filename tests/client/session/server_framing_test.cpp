/*
 * Tests ServerMessageReassembler. It buffers received bytes across Feed calls and cuts them at
 * each NUL. It converts each finished text from GBK to UTF-8 and yields the results in order,
 * skipping texts that convert to nothing. A message longer than kMaxServerMessageBytes is dropped
 * and counted, and reading resumes after its NUL. FrameForWire goes the other way: it converts
 * UTF-8 to GBK and adds the one terminating NUL.
 */
#include "client/session/server_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::session {
namespace {

using Messages = std::vector<std::string>;

std::string Wire(const std::string& s) { return s + std::string(1, '\0'); }

TEST(ServerMessageReassembler, JoinsAMessageSplitOverTwoReceives) {
  ServerMessageReassembler reassembler;
  EXPECT_EQ(reassembler.Feed("8|0|0|sys"), Messages{});
  // With no NUL yet, all nine bytes stay pending for a later receive to finish.
  EXPECT_EQ(reassembler.pending_bytes(), 9u);
  EXPECT_EQ(reassembler.Feed(Wire("tem|hello")), Messages{"8|0|0|system|hello"});
  EXPECT_EQ(reassembler.pending_bytes(), 0u);
}

TEST(ServerMessageReassembler, YieldsEveryMessageOfOneReceiveInOrder) {
  ServerMessageReassembler reassembler;
  // One receive holds two messages, an empty text between them and the start of a third. The empty
  // text yields nothing, and "14|" waits until the next Feed supplies its end.
  EXPECT_EQ(reassembler.Feed(Wire("8|2") + Wire("") + Wire("8|1|notice") + "14|"), (Messages{"8|2", "8|1|notice"}));
  EXPECT_EQ(reassembler.Feed(Wire("1")), Messages{"14|1"});
}

TEST(ServerMessageReassembler, HoldsATextWithoutNulUntilItEnds) {
  ServerMessageReassembler reassembler;
  EXPECT_EQ(reassembler.Feed("8|"), Messages{});
  EXPECT_EQ(reassembler.Feed("2"), Messages{});
  EXPECT_EQ(reassembler.Feed(std::string(1, '\0')), Messages{"8|2"});
}

TEST(ServerMessageReassembler, ConvertsGbkToUtf8) {
  ServerMessageReassembler reassembler;
  // "系统" in GBK is CF B5 CD B3.
  EXPECT_EQ(reassembler.Feed(Wire("8|0|\xcf\xb5\xcd\xb3")), Messages{"8|0|系统"});
}

TEST(ServerMessageReassembler, ATextThatConvertsToNothingIsNoMessage) {
  ServerMessageReassembler reassembler;
  // A lone lead byte is an incomplete character, dropped by the conversion.
  EXPECT_EQ(reassembler.Feed(Wire("\x81") + Wire("8|2")), Messages{"8|2"});
  // A lone 0xFE held over to the next receive also converts to nothing once its NUL arrives.
  EXPECT_EQ(reassembler.Feed("\xfe"), Messages{});
  EXPECT_EQ(reassembler.Feed(Wire("")), Messages{});
}

TEST(ServerMessageReassembler, KeepsAGbkTrailByteThatLooksLikeASeparatorInsideItsCharacter) {
  ServerMessageReassembler reassembler;
  // GBK 0x81 0x7C is one character whose second byte is "|".
  const auto messages = reassembler.Feed(Wire("8|1|\x81\x7c"));
  ASSERT_EQ(messages.size(), 1u);
  // The search starts at index 4, past the "8|1|" header, so any "|" found there would mean the
  // two-byte character had been split.
  EXPECT_EQ(messages[0].find('|', 4), std::string::npos);
}

TEST(ServerMessageReassembler, DropsAnOversizeMessageAndResumesAfterIt) {
  ServerMessageReassembler reassembler;
  // A message of exactly the limit still passes whole.
  const std::string longest(kMaxServerMessageBytes, 'x');
  EXPECT_EQ(reassembler.Feed(Wire(longest)), Messages{longest});

  // One byte over the limit, arriving over three receives, then a good one.
  EXPECT_EQ(reassembler.Feed(std::string(600, 'y')), Messages{});
  EXPECT_EQ(reassembler.Feed(std::string(424, 'y')), Messages{});
  // Nothing is pending even before the oversize message ends: its bytes are discarded as they
  // arrive, not held.
  EXPECT_EQ(reassembler.pending_bytes(), 0u);
  EXPECT_EQ(reassembler.Feed(std::string(5, 'y') + Wire("") + Wire("8|2")), Messages{"8|2"});
  // The NUL after the five extra bytes ends the oversize message, which is counted once. The
  // following "8|2" is read normally.
  EXPECT_EQ(reassembler.dropped_messages(), 1u);
}

TEST(FrameForWire, ConvertsToGbkAndEndsWithOneNul) {
  EXPECT_EQ(FrameForWire("19|1|系统"), std::string("19|1|\xcf\xb5\xcd\xb3\0", 10));
  // An embedded NUL ends the text early, so only "a" and one NUL are framed.
  EXPECT_EQ(FrameForWire(std::string("a\0b", 3)), std::string("a\0", 2));
}

}  // namespace
}  // namespace tolvane::session
