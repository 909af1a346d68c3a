#pragma once
// Replaces a file atomically: the bytes are written to a new file beside it,
// flushed to disk, and renamed over the old one. A reader sees the old file
// or the new one, never a part; a failure leaves the old file untouched.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::system {

// False, with what failed and where in error, when the file could not be
// replaced. The new file keeps the mode of the file it replaces; a file that
// did not exist gets new_mode.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                             mode_t new_mode = 0644);

// Removes the temporary files that replaces of the file left when their
// process ended before the rename (".<name>.tmp-XXXXXX" beside it); only
// for a caller that knows no replace of the file runs meanwhile. Answers how
// many it removed.
std::size_t remove_stale_temporaries(const std::filesystem::path& file);

}  // namespace platform::system
