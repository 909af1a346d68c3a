// Local page files watched for rewrites: a watch calls its handler on the
// thread that made it (through its message queue) each time the file is
// written and closed or renamed into place (an atomic replace), also when
// the file did not exist yet. One inotify thread serves every watch of the
// process. A watch that is destroyed calls nothing more.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace platform::html {

class PageFileWatch {
 public:
  PageFileWatch(const std::filesystem::path& file, std::function<void()> changed);
  ~PageFileWatch();
  PageFileWatch(const PageFileWatch&) = delete;
  PageFileWatch& operator=(const PageFileWatch&) = delete;

  // Whether the file's folder could be watched.
  bool watching() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace platform::html
