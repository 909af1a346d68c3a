/*
 * Tests the composers of outgoing lines. Each returns an optional wire string: fields joined by
 * "|", converted from UTF-8 to GBK and ended by one NUL. Any composer that takes a name refuses
 * one holding a field separator or a control byte. The login composer also refuses a digest that
 * is short or holds a non-hex character, and it lowercases an uppercase one.
 */
#include "client/session/outgoing_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/session/md5.h"

namespace tolvane::session {
namespace {

// Adds the single NUL that ends every line on the wire, so each expectation can be written as the
// text before it.
std::string Wire(const std::string& s) { return s + std::string(1, '\0'); }

const std::string kDigest = "0cc175b9c0f1b6a831c399e269772661";

TEST(ComposeLoginLines, GivesTheLoginAndCheckLinesInWireForm) {
  const auto lines = ComposeLoginLines("alice", kDigest);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->login, Wire("0|alice|" + kDigest));
  EXPECT_EQ(lines->check, Wire("0|0|check"));

  const auto chinese = ComposeLoginLines("系统", "0CC175B9C0F1B6A831C399E269772661");
  ASSERT_TRUE(chinese);
  EXPECT_EQ(chinese->login, Wire("0|\xcf\xb5\xcd\xb3|" + kDigest));  // GBK name, lowercase digest
}

TEST(ComposeLoginLines, RefusesNamesThatWouldBreakFieldsAndBadDigests) {
  // Each name holds a separator ("|" or "&"), a control byte (tab, NUL, DEL, newline) or a C1
  // control in UTF-8 form. The NUL case is built with an explicit length of 5, since a C string
  // would end at the NUL.
  for (const std::string& name : std::vector<std::string>{"a|b", "a&b", "tab\tname", std::string("nul\0x", 5), "del\x7f", "c1\xc2\x85",
                                 "line\n"}) {
    EXPECT_FALSE(ComposeLoginLines(name, kDigest)) << name;
    EXPECT_FALSE(ComposeHeartbeatReply(name)) << name;
    EXPECT_FALSE(ComposeApplyTrader(name)) << name;
    EXPECT_FALSE(ComposeCancelTrader(name)) << name;
  }
  EXPECT_FALSE(ComposeLoginLines("alice", ""));
  // A digest one character short is refused, and so is a full-length one whose first character is
  // not hex.
  EXPECT_FALSE(ComposeLoginLines("alice", kDigest.substr(1)));
  EXPECT_FALSE(ComposeLoginLines("alice", std::string("g").append(kDigest, 1)));
  EXPECT_EQ(kNameRefusedText, "用户名不能包含|或&字符！");
}

TEST(OutgoingLines, ComposeTheRequestsAndTheHeartbeatReply) {
  EXPECT_EQ(ComposeHeartbeatReply("alice"), Wire("19|1|alice"));
  EXPECT_EQ(ComposeApplyTrader("王老师"), Wire("4|0|\xcd\xf5\xc0\xcf\xca\xa6"));
  EXPECT_EQ(ComposeApplyTrader(""), Wire("4|0|"));
  EXPECT_EQ(ComposeCancelTrader("Tom"), Wire("5|1|Tom"));
  // The name is copied as text, so printf-style directives reach the wire unchanged.
  EXPECT_EQ(ComposeApplyTrader("%s%n"), Wire("4|0|%s%n"));  // plain text, never a format
}

TEST(PasswordMd5Of, DigestsTheGbkBytesOfThePassword) {
  EXPECT_EQ(PasswordMd5Of("abc"), "9098b617171e5464c43a69093fed6963");
  // The digest covers the GBK bytes, so it equals hashing the converted bytes directly.
  EXPECT_EQ(PasswordMd5Of("密码"), Md5HexOfText("\xc3\xdc\xc2\xeb"));
}

}  // namespace
}  // namespace tolvane::session
