/*
 * Downloads one URL into a PartFile beside the target using a libcurl easy handle, with three
 * callbacks that share one Transfer record: one opens sockets and refuses loopback hops, one
 * writes the body under the size cap, and one reports progress. After the transfer ends, the flags
 * and the curl code are turned into one DownloadStatus, in an order that puts the cause before its
 * symptom. Only a completed 2xx transfer with a final progress report reaches commit(); every
 * earlier return drops the PartFile, which removes the temporary file.
 */
#include "platform/net/download.h"

#include "platform/net/loopback_address.h"
#include "platform/net/net_init.h"
#include "platform/net/part_file.h"

#include <curl/curl.h>

#include <sys/socket.h>

#include <memory>

namespace platform::net {
namespace {

// Shared state of one transfer, reached through the opaque context pointer of every callback; it
// lives on download_to_file's stack for the whole perform call.
struct Transfer {
    PartFile* file = nullptr;
    std::uint64_t max_size = 0;
    bool too_large = false;
    bool write_failed = false;
    const DownloadOptions* options = nullptr;
    bool abort_requested = false;
    bool reported = false;
    std::uint64_t reported_done = 0;
    std::uint64_t total = 0;
    // Connections of the request (its redirects): whether the first went to
    // a loopback address, and whether a later one to loopback was refused.
    int connections = 0;
    bool started_at_loopback = false;
    bool refused_loopback = false;
};

curl_socket_t on_open_socket(void* context, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<Transfer*>(context);
    const bool loopback = is_loopback_address(&address->addr);
    // The first connection decides the rule: a download that starts at loopback may stay there,
    // while one that starts elsewhere may never reach loopback through a redirect.
    if (transfer.connections++ == 0) {
        transfer.started_at_loopback = loopback;
    } else if (loopback && !transfer.started_at_loopback) {
        transfer.refused_loopback = true;
        // Returning CURL_SOCKET_BAD makes curl fail the connection; refused_loopback lets the
        // caller report the real reason instead of curl's connect error.
        return CURL_SOCKET_BAD;
    }
    // SOCK_CLOEXEC keeps the socket out of any child process started while the transfer runs.
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

size_t on_body(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    // The check comes before the write, so the file never exceeds max_size: with max 100, 90
    // written and a 20-byte chunk, 110 is over and nothing of the chunk is written.
    if (transfer.file->written() + bytes > transfer.max_size) {
        transfer.too_large = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (!transfer.file->write(data, bytes)) {
        transfer.write_failed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

int on_progress(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(context);
    // A total of 0 means still unknown, so it never overwrites a total already learned.
    if (total > 0) transfer.total = static_cast<std::uint64_t>(total);
    transfer.reported = true;
    // reported_done lets the end of download_to_file tell whether the last report already covered
    // the whole body.
    transfer.reported_done = static_cast<std::uint64_t>(done);
    const bool go_on = transfer.options->progress(static_cast<std::uint64_t>(total > 0 ? total : 0),
                                                  static_cast<std::uint64_t>(done));
    if (!go_on) transfer.abort_requested = true;
    // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK.
    return go_on ? 0 : 1;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Builds a failed result; size stays 0.
DownloadResult failure(DownloadStatus status, long http_status, std::string error) {
    DownloadResult result;
    result.status = status;
    result.http_status = http_status;
    result.error = std::move(error);
    return result;
}

}  // namespace

DownloadResult download_to_file(std::string_view url, const std::filesystem::path& target,
                                const DownloadOptions& options) {
    // Repeated here so a caller that never called initialise() still works.
    initialise();
    const std::string address(url);
    const std::string where = "download of " + address + " to " + target.string();

    std::string file_error;
    auto file = PartFile::create_beside(target, file_error);
    if (!file) return failure(DownloadStatus::file_error, 0, where + ": " + file_error);

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return failure(DownloadStatus::transfer_error, 0, where + ": cannot create a transfer handle");
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const char* line : {"Cache-Control: no-cache", "Pragma: no-cache"}) {
        curl_slist* grown = curl_slist_append(headers.get(), line);
        if (!grown) return failure(DownloadStatus::transfer_error, 0, where + ": out of memory");
        // On success the old head is now part of grown, so it is released before reset to avoid
        // freeing it twice; on failure headers still owns the old list and frees it.
        headers.release();
        headers.reset(grown);
    }

    Transfer transfer;
    transfer.file = file.get();
    transfer.max_size = options.max_size;
    transfer.options = &options;
    // curl writes a detailed message here on failure; it must outlive curl_easy_perform.
    char error_text[CURL_ERROR_SIZE] = {};

    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name look-ups
    // With this, a status of 400 or above ends the transfer as CURLE_HTTP_RETURNED_ERROR before
    // any error body is written to the file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.low_speed_bytes);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.low_speed_time.count()));
    // A zero or negative limit takes the default, so every request has a time limit: 0 becomes
    // 60000 ms.
    const auto total =
        options.total_timeout.count() > 0 ? options.total_timeout : DownloadOptions{}.total_timeout;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
    // Lets curl refuse at once a body whose announced length is over the cap; on_body still
    // enforces the cap for bodies of unknown length.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_size));
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, on_open_socket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
    // Progress callbacks are turned on only when a progress function exists, because on_progress
    // calls it without checking.
    if (options.progress) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(h);
    long http_status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http_status);
    // The error buffer's specific text is preferred over the generic text for the code.
    const std::string curl_text = error_text[0] ? std::string(error_text) : curl_easy_strerror(code);

    // Checked first: a caller's abort may end the transfer with an error code that would otherwise
    // be reported as something else.
    if (transfer.abort_requested)
        return failure(DownloadStatus::aborted, http_status, where + ": aborted by the caller");
    if (code != CURLE_OK) {
        // A refused loopback hop surfaces as a connect failure, so it is checked before the
        // generic cases.
        if (transfer.refused_loopback)
            return failure(DownloadStatus::transfer_error, http_status,
                           where + ": refused a redirect from another host to a loopback address");
        if (code == CURLE_ABORTED_BY_CALLBACK)
            return failure(DownloadStatus::aborted, http_status, where + ": aborted by the caller");
        // curl reports the cap through either its own check or the write error from on_body.
        if (code == CURLE_FILESIZE_EXCEEDED || transfer.too_large)
            return failure(DownloadStatus::too_large, http_status,
                           where + ": body larger than " + std::to_string(options.max_size) + " bytes");
        if (transfer.write_failed)
            return failure(DownloadStatus::file_error, http_status, where + ": " + file->error());
        if (code == CURLE_HTTP_RETURNED_ERROR)
            return failure(DownloadStatus::http_error, http_status,
                           where + ": server answered HTTP " + std::to_string(http_status));
        return failure(DownloadStatus::transfer_error, http_status, where + ": " + curl_text);
    }
    // Statuses below 400 pass FAILONERROR; a 304, for example, still fails here.
    if (http_status < 200 || http_status > 299)
        return failure(DownloadStatus::http_error, http_status,
                       where + ": server answered HTTP " + std::to_string(http_status));

    const std::uint64_t size = file->written();
    // Ensures the promised final call with done equal to the full size, for example when a small
    // body finished before curl ever called on_progress.
    if (options.progress && (!transfer.reported || transfer.reported_done != size)) {
        // An unknown total is replaced by the size received.
        const std::uint64_t total = transfer.total ? transfer.total : size;
        if (!options.progress(total, size))
            return failure(DownloadStatus::aborted, http_status, where + ": aborted by the caller");
    }
    if (!file->commit())
        return failure(DownloadStatus::file_error, http_status, where + ": " + file->error());

    DownloadResult result;
    result.status = DownloadStatus::ok;
    result.http_status = http_status;
    result.size = size;
    return result;
}

}  // namespace platform::net
