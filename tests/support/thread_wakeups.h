#pragma once
// How often the threads of a process have gone to sleep so far (the sum of
// their voluntary context switches in /proc): a process that idles without
// periodic wake-ups does not add to it. Nothing when /proc cannot tell.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tolvane_test {

inline std::optional<long long> thread_wakeups(pid_t pid) {
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  long long total = 0;
  bool found = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::stoll(line.substr(line.find(':') + 1));
        found = true;
      }
    }
  }
  if (ec || !found) return std::nullopt;
  return total;
}

}  // namespace tolvane_test
