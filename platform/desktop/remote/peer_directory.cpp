/*
 * Lists and connects to the peer-<pid>.sock sockets of one folder. peers() turns file names into
 * process ids. connect() checks that the listener's process id matches the name, and deletes a
 * socket file that refuses connections if it is still the file seen before connecting.
 */
#include "platform/desktop/remote/peer_directory.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>

#include "platform/desktop/remote/peer_credentials.h"

namespace platform::desktop {

std::filesystem::path PeerDirectory::socket_path(std::uint32_t pid) const {
  return folder_ / ("peer-" + std::to_string(pid) + ".sock");
}

std::vector<std::uint32_t> PeerDirectory::peers() const {
  std::vector<std::uint32_t> pids;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    constexpr std::string_view prefix = "peer-", suffix = ".sock";
    // At least one character must lie between prefix and suffix, so "peer-.sock" is skipped here.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
      continue;
    std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    std::uint32_t pid = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Only a whole, nonzero number is kept: "peer-42.sock" gives 42, while "peer-4x.sock" and
    // "peer-0.sock" are skipped.
    if (err == std::errc() && end == digits.data() + digits.size() && pid > 0) pids.push_back(pid);
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

PeerSocket::Connect PeerDirectory::connect(std::uint32_t pid, PeerSocket& out, std::string* error) const {
  auto path = socket_path(pid);
  struct stat before {};
  // The inode is recorded before connecting so the cleanup below can tell whether the file was
  // replaced in between.
  bool existed = ::lstat(path.c_str(), &before) == 0;
  auto result = PeerSocket::connect(path, out, error);
  if (result == PeerSocket::Connect::ok) {
    // The listener must be the process the name says.
    auto peer = socket_peer(out.fd());
    // A mismatch closes the socket and answers no_listener, but result stays ok, so the file is
    // not deleted below.
    if (!peer || static_cast<std::uint32_t>(peer->pid) != pid) {
      out.close();
      if (error) *error = path.string() + ": listener is not process " + std::to_string(pid);
      return PeerSocket::Connect::no_listener;
    }
  }
  if (result == PeerSocket::Connect::no_listener && existed) {
    // Sockets appear here only once listening (they are renamed into place),
    // so a refused one is left over from a process that died. Remove it
    // unless it was replaced meanwhile.
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && now.st_ino == before.st_ino && now.st_dev == before.st_dev)
      ::unlink(path.c_str());
  }
  return result;
}

}  // namespace platform::desktop
