#pragma once
// The per-user runtime folder where processes of this desktop meet: named
// locks and one socket per process that owns top-level windows live here.
//
// Resolution order, by the suite of the program's identity (app_identity.h):
//   1. $<SUITE>_DESKTOP (tests point it at a fresh folder of their own);
//   2. $XDG_RUNTIME_DIR/<suite> (when that is a directory of ours);
//   3. /tmp/<suite>-<uid>.
// A program without a suite has no runtime folder.
// The folder is created with mode 0700 when missing. An existing folder that
// is not a real directory, is not owned by the effective user, or grants any
// access to group or others is refused: anybody who could write there could
// plant sockets or take our locks.

#include <filesystem>
#include <string>

namespace platform::desktop {

// The folder, created and checked. Throws std::runtime_error saying which
// folder failed and why (or that the program has no suite).
std::filesystem::path runtime_folder();

// Check (and create when missing) a given folder by the rules above.
// Throws std::runtime_error on refusal.
void ensure_private_folder(const std::filesystem::path& folder);

}  // namespace platform::desktop
