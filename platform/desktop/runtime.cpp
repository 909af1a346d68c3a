// The runtime's process-wide state and its lookups under the lock.
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/desktop/runtime.h"

namespace platform::desktop::detail {

// Nonblocking, so drain() never stalls when nothing was written. When eventfd fails, wake_fd holds
// no descriptor and wake()/drain() do nothing, because of their checks.
ThreadQueue::ThreadQueue() : wake_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void ThreadQueue::wake() {
  if (wake_fd) (void)::eventfd_write(wake_fd.get(), 1);
}

void ThreadQueue::drain() {
  eventfd_t n;
  // A single read resets the counter to zero, however many wakes were written since.
  if (wake_fd) (void)::eventfd_read(wake_fd.get(), &n);
}

Runtime& rt() {
  // Function-local static initialisation runs once, even with concurrent first callers; the object
  // is never deleted.
  static Runtime* runtime = [] {
    auto* r = new Runtime;
    r->pid = static_cast<std::uint32_t>(::getpid());
    return r;
  }();
  return *runtime;
}

// Unlike queue_locked, the shared pointer keeps the queue alive after the caller releases the
// lock.
std::shared_ptr<ThreadQueue> queue_shared_locked(ThreadId id) {
  auto it = rt().queues.find(id);
  if (it == rt().queues.end() || !it->second->alive) return nullptr;
  return it->second;
}

ThreadQueue* queue_locked(ThreadId id) {
  auto it = rt().queues.find(id);
  if (it == rt().queues.end() || !it->second->alive) return nullptr;
  return it->second.get();
}

Window* window_locked(Hwnd hwnd) {
  auto it = rt().windows.find(hwnd);
  if (it == rt().windows.end() || !it->second->alive) return nullptr;
  return it->second.get();
}

std::shared_ptr<Window> window_ref(Hwnd hwnd) {
  std::lock_guard lk(rt().mu);
  auto it = rt().windows.find(hwnd);
  if (it == rt().windows.end() || !it->second->alive) return nullptr;
  return it->second;
}

// Handle 0 is never foreign; a handle whose upper 32 bits equal our pid is local.
bool is_foreign(Hwnd hwnd) { return hwnd != 0 && static_cast<std::uint32_t>(hwnd >> 32) != rt().pid; }

void wake_all_locked() {
  // Visits every map entry, including queues already marked not alive.
  for (auto& [id, q] : rt().queues) {
    q->woken = true;
    q->wake();
  }
}

}  // namespace platform::desktop::detail
