#pragma once
// The address a package download asks for: the descriptor's address as it
// is, then "?skq=" and the tick count (milliseconds of the steady clock,
// wrapped to a signed 32-bit number), fresh for every try so no cache on the
// way answers it. The "?" is added even after an existing query.

#include <cstdint>
#include <string>
#include <string_view>

namespace morvask {

std::int32_t TickCount();
std::string PackageAddress(std::string_view package_url, std::int32_t tick);

}  // namespace morvask
