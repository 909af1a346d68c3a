/*
 * Serves this process's windows and memory arena to other processes. RemoteServer's accept thread
 * hands each connection to its own detached thread running serve_connection. That thread reads
 * frames in turn, answers each through answer_remote_request and, when the connection ends, frees
 * every arena block allocated under the connection's owner number. Window requests are answered
 * from local window lookups or by posting or sending to the window; list view requests with a
 * registered provider run on the window's thread through call_on_window_thread. Memory requests
 * are checked against rights kept per connection, and a shared in-flight counter lets exit wait
 * for pending answers.
 */
#include "platform/desktop/remote/remote_server.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote/remote_access_rights.h"
#include "platform/desktop/remote/remote_arena.h"
#include "platform/desktop/remote/remote_list_view.h"
#include "platform/desktop/remote/remote_protocol.h"
#include "platform/desktop/remote/remote_wire.h"

namespace platform::desktop {
namespace {

std::string answer_only(RemoteAnswer answer) {
  return WireWriter().u8(static_cast<std::uint8_t>(answer)).data();
}

// Handle 0 and handles of other processes are treated as gone.
bool ours(Hwnd hwnd) { return hwnd != 0 && handle_process_id(hwnd) == this_process_id(); }

// Runs fn on the window's thread and waits for it (up to the limit). gone
// when the window is gone or goes away before the closure runs.
struct OwnerCall {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  bool ran = false;
  LResult value = 0;
  // Only the first call counts: a run result and the guard's later not-run call can both arrive,
  // and the second is ignored.
  void finish(bool did_run, LResult v) {
    std::lock_guard lock(mutex);
    if (done) return;
    done = true;
    ran = did_run;
    value = v;
    cv.notify_all();
  }
};

// Held only by the queued closure. If the closure is dropped without running, the last copy's
// destructor wakes the waiter with ran false, which answers gone instead of leaving it waiting
// forever.
struct OwnerCallGuard {
  std::shared_ptr<OwnerCall> call;
  ~OwnerCallGuard() {
    if (call) call->finish(false, 0);  // dropped without running
  }
};

SendResult call_on_window_thread(Hwnd hwnd, std::function<LResult()> fn,
                                 std::optional<std::chrono::milliseconds> limit) {
  auto call = std::make_shared<OwnerCall>();
  auto guard = std::make_shared<OwnerCallGuard>();
  guard->call = call;
  bool queued = run_on_ui(hwnd, [guard, fn = std::move(fn)] { guard->call->finish(true, fn()); });
  // Drops our reference so that only the closure's copies keep the guard alive.
  guard.reset();
  SendResult result;
  if (!queued) return result;  // gone
  // call is shared with the closure, so a closure that runs after a timeout still finishes into
  // live state.
  std::unique_lock lock(call->mutex);
  if (limit) {
    if (!call->cv.wait_for(lock, *limit, [&] { return call->done; })) {
      result.status = SendResult::Status::timed_out;
      return result;
    }
  } else {
    call->cv.wait(lock, [&] { return call->done; });
  }
  if (call->ran) {
    result.status = SendResult::Status::ok;
    result.value = call->value;
  }
  return result;
}

RemoteAnswer answer_of(SendResult::Status status) {
  switch (status) {
    case SendResult::Status::ok:
      return RemoteAnswer::ok;
    case SendResult::Status::timed_out:
      return RemoteAnswer::timed_out;
    default:
      return RemoteAnswer::gone;
  }
}

std::string answer_message(WireReader& in, bool is_send) {
  Message msg;
  msg.hwnd = in.u64();
  msg.id = in.u32();
  msg.wparam = in.u64();
  msg.lparam = in.i64();
  bool has_text = in.u8() != 0;
  std::string text = in.bytes();
  // Every field is read before the completeness check, so a malformed frame answers bad_request
  // even for a window that is gone.
  std::uint64_t limit_ms = is_send ? in.u64() : 0;
  if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
  if (!ours(msg.hwnd)) return answer_only(RemoteAnswer::gone);
  if (has_text) msg.payload = Payload::from_text(std::move(text));
  if (!is_send) return answer_only(post(msg) ? RemoteAnswer::ok : RemoteAnswer::gone);

  std::optional<std::chrono::milliseconds> limit;
  // Caps limit_ms at 2^40 ms before converting to a signed count, so a huge wire value cannot turn
  // negative.
  if (limit_ms > 0)
    limit =
        std::chrono::milliseconds(static_cast<std::int64_t>(std::min<std::uint64_t>(limit_ms, 1ull << 40)));
  SendResult result;
  // Only a sent list view request for a window with a provider bypasses the window's handler;
  // posts, and windows without a provider, reach the handler as ordinary messages.
  if (is_list_view_request(msg.id) && list_view_provider(msg.hwnd)) {
    Hwnd hwnd = msg.hwnd;
    result = call_on_window_thread(
        hwnd,
        [hwnd, id = msg.id, w = msg.wparam, l = msg.lparam]() -> LResult {
          // Looked up again on the owner's thread: it may have unregistered.
          ListViewDataProvider* provider = list_view_provider(hwnd);
          return provider ? answer_list_view_request(*provider, RemoteArena::instance(), id, w, l) : 0;
        },
        limit);
  } else {
    result = send_local(msg, limit);
  }
  WireWriter out;
  // The text sent back is the payload after the handler ran, so a handler can fill a text payload
  // for the sender.
  out.u8(static_cast<std::uint8_t>(answer_of(result.status))).i64(result.value);
  const std::string* reply = msg.payload.text();
  out.u8(reply ? 1 : 0).bytes(reply ? *reply : std::string());
  return out.data();
}

std::string answer_memory(RemoteRequest op, WireReader& in, std::uint64_t owner, std::uint32_t& rights) {
  RemoteArena& arena = RemoteArena::instance();
  // A right counts only when all its bits are held and the connection was opened; rights stays 0
  // until memory_open.
  auto need = [&](std::uint32_t right) { return (rights & right) == right && rights != 0; };
  switch (op) {
    case RemoteRequest::memory_open: {
      std::uint32_t access = in.u32();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      rights = access | 0x80000000u;  // marks "opened" even with no rights asked
      return answer_only(RemoteAnswer::ok);
    }
    case RemoteRequest::memory_allocate: {
      std::uint32_t size = in.u32();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      if (!need(PROCESS_VM_OPERATION)) return answer_only(RemoteAnswer::denied);
      // The block is tagged with this connection's owner so that free_all_of can reclaim it when
      // the connection ends; address 0 means no block and answers bad_address.
      RemoteAddress address = arena.allocate(size, owner);
      return WireWriter()
          .u8(static_cast<std::uint8_t>(address ? RemoteAnswer::ok : RemoteAnswer::bad_address))
          .u32(address)
          .data();
    }
    case RemoteRequest::memory_write: {
      RemoteAddress address = in.u32();
      std::string bytes = in.bytes();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      if (!need(PROCESS_VM_WRITE)) return answer_only(RemoteAnswer::denied);
      return answer_only(arena.write(address, bytes) ? RemoteAnswer::ok : RemoteAnswer::bad_address);
    }
    case RemoteRequest::memory_read: {
      RemoteAddress address = in.u32();
      std::uint32_t size = in.u32();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      if (!need(PROCESS_VM_READ)) return answer_only(RemoteAnswer::denied);
      auto bytes = arena.read(address, size);
      if (!bytes) return answer_only(RemoteAnswer::bad_address);
      return WireWriter().u8(static_cast<std::uint8_t>(RemoteAnswer::ok)).bytes(*bytes).data();
    }
    case RemoteRequest::memory_free: {
      RemoteAddress address = in.u32();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      if (!need(PROCESS_VM_OPERATION)) return answer_only(RemoteAnswer::denied);
      return answer_only(arena.free(address) ? RemoteAnswer::ok : RemoteAnswer::bad_address);
    }
    default:
      return answer_only(RemoteAnswer::bad_request);
  }
}

// Requests read but not yet answered, so that exit can let answers out.
struct InFlight {
  std::mutex mutex;
  std::condition_variable idle;
  int count = 0;
};

InFlight& in_flight() {
  static InFlight* f = new InFlight;
  return *f;
}

// Runs on its own detached thread; rights lives here, so memory rights belong to a single
// connection.
void serve_connection(PeerSocket sock, std::uint64_t owner) {
  std::uint32_t rights = 0;
  std::string frame;
  InFlight& f = in_flight();
  while (sock.read_frame(frame) == PeerSocket::Read::ok) {
    {
      // A request counts from the moment its frame is read until its answer is written, so an exit
      // waiting on the count lets answers already in progress go out.
      std::lock_guard lock(f.mutex);
      ++f.count;
    }
    bool written = sock.write_frame(answer_remote_request(frame, owner, rights));
    {
      std::lock_guard lock(f.mutex);
      --f.count;
    }
    f.idle.notify_all();
    if (!written) break;
  }
  // Blocks allocated on this connection are freed with it.
  RemoteArena::instance().free_all_of(owner);
}

}  // namespace

std::string answer_remote_request(std::string_view frame, std::uint64_t owner, std::uint32_t& rights) {
  WireReader in(frame);
  auto op = static_cast<RemoteRequest>(in.u8());
  // A frame with no opcode byte is a bad request; an unknown opcode falls out of the switch to the
  // same answer.
  if (in.failed()) return answer_only(RemoteAnswer::bad_request);
  switch (op) {
    case RemoteRequest::post:
      return answer_message(in, false);
    case RemoteRequest::send:
      return answer_message(in, true);
    case RemoteRequest::window_info: {
      Hwnd hwnd = in.u64();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      auto info = ours(hwnd) ? local_window_info(hwnd) : std::nullopt;
      if (!info) return answer_only(RemoteAnswer::gone);
      return WireWriter()
          .u8(static_cast<std::uint8_t>(RemoteAnswer::ok))
          .bytes(info->class_name)
          .bytes(info->title)
          .u8(info->visible ? 1 : 0)
          .data();
    }
    case RemoteRequest::children: {
      Hwnd hwnd = in.u64();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      if (!ours(hwnd) || !local_window_info(hwnd)) return answer_only(RemoteAnswer::gone);
      auto kids = local_child_windows(hwnd);
      WireWriter out;
      out.u8(static_cast<std::uint8_t>(RemoteAnswer::ok)).u32(static_cast<std::uint32_t>(kids.size()));
      for (const auto& k : kids) out.u64(k.hwnd).u32(static_cast<std::uint32_t>(k.control_id));
      return out.data();
    }
    case RemoteRequest::find_top_level: {
      Hwnd after = in.u64();
      std::string cls = in.bytes();
      std::string title = in.bytes();
      if (!in.complete()) return answer_only(RemoteAnswer::bad_request);
      // An `after` that is not this process's restarts the search from the beginning; no match
      // still answers ok with handle 0.
      if (!ours(after)) after = 0;
      Hwnd found = find_local_window(cls, title, after);
      return WireWriter().u8(static_cast<std::uint8_t>(RemoteAnswer::ok)).u64(found).data();
    }
    case RemoteRequest::memory_open:
    case RemoteRequest::memory_allocate:
    case RemoteRequest::memory_write:
    case RemoteRequest::memory_read:
    case RemoteRequest::memory_free:
      return answer_memory(op, in, owner, rights);
  }
  return answer_only(RemoteAnswer::bad_request);
}

bool wait_for_remote_answers(std::chrono::milliseconds limit) {
  InFlight& f = in_flight();
  std::unique_lock lock(f.mutex);
  // True once no request is in flight; false if the limit passes first.
  return f.idle.wait_for(lock, limit, [&] { return f.count == 0; });
}

RemoteServer::~RemoteServer() { stop(); }

bool RemoteServer::start(const std::filesystem::path& socket_path, std::string* error) {
  if (running()) return true;
  if (!listener_.listen(socket_path, error)) return false;
  thread_ = std::thread([this] {
    // Owner numbers start at 1 and are unique per connection for the life of the process.
    static std::atomic<std::uint64_t> next_owner{1};
    for (;;) {
      PeerSocket sock = listener_.accept();
      // The loop ends when accept yields no open socket, which is what lets stop() join this
      // thread.
      if (!sock.is_open()) break;
      // Connection threads are detached and stop does not join them, so they can outlive the
      // server.
      std::thread(serve_connection, std::move(sock), next_owner++).detach();
    }
  });
  return true;
}

void RemoteServer::stop() {
  // Stopping a server that is not running (never started, or already stopped) does nothing.
  if (!thread_.joinable()) return;
  listener_.stop();
  thread_.join();
  listener_.close();
}

}  // namespace platform::desktop
