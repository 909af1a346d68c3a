// Installs killed at random moments: a real child process installs a signed
// package as the updater does, slowed by its step pause, and is killed with
// SIGKILL; then this process does what the next start does. Every time
// the program folder must be wholly old or wholly new, with the Ver of that
// version, and no scratch folder may be left beside it. A kill keeps what
// the child wrote in the page cache, so the folders live in memory: the
// install's syncs to disk would only slow the runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "client/folder/interrupted_install.h"
#include "client/folder/shared_names.h"
#include "client/market/config_reader.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/remote/process_start.h"
#include "tests/updater/package_fixture.h"

namespace morvask {
namespace {

namespace dk = platform::desktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

// Every file and folder of the program folder with its bytes and mode.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const fs::path& folder) {
  Snapshot files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    const std::string name = fs::relative(e.path(), folder).string();
    files[name] =
        std::to_string(st.st_mode & 0777) + " " + (e.is_directory() ? "<dir>" : read_file(e.path()));
  }
  return files;
}

// The names whose entries differ between two snapshots.
std::string Differences(const Snapshot& a, const Snapshot& b) {
  std::string names;
  for (const auto& [name, entry] : a)
    if (!b.count(name) || b.at(name) != entry) names += " " + name;
  for (const auto& [name, entry] : b)
    if (!a.count(name)) names += " " + name;
  return names;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class InstallKills : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    // The installed version 1.0.0: the programs, skins, pages, a user's
    // own files that the package does not hold.
    const fs::path old = root / "old";
    fs::create_directories(old / "skin" / "blue");
    fs::create_directories(old / "info");
    fs::create_directories(old / "temp");
    write_file(old / "tolvane", "#!/bin/sh\necho old client\n");
    write_file(old / "morvask", "#!/bin/sh\necho old updater\n");
    fs::permissions(old / "tolvane", fs::perms::owner_all);
    fs::permissions(old / "morvask", fs::perms::owner_all);
    for (const char* skin : {"login.xml", "UISkin_main.xml", "price.png"})
      write_file(old / "skin" / "blue" / skin, std::string("old ") + skin);
    write_file(old / "info" / "fastnews.css", "old css");
    write_file(old / "Setup.ini", "[Login]\nUser=alice\n");
    write_file(old / "config.xml",
               "<Config><General><Ver>1.0.0</Ver><SoftPath>/x/</SoftPath><Text>收盘前减仓</Text></General></"
               "Config>");

    // Version 9.9.9: every program and skin replaced, files and folders added.
    std::vector<test::Member> members = {
        {"tolvane", "#!/bin/sh\necho new client\n", 0755},
        {"morvask", "#!/bin/sh\necho new updater\n", 0755},
        {"info/fastnews.css", "new css"},
        {"info/images/CacheBg.gif", "GIF89a new"},
        {"readme.txt", "新版说明"},
    };
    for (const char* skin : {"login.xml", "UISkin_main.xml", "price.png", "added.png", "About.xml"})
      members.push_back({std::string("skin/blue/") + skin, std::string("new ") + skin});
    signature = *platform::system::sign_package(tolvane::kPackageSignatureDomain,
                                                test::MakeZip(package, members), "9.9.9", keys.secret_key);

    old_files = Take(old);
    Reset();
    ASSERT_EQ(Install(0), 0);
    new_files = Take(app);
    tolvane::market::Settings settings;
    tolvane::market::ReadConfig(app, settings);
    ASSERT_EQ(settings.Ver, "9.9.9") << "the snapshots hold config.xml, so each its own Ver";
    ASSERT_EQ(settings.TrainText, "收盘前减仓");
  }

  void Reset() {
    std::error_code ec;
    fs::remove_all(app, ec);
    fs::copy(root / "old", app, fs::copy_options::recursive);
  }

  dk::ProcessStartResult StartChild(std::vector<std::string> args) {
    return dk::start_process({INSTALL_CHILD, std::move(args), root.path()});
  }
  std::vector<std::string> InstallArgs(int pause_us) {
    return {"install",       app.string(), package.string(),        "9.9.9",
            keys.public_key, signature,    std::to_string(pause_us)};
  }
  // Runs a child to its end; its exit code, -1 when it did not end in time.
  int RunChild(std::vector<std::string> args) {
    const auto started = StartChild(std::move(args));
    if (!started || !dk::wait_for_process_end(started.pid, 30s)) return -1;
    const auto status = dk::child_exit_status(started.pid);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }
  int Install(int pause_us) { return RunChild(InstallArgs(pause_us)); }

  TempFolder root{tolvane_test::memory_folder()};
  fs::path app = root / "app";
  fs::path package = root / "quillet.zip";
  platform::system::PackageKeyPair keys = platform::system::make_package_key_pair();
  std::string signature;
  Snapshot old_files, new_files;
};

TEST_F(InstallKills, EveryKillLeavesTheFolderWhollyOldOrWhollyNewAfterTheNextStart) {
  constexpr int kPauseUs = 2000;
  const auto start = std::chrono::steady_clock::now();
  Reset();
  ASSERT_EQ(Install(kPauseUs), 0);
  const auto whole =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(Take(app), new_files);

  std::mt19937 random(30);
  std::uniform_int_distribution<long> moment(0, whole.count() * 11 / 10);
  int old_after = 0, new_after = 0;
  for (int kill = 0; kill < 200; ++kill) {
    Reset();
    const auto child = StartChild(InstallArgs(kPauseUs));
    ASSERT_TRUE(child) << child.error;
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child.pid, SIGKILL);
    ASSERT_TRUE(dk::wait_for_process_end(child.pid, 30s));

    // What the next start does first; it knows only the folder.
    const platform::system::Recovery recovery = tolvane::FinishInterruptedInstall(app);
    ASSERT_NE(recovery.outcome, platform::system::Recovery::Outcome::failed)
        << "kill " << kill << ": " << recovery.error;
    const Snapshot after = Take(app);
    if (after == old_files) {
      ++old_after;
    } else if (after == new_files) {
      ++new_after;
    } else {
      ADD_FAILURE() << "kill " << kill << " left the folder half installed: against the old"
                    << Differences(after, old_files) << "; against the new" << Differences(after, new_files);
    }
    EXPECT_EQ(NamesIn(root.path()), (std::vector<std::string>{"app", "old", "quillet.zip"}))
        << "kill " << kill << ": scratch left beside the folder";
  }
  // The kills fell before and after the install record.
  EXPECT_GT(old_after, 0);
  EXPECT_GT(new_after, 0);
}

}  // namespace
}  // namespace morvask
