/*
 * Checks how NulFramer cuts a stream of received bytes into messages at each NUL, across Take
 * calls. Empty texts between NULs give no message, and an unfinished tail is held for the next
 * receive. A message longer than kMaxMessageBytes is dropped whole and counted, and reading
 * resumes after its NUL. Framed turns UTF-8 text into GBK plus one NUL, and Take turns it back, so
 * each case needs a framer of its own because it keeps unfinished bytes between calls.
 */
#include "tools/login-server/nul_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/gbk.h"

namespace tolvane::login_server {
namespace {

using Messages = std::vector<std::string>;

// Adds the terminator the framer cuts at, so Nul("") is a lone NUL.
std::string Nul(std::string text) { return text + '\0'; }

TEST(NulFraming, MessagesAreCutAtEachNulAcrossReceives) {
  struct Case {
    const char* what;
    std::vector<std::string> receives;
    Messages expected;
  } cases[] = {
      {"one per receive", {Nul("0|alice|x"), Nul("2|1")}, {"0|alice|x", "2|1"}},
      {"several in one", {Nul("a") + Nul("b") + Nul("c")}, {"a", "b", "c"}},
      {"split anywhere", {"0|al", "ice|", Nul("x").substr(0, 1), std::string(1, '\0')}, {"0|alice|x"}},
      {"empty texts are none", {std::string(3, '\0') + Nul("a") + std::string(1, '\0')}, {"a"}},
      {"unfinished is held", {Nul("a") + "b"}, {"a"}},
  };
  for (const auto& c : cases) {
    NulFramer framer;
    Messages got;
    for (const auto& r : c.receives) {
      // Take returns only the messages this receive completes, so appending them in order rebuilds
      // the stream's output.
      for (auto& m : framer.Take(r)) got.push_back(std::move(m));
    }
    EXPECT_EQ(got, c.expected) << c.what;
    // No case here comes near the size limit, so the counter must stay at zero.
    EXPECT_EQ(framer.oversize_messages(), 0u) << c.what;
  }
}

TEST(NulFraming, AnOversizeMessageIsDroppedWholeAndReadingResumes) {
  NulFramer framer;
  const std::string longest(kMaxMessageBytes, 'x');
  // A text of exactly kMaxMessageBytes is still a message.
  EXPECT_EQ(framer.Take(Nul(longest)), Messages{longest});

  const std::string too_long(kMaxMessageBytes + 1, 'y');
  // One byte over the limit: nothing comes out while it builds.
  EXPECT_EQ(framer.Take(too_long.substr(0, 600)), Messages{});
  // No NUL has arrived yet, so "tail" still belongs to the message being dropped.
  EXPECT_EQ(framer.Take(too_long.substr(600) + "tail"), Messages{});
  // The first NUL ends the dropped message rather than giving an empty one, and "next" then comes
  // through.
  EXPECT_EQ(framer.Take(Nul("") + Nul("next")), Messages{"next"});
  EXPECT_EQ(framer.oversize_messages(), 1u);
}

TEST(NulFraming, TextsTravelAsGbkAndBack) {
  const std::string text = "4|交易师|欧元兑美元 1.0865";
  const std::string wire = Framed(text);
  EXPECT_EQ(wire, platform::text::utf8_to_gbk(text) + '\0');
  NulFramer framer;
  EXPECT_EQ(framer.Take(wire), Messages{text});

  // Framed stops the text at its first NUL.
  EXPECT_EQ(Framed(std::string("ab\0cd", 5)), Nul("ab")) << "a NUL inside ends the text";
  EXPECT_EQ(Framed(""), std::string(1, '\0'));
}

}  // namespace
}  // namespace tolvane::login_server
