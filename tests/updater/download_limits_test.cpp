// The updater's two downloads against a web peer that trickles bytes for
// ever: each ends at its total limit (a test value here) and counts as
// failed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/net/net_init.h"
#include "tests/support/temp_folder.h"
#include "tests/support/trickling_server.h"
#include "updater/logic/package_download.h"
#include "updater/logic/update_check.h"

namespace morvask {
namespace {

using namespace std::chrono_literals;

// Keeps the steps and box texts the check reports. Closing the dialogs does nothing here.
struct RecordingCheck : CheckLink {
  void Step(int step, int) override { steps.push_back(step); }
  void Box(std::string_view text, std::string_view) override { boxes.emplace_back(text); }
  void CloseCheckDialog() override {}
  void CloseMainDialog() override {}
  std::vector<int> steps;
  std::vector<std::string> boxes;
};

struct RecordingDialog : DialogLink {
  void Step(int step, int) override { steps.push_back(step); }
  void InstallFailed(const InstallFailure&) override {}
  void Progress(const ProgressShown&) override {}
  std::vector<int> steps;
};

TEST(UpdaterDownloads, ATricklingPeerEndsEachAtItsLimit) {
  platform::net::initialise();
  tolvane::testing::TricklingServer web;
  tolvane_test::TempFolder dir;

  // Fetches the descriptor from the trickling peer into morvask.xml, with the whole fetch limited
  // to one second.
  CheckJob check{web.host() + std::string(kDescriptorPath), dir / "morvask.xml"};
  check.limits.total_timeout = 1s;
  RecordingCheck check_link;
  const auto start = std::chrono::steady_clock::now();
  RunCheck(check, check_link);
  // Eight seconds is well past the one-second limit, while the peer alone would never end the
  // fetch, so this shows the limit ended it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  // The ended check counts as failed and shows exactly one box, the network failure message.
  EXPECT_EQ(check_link.boxes, std::vector<std::string>{"更新失败，请检查网络或到官网下载！"});

  PackageDownloadJob package;
  package.archive = dir / "quillet.zip";
  package.url = web.host() + "/soft/quillet.zip";
  package.limits.total_timeout = 1s;
  RecordingDialog dialog;
  const auto again = std::chrono::steady_clock::now();
  RunPackageDownload(package, dialog);
  EXPECT_LT(std::chrono::steady_clock::now() - again, 8s);
  EXPECT_FALSE(package.succeeded);
  // The peer sees the package request leave, so the download closed its connection rather than
  // just stopping waiting.
  EXPECT_EQ(web.WaitForLeave("/soft/quillet.zip", 10s).path, "/soft/quillet.zip");
}

}  // namespace
}  // namespace morvask
