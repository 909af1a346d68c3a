#include "platform/os/resident_pages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::os {

void release_free_heap() { malloc_trim(0); }

namespace {

bool ends_with_one_of(std::string_view path, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view suffix : suffixes)
    if (path.size() > suffix.size() && path.substr(path.size() - suffix.size()) == suffix) return true;
  return false;
}

}  // namespace

int drop_file_pages(std::initializer_list<std::string_view> suffixes) {
  std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
  if (smaps == nullptr) return 0;
  int dropped = 0;
  // The mapping being read: a candidate until its entry shows a private copy.
  unsigned long long start = 0, end = 0;
  bool candidate = false;
  char line[4096 + 128];
  while (std::fgets(line, sizeof line, smaps) != nullptr) {
    // An entry's head: "start-end perms offset dev inode   path".
    unsigned long long a = 0, b = 0;
    char perms[8] = {};
    int path_at = 0;
    if (std::sscanf(line, "%llx-%llx %7s %*s %*s %*s %n", &a, &b, perms, &path_at) >= 3 && path_at > 0) {
      std::string_view path(line + path_at);
      while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.remove_suffix(1);
      start = a, end = b;
      candidate = std::strcmp(perms, "r--p") == 0 && !path.empty() && path.front() == '/' &&
                  ends_with_one_of(path, suffixes);
      continue;
    }
    if (!candidate) continue;
    // Pages once written (before a change to read-only) are the mapping's
    // own: dropped they would be lost.
    long kb = 0;
    if (std::sscanf(line, "Anonymous: %ld", &kb) == 1 && kb > 0) candidate = false;
    if (std::strncmp(line, "VmFlags:", 8) == 0) {
      candidate = false;
      // Paged out rather than discarded: should another thread have unmapped
      // the file and a new mapping taken its place since smaps was read,
      // that one's pages are kept (swapped, or left), never zeroed.
      if (::madvise(reinterpret_cast<void*>(static_cast<std::uintptr_t>(start)), end - start,
                    MADV_PAGEOUT) == 0)
        ++dropped;
    }
  }
  std::fclose(smaps);
  return dropped;
}

}  // namespace platform::os
