/*
 * Tells whether a socket address is an IPv4 or IPv6 loopback address, including IPv4 loopback
 * written as an IPv4-mapped IPv6 address.
 */
#include "platform/net/loopback_address.h"

#include <netinet/in.h>

namespace platform::net {

bool is_loopback_address(const sockaddr* address) {
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    // The first octet of the address in host order: 127.x.y.z shifted right by 24 gives 127.
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&a)) return true;
    return IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace platform::net
