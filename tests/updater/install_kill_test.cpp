// Installs killed at random moments: a real child process installs a signed
// package as the updater does, slowed by its step pause, and is killed with
// SIGKILL; then this process does what the next start does. Every time
// the program folder must be wholly old or wholly new, with the Ver of that
// version, and no scratch folder may be left beside it. Four such children
// run at a time, each on a folder of its own. A kill keeps what
// the child wrote in the page cache, so the folders live in memory: the
// install's syncs to disk would only slow the runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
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

  // A program folder of its own (root/app, beside root/old and the
  // package); the fixture's is root itself.
  struct Place {
    fs::path root;
    fs::path app() const { return root / "app"; }
    fs::path package() const { return root / "quillet.zip"; }
  };
  Place Main() const { return {root.path()}; }
  // Another place with the same old folder and package.
  Place Copy(const fs::path& at) const {
    fs::create_directories(at);
    fs::copy(root / "old", at / "old", fs::copy_options::recursive);
    fs::copy_file(package, at / "quillet.zip");
    return {at};
  }

  void Reset(const Place& place) const {
    std::error_code ec;
    fs::remove_all(place.app(), ec);
    fs::copy(place.root / "old", place.app(), fs::copy_options::recursive);
  }
  void Reset() const { Reset(Main()); }

  dk::ProcessStartResult StartChild(const Place& place, std::vector<std::string> args) const {
    return dk::start_process({INSTALL_CHILD, std::move(args), place.root});
  }
  std::vector<std::string> InstallArgs(const Place& place, int pause_us) const {
    return {"install", place.app().string(),    place.package().string(), "9.9.9", keys.public_key,
            signature, std::to_string(pause_us)};
  }
  // Runs a child to its end; its exit code, -1 when it did not end in time.
  int Install(int pause_us) {
    const auto started = StartChild(Main(), InstallArgs(Main(), pause_us));
    if (!started || !dk::wait_for_process_end(started.pid, 30s)) return -1;
    const auto status = dk::child_exit_status(started.pid);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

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

  // 200 kills, by four workers side by side, each in a place of its own
  // with its own random moments.
  constexpr int kWorkers = 4, kKillsEach = 50;
  std::vector<Place> places;
  for (int w = 0; w < kWorkers; ++w) places.push_back(Copy(root / ("worker" + std::to_string(w))));
  std::atomic<int> old_after = 0, new_after = 0;
  const auto work = [&](int w) {
    const Place& place = places[w];
    std::mt19937 random(30 + w);
    std::uniform_int_distribution<long> moment(0, whole.count() * 11 / 10);
    for (int n = 0; n < kKillsEach; ++n) {
      const int kill = w * kKillsEach + n;
      Reset(place);
      const auto child = StartChild(place, InstallArgs(place, kPauseUs));
      ASSERT_TRUE(child) << child.error;
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      ::kill(child.pid, SIGKILL);
      ASSERT_TRUE(dk::wait_for_process_end(child.pid, 30s));

      // What the next start does first; it knows only the folder.
      const platform::system::Recovery recovery = tolvane::FinishInterruptedInstall(place.app());
      ASSERT_NE(recovery.outcome, platform::system::Recovery::Outcome::failed)
          << "kill " << kill << ": " << recovery.error;
      const Snapshot after = Take(place.app());
      if (after == old_files) {
        ++old_after;
      } else if (after == new_files) {
        ++new_after;
      } else {
        ADD_FAILURE() << "kill " << kill << " left the folder half installed: against the old"
                      << Differences(after, old_files) << "; against the new"
                      << Differences(after, new_files);
      }
      EXPECT_EQ(NamesIn(place.root), (std::vector<std::string>{"app", "old", "quillet.zip"}))
          << "kill " << kill << ": scratch left beside the folder";
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) workers.emplace_back(work, w);
  for (std::thread& t : workers) t.join();
  // The kills fell before and after the install record.
  EXPECT_GT(old_after.load(), 0);
  EXPECT_GT(new_after.load(), 0);
}

}  // namespace
}  // namespace morvask
