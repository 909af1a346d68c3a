/*
 * Carries out the install of an archive into a program folder as a transaction recorded on disk,
 * and finishes or undoes one that an ended process left behind. install_package stages the archive
 * into a fresh scratch folder, has Planner list the items in move order, saves an InstallRecord,
 * then lets Transaction move each item in. When a move or the version recording fails, it runs
 * Transaction::back and removes the record. recover_install reads a leftover record and runs the
 * same Transaction forward or back, which works because both ways pass over what is already done.
 * The record is the state shared with the next start: it is saved before the first move and
 * removed only after the version is recorded.
 */
#include "platform/package/package_install.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/package/install_record.h"

namespace platform::system {
namespace {

namespace fs = std::filesystem;
using Item = InstallRecord::Item;
using Kind = InstallRecord::Item::Kind;

// Far more than the items of any package.
constexpr std::uintmax_t kMaxRecordBytes = 16u * 1024 * 1024;

// Reads errno when called, so it must run before any other call that may change errno.
std::string errno_text(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// lstat rather than stat: a dangling symbolic link still counts as present, and a link is never
// followed.
bool present(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Makes the renames inside the folder durable.
void sync_folder(const fs::path& folder) {
  // Failures to open or sync are ignored; syncing is best effort and never fails an install.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A scratch folder beside the program folder, removed at the end unless kept
// for the next start.
class ScratchFolder {
 public:
  // mkdtemp fills the six X with a unique suffix and creates the folder; on failure path_ stays
  // empty, which install_package checks.
  ScratchFolder(const InstallPlaces& places, std::string_view kind) {
    std::string pattern = (places.parent() / (places.scratch_prefix(kind) + "XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // Removal errors are swallowed here; recover_install's remove_scratch clears scratch folders on
  // a later start.
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty() && !kept_) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Called while a record on disk still names this folder, so the next start can finish or undo
  // from it.
  void keep() { kept_ = true; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool kept_ = false;
};

// The items of an install in the order they are moved in: for each file the
// folders it needs that do not exist yet (outer first), then the file; then
// the archive's own folders. Fails before anything changes when a file would
// replace a folder or a folder is needed where a file stands.
class Planner {
 public:
  Planner(const fs::path& folder, std::vector<Item>& items, std::string& error)
      : folder_(folder), items_(items), error_(error) {}

  // Only reads the disk, so a refusal changes nothing; items are appended to the caller's vector.
  // Example: for a file a/b/c.txt where a exists and b does not, it plans folder a/b, then adds
  // a/b/c.txt.
  bool plan(const StagedArchive& staged) {
    for (const fs::path& file : staged.files) {
      if (!need_folder(file.parent_path())) return false;
      const fs::path target = folder_ / file;
      struct stat st {};
      // lstat, so a symbolic link at the target is planned as a replaced file and is not followed.
      if (lstat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
          error_ = "cannot replace the folder " + target.string() + " by a file";
          return false;
        }
        items_.push_back({Kind::replace, file});
      } else {
        items_.push_back({Kind::add, file});
      }
    }
    for (const fs::path& folder : staged.folders)
      if (!need_folder(folder)) return false;
    return true;
  }

 private:
  // Walks one component at a time (x, then x/y, then x/y/z). It passes over a part already planned
  // or an existing folder (stat follows links, so a link to a folder counts) and plans each
  // missing part outer first, so forward can mkdir them in order.
  bool need_folder(const fs::path& relative) {
    fs::path walk;
    for (const auto& part : relative) {
      walk /= part;
      if (made_.count(walk) != 0) continue;
      const fs::path target = folder_ / walk;
      struct stat st {};
      if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      if (present(target)) {
        error_ = "cannot make the folder " + target.string() + ": a file stands there";
        return false;
      }
      // made_ keeps a parent shared by several files from being planned twice.
      made_.insert(walk);
      items_.push_back({Kind::folder, walk});
    }
    return true;
  }

  // References into the caller: the Planner must not outlive the folder, items or error it was
  // given.
  const fs::path& folder_;
  std::vector<Item>& items_;
  std::string& error_;
  std::set<fs::path> made_;
};

// The moves of one install, driven by its record. Both ways pass over what
// is done already, so either may run again after an interruption.
class Transaction {
 public:
  // places_ is held by reference and must outlive the transaction; the record is kept by value so
  // back can change its way.
  Transaction(const InstallPlaces& places, InstallRecord record, StepHook hook)
      : places_(places), record_(std::move(record)), hook_(std::move(hook)) {}

  // The whole record is rewritten, mode 0600, each time it is saved: before the first move and
  // when the way turns to back.
  bool save(std::string& error) {
    return platform::system::replace_file_atomically(places_.record(), write_install_record(record_), error,
                                                     0600);
  }

  bool remove_record(std::string& error) {
    // A record already gone counts as removed, so calling again after an interruption succeeds.
    // The parent is synced so the removal itself survives a crash.
    if (unlink(places_.record().c_str()) != 0 && errno != ENOENT) {
      error = errno_text("cannot remove the install record", places_.record());
      return false;
    }
    sync_folder(places_.parent());
    return true;
  }

  // Moves every staged item in.
  bool forward(std::string& error) {
    // Parents of the moved items, each synced once after all renames rather than after every one.
    std::set<fs::path> touched;
    for (const Item& item : record_.items) {
      step("move " + item.relative.generic_string());
      const fs::path target = places_.folder / item.relative;
      touched.insert(target.parent_path());
      if (item.kind == Kind::folder) {
        // EEXIST is accepted so a rerun passes over folders made before an interruption.
        if (mkdir(target.c_str(), 0755) != 0 && errno != EEXIST) {
          error = errno_text("cannot create", target);
          return false;
        }
        continue;
      }
      const fs::path staged = staging() / item.relative;
      // A staged file that is gone was renamed in by an earlier run; this skip is what makes
      // forward repeatable.
      if (!present(staged)) continue;  // moved in before
      // The old file must be kept aside before the rename takes its name, or back would have
      // nothing to put back.
      if (item.kind == Kind::replace && !set_aside(item.relative, error)) return false;
      if (rename(staged.c_str(), target.c_str()) != 0) {
        error = errno_text("cannot move into place", target);
        return false;
      }
    }
    for (const fs::path& folder : touched) sync_folder(folder);
    return true;
  }

  // Puts the old files back and removes what the install added, last first.
  bool back(std::string& error) {
    // The way is saved as back before the first undo, so a process ending mid-undo makes the next
    // start go on undoing instead of moving files in again.
    if (record_.way != InstallRecord::Way::back) {
      record_.way = InstallRecord::Way::back;
      if (!save(error)) return false;
    }
    bool good = true;
    // Last first: files are removed before the folders made for them, so rmdir then finds those
    // folders empty.
    for (auto it = record_.items.rbegin(); it != record_.items.rend(); ++it) {
      const fs::path target = places_.folder / it->relative;
      if (it->kind == Kind::folder) {
        rmdir(target.c_str());  // only when empty: nothing of the user's goes
        continue;
      }
      step("put back " + it->relative.generic_string());
      // A file still in staging was never moved in, so its target holds the old file or nothing
      // and is left alone.
      if (present(staging() / it->relative)) continue;  // never moved in
      if (it->kind == Kind::add) {
        // Errors are noted and the loop goes on, so as much as possible is put back; good tells
        // whether all of it was.
        if (unlink(target.c_str()) != 0 && errno != ENOENT) {
          error = errno_text("cannot remove", target);
          good = false;
        }
        continue;
      }
      const fs::path kept = set_aside_folder() / it->relative;
      if (present(kept) && rename(kept.c_str(), target.c_str()) != 0) {
        error = errno_text("cannot put back", target);
        good = false;
      }
    }
    return good;
  }

 private:
  fs::path staging() const { return places_.parent() / record_.staging; }
  fs::path set_aside_folder() const { return places_.parent() / record_.set_aside; }
  void step(const std::string& name) {
    if (hook_) hook_(name);
  }

  // The old file stays at its name and gets a second one in the set-aside
  // folder, so the rename over it leaves it there.
  bool set_aside(const fs::path& relative, std::string& error) {
    const fs::path target = places_.folder / relative;
    const fs::path kept = set_aside_folder() / relative;
    // A kept name already present keeps the first saved old file; linking again after the rename
    // would keep the new file instead.
    if (present(kept)) return true;  // kept before an interruption
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    if (ec) {
      error = "cannot create " + kept.parent_path().string() + ": " + ec.message();
      return false;
    }
    // ENOENT means there is no old file to keep, so the caller's rename goes ahead.
    if (link(target.c_str(), kept.c_str()) == 0 || errno == ENOENT) return true;
    // Without hard links a copy, whole under its name only once written.
    const fs::path part = kept.string() + ".part";
    // overwrite_existing replaces a .part left by an interrupted copy; copy_symlinks copies a link
    // as a link.
    fs::copy(target, part, fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing, ec);
    if (ec || rename(part.c_str(), kept.c_str()) != 0) {
      error = "cannot set aside " + target.string() + ": " +
              (ec ? ec.message() : std::string(std::strerror(errno)));
      return false;
    }
    return true;
  }

  const InstallPlaces& places_;
  InstallRecord record_;
  StepHook hook_;
};

// An empty version or no callback means nothing to record and counts as success; a failure
// prefixes the callback's message with the version.
bool record_version_of(const InstallRecord& record, const RecordVersion& record_version, std::string& error) {
  if (record.version.empty() || !record_version) return true;
  if (record_version(record.version, error)) return true;
  error = "the version " + record.version + " could not be recorded: " + error;
  return false;
}

// Removes every entry beside the folder that is_scratch accepts and counts only the removals
// without error; a listing error leaves the loop with nothing to visit.
std::size_t remove_scratch(const InstallPlaces& places) {
  std::size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(places.parent(), ec)) {
    if (!places.is_scratch(entry.path().filename().string())) continue;
    std::error_code gone;
    fs::remove_all(entry.path(), gone);
    if (!gone) ++removed;
  }
  return removed;
}

}  // namespace

// The order matters: the record is saved before forward changes anything and removed only after
// the version is recorded, so an end at any point between leaves a record recover_install can act
// on.
UnzipResult install_package(std::string_view bytes, std::string_view name, const fs::path& folder,
                            const std::string& version, const RecordVersion& record_version,
                            const StepHook& hook) {
  UnzipResult result;
  std::error_code ec;
  // The folder is made first so its parent exists for the scratch folders beside it.
  fs::create_directories(folder, ec);
  if (ec) {
    result.error = "cannot create " + folder.string() + ": " + ec.message();
    return result;
  }
  const InstallPlaces places = PlacesOf(folder);
  ScratchFolder staging(places, "unzip");
  ScratchFolder set_aside(places, "replaced");
  if (staging.path().empty() || set_aside.path().empty()) {
    result.error = errno_text("cannot create a staging folder beside", places.folder);
    return result;
  }
  StagedArchive staged;
  result = stage_archive(bytes, name, staging.path(), places.folder, staged, [&](std::string_view entry) {
    if (hook) hook("stage " + std::string(entry));
  });
  if (!result.ok) return result;
  // The staging result is reused for its other fields; ok is reset so every early return below
  // reports failure.
  result.ok = false;

  InstallRecord record;
  record.version = version;
  record.staging = staging.path().filename().string();
  record.set_aside = set_aside.path().filename().string();
  // A refused plan returns before any record exists, so both scratch folders are removed on
  // return.
  if (!Planner(places.folder, record.items, result.error).plan(staged)) return result;
  Transaction transaction(places, record, hook);
  if (hook) hook("record");
  if (!transaction.save(result.error)) return result;

  std::string failure;
  // failure is kept apart from undo so the undo's own error can be appended to it.
  bool installed = transaction.forward(failure);
  if (installed) {
    if (hook) hook("version");
    installed = record_version_of(record, record_version, failure);
  }
  if (!installed) {
    std::string undo;
    // The scratch folders go only when the undo and the record removal both succeed; otherwise the
    // record still names them and the next start resumes the undo.
    if (transaction.back(undo) && transaction.remove_record(undo)) {
      result.error = failure + "; the old files were put back";
    } else {
      staging.keep();
      set_aside.keep();
      result.error =
          failure + "; putting the old files back failed too (" + undo + "), the next start goes on";
    }
    return result;
  }
  if (hook) hook("finish");
  std::string left;
  // A record left here is in the forward way with every file in; the next start's forward passes
  // over them all, records the version again and removes it.
  if (!transaction.remove_record(left)) {
    // Installed and recorded; the next start removes the record.
    staging.keep();
    set_aside.keep();
  }
  result.ok = true;
  return result;
}

UnzipResult unzip_archive(const fs::path& archive, const fs::path& destination) {
  std::ifstream in(archive, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An archive that cannot be opened leaves failbit without eof, so it is reported here rather
  // than installed as an empty archive.
  if (!in.good() && !in.eof()) {
    UnzipResult result;
    result.error = "cannot read the archive " + archive.string();
    return result;
  }
  // No version and no callback: record_version_of then succeeds without recording anything.
  return install_package(bytes, archive.string(), destination, {}, {});
}

Recovery recover_install(const fs::path& folder, const RecordVersion& record_version) {
  Recovery recovery;
  const InstallPlaces places = PlacesOf(folder);
  if (present(places.record())) {
    std::error_code ec;
    std::string text;
    // The record is read only when its size is known and within kMaxRecordBytes; otherwise text
    // stays empty for the parser.
    if (fs::file_size(places.record(), ec) <= kMaxRecordBytes && !ec) {
      std::ifstream in(places.record(), std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto record = read_install_record(text, &recovery.error);
    // Both scratch names must start with this folder's own prefixes, so a record cannot direct
    // moves or removals into another folder's scratch folders.
    if (record && (!record->staging.starts_with(places.scratch_prefix("unzip")) ||
                   !record->set_aside.starts_with(places.scratch_prefix("replaced")))) {
      recovery.error = "the install record names scratch folders of another folder";
      record.reset();
    }
    if (!record) {
      recovery.outcome = Recovery::Outcome::failed;
      // A failed outcome returns before remove_scratch, so the record and its scratch folders stay
      // for the next start.
      recovery.error += ": " + places.record().string();
      return recovery;
    }
    recovery.version = record->version;
    Transaction transaction(places, *record, {});
    // Preset for a record already going back; a forward record clears it, and it is set again only
    // if moving in or recording the version fails.
    std::string failure = "an earlier start was putting the old files back";
    if (record->way == InstallRecord::Way::forward) {
      failure.clear();
      if (transaction.forward(failure) && record_version_of(*record, record_version, failure)) {
        // Every file is in, but a record that cannot be removed still reports failed so the next
        // start tries again.
        if (!transaction.remove_record(recovery.error)) {
          recovery.outcome = Recovery::Outcome::failed;
          return recovery;
        }
        recovery.outcome = Recovery::Outcome::finished;
      }
    }
    // Reached both for a record in the back way and for a forward run that failed.
    if (recovery.outcome != Recovery::Outcome::finished) {
      std::string undo;
      if (!transaction.back(undo) || !transaction.remove_record(undo)) {
        recovery.outcome = Recovery::Outcome::failed;
        recovery.error = failure + "; putting the old files back failed (" + undo + ")";
        return recovery;
      }
      recovery.outcome = Recovery::Outcome::rolled_back;
      recovery.error = failure;
    }
  }
  // Reached with no record at all as well, which clears scratch folders that earlier runs kept.
  recovery.scratch_removed = remove_scratch(places);
  return recovery;
}

}  // namespace platform::system
