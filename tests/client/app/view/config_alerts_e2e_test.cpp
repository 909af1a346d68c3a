// End to end: the alerts and settings of a config.xml in the program folder
// reach the alert-and-settings window at the start-up step, and a saving
// exit writes back what that window holds: the same file when nothing was
// changed, the changed option when the user changed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/formats/config_layout.h"
#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
using tolvane::testing::ClientRun;

// The runs are on a test clock ten times as fast as real time; the
// script's times are on it.
constexpr const char* kEnter =
    "wait-journal 200000 login.xml\n"
    "click login.xml SettingBtn\n"
    "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n"
    "dump QuilletAlertUI.xml\n";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ConfigAlertsRun : public ClientRun {
 protected:
  fs::path app() const { return root_ / "app"; }
  fs::path config() const { return app() / "config.xml"; }

  // Three alerts and settings that differ from every default, in the layout
  // the client writes.
  void SeedConfig() {
    StandInUpdater();  // the seeded version is not the announced one
    const std::string folder = tolvane::market::SoftPathText(fs::canonical(app()));
    seeded_ = Replace(ReadAll(CONFIG_FIXTURE), "@FOLDER@", folder);
    ASSERT_NE(seeded_.find("<Config"), std::string::npos) << CONFIG_FIXTURE;
    std::ofstream(config(), std::ios::binary) << seeded_;
  }

  // Runs the client through the guest entry, then the script's rest.
  std::string Run(const std::string& rest) {
    UseTestClock("2026-12-16T10:00:00", 10);  // the entry's steps, fast
    EXPECT_TRUE(UseWebPeer());
    pid_t pid = Start("run", std::string(kEnter) + rest);
    EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("run");
    const std::string journal = ReadJournal("run");
    EXPECT_EQ(journal.find("script: FAILED"), std::string::npos) << journal;
    return journal;
  }

  std::string seeded_;
};

TEST_F(ConfigAlertsRun, AlertsReadAtStartShowInTheAlertListAndASavingExitWritesThemBack) {
  SeedConfig();
  const std::string journal = Run("answer-menu 退出软件\ntray right\n");

  // The window's alert list holds one row per alert, with the file's values.
  const std::size_t dump = journal.find("script: dump QuilletAlertUI.xml");
  ASSERT_NE(dump, std::string::npos) << journal;
  const std::string tree = journal.substr(dump);
  const std::size_t list = tree.find("Alert_List");
  ASSERT_NE(list, std::string::npos) << tree;
  std::size_t at = list;
  for (const char* rats : {"EURUSD", "XAUUSD", "USDJPY"}) {
    SCOPED_TRACE(rats);
    at = tree.find("p_Line", at);
    ASSERT_NE(at, std::string::npos) << tree;
    const std::size_t eol = tree.find('\n', at);
    EXPECT_NE(tree.substr(at, eol - at).find(rats), std::string::npos) << tree.substr(at, eol - at);
    at = eol;
  }
  EXPECT_EQ(tree.find("p_Line", at), std::string::npos) << "a fourth alert row";

  // Nothing was changed: the exit writes the file back as it was.
  EXPECT_EQ(ReadAll(config()), seeded_);
}

TEST_F(ConfigAlertsRun, ASavingExitTakesTheWindowsOptionsBack) {
  SeedConfig();
  ASSERT_NE(seeded_.find("<NewsKey>1</NewsKey>"), std::string::npos);
  // Alt+S shows the window, the flash-news box of its first page is
  // unticked, then the window's Alt+F4 ends the client through the main
  // window's saving exit.
  Run("hotkey alt+s\nclick QuilletAlertUI.xml SystemSetup\nclick QuilletAlertUI.xml CheckNews\n"
      "key QuilletAlertUI.xml alt+f4\n");
  EXPECT_EQ(ReadAll(config()), Replace(seeded_, "<NewsKey>1</NewsKey>", "<NewsKey>0</NewsKey>"));
}

}  // namespace
