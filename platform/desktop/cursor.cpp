/*
 * Keeps the last set cursor point as one packed atomic word, starting at kCursorNowhere, and
 * reports the display backend's pointer instead whenever the backend has one.
 */
#include "platform/desktop/cursor.h"

#include <atomic>
#include <cstdint>

#include "platform/desktop/display_backend.h"

namespace platform::desktop {

namespace {

// Both coordinates in one word, so a reader never sees half a move.
std::uint64_t pack(Point p) {
  // x goes in the high 32 bits, y in the low; casting through uint32 keeps negatives, so -1
  // becomes 0xFFFFFFFF and the reverse casts below give -1 back.
  return (std::uint64_t{static_cast<std::uint32_t>(p.x)} << 32) | static_cast<std::uint32_t>(p.y);
}

std::atomic<std::uint64_t>& stored() {
  static std::atomic<std::uint64_t> position{pack(kCursorNowhere)};
  return position;
}

}  // namespace

Point cursor_position() {
  if (auto on_screen = display_backend().cursor_position()) return *on_screen;
  const std::uint64_t v = stored().load();
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(v))};
}

// Only stores; while the backend reports a pointer, this point is not returned.
void set_cursor_position(Point screen) { stored().store(pack(screen)); }

}  // namespace platform::desktop
