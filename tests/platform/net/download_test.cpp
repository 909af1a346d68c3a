/*
 * Tests download_to_file against a local cpp-httplib server. Each DownloadTest starts with a fresh
 * temporary folder whose target holds "old file" and with a /file route already registered. Each
 * test adds its own routes before TestServer::start, then checks one of two outcomes. A good
 * download must replace the target whole; a failed one must report its cause and leave the old
 * contents, with nothing else in the folder. TearDown stops the server, releasing any held
 * handler, before it deletes the folder.
 */
#include "platform/net/download.h"
#include "platform/net/net_init.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::net::DownloadOptions;
using platform::net::DownloadStatus;
using platform::net::download_to_file;

namespace {

// Reads the whole file as raw bytes; if the file cannot be opened, nothing is extracted and the
// result is empty.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream truncates the file, writes in binary mode and closes at the end of the
// statement.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A web server on 127.0.0.1 with an ephemeral port, serving the routes a
// test registers. Handlers that hold a response open wait on release().
class TestServer {
public:
    TestServer() = default;
    // A failed ASSERT in this void helper returns from start() only, so the calling test goes on
    // and fails at its next step.
    void start() {
        // Lets the kernel choose a free port; a failure gives -1, which the ASSERT catches.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        server_.Get("/ready", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ready", "text/plain");
        });
        // The thread captures this, so it must be joined before the server is destroyed; stop(),
        // called from the destructor, does that.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is reliable only once the accept loop runs: wait for one answer.
        httplib::Client probe("127.0.0.1", port_);
        // The probe allows up to 30 seconds to connect.
        probe.set_connection_timeout(30);
        const auto answer = probe.Get("/ready");
        ASSERT_TRUE(answer && answer->status == 200);
    }
    ~TestServer() { stop(); }
    // Ends every handler before the fixture's members they read go away.
    void stop() {
        // Released first, so that a handler blocked in hold() returns now and the join below does
        // not wait up to hold()'s 60-second limit.
        release();
        server_.stop();
        // The joinable check lets stop() run a second time (TearDown, then the destructor) or run
        // without start() having been called.
        if (thread_.joinable()) thread_.join();
    }
    httplib::Server& routes() { return server_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Blocks a handler until the test ends (or a generous limit passes).
    void hold() {
        std::unique_lock lock(mutex_);
        // Returns on release or after 60 seconds; released_ is never reset, so any hold() after
        // release() returns at once.
        released_cv_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        released_cv_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
};

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::net::initialise();
        // Parameterized names such as "KeepsThePreviousFile/NotFound" contain '/', which is
        // replaced so the name stays one path component.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and test name keep folders apart across concurrent test processes;
        // remove_all clears anything an earlier run left under the same name.
        folder_ = fs::temp_directory_path() / ("tolvane_download_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = folder_ / "newsquote.xml";
        // This old content is what every failure test expects to find unchanged afterwards.
        write_file(target_, "old file");
        server_.routes().Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("new content", "text/xml");
        });
    }
    void TearDown() override {
        server_.stop();
        fs::remove_all(folder_);
    }

    // Only the target itself may remain in the folder.
    void expect_no_leftovers() {
        // Non-recursive: any temporary or partial file the download leaves beside the target shows
        // up here as a failure.
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_EQ(entry.path(), target_) << "left behind: " << entry.path();
    }

    TestServer server_;
    fs::path folder_;
    fs::path target_;
};

TEST_F(DownloadTest, CompleteTransferReplacesTheFile) {
    server_.start();
    const auto result = download_to_file(server_.url("/file"), target_);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.http_status, 200);
    // 11 is the length of "new content".
    EXPECT_EQ(result.size, 11u);
    EXPECT_EQ(read_file(target_), "new content");
    expect_no_leftovers();
}

TEST_F(DownloadTest, RequestAsksForAFreshCopy) {
    std::string cache_control, pragma;
    // Captures the request headers by reference; the download returns only after the handler has
    // run, so the locals are set when checked.
    server_.routes().Get("/fresh", [&](const httplib::Request& req, httplib::Response& res) {
        cache_control = req.get_header_value("Cache-Control");
        pragma = req.get_header_value("Pragma");
        res.set_content("x", "text/plain");
    });
    server_.start();
    ASSERT_TRUE(download_to_file(server_.url("/fresh"), target_).ok());
    EXPECT_EQ(cache_control, "no-cache");
    EXPECT_EQ(pragma, "no-cache");
}

TEST_F(DownloadTest, FollowsRedirectToTheFile) {
    server_.routes().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        // set_redirect points back at /file on the same server, so success means the redirect was
        // followed.
        res.set_redirect("/file");
    });
    server_.start();
    const auto result = download_to_file(server_.url("/moved"), target_);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(read_file(target_), "new content");
}

struct FailureCase {
    const char* name;
    const char* path;  // route on the test server, or a full address
    DownloadStatus status;
    // Expected HTTP status; 0 in the cases where no HTTP response can arrive.
    long http_status;
};

class DownloadFailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure reports what went wrong and leaves the previous file whole.
TEST_P(DownloadFailureTest, KeepsThePreviousFile) {
    const FailureCase& c = GetParam();
    server_.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server_.routes().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        // Promises 1000 bytes, sends 500, then drops the connection.
        res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            // The provider is called again at offset 500 after the first write; returning false
            // ends the response 500 bytes short of the announced length.
            if (offset > 0) return false;
            const std::string half(500, 'c');
            sink.write(half.data(), half.size());
            return true;
        });
    });
    server_.routes().Get("/stalled", [this](const httplib::Request&, httplib::Response& res) {
        // The body never arrives, so the 2-second low_speed_time set below must end the download;
        // the case table expects status 200 with a transfer error.
        res.set_content_provider(100, "text/plain", [this](size_t, size_t, httplib::DataSink&) {
            server_.hold();  // sends nothing until the test ends
            // Reached only after release() or hold()'s own limit; false ends the response.
            return false;
        });
    });
    server_.routes().Get("/large", [](const httplib::Request&, httplib::Response& res) {
        // Sent with a known length of 5000, above the 4096-byte max_size set below.
        res.set_content(std::string(5000, 'l'), "text/plain");
    });
    server_.routes().Get("/large-chunked", [](const httplib::Request&, httplib::Response& res) {
        // Chunked, so no length is known in advance: the limit can only trip while bytes are
        // counted, during the fifth 1000-byte piece (4000 → 5000 passes 4096).
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 5000) {
                sink.done();
                return true;
            }
            const std::string piece(1000, 'l');
            sink.write(piece.data(), piece.size());
            return true;
        });
    });
    server_.routes().Get("/no-content", [](const httplib::Request&, httplib::Response& res) {
        // A 304 with no body is expected as http_error, not as success.
        res.status = 304;
    });
    server_.start();

    DownloadOptions options;
    options.low_speed_time = std::chrono::seconds(2);
    // 4096 lies between the 11-byte /file body and the 5000 bytes of both large routes.
    options.max_size = 4096;
    // Paths starting with "/" become routes on this server; the others (a file: address, port 1)
    // are used exactly as written.
    const std::string address = std::string(c.path).starts_with("/") ? server_.url(c.path) : c.path;
    const auto result = download_to_file(address, target_, options);

    EXPECT_EQ(result.status, c.status) << result.error;
    EXPECT_EQ(result.http_status, c.http_status);
    // Every failure must carry a non-empty message.
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(read_file(target_), "old file");
    expect_no_leftovers();
}

// The case name becomes the test-name suffix, which SetUp also folds into the folder name.
INSTANTIATE_TEST_SUITE_P(
    Failures, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", "/missing", DownloadStatus::http_error, 404},
        FailureCase{"NotModified", "/no-content", DownloadStatus::http_error, 304},
        FailureCase{"CutTransfer", "/cut", DownloadStatus::transfer_error, 200},
        FailureCase{"StalledServer", "/stalled", DownloadStatus::transfer_error, 200},
        FailureCase{"TooLarge", "/large", DownloadStatus::too_large, 200},
        FailureCase{"TooLargeChunked", "/large-chunked", DownloadStatus::too_large, 200},
        FailureCase{"OtherProtocol", "file:///etc/hostname", DownloadStatus::transfer_error, 0},
        FailureCase{"NoServer", "http://127.0.0.1:1/file", DownloadStatus::transfer_error, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that sends a byte now and then passes the low-speed limit but not
// the total one.
TEST_F(DownloadTest, TricklingServerEndsAtTheTotalLimit) {
    server_.routes().Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        // About one byte per 100 ms: 100 bytes would take roughly 10 seconds, but the 1.5-second
        // total_timeout should end it after about 15.
        res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= 100) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The write result is returned, so the provider stops once the client has gone.
            return sink.write("t", 1);
        });
    });
    server_.start();
    DownloadOptions options;
    options.low_speed_time = std::chrono::seconds(5);
    options.total_timeout = std::chrono::milliseconds(1500);
    const auto result = download_to_file(server_.url("/trickle"), target_, options);
    EXPECT_EQ(result.status, DownloadStatus::transfer_error) << result.error;
    EXPECT_EQ(read_file(target_), "old file");
    expect_no_leftovers();
}

TEST_F(DownloadTest, MissingFolderIsAFileError) {
    server_.start();
    // The "temp" folder does not exist, and the error must name it.
    const auto result = download_to_file(server_.url("/file"), folder_ / "temp" / "x.xml");
    EXPECT_EQ(result.status, DownloadStatus::file_error);
    EXPECT_NE(result.error.find("temp"), std::string::npos) << result.error;
}

class ProgressTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        // 3 MiB of pseudo-random bytes from the fixed seed 7; every run sends the same body, and
        // the byte-for-byte comparison catches any corruption or reordering.
        body_.resize(3 * 1024 * 1024);
        std::mt19937 generator(7);
        for (char& c : body_) c = static_cast<char>(generator());
        // Sent in pieces so that progress is reported along the way.
        server_.routes().Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(body_.size(), "application/zip",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // At most 64 KiB per call, about 48 calls for 3 MiB,
                                         // giving the client many progress reports.
                                         const size_t n = std::min<size_t>(length, 64 * 1024);
                                         sink.write(body_.data() + offset, n);
                                         return true;
                                     });
        });
        // The server starts here, so ProgressTest tests call download_to_file directly without
        // start().
        server_.start();
    }
    std::string body_;
};

TEST_F(ProgressTest, ReportsUpToTheTotal) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    DownloadOptions options;
    // Called as (total, done); returning true lets the download continue.
    options.progress = [&](std::uint64_t total, std::uint64_t done) {
        reports.emplace_back(total, done);
        return true;
    };
    const auto result = download_to_file(server_.url("/big"), target_, options);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(read_file(target_), body_);
    ASSERT_FALSE(reports.empty());
    // The last report must show both total and done at the full body size.
    EXPECT_EQ(reports.back().first, body_.size());
    EXPECT_EQ(reports.back().second, body_.size());
    // done must never decrease from one report to the next.
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].second, reports[i].second);
}

TEST_F(ProgressTest, AbortKeepsThePreviousFile) {
    DownloadOptions options;
    // Returns false once 100 KiB have arrived, which must abort the download.
    options.progress = [](std::uint64_t, std::uint64_t done) { return done < 100 * 1024; };
    const auto result = download_to_file(server_.url("/big"), target_, options);
    EXPECT_EQ(result.status, DownloadStatus::aborted) << result.error;
    EXPECT_EQ(read_file(target_), "old file");
    expect_no_leftovers();
}

// Several downloads racing for one target leave one whole body, never a mix.
TEST_F(DownloadTest, ConcurrentDownloadsOfOneTargetLeaveAWholeFile) {
    constexpr size_t size = 2 * 1024 * 1024;
    std::atomic<int> requests{0};
    // Each answer is a different letter repeated, sent in pieces.
    server_.routes().Get("/numbered", [&](const httplib::Request&, httplib::Response& res) {
        // The atomic post-increment gives each request its own letter, 'a' to 'd' for four
        // requests.
        const char letter = static_cast<char>('a' + requests++);
        res.set_content_provider(size, "text/plain", [letter](size_t, size_t length, httplib::DataSink& sink) {
            // Each call writes up to 32 KiB of that request's letter until the announced 2 MiB are
            // sent.
            const std::string piece(std::min<size_t>(length, 32 * 1024), letter);
            sink.write(piece.data(), piece.size());
            return true;
        });
    });
    server_.start();
    std::vector<std::thread> threads;
    std::atomic<int> succeeded{0};
    // Four threads download into the same target at once.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            if (download_to_file(server_.url("/numbered"), target_).ok()) ++succeeded;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(succeeded.load(), 4);
    const std::string file = read_file(target_);
    ASSERT_EQ(file.size(), size);
    // After the size check, file[0] exists; any byte differing from it means pieces of two bodies
    // were mixed.
    EXPECT_EQ(file.find_first_not_of(file[0]), std::string::npos) << "bodies were mixed";
    expect_no_leftovers();
}

}  // namespace
