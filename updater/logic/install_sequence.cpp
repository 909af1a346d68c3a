#include "updater/logic/install_sequence.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/package/package_signature.h"
#include "platform/package/unzip.h"
#include "updater/logic/client_control.h"

namespace morvask {

namespace {

// A file of this process only, removed when it goes out of scope.
class PrivateCopy {
 public:
  PrivateCopy(const std::filesystem::path& beside, const std::string& bytes, std::string& error) {
    std::string pattern = (beside.parent_path() / ".quillet-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      error = "cannot create a copy of the package beside " + beside.string() + ": " + std::strerror(errno);
      return;
    }
    path_ = pattern;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    const bool written = done == bytes.size();
    const int saved = errno;
    if (close(fd) != 0 || !written) {
      error = "cannot write the copy of the package " + path_.string() + ": " +
              std::strerror(written ? errno : saved);
      unlink(path_.c_str());
      path_.clear();
    }
  }
  ~PrivateCopy() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

UnpackOutcome UnpackVerified(const InstallJob& job) {
  std::string bytes;
  const auto check =
      platform::system::verify_package_file(job.archive, job.signature, job.public_key, &bytes);
  if (!check.ok()) return {false, check.error};
  std::string error;
  PrivateCopy copy(job.archive, bytes, error);
  if (copy.path().empty()) return {false, error};
  const auto unpacked = platform::system::unzip_archive(copy.path(), job.folder);
  return {unpacked.ok, unpacked.error};
}

void RunInstall(const InstallJob& job, const InstallTiming& timing, DialogLink& link) {
  auto pause = [&] {
    if (timing.pause) timing.pause(timing.step_pause);
  };
  pause();
  link.Step(1);
  pause();
  link.Step(2);
  auto lock = WaitForClientEnd(timing.end_poll, timing.end_limit);
  if (!lock) {
    link.InstallFailed({InstallFailure::Kind::client_running, 0,
                        "the client did not end within " + std::to_string(timing.end_limit.count()) + " ms"});
    return;
  }
  link.Step(3);
  pause();
  const UnpackOutcome unpacked = UnpackVerified(job);
  if (!unpacked.ok) {
    lock->release();  // the old client is started again
    link.InstallFailed({InstallFailure::Kind::unpack, 1, unpacked.error});
    return;
  }
  link.Step(4);
  pause();
  link.Step(5);
  pause();
  lock->release();
  link.Step(6);
}

}  // namespace morvask
