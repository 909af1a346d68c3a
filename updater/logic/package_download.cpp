#include "updater/logic/package_download.h"

#include <system_error>

#include "platform/desktop/journal.h"
#include "platform/net/download.h"
#include "platform/package/package_signature.h"
#include "updater/logic/package_address.h"

namespace morvask {

namespace dk = platform::desktop;
namespace ps = platform::system;

namespace {

// Why the check failed, in words that tell the user's administrator what to do.
std::string RefusalText(const ps::PackageCheckResult& check) {
  switch (check.status) {
    case ps::PackageCheck::key_missing:
      return "the package key is missing (hosts.ini [Update] PackageKey): " + check.error;
    case ps::PackageCheck::key_malformed:
      return "the package key in hosts.ini [Update] PackageKey is malformed: " + check.error;
    default:
      return check.error;
  }
}

}  // namespace

void RunPackageDownload(PackageDownloadJob& job, DialogLink& link) {
  job.succeeded = false;
  platform::net::DownloadOptions options = job.limits;
  ProgressTracker tracker;
  options.progress = [&](std::uint64_t total, std::uint64_t done) {
    if (auto shown = tracker.Next(total, done)) link.Progress(*shown);
    return true;
  };
  const auto result =
      platform::net::download_to_file(PackageAddress(job.url, TickCount()), job.archive, options);
  if (!result.ok()) {
    dk::journal("download-failed", result.error);
  } else {
    const auto check = ps::verify_package_file(job.archive, job.signature, job.public_key);
    if (check.ok()) {
      job.succeeded = true;
    } else {
      std::error_code ec;
      std::filesystem::remove(job.archive, ec);
      dk::journal("package-refused", RefusalText(check));
    }
  }
  link.Step(0);
}

}  // namespace morvask
