#include "platform/html/page_workers.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/journal.h"
#include "platform/html/page_fonts.h"
#include "platform/kit/paint/paint_memory.h"

namespace platform::html {

namespace {

constexpr int kWorkers = 2;
constexpr auto kRestBeforeRelease = std::chrono::seconds(2);
constexpr auto kLongestExitWait = std::chrono::seconds(2);

class Workers {
 public:
  static Workers& instance() {
    static auto* w = [] {
      auto* made = new Workers;  // never destroyed: the threads are detached
      // Registered after the libraries' own objects were made, so it runs
      // before their destructors: a page job must not parse with them gone.
      std::atexit([] { instance().finish(); });
      return made;
    }();
    return *w;
  }
  void start() {
    std::lock_guard lock(mutex_);
    start_locked();
  }
  void queue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (finishing_) return;
      start_locked();
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // At exit: no job starts any more; waits a while for those running.
  void finish() {
    std::unique_lock lock(mutex_);
    finishing_ = true;
    jobs_.clear();
    idle_.wait_for(lock, kLongestExitWait, [&] { return running_ == 0; });
  }

 private:
  void start_locked() {
    if (started_) return;
    started_ = true;
    for (int i = 0; i < kWorkers; ++i) std::thread([this] { serve(); }).detach();
  }

  void serve() {
    // Where a person sees the windows their panes are laid out soon; where
    // nothing is shown the fonts load with the first layout, if one comes.
    if (platform::desktop::display_backend().shows_windows()) warm_page_fonts();
    bool worked = true;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        // A while without jobs ends a run of them: the heap the layouts
        // freed goes back. Not at once: the next job of a run would wait.
        if (worked && !wake_.wait_for(lock, kRestBeforeRelease, [&] { return !jobs_.empty(); })) {
          worked = false;
          lock.unlock();
          platform::kit::release_paint_memory();
          lock.lock();
        }
        wake_.wait(lock, [&] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
      }
      // A job that fails ends alone, not the program (a page's folder may
      // go away while it is read).
      try {
        job();
      } catch (const std::exception& e) {
        platform::desktop::journal("error", std::string("page worker: ") + e.what());
      } catch (...) {
        platform::desktop::journal("error", "page worker: a page job failed");
      }
      job = nullptr;
      {
        std::lock_guard lock(mutex_);
        --running_;
      }
      idle_.notify_all();
      worked = true;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool started_ = false;
  bool finishing_ = false;
  int running_ = 0;
};

}  // namespace

void start_page_workers() { Workers::instance().start(); }

void run_page_job(std::function<void()> job) { Workers::instance().queue(std::move(job)); }

}  // namespace platform::html
