// Which addresses count as this machine's loopback, where a download that
// started at another host may not be redirected.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include "platform/net/loopback_address.h"

namespace {

// Tries the text as IPv4 first, then as IPv6, each in a zeroed sockaddr of the matching family.
bool loopback(const char* text) {
  sockaddr_in v4{};
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET, text, &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    return platform::net::is_loopback_address(reinterpret_cast<sockaddr*>(&v4));
  }
  // Text that parses as neither family fails this expectation, naming the text.
  EXPECT_EQ(inet_pton(AF_INET6, text, &v6.sin6_addr), 1) << text;
  v6.sin6_family = AF_INET6;
  return platform::net::is_loopback_address(reinterpret_cast<sockaddr*>(&v6));
}

TEST(LoopbackAddress, Table) {
  struct Case {
    const char* address;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true},        {"127.255.3.4", true},      {"::1", true},
      {"::ffff:127.0.0.1", true}, {"126.255.255.255", false}, {"128.0.0.1", false},
      {"10.0.0.1", false},        {"0.0.0.0", false},         {"::", false},
      {"::ffff:10.0.0.1", false}, {"2001:db8::1", false},     {"fe80::1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(loopback(c.address), c.loopback) << c.address;
  // A null address must give false.
  EXPECT_FALSE(platform::net::is_loopback_address(nullptr));
}

}  // namespace
