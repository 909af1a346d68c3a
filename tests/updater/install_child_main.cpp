// Test helper: the updater's install in a process of its own, so a test can
// kill it at any moment.
//   install_child install FOLDER ARCHIVE VERSION KEY SIGNATURE PAUSE_US [DIE_AT]
//       installs the signed package as the updater's install thread does,
//       pausing PAUSE_US microseconds before every step; DIE_AT names a
//       step ("move readme.txt") at which the process kills itself
// Exit 0 when the install ended well, 1 otherwise (the error on
// stderr), 2 on a usage error.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/journal.h"
#include "tests/support/client_suite.h"
#include "updater/logic/install_sequence.h"

int main(int argc, char** argv) {
  tolvane_test::JoinClientSuite();
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::desktop::set_journal_echo(false);
  if ((args.size() == 7 || args.size() == 8) && args[0] == "install") {
    morvask::InstallJob job{args[1], args[2], args[5], args[4], args[3]};
    const useconds_t pause = static_cast<useconds_t>(std::stoul(args[6]));
    const std::string die_at = args.size() == 8 ? args[7] : "";
    const auto outcome = morvask::InstallVerified(job, [&](std::string_view step) {
      if (step == die_at) ::raise(SIGKILL);
      if (pause > 0) ::usleep(pause);
    });
    if (!outcome.ok) {
      std::fprintf(stderr, "%s\n", outcome.error.c_str());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr,
               "usage: install_child install FOLDER ARCHIVE VERSION KEY SIGNATURE PAUSE_US [DIE_AT]\n");
  return 2;
}
