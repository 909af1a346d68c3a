#pragma once

// Blocking download of one http or https address into a file.
//
// The call runs on the calling (worker) thread and returns when the transfer
// has ended. The body is written to a temporary file beside the target and
// renamed over the target only when the transfer completed with a 2xx status,
// so a failed, cut or aborted download leaves the previous file as it was,
// and concurrent downloads of one target never leave a torn file.
// Every request asks for a fresh copy (no caches on the way). Certificates of
// https servers are always verified. Redirects are followed to http and https
// only, and never from another host onto a loopback address. Call platform::net::initialise() first.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::net {

struct DownloadOptions {
    // Time allowed to establish the connection.
    std::chrono::milliseconds connect_timeout{15'000};
    // The transfer fails when it stays below low_speed_bytes per second for
    // low_speed_time.
    long low_speed_bytes = 1;
    std::chrono::seconds low_speed_time{30};
    // Time allowed for the whole request, connection included. A server
    // that trickles bytes just above the low-speed limit ends here. Every
    // request has one: 0 or less takes this default.
    std::chrono::milliseconds total_timeout{60'000};
    // Largest body accepted, in bytes.
    std::uint64_t max_size = 256ull * 1024 * 1024;
    // Called during the transfer with the expected total (0 while unknown)
    // and the bytes received so far; returning false aborts the download.
    // A successful download ends with a call whose done is the full size.
    std::function<bool(std::uint64_t total, std::uint64_t done)> progress;
};

enum class DownloadStatus {
    ok,
    file_error,      // the temporary file could not be written or renamed
    transfer_error,  // connection, time limit, cut transfer, protocol, TLS
    http_error,      // the server answered with a status other than 2xx
    too_large,       // the body exceeded max_size
    aborted,         // the progress callback returned false
};

struct DownloadResult {
    DownloadStatus status = DownloadStatus::transfer_error;
    long http_status = 0;     // last HTTP status received, 0 when none
    std::string error;        // what failed and where; empty on success
    std::uint64_t size = 0;   // bytes written to the target on success

    bool ok() const { return status == DownloadStatus::ok; }
};

DownloadResult download_to_file(std::string_view url, const std::filesystem::path& target,
                                const DownloadOptions& options = {});

}  // namespace platform::net
