/*
 * Watches local files by watching their folders with one inotify descriptor, so a file written and
 * closed or renamed into the folder is seen even if it did not exist when watched. Each
 * PageFileWatch holds a registration id in the process's Watcher; a detached thread reads events
 * and posts the matching handlers to the threads that registered them. On that thread each call
 * first checks that the id is still registered, so a destroyed watch is never called.
 */
#include "platform/html/page_file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/desktop/message_loop.h"

namespace platform::html {

namespace fs = std::filesystem;

namespace {

// `folder` is the watch descriptor inotify returns, which is shared by every registration in the
// same folder; the file is matched by its name inside it.
struct Registration {
  int folder;  // the inotify watch of the file's folder
  std::string name;
  platform::desktop::ThreadId thread;
  std::shared_ptr<std::function<void()>> changed;
};

// The process's watcher: made on first use, never destroyed (its thread is
// detached and runs until the process ends).
class Watcher {
 public:
  static Watcher& instance() {
    static auto* w = new Watcher;
    return *w;
  }

  std::uint64_t add(const fs::path& file, std::function<void()> changed) {
    // An id of 0 means no watch: ids start at 1, so 0 is never issued.
    if (fd_ < 0) return 0;
    const int folder = inotify_add_watch(fd_, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    if (folder < 0) return 0;
    std::lock_guard lock(mutex_);
    const std::uint64_t id = ++last_id_;
    registrations_[id] = {folder, file.filename().string(), platform::desktop::current_thread_id(),
                          std::make_shared<std::function<void()>>(std::move(changed))};
    return id;
  }

  void remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    registrations_.erase(id);
  }

  // Whether the registration still exists (checked on its own thread).
  bool alive(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    return registrations_.count(id) != 0;
  }

 private:
  Watcher() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) std::thread([this] { serve(); }).detach();
  }

  void serve() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, -1) < 0) continue;
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      // Events vary in size: each is a header followed by `len` bytes of name, so the next starts
      // at sizeof(inotify_event) + len.
      for (ssize_t at = 0; n > 0 && at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events without a name concern the folder itself and match no file.
        if (e->len > 0) written(e->wd, e->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  void written(int folder, const std::string& name) {
    std::lock_guard lock(mutex_);
    for (const auto& [id, r] : registrations_) {
      if (r.folder != folder || r.name != name) continue;
      // The handler is copied as a shared pointer so it outlives a remove that runs before the
      // posted call; alive() then skips it.
      platform::desktop::run_on_thread(r.thread, [this, id = id, changed = r.changed] {
        if (alive(id)) (*changed)();
      });
    }
  }

  const int fd_;
  std::mutex mutex_;
  std::uint64_t last_id_ = 0;
  std::map<std::uint64_t, Registration> registrations_;
};

}  // namespace

PageFileWatch::PageFileWatch(const fs::path& file, std::function<void()> changed)
    : id_(Watcher::instance().add(file, std::move(changed))) {}

PageFileWatch::~PageFileWatch() {
  if (id_ != 0) Watcher::instance().remove(id_);
}

}  // namespace platform::html
