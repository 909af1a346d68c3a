// Test helper: takes the named lock "tolvane" and reports the outcome in a
// file (acquired / taken / failed), then holds it for the given seconds.
//   desktop_lock_holder <status file> <seconds>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/desktop/remote/named_lock.h"
#include "tests/support/client_suite.h"

int main(int argc, char** argv) {
  tolvane_test::JoinClientSuite();
  if (argc != 3) return 2;
  using platform::desktop::NamedLock;
  auto result = NamedLock::acquire("tolvane");
  const char* word = result.status == NamedLock::Status::acquired ? "acquired"
                     : result.status == NamedLock::Status::taken  ? "taken"
                                                                  : "failed";
  std::string tmp = std::string(argv[1]) + ".tmp";
  { std::ofstream(tmp) << word << "\n" << result.error; }
  std::rename(tmp.c_str(), argv[1]);
  if (result.status == NamedLock::Status::acquired)
    std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
  return result.status == NamedLock::Status::acquired ? 0 : 1;
}
