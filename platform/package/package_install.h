#pragma once
// Installs a package into a program folder as one transaction: wherever the
// process ends, the folder is wholly old or wholly new once the next start
// has run recover_install.
//
//   1. stage: the archive is checked and unpacked into a staging folder
//      beside the program folder; nothing in the folder changes;
//   2. the install record is written beside the folder (install_record.h);
//   3. each file replaces its old one with one rename over it (no moment
//      without a file at its name); the old file is kept, hard linked into
//      the set-aside folder (copied where the file system has no links);
//   4. the version is recorded (the caller's RecordVersion), last;
//   5. the record is removed, then the scratch folders.
// A failure in 3 or 4 puts the old files back and leaves no record. A
// process that ends between 2 and 5 leaves the record; the next start's
// recover_install then finishes the install (or, when a file cannot be
// moved in, puts the old files back), and removes the scratch folders of
// earlier runs.
//
// One install or recovery of a folder at a time: the callers hold the
// client's single-instance lock throughout.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/package/unzip.h"

namespace platform::system {

// Writes the version into the installed program's settings; false with
// what failed in the error.
using RecordVersion = std::function<bool(const std::string& version, std::string& error)>;
// Runs before every step ("stage NAME", "record", "move NAME", "version",
// "finish", and "put back NAME" while undoing); tests slow the steps with it
// or end the process at one.
using StepHook = std::function<void(std::string_view step)>;

// The archive's bytes into the folder; `name` names the archive in errors.
// An empty version records none.
UnzipResult install_package(std::string_view bytes, std::string_view name,
                            const std::filesystem::path& folder, const std::string& version,
                            const RecordVersion& record_version, const StepHook& hook = {});

// The archive file into the folder, recording no version.
UnzipResult unzip_archive(const std::filesystem::path& archive, const std::filesystem::path& destination);

struct Recovery {
  enum class Outcome {
    none,         // no install record
    finished,     // the interrupted install was finished
    rolled_back,  // the old files were put back (error says why)
    failed,       // the record stays for the next start (error says why)
  };
  Outcome outcome = Outcome::none;
  std::string version;              // of the record
  std::size_t scratch_removed = 0;  // scratch folders of earlier runs removed
  std::string error;
};

Recovery recover_install(const std::filesystem::path& folder, const RecordVersion& record_version);

}  // namespace platform::system
