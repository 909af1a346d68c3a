/*
 * Runs page downloads on a shared pool of four worker threads or on the caller's thread.
 * fetch_in_background hands a Job to the process's one Fetcher, which starts its workers on the
 * first queued job; each worker takes jobs in the order they came and runs fetch_now, then calls
 * the job's `done`. Both paths stop a download once its cancel flag or the fetcher's stopping flag
 * is raised. The file shared with the download layer is made per fetch and removed afterwards.
 */
#include "platform/html/page_fetcher.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/download.h"

namespace platform::html {
namespace fs = std::filesystem;

namespace {

constexpr int kWorkers = 4;

struct Job {
  std::string url;
  std::shared_ptr<const std::atomic<bool>> cancel;
  std::function<void(Fetched)> done;
};

class Fetcher {
 public:
  static Fetcher& instance() {
    static Fetcher fetcher;
    return fetcher;
  }
  // Jobs still queued at shutdown are dropped without their `done` being called.
  ~Fetcher() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Two stop flags: `stopping_` is read under the mutex by the workers' wait, while the atomic
    // one is read lock-free by the progress callbacks of running downloads.
    stopping_flag_ = true;
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }
  void queue(Job job) {
    {
      std::lock_guard lock(mutex_);
      if (workers_.empty())
        for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { serve(); });
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  const std::atomic<bool>& stopping() const { return stopping_flag_; }

 private:
  void serve() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // A job cancelled while it waited in the queue never reaches `done`.
      if (*job.cancel) continue;
      Fetched result = fetch_now(job.url, *job.cancel);
      job.done(std::move(result));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  std::atomic<bool> stopping_flag_{false};
};

// mkstemp creates the file so the name is reserved; the descriptor is closed because the download
// layer opens the path itself.
fs::path temporary_file() {
  std::string pattern = (fs::temp_directory_path() / "page-fetch-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

}  // namespace

Fetched fetch_now(const std::string& url, const std::atomic<bool>& cancel) {
  const fs::path file = temporary_file();
  if (file.empty()) return {std::nullopt, "fetch of " + url + ": cannot create a temporary file"};
  platform::net::DownloadOptions options;
  options.max_size = kMaxPageBytes;
  options.total_timeout = std::chrono::seconds(60);
  const std::atomic<bool>& stopping = Fetcher::instance().stopping();
  // Returning false stops the transfer, so a cancelled fetch or a process shutdown ends the
  // download at its next progress call.
  options.progress = [&](std::uint64_t, std::uint64_t) { return !cancel && !stopping; };
  const auto result = platform::net::download_to_file(url, file, options);
  Fetched fetched;
  if (result.ok()) {
    std::ifstream in(file, std::ios::binary);
    fetched.body = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } else {
    fetched.error = result.error;
  }
  // The temporary file is removed on success and failure alike; an error from removing it is
  // ignored.
  std::error_code ec;
  fs::remove(file, ec);
  return fetched;
}

void fetch_in_background(std::string url, std::shared_ptr<const std::atomic<bool>> cancel,
                         std::function<void(Fetched)> done) {
  Fetcher::instance().queue({std::move(url), std::move(cancel), std::move(done)});
}

}  // namespace platform::html
