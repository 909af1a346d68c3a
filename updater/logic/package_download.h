#pragma once
// The package download (the thread of button 1008): the package address
// with a fresh tick, downloaded to temp/quillet.zip with progress, then
// checked: the file must carry the maker's signature for the descriptor's
// version, published in the descriptor, under the maker's public key from
// the settings. Only a download that completed and passes the check counts
// as good; a package that fails the check, or is larger than the limit, is
// removed and counts as a failed download; the journal says why
// ("package-refused: signature: ...", "version: ...", "size: ..."). Ends with
// step 0 to the dialog.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/net/download.h"
#include "platform/package/package_signature.h"

#include "updater/logic/dialog_link.h"

namespace morvask {

// The package's download: connected within 15 s, never 30 s below a byte a
// second, done within 30 minutes (a slow line still brings a large
// package), at most the package size cap.
inline platform::net::DownloadOptions PackageLimits() {
  platform::net::DownloadOptions o;
  o.total_timeout = std::chrono::minutes(30);
  o.max_size = platform::system::kMaxPackageBytes;
  return o;
}

// Kept by the dialog and shared with the thread; reused by every retry.
struct PackageDownloadJob {
  std::filesystem::path archive;  // where the package goes
  std::string url;                // the descriptor's Downdload
  std::string signature;          // the descriptor's PackageSign
  std::string version;            // the descriptor's Ver, which the signature must name
  std::string public_key;         // hosts.ini [Update] PackageKey
  platform::net::DownloadOptions limits = PackageLimits();
  std::atomic<bool> succeeded{false};
};

void RunPackageDownload(PackageDownloadJob& job, DialogLink& link);

}  // namespace morvask
