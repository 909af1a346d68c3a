// The shell's "open" for web links: checked, journaled, handed to xdg-open
// without a shell.
#include "platform/desktop/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/journal.h"
#include "platform/text/link_check.h"

extern char** environ;

namespace platform::desktop {
namespace {

// Walks the PATH entries in order and answers the first directory's xdg-open that is executable,
// or an empty string when none is. An unset PATH falls back to "/usr/bin:/bin". Empty entries, as
// in "a::b" or a leading colon, are skipped rather than read as the current directory.
std::string find_opener() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;
    std::string candidate = dir + "/xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

// Answers whether the link was accepted, not whether it opened. An accepted link answers true when
// openers are switched off, when no xdg-open is found and when posix_spawn fails; all three come
// after the "link" journal line. A refused target is journaled through escape_control_characters,
// so the raw text never reaches the journal.
bool shell_open(std::string_view target) {
  if (!text::is_web_link(target)) {
    journal("link-refused", text::escape_control_characters(target));
    return false;
  }
  std::string url(target);
  journal("link", url);
  if (identity_env("NO_OPENER") != nullptr) return true;
  std::string opener = find_opener();
  if (opener.empty()) return true;
  // argv[0] is the bare name, while posix_spawn gets the full path found on PATH. The URL travels
  // as one argument with no shell in between, so its characters are never parsed as shell syntax.
  char* argv[] = {const_cast<char*>("xdg-open"), url.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return true;
  // Reap the opener in the background; the caller never waits for it.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace platform::desktop
