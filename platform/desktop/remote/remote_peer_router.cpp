/*
 * Carries window operations to the process that handle_process_id names for a handle, over a fresh
 * peer socket connection for each call. Each operation builds one request frame with WireWriter,
 * trades it for one answer frame and decodes that with WireReader. Any connection failure, non-ok
 * answer byte or short answer is treated as gone. The window queries share info(), which fetches
 * class, title and visibility in one request. send is handled apart from exchange because it may
 * wait with no deadline at all.
 */
#include "platform/desktop/remote/remote_peer_router.h"

#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote/remote_protocol.h"
#include "platform/desktop/remote/remote_wire.h"

namespace platform::desktop {
namespace {

// Deadline for every request except send: kQueryLimit from now.
std::chrono::steady_clock::time_point query_deadline() {
  return std::chrono::steady_clock::now() + PeerRouter::kQueryLimit;
}

// Writes the fields shared by post and send; the has_text byte lets the peer tell a missing text
// payload from an empty one.
WireWriter& put_message(WireWriter& out, RemoteRequest op, const Message& msg) {
  const std::string* text = msg.payload.text();
  return out.u8(static_cast<std::uint8_t>(op))
      .u64(msg.hwnd)
      .u32(msg.id)
      .u64(msg.wparam)
      .i64(msg.lparam)
      .u8(text ? 1 : 0)
      .bytes(text ? *text : std::string());
}

// Handle 0 and handles of this process are never routed, so each operation returns its empty
// result for them.
bool foreign(Hwnd hwnd) { return hwnd != 0 && handle_process_id(hwnd) != this_process_id(); }

}  // namespace

std::optional<std::string> PeerRouter::exchange(std::uint32_t pid, const std::string& frame,
                                                std::chrono::steady_clock::time_point deadline,
                                                bool* timed_out) {
  // Only a read that ran past the deadline sets timed_out; a refused connect or a failed write
  // leaves it false.
  if (timed_out) *timed_out = false;
  PeerSocket sock;
  if (directory_.connect(pid, sock, nullptr) != PeerSocket::Connect::ok) return std::nullopt;
  if (!sock.write_frame(frame)) return std::nullopt;
  std::string answer;
  auto status = sock.read_frame(answer, deadline);
  if (status == PeerSocket::Read::timeout && timed_out) *timed_out = true;
  if (status != PeerSocket::Read::ok) return std::nullopt;
  return answer;
}

bool PeerRouter::post(const Message& msg) {
  if (!foreign(msg.hwnd)) return false;
  WireWriter out;
  auto answer = exchange(handle_process_id(msg.hwnd), put_message(out, RemoteRequest::post, msg).data(),
                         query_deadline());
  if (!answer) return false;
  WireReader in(*answer);
  return static_cast<RemoteAnswer>(in.u8()) == RemoteAnswer::ok && !in.failed();
}

SendResult PeerRouter::send(const Message& msg, std::optional<std::chrono::milliseconds> limit) {
  SendResult result;
  if (!foreign(msg.hwnd)) return result;
  WireWriter out;
  put_message(out, RemoteRequest::send, msg);
  std::uint64_t limit_ms = 0;
  // On the wire, limit_ms 0 means no limit, so a zero or negative limit is sent as 1 ms.
  if (limit) limit_ms = static_cast<std::uint64_t>(std::max<std::int64_t>(limit->count(), 1));
  out.u64(limit_ms);
  // Without a limit the local read gets no deadline (nullopt) and waits as long as the peer's
  // handler runs.
  auto deadline =
      limit ? std::chrono::steady_clock::now() + *limit : std::chrono::steady_clock::time_point::max();
  bool timed_out = false;
  std::optional<std::string> answer;
  {
    // The socket lives only in this block, so the connection is closed before the answer is
    // decoded.
    PeerSocket sock;
    if (directory_.connect(handle_process_id(msg.hwnd), sock, nullptr) != PeerSocket::Connect::ok)
      return result;
    if (!sock.write_frame(out.data())) return result;
    std::string frame;
    auto status = sock.read_frame(frame, limit ? PeerDeadline(deadline) : std::nullopt);
    if (status == PeerSocket::Read::timeout) timed_out = true;
    if (status == PeerSocket::Read::ok) answer = std::move(frame);
  }
  // A send can time out in two ways: the local read passes the deadline here, or the peer's own
  // wait on its window thread passes the limit and it answers timed_out, handled below.
  if (timed_out) {
    result.status = SendResult::Status::timed_out;
    return result;
  }
  if (!answer) return result;  // the peer ended before answering: gone
  WireReader in(*answer);
  auto status = static_cast<RemoteAnswer>(in.u8());
  if (status == RemoteAnswer::timed_out) {
    result.status = SendResult::Status::timed_out;
    return result;
  }
  if (status != RemoteAnswer::ok) return result;
  LResult value = in.i64();
  bool has_text = in.u8() != 0;
  std::string text = in.bytes();
  // An answer that does not decode completely counts as gone and leaves the caller's text
  // untouched.
  if (!in.complete()) return result;
  // A sent message's text payload comes back as the handler left it.
  if (std::string* mine = msg.payload.get<std::string>(); mine && has_text) *mine = std::move(text);
  result.status = SendResult::Status::ok;
  result.value = value;
  return result;
}

std::optional<PeerRouter::Info> PeerRouter::info(Hwnd hwnd) {
  if (!foreign(hwnd)) return std::nullopt;
  auto answer =
      exchange(handle_process_id(hwnd),
               WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::window_info)).u64(hwnd).data(),
               query_deadline());
  if (!answer) return std::nullopt;
  WireReader in(*answer);
  if (static_cast<RemoteAnswer>(in.u8()) != RemoteAnswer::ok) return std::nullopt;
  Info i;
  i.class_name = in.bytes();
  i.title = in.bytes();
  i.visible = in.u8() != 0;
  if (!in.complete()) return std::nullopt;
  return i;
}

bool PeerRouter::exists(Hwnd hwnd) { return info(hwnd).has_value(); }

std::optional<std::string> PeerRouter::title(Hwnd hwnd) {
  auto i = info(hwnd);
  return i ? std::optional(i->title) : std::nullopt;
}

std::optional<std::string> PeerRouter::class_name(Hwnd hwnd) {
  auto i = info(hwnd);
  return i ? std::optional(i->class_name) : std::nullopt;
}

std::optional<std::uint32_t> PeerRouter::process_id(Hwnd hwnd) {
  // The id comes from the handle itself, but only after the peer has confirmed that the window
  // exists.
  return info(hwnd) ? std::optional(handle_process_id(hwnd)) : std::nullopt;
}

std::optional<bool> PeerRouter::visible(Hwnd hwnd) {
  auto i = info(hwnd);
  return i ? std::optional(i->visible) : std::nullopt;
}

std::vector<ChildWindow> PeerRouter::children(Hwnd hwnd) {
  std::vector<ChildWindow> kids;
  if (!foreign(hwnd)) return kids;
  auto answer = exchange(handle_process_id(hwnd),
                         WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::children)).u64(hwnd).data(),
                         query_deadline());
  if (!answer) return kids;
  WireReader in(*answer);
  if (static_cast<RemoteAnswer>(in.u8()) != RemoteAnswer::ok) return kids;
  // count comes from the peer. The loop stops as soon as the reader fails, so a large count cannot
  // add entries beyond what the frame holds.
  std::uint32_t count = in.u32();
  for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
    ChildWindow k;
    k.hwnd = in.u64();
    k.control_id = static_cast<int>(in.u32());
    if (!in.failed()) kids.push_back(k);
  }
  // All or nothing: a partly decoded list is dropped.
  if (!in.complete()) kids.clear();
  return kids;
}

Hwnd PeerRouter::find_top_level(Hwnd after, const std::string& class_name, const std::string& title) {
  std::uint32_t own = this_process_id();
  // The search resumes after `after`: processes with lower ids are skipped, `after`'s own process
  // searches on from `after`, and every other process searches from 0.
  std::uint32_t after_pid = foreign(after) ? handle_process_id(after) : 0;
  for (std::uint32_t pid : directory_.peers()) {
    if (pid == own || pid < after_pid) continue;
    Hwnd start = pid == after_pid ? after : 0;
    auto answer = exchange(pid,
                           WireWriter()
                               .u8(static_cast<std::uint8_t>(RemoteRequest::find_top_level))
                               .u64(start)
                               .bytes(class_name)
                               .bytes(title)
                               .data(),
                           query_deadline());
    // An unreachable or failing peer is skipped and does not end the search.
    if (!answer) continue;
    WireReader in(*answer);
    if (static_cast<RemoteAnswer>(in.u8()) != RemoteAnswer::ok) continue;
    Hwnd found = in.u64();
    // A hit counts only if it belongs to the process that was asked.
    if (in.complete() && found != 0 && handle_process_id(found) == pid) return found;
  }
  return 0;
}

}  // namespace platform::desktop
