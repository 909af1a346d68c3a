#pragma once
// The winter-time flags of the world's markets, from the update descriptor;
// all false (summer times) until it has been read. London follows the
// descriptor's Frankfurt element.

namespace tolvane::market {

struct WinterFlags {
  bool WinterFrankfurt = false;
  bool WinterLondon = false;
  bool WinterNewYork = false;
  friend bool operator==(const WinterFlags&, const WinterFlags&) = default;
};

}  // namespace tolvane::market
