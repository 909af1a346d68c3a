// The shell's "open" for web links: checked, journaled, handed to xdg-open
// without a shell.
#include "platform/desktop/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop/journal.h"

extern char** environ;

namespace platform::desktop {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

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

bool is_openable_link(std::string_view target) {
  std::size_t rest = 0;
  if (starts_with_nocase(target, "http://")) rest = 7;
  else if (starts_with_nocase(target, "https://")) rest = 8;
  else return false;
  if (target.size() == rest) return false;
  for (unsigned char c : target)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool shell_open(std::string_view target) {
  if (!is_openable_link(target)) {
    std::string shown;
    for (unsigned char c : target) {
      if (c < 0x20 || c == 0x7F) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        shown += buf;
      } else {
        shown += static_cast<char>(c);
      }
    }
    journal("link-refused", shown);
    return false;
  }
  std::string url(target);
  journal("link", url);
  if (std::getenv("TOLVANE_NO_OPENER") != nullptr) return true;
  std::string opener = find_opener();
  if (opener.empty()) return true;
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
