#pragma once
// How the updater's worker threads reach the main dialog. A thread never
// touches the dialog's controls: it sends steps and failures (and waits
// until the dialog has handled them) and posts progress. The dialog
// implements the link over its window handle; tests over the flow directly.

#include <string>

#include "updater/logic/download_progress.h"

namespace morvask {

struct InstallFailure {
  enum class Kind {
    client_running,  // the client did not end within the wait
    unpack,          // the package was not unpacked; the folder is as it was
  };
  Kind kind = Kind::unpack;
  int code = 1;      // the "Zip error" number
  std::string text;  // what failed and where
};

class DialogLink {
 public:
  virtual ~DialogLink() = default;
  // WM_UPDATE_STEP; returns once the dialog has handled it.
  virtual void Step(int step, int lparam = 0) = 0;
  // The install cannot go on; returns once the dialog has handled it.
  virtual void InstallFailed(const InstallFailure& failure) = 0;
  // New bar and percentage for a running download; does not wait.
  virtual void Progress(const ProgressShown& shown) = 0;
};

}  // namespace morvask
