/*
 * Builds the package download address by appending a tick-count query.
 */
#include "updater/logic/package_address.h"

#include <chrono>

namespace morvask {

std::int32_t TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  // Keeps the low 32 bits, so after 2147483647 ms the value wraps to negative numbers.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

std::string PackageAddress(std::string_view package_url, std::int32_t tick) {
  return std::string(package_url) + "?skq=" + std::to_string(tick);
}

}  // namespace morvask
