#pragma once
// The update descriptor: root Config, one General with Ver, UpdataText,
// Downdload, SoftPer and the winter-time flags of Frankfurt and New York,
// GBK. Ver comes before UpdataText, as the client compares at UpdataText.
// A signed package adds PackageSign, the base64 signature of the package.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools::demo_web {

// European winter time: outside last Sunday of March 01:00 UTC to last
// Sunday of October 01:00 UTC.
bool frankfurt_winter_time(std::int64_t utc_seconds);
// US winter time: outside second Sunday of March 02:00 EST to first Sunday
// of November 02:00 EDT.
bool new_york_winter_time(std::int64_t utc_seconds);

struct DescriptorContent {
  std::string version;                     // Ver
  std::vector<std::string> release_notes;  // UpdataText, joined with "|"
  std::string package_url;                 // Downdload
  std::string package_signature;           // PackageSign; empty: no element
};

std::string build_update_descriptor(const DescriptorContent& content, std::int64_t utc_now);

}  // namespace tools::demo_web
