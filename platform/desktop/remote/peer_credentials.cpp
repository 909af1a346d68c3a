/*
 * Reads the process and user ids of a Unix socket's peer from the kernel with SO_PEERCRED and
 * admits only peers running as this process's effective user; check_socket_peer does both and
 * explains a refusal in *error when given one.
 */
#include "platform/desktop/remote/peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform::desktop {

std::optional<PeerIdentity> socket_peer(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  // A short returned length counts as failure, so a partly filled record is never used.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return std::nullopt;
  return PeerIdentity{cred.pid, cred.uid};
}

bool peer_user_allowed(uid_t peer_uid, uid_t own_uid) { return peer_uid == own_uid; }

bool check_socket_peer(int fd, std::string* error) {
  auto peer = socket_peer(fd);
  if (!peer) {
    if (error) *error = std::string("peer credentials unavailable: ") + std::strerror(errno);
    return false;
  }
  if (!peer_user_allowed(peer->uid, ::geteuid())) {
    if (error)
      *error = "peer process " + std::to_string(peer->pid) + " runs as user " + std::to_string(peer->uid) +
               ", not " + std::to_string(::geteuid()) + ": refused";
    return false;
  }
  return true;
}

}  // namespace platform::desktop
