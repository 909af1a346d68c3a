// End to end: the settings of the real tolvane program are never lost. A
// config.xml that does not load is kept beside it and the user told once;
// on a full disk (a small tmpfs of the program's own, in a mount namespace)
// the login names what really failed, and a save that fails is told while
// the old file stays; the temporary files of killed saves go at the start.
#include <sys/wait.h>

#include <fstream>

#include "client/market/config_writer.h"
#include "client/market/settings.h"
#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
namespace market = tolvane::market;
using tolvane::testing::ClientRun;
using tolvane::testing::ReadAll;

// The runs are on a test clock ten times as fast as real time; the
// scripts' times are on it.
constexpr const char* kEnter =
    "wait-journal 200000 login.xml\n"
    "click login.xml SettingBtn\n"
    "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n";
constexpr const char* kExitByTray = "answer-menu 退出软件\ntray right\n";

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class ConfigDamage : public ClientRun {
 protected:
  fs::path app() const { return root_ / "app"; }
  // A config.xml as an earlier run left it, with an alert.
  std::string SeedConfig() {
    StandInUpdater();  // the seeded version is not the announced one
    market::Settings settings;
    settings.Ver = "2.3.4";
    settings.AlertCounts = 1;
    settings.AlertEntries[0].Rats = "EURUSD";
    settings.AlertEntries[0].Price = "1.2345";
    settings.AlertEntries[0].Plan = "计划:";
    std::string error;
    EXPECT_TRUE(market::WriteConfig(settings, app(), &error)) << error;
    return ReadAll(app() / "config.xml");
  }
  std::vector<fs::path> Kept() const {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(app()))
      if (e.path().filename().string().starts_with("config.xml.unreadable-")) kept.push_back(e.path());
    return kept;
  }
};

TEST_F(ConfigDamage, AnUnreadableFileIsKeptAndTheUserToldOnce) {
  UseTestClock("2026-12-16T10:00:00", 10);  // the entry's steps, fast
  ASSERT_TRUE(UseWebPeer());
  const std::string good = SeedConfig();
  const std::string damaged = good.substr(0, good.size() * 2 / 3);  // cut short by a crash
  std::ofstream(app() / "config.xml", std::ios::binary | std::ios::trunc) << damaged;
  // Temporary files of saves that were killed, and one that is not ours.
  for (const char* stale : {".config.xml.tmp-a1B2c3", ".Setup.ini.tmp-ZZ9zz9", ".config.xml.tmp-note"})
    std::ofstream(app() / stale) << "<Config>";

  const pid_t pid = Start("first", std::string(kEnter) + kExitByTray);
  ASSERT_EQ(WaitExit(pid), 0) << ReadJournal("first");
  const std::string first = ReadJournal("first");
  EXPECT_NE(first.find("error: cannot read " + (app() / "config.xml").string() + ": "), std::string::npos)
      << first;
  const std::vector<fs::path> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadAll(kept[0]), damaged);
  EXPECT_EQ(Count(first, "box: 错误 | 设置文件config.xml无法读取，本次使用默认设置！\\n原文件已另存为：" +
                             kept[0].string()),
            1u)
      << first;
  // The exit saved the defaults; the kept file stays as it was.
  EXPECT_NE(ReadAll(app() / "config.xml"), damaged);
  EXPECT_FALSE(fs::exists(app() / ".config.xml.tmp-a1B2c3"));
  EXPECT_FALSE(fs::exists(app() / ".Setup.ini.tmp-ZZ9zz9"));
  EXPECT_TRUE(fs::exists(app() / ".config.xml.tmp-note"));

  // The next start reads its own file: nothing to keep, nothing to tell.
  ASSERT_EQ(WaitExit(Start("second", std::string(kEnter) + kExitByTray)), 0) << ReadJournal("second");
  const std::string second = ReadJournal("second");
  EXPECT_EQ(second.find("设置文件config.xml无法读取"), std::string::npos) << second;
  EXPECT_EQ(Kept().size(), 1u);
  EXPECT_EQ(ReadAll(kept[0]), damaged);
}

// The program folder on a tmpfs of its own that fills up: the client runs
// in a private mount namespace of an unprivileged user namespace.
class FullDisk : public ConfigDamage {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ConfigDamage::SetUp());
    if (std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /tmp' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "no mount namespace with tmpfs here";
  }
  // Runs the program through a shell that mounts a tmpfs over the program
  // folder with `spare` bytes beyond a copy of it, fills it when `fill` is
  // set, and copies config.xml out (to root/config.after) after the end.
  void OnTmpfs(std::size_t spare, bool fill) {
    fs::rename(app(), root_ / "app-source");
    fs::create_directory(app());
    std::uintmax_t size = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "app-source"))
      if (e.is_regular_file()) size += (e.file_size() + 4095) / 4096 * 4096 + 4096;
    const std::string script =
        "set -e\n"
        "mount -t tmpfs -o size=" +
        std::to_string(size + spare + (1 << 20)) + " tmpfs '" + app().string() + "'\n" + "cp -a '" +
        (root_ / "app-source").string() + "/.' '" + app().string() + "/'\n" +
        (fill ? "cat /dev/zero > '" + app().string() + "/filler' 2>/dev/null || true\n" : std::string()) +
        "set +e\n\"$1\"\ncode=$?\ncp '" + app().string() + "/config.xml' '" +
        (root_ / "config.after").string() + "' 2>/dev/null\nexit $code\n";
    wrapper_ = {"unshare", "-rm", "sh", "-c", script, "sh"};
  }
  // Fills the program's tmpfs from outside, through the namespace of the
  // process `pid`.
  void Fill(pid_t pid) {
    std::ofstream out("/proc/" + std::to_string(pid) + "/root" + (app() / "filler").string(),
                      std::ios::binary);
    const std::string block(64 * 1024, '\0');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
};

TEST_F(FullDisk, TheLoginNamesWhatReallyFailed) {
  UseTestClock("2026-12-16T10:00:00", 10);  // the entry's steps, fast
  ASSERT_TRUE(UseWebPeer());
  OnTmpfs(0, true);
  const pid_t pid = Start("run",
                          "wait-journal 200000 login.xml\n"
                          "click login.xml SettingBtn\n"
                          "wait-journal 300000 info/website.html\n"
                          "sleep 5000\n"
                          "dump login.xml\n"
                          "quit 0\n");
  ASSERT_EQ(WaitExit(pid), 0) << ReadJournal("run");
  const std::string log = ReadJournal("run");
  // The box the login shows stays; the journal says it was the disk.
  EXPECT_NE(log.find("更新外汇信息失败！"), std::string::npos) << log;
  const std::size_t error = log.find("error: download of ");
  ASSERT_NE(error, std::string::npos) << log;
  const std::string line = log.substr(error, log.find('\n', error) - error);
  EXPECT_NE(line.find("info/website.html"), std::string::npos) << line;
  EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
}

TEST_F(FullDisk, AFailedSaveIsToldAndTheOldFileStays) {
  UseTestClock("2026-12-16T10:00:00", 10);  // the entry's steps, fast
  ASSERT_TRUE(UseWebPeer());
  const std::string seeded = SeedConfig();
  OnTmpfs(4 << 20, false);
  const pid_t pid = Start("run", kEnter);
  ASSERT_TRUE(WaitJournal("run", "script: done")) << ReadJournal("run");
  Fill(pid);
  EXPECT_TRUE(SendToClient(dk::WM_CLOSE, 0));
  ASSERT_EQ(WaitExit(pid), 0) << ReadJournal("run");
  const std::string log = ReadJournal("run");
  EXPECT_NE(log.find("error: cannot save " + (app() / "config.xml").string() + ": "), std::string::npos)
      << log;
  EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "box: 错误 | 保存设置文件config.xml失败，本次的设置修改没有保存！"), 1u) << log;
  EXPECT_EQ(ReadAll(root_ / "config.after"), seeded) << "the old file is still there";
}

}  // namespace
