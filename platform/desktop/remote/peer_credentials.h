#pragma once
// Who is at the other end of a Unix-domain socket. Processes of this desktop
// talk only to processes of the same user: every accepted and every
// connected socket is checked with SO_PEERCRED before a byte is exchanged.

#include <sys/types.h>
#include <optional>
#include <string>

namespace platform::desktop {

struct PeerIdentity {
  pid_t pid = 0;
  uid_t uid = 0;
};

// The kernel's record of the peer of a connected Unix socket.
std::optional<PeerIdentity> socket_peer(int fd);

// The rule itself: only the same (effective) user id is admitted.
bool peer_user_allowed(uid_t peer_uid, uid_t own_uid);

// Checks the socket's peer against our effective user id; on refusal or
// failure returns false and says why in *error.
bool check_socket_peer(int fd, std::string* error);

}  // namespace platform::desktop
