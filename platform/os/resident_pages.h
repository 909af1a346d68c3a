// Memory the process holds but no longer uses, given back to the system.
#pragma once

#include <initializer_list>
#include <string_view>

namespace platform::os {

// The heap's free pages, of every malloc arena.
void release_free_heap();

// This process's pages of its read-only private mappings of files whose
// names end in one of `suffixes` (font files: the kernel maps whole runs of
// a file around each page read). The page cache keeps them; the next read
// maps them again. Answers how many mappings it dropped.
int drop_file_pages(std::initializer_list<std::string_view> suffixes);

}  // namespace platform::os
