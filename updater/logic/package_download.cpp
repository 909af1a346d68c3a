/*
 * Downloads the package to the archive path, reporting progress, and only a verified signature
 * marks the job as succeeded. Oversized, failed or refused downloads are written to the journal. A
 * refused archive is deleted. Step 0 is sent on every path, and the dialog reads the outcome from
 * job.succeeded.
 */
#include "updater/logic/package_download.h"

#include <system_error>

#include "client/folder/shared_names.h"
#include "platform/desktop/journal.h"
#include "platform/net/download.h"
#include "platform/package/package_signature.h"
#include "updater/logic/package_address.h"

namespace morvask {

namespace dk = platform::desktop;
namespace ps = platform::system;

namespace {

// Why the check failed: what it is about (signature, version, size), in
// words that tell the user's administrator what to do.
std::string RefusalText(const ps::PackageCheckResult& check) {
  // The status's own reason comes first. Key problems add where the key is configured so an
  // administrator can fix it.
  std::string text(ps::refusal_reason(check.status));
  text += ": ";
  switch (check.status) {
    case ps::PackageCheck::key_missing:
      return text + "the package key is missing (hosts.ini [Update] PackageKey): " + check.error;
    case ps::PackageCheck::key_malformed:
      return text + "the package key in hosts.ini [Update] PackageKey is malformed: " + check.error;
    default:
      return text + check.error;
  }
}

}  // namespace

void RunPackageDownload(PackageDownloadJob& job, DialogLink& link) {
  job.succeeded = false;
  platform::net::DownloadOptions options = job.limits;
  ProgressTracker tracker;
  // Returning true lets the download go on. The tracker keeps repeated states from reaching the
  // dialog.
  options.progress = [&](std::uint64_t total, std::uint64_t done) {
    if (auto shown = tracker.Next(total, done)) link.Progress(*shown);
    return true;
  };
  const auto result =
      platform::net::download_to_file(PackageAddress(job.url, TickCount()), job.archive, options);
  if (result.status == platform::net::DownloadStatus::too_large) {
    dk::journal("package-refused", "size: " + result.error);
  } else if (!result.ok()) {
    dk::journal("download-failed", result.error);
  } else {
    const auto check = ps::verify_package_file(tolvane::kPackageSignatureDomain, job.archive, job.signature,
                                               job.version, job.public_key);
    if (check.ok()) {
      job.succeeded = true;
    } else {
      std::error_code ec;
      // The error-code form keeps a failed removal from throwing, so the refusal is still
      // journaled and step 0 is still sent.
      std::filesystem::remove(job.archive, ec);
      dk::journal("package-refused", RefusalText(check));
    }
  }
  // Sent after every outcome, so the dialog always learns the download ended.
  link.Step(0);
}

}  // namespace morvask
