/*
 * Implements the inbox under one mutex: Push appends and may block on room_ while over capacity,
 * Drain pops and runs events with the lock released, and draining_ makes only the push that finds
 * the inbox idle ask for a drain.
 */
#include "client/session/session_inbox.h"

namespace tolvane::shell {

bool SessionInbox::Push(std::function<void()> event, std::size_t bytes) {
  std::unique_lock lock(mutex_);
  // One event larger than the whole inbox still goes in once it is empty.
  room_.wait(lock, [&] { return closed_ || items_.empty() || bytes_ + bytes <= capacity_; });
  if (closed_) return false;
  items_.push_back(Item{std::move(event), bytes});
  bytes_ += bytes;
  if (draining_) return false;
  draining_ = true;
  return true;
}

bool SessionInbox::Drain(std::chrono::nanoseconds slice) {
  const auto until = std::chrono::steady_clock::now() + slice;
  // At least one event runs even with a zero slice, so every drain makes progress.
  do {
    Item item;
    {
      std::lock_guard lock(mutex_);
      if (items_.empty()) {
        draining_ = false;
        return false;
      }
      item = std::move(items_.front());
      items_.pop_front();
      bytes_ -= item.bytes;
    }
    // Wakes one blocked pusher before the event runs, as soon as its bytes are freed.
    room_.notify_one();
    item.run();
  } while (std::chrono::steady_clock::now() < until);
  std::lock_guard lock(mutex_);
  if (!items_.empty()) return true;
  draining_ = false;
  return false;
}

void SessionInbox::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    items_.clear();
    bytes_ = 0;
  }
  room_.notify_all();
}

std::size_t SessionInbox::queued() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace tolvane::shell
