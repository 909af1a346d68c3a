/*
 * Holds one connection to another process's memory arena. open connects to the pid's peer socket
 * and sends memory_open with the requested rights, which the peer keeps for that connection.
 * allocate, write, read and free then each trade one frame on the same socket, serialized by the
 * mutex so that each request stays paired with its answer. A failed exchange closes the socket,
 * after which every later call fails at once.
 */
#include "platform/desktop/remote/remote_process.h"

#include "platform/desktop/remote/peer_directory.h"
#include "platform/desktop/remote/remote_peer_router.h"
#include "platform/desktop/remote/remote_protocol.h"
#include "platform/desktop/remote/remote_wire.h"
#include "platform/desktop/remote/runtime_folder.h"

namespace platform::desktop {
namespace {

// True only for an answer frame whose first byte is ok.
bool answered_ok(const std::optional<std::string>& answer) {
  if (!answer) return false;
  WireReader in(*answer);
  return static_cast<RemoteAnswer>(in.u8()) == RemoteAnswer::ok && !in.failed();
}

}  // namespace

std::unique_ptr<RemoteProcess> RemoteProcess::open(std::uint32_t pid, std::uint32_t access,
                                                   std::string* error) {
  std::filesystem::path folder;
  try {
    folder = runtime_folder();
  } catch (const std::exception& e) {
    if (error) *error = std::string("open process: ") + e.what();
    return nullptr;
  }
  PeerSocket sock;
  std::string why;
  if (PeerDirectory(folder).connect(pid, sock, &why) != PeerSocket::Connect::ok) {
    if (error)
      *error = "open process " + std::to_string(pid) + ": " + (why.empty() ? "no such process" : why);
    return nullptr;
  }
  std::unique_ptr<RemoteProcess> process(new RemoteProcess(pid, std::move(sock)));
  // The peer must accept memory_open before it allows any memory request on this connection.
  if (!answered_ok(process->exchange(
          WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_open)).u32(access).data()))) {
    if (error) *error = "open process " + std::to_string(pid) + ": no answer";
    return nullptr;
  }
  return process;
}

std::optional<std::string> RemoteProcess::exchange(const std::string& frame) {
  // Held across both the write and the read, so two threads never interleave frames on the one
  // socket.
  std::lock_guard lock(mutex_);
  if (!sock_.is_open()) return std::nullopt;
  std::string answer;
  if (!sock_.write_frame(frame) ||
      sock_.read_frame(answer, std::chrono::steady_clock::now() + PeerRouter::kQueryLimit) !=
          PeerSocket::Read::ok) {
    sock_.close();  // the process ended (or stopped answering): the handle is dead
    return std::nullopt;
  }
  return answer;
}

RemoteAddress RemoteProcess::allocate(std::uint32_t size) {
  auto answer =
      exchange(WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_allocate)).u32(size).data());
  if (!answered_ok(answer)) return 0;
  WireReader in(*answer);
  // Skips the answer byte that answered_ok has already checked.
  in.u8();
  RemoteAddress address = in.u32();
  // 0 is also the failure value when the peer answered ok but the frame ended early.
  return in.complete() ? address : 0;
}

bool RemoteProcess::write(RemoteAddress address, std::string_view bytes) {
  return answered_ok(exchange(WireWriter()
                                  .u8(static_cast<std::uint8_t>(RemoteRequest::memory_write))
                                  .u32(address)
                                  .bytes(bytes)
                                  .data()));
}

std::optional<std::string> RemoteProcess::read(RemoteAddress address, std::uint32_t size) {
  auto answer = exchange(
      WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_read)).u32(address).u32(size).data());
  if (!answered_ok(answer)) return std::nullopt;
  WireReader in(*answer);
  in.u8();
  std::string bytes = in.bytes();
  // A read that returns fewer or more bytes than asked for counts as failed.
  if (!in.complete() || bytes.size() != size) return std::nullopt;
  return bytes;
}

bool RemoteProcess::free(RemoteAddress address) {
  return answered_ok(
      exchange(WireWriter().u8(static_cast<std::uint8_t>(RemoteRequest::memory_free)).u32(address).data()));
}

void RemoteProcess::close() {
  std::lock_guard lock(mutex_);
  sock_.close();
}

}  // namespace platform::desktop
