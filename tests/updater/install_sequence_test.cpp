// The install sequence and the dialog's steps as plain code, over real
// files and real processes: a stand-in client that holds the client's lock
// and window, a signed package, a temporary program folder, desktop folder
// and autostart folder; no pauses.
#include "updater/logic/install_sequence.h"
#include "client/folder/shared_names.h"
#include "tests/support/client_suite.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <map>
#include <thread>

#include "client/market/config_reader.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/remote/process_start.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/system/autostart.h"
#include "tests/updater/package_fixture.h"
#include "tests/updater/recording_view.h"

namespace morvask {
namespace {

namespace dk = platform::desktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DirectLink;
using test::MakeZip;
using test::MarkerProgram;
using test::RecordingView;
using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;
using Lines = std::vector<std::string>;

// Every file of a folder with its bytes (folders as "<dir>").
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    files[name] = e.is_directory() ? "<dir>" : read_file(e.path());
  }
  return files;
}

// Polls every 10 ms and answers false once the limit, 20 s by default, has passed without the file
// appearing. MarkerProgram writes its marker through a rename, so once the file exists it is
// whole.
bool WaitFor(const fs::path& file, std::chrono::milliseconds limit = 20s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class InstallSequenceTest : public ::testing::Test {
 protected:
  // The order matters: the desktop folder, with owner-only access, must exist before
  // JoinClientSuite runs and before the environment points the desktop and the config home into
  // the temporary root. Cross-process support must be on before StartClient launches anything. The
  // app folder then holds the old client, which writes "old" to launched when it runs, and a
  // config at 1.0.0. It also holds a descriptor at 9.9.9, so the version check offers the upgrade.
  void SetUp() override {
    dk::set_journal_echo(false);
    fs::create_directory(root / "desk");
    // The replace option drops whatever mode the folder was created with and leaves read, write
    // and execute for the owner alone.
    fs::permissions(root / "desk", fs::perms::owner_all, fs::perm_options::replace);
    tolvane_test::JoinClientSuite();
    ::setenv("TOLVANE_DESKTOP", (root / "desk").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    std::string error;
    ASSERT_TRUE(dk::enable_cross_process(&error)) << error;

    fs::create_directories(app / "temp");
    fs::create_directories(app / "skin" / "blue");
    write_file(app / "skin" / "blue" / "login.xml", "<Window/>");
    write_file(app / "tolvane", MarkerProgram("old", app));
    fs::permissions(app / "tolvane", fs::perms::owner_all);
    // The SoftPath ends in a slash and names the app folder itself, so every path the flow derives
    // stays inside this test's folder.
    write_file(app / "config.xml", "<Config><General><Ver>1.0.0</Ver><SoftPath>" + app.string() +
                                       "/</SoftPath></General></Config>");
    // The download address is never fetched, because Run's on_download copies built.zip in its
    // place.
    write_file(app / "temp" / "morvask.xml",
               "<Config><General><Ver>9.9.9</Ver><UpdataText>新版</UpdataText>"
               "<Downdload>http://127.0.0.1:9/soft/quillet.zip</Downdload></General></Config>");

    settings.own_folder = app;
    settings.package_key = keys.public_key;
    // The limits keep a hanging wait short. The "stays" test lowers end_limit further, to 600 ms.
    settings.timing.close_limit = 5s;
    settings.timing.end_poll = 20ms;
    settings.timing.end_limit = 10s;
  }
  void TearDown() override {
    // The client is killed and then awaited, so it does not outlive the test and keep writing into
    // the folder while it is removed. Tests whose client has already ended reset stand_in to 0 and
    // skip this.
    if (stand_in > 0) {
      ::kill(stand_in, SIGKILL);
      dk::wait_for_process_end(stand_in, 5s);
    }
    dk::disable_cross_process();
  }

  // The client stand-in in that mode; its window is served once this returns.
  void StartClient(const std::string& mode) {
    const auto started = dk::start_process({CLIENT_STAND_IN, {mode, app.string()}, root.path()});
    ASSERT_TRUE(started) << started.error;
    stand_in = started.pid;
    ASSERT_TRUE(WaitFor(app / "stand-in.ready"));
    fs::remove(app / "stand-in.ready");
  }

  // A signed package of these members.
  void Package(const std::vector<test::Member>& members) {
    // The signature covers the signature domain, the archive bytes and the version "9.9.9". That
    // version must equal the descriptor's, because the flow passes the descriptor's version to the
    // install job.
    const std::string bytes = MakeZip(root / "built.zip", members);
    signature =
        *platform::system::sign_package(tolvane::kPackageSignatureDomain, bytes, "9.9.9", keys.secret_key);
  }

  // Runs the dialog's steps from the version check to the end, the download
  // standing in by copying the package into temp/.
  void Run() {
    // Everything runs synchronously on this thread. OnStep(10) is the version check, and OnUpgrade
    // starts the download. on_download fills the job and feeds step 0 through the link, which
    // makes the flow start the install. on_install then runs RunInstall with the same link, so
    // steps 1 onwards and any failure also reach the flow before OnUpgrade returns.
    UpdateFlow flow(view, settings);
    DirectLink link(flow);
    // The lambdas capture the local link and flow by reference, which holds only because both
    // callbacks fire inside this call.
    view.on_download = [&](PackageDownloadJob& job) {
      fs::copy_file(root / "built.zip", job.archive, fs::copy_options::overwrite_existing);
      job.signature = signature;  // what the descriptor would publish
      job.succeeded = true;
      link.Step(0, 0);
    };
    view.on_install = [&](InstallJob& job) { RunInstall(job, settings.timing, link); };
    flow.ReadInstalled();
    flow.OnStep(10);
    flow.OnUpgrade();
    // The results are copied out before flow and link go out of scope.
    steps = link.steps;
    failures = link.failures;
    lines = flow.lines().lines();
    can_close = flow.CanClose();
  }

  std::string InstalledVer() {
    tolvane::market::Settings s;
    tolvane::market::ReadConfig(app, s);
    return s.Ver;
  }

  TempFolder root;
  fs::path app = root / "app";
  platform::system::PackageKeyPair keys = platform::system::make_package_key_pair();
  std::string signature;
  UpdaterSettings settings;
  RecordingView view;
  pid_t stand_in = 0;
  std::vector<int> steps;
  std::vector<InstallFailure> failures;
  Lines lines;
  bool can_close = false;
};

// In "saves" mode the client writes its settings when it is closed. AlertCounts and TrainText are
// not in the config written by SetUp, so they show that the client's save survives the install
// next to the new Ver.
TEST_F(InstallSequenceTest, AGoodPackageReplacesTheClientRecordsTheVersionAndStartsTheNewClient) {
  StartClient("saves");
  Package({{"readme.txt", "新的说明"}, {"tolvane", MarkerProgram("new", app), 0755}});
  Run();

  // Step 0 comes from the download and steps 1 to 6 from RunInstall.
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(failures.empty());
  // The flow's lines are newest first, so the first 12 run from the final message back to
  // "文件下载完成！".
  const Lines tail(lines.begin(), lines.begin() + 12);
  EXPECT_EQ(tail, (Lines{" ", "正在启用新软件！", " ", "恭喜！软件安装已完成！", " ",
                         "软件正在安装之中，请耐心等待！", " ", "准备安装新版本！", " ",
                         "正在关闭旧的软件...", " ", "文件下载完成！"}));
  EXPECT_TRUE(view.boxes.empty()) << view.boxes.front();
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(can_close);
  EXPECT_TRUE(dk::wait_for_process_end(stand_in, 10s)) << "the client ended on the close";

  EXPECT_EQ(read_file(app / "readme.txt"), "新的说明");
  tolvane::market::Settings s;
  tolvane::market::ReadConfig(app, s);
  EXPECT_EQ(s.Ver, "9.9.9");
  EXPECT_EQ(s.AlertCounts, 1) << "the client's saved alerts stay";
  EXPECT_EQ(s.TrainText, "收盘前减仓");
  ASSERT_TRUE(WaitFor(app / "launched"));
  // The marker reads tag, working folder and argument count, so "new <app> 0" means the new
  // program ran from the app folder with no arguments.
  EXPECT_EQ(read_file(app / "launched"), "new " + app.string() + " 0\n")
      << "by its path, in its folder, no arguments";
  EXPECT_EQ(platform::system::Autostart(tolvane::kClientAutostart).program(), app / "tolvane");
  // No file starting with ".quillet-" may remain in temp.
  EXPECT_FALSE(fs::exists(app / "temp" / ".quillet-")) << "no private copy left";
  for (const auto& e : fs::directory_iterator(app / "temp")) {
    EXPECT_EQ(e.path().filename().string().rfind(".quillet-", 0), std::string::npos) << e.path();
  }
}

TEST_F(InstallSequenceTest, AFailedUnpackLeavesTheFolderAndStartsTheOldClientAgain) {
  const struct {
    std::vector<test::Member> members;
    fs::path named;  // what the box names
  } packages[] = {
      {{{"readme.txt", "x"}, {"skin", "a file where a folder is"}}, app / "skin"},
      {{{"readme.txt", "x"}, {"../outside.txt", "escape"}}, app / "temp" / "quillet.zip"},
  };
  // Each round needs a new client, because the previous one has ended. It also needs a fresh view
  // and no leftover launched marker, so the relaunch check sees only this round.
  for (const auto& [members, named] : packages) {
    StartClient("saves");
    Package(members);
    view = RecordingView{};
    fs::remove(app / "launched");
    Run();
    ASSERT_TRUE(dk::wait_for_process_end(stand_in, 10s));
    // Zeroed because the process has already ended, so TearDown does not kill a pid that may have
    // been reused.
    stand_in = 0;

    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3})) << members.back().name;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, InstallFailure::Kind::unpack);
    ASSERT_EQ(view.boxes.size(), 2u);
    // The first box carries the caption "morvask" and the zip error text. The second is the
    // general failure box.
    EXPECT_EQ(view.boxes[0].rfind("morvask | Zip error 1:\n", 0), 0u) << view.boxes[0];
    EXPECT_NE(view.boxes[0].find(named.string()), std::string::npos) << view.boxes[0];
    EXPECT_EQ(view.boxes[0].find(".quillet-"), std::string::npos) << "no internal file: " << view.boxes[0];
    EXPECT_EQ(view.boxes[1], "升级失败 | 亲爱的汇友，本次升级失败，请登录我们的网站重新下载安装！");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "恭喜！软件安装已完成！"), lines.end());
    // After a failed unpack nothing of the package may remain: no readme, no escaped file in the
    // root, the skin folder intact and the version still 1.0.0.
    EXPECT_FALSE(fs::exists(app / "readme.txt"));
    EXPECT_FALSE(fs::exists(root / "outside.txt"));
    EXPECT_TRUE(fs::is_directory(app / "skin" / "blue"));
    EXPECT_EQ(InstalledVer(), "1.0.0");
    ASSERT_TRUE(WaitFor(app / "launched"));
    EXPECT_EQ(read_file(app / "launched").rfind("old ", 0), 0u) << "the old client again";
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(can_close);
  }
}

TEST_F(InstallSequenceTest, AClientThatDoesNotEndStopsTheInstallBeforeAnythingIsWritten) {
  // In "stays" mode the client does not end on the close, so the 600 ms end_limit runs out and the
  // install stops at step 2.
  StartClient("stays");
  Package({{"readme.txt", "x"}, {"tolvane", MarkerProgram("new", app), 0755}});
  settings.timing.end_limit = 600ms;
  const auto before = Snapshot(app);
  Run();

  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].kind, InstallFailure::Kind::client_running);
  EXPECT_EQ(view.boxes, Lines{"升级失败 | 亲爱的汇友，本次升级失败，请登录我们的网站重新下载安装！"});
  auto after = Snapshot(app);
  // The copied download is the only change the folder may show.
  after.erase("temp/quillet.zip");
  EXPECT_EQ(after, before) << "nothing unpacked, no Ver";
  EXPECT_FALSE(fs::exists(app / "launched")) << "no second client";
  EXPECT_TRUE(dk::is_process_alive(stand_in));
  EXPECT_FALSE(platform::system::Autostart(tolvane::kClientAutostart).program());
  EXPECT_TRUE(view.closed);
}

// With no client started nothing holds the lock, so the full sequence runs.
TEST_F(InstallSequenceTest, WithoutARunningClientTheLockIsFreeAtOnce) {
  Package({{"readme.txt", "无客户端"}, {"tolvane", MarkerProgram("new", app), 0755}});
  Run();
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(read_file(app / "readme.txt"), "无客户端");
  EXPECT_EQ(InstalledVer(), "9.9.9");
  EXPECT_TRUE(WaitFor(app / "launched"));
}

TEST_F(InstallSequenceTest, APackageReplacedAfterTheDownloadIsNotUnpacked) {
  Package({{"readme.txt", "signed"}});
  // The job fields are, in order: folder, archive, signature, public key and version. The
  // signature belongs to built.zip, but a different archive is then written at the job's path, so
  // the check against the archive's bytes fails before anything is unpacked.
  InstallJob job{app, app / "temp" / "quillet.zip", signature, keys.public_key, "9.9.9"};
  MakeZip(job.archive, {{"readme.txt", "swapped in by another download"}});
  const UnpackOutcome outcome = InstallVerified(job);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.error.find("does not match"), std::string::npos) << outcome.error;
  EXPECT_FALSE(fs::exists(app / "readme.txt"));
  EXPECT_EQ(InstalledVer(), "1.0.0");
}

}  // namespace
}  // namespace morvask
