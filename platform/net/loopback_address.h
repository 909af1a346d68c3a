#pragma once

// Loopback addresses (127.0.0.0/8, ::1, and 127/8 mapped into IPv6): a
// download that started at another host never connects to one, so a public
// server cannot redirect the client onto services of this machine.

#include <sys/socket.h>

namespace platform::net {

bool is_loopback_address(const sockaddr* address);

}  // namespace platform::net
