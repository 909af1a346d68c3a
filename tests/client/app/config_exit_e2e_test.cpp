// End to end: which exits of the real tolvane program write config.xml. A
// guest enters (the main view runs the start-up read of the settings), then
// the program is ended by the tray menu, Alt+F4 or a close sent by another
// process; the same exits before the entry leave the file alone.
#include "client/market/alert_entry.h"
#include "client/market/config_reader.h"
#include "client/market/config_writer.h"
#include "client/market/settings.h"
#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
namespace market = tolvane::market;
using tolvane::testing::ClientRun;

constexpr const char* kSeedMark = "<!-- as the user left it -->";
// The script's times are on the test clock, ten times as fast as real time.
constexpr const char* kEnter =
    "wait-journal 200000 login.xml\n"
    "click login.xml SettingBtn\n"
    "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

enum class Exit { tray_menu, alt_f4, close_0, close_1 };

struct ExitCase {
  const char* name;
  Exit exit;
  bool after_entry;
  bool writes;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ConfigOnExit : public ClientRun, public ::testing::WithParamInterface<ExitCase> {
 protected:
  fs::path app() const { return root_ / "app"; }
  fs::path config() const { return app() / "config.xml"; }

  // A config.xml as an earlier run left it: a version and an alert that the
  // start-up read takes over, and a mark that only this copy carries.
  void SeedConfig() {
    StandInUpdater();  // the seeded version is not the announced one
    market::Settings settings;
    settings.Ver = "2.3.4";
    settings.AlertTime = 10;
    settings.TrainMinutes = 3;
    settings.AlertCounts = 1;
    market::AlertEntry& alert = settings.AlertEntries[0];
    alert.Rats = "EURUSD";
    alert.Price = "1.2345";
    alert.Way = 1;
    alert.Num = 3;
    alert.Notify = true;
    std::string error;
    ASSERT_TRUE(market::WriteConfig(settings, app(), &error)) << error;
    std::ofstream(config(), std::ios::app) << kSeedMark << "\n";
    seeded_ = ReadAll(config());
  }

  std::string seeded_;
};

TEST_P(ConfigOnExit, WritesOnlyOnceTheSettingsWereRead) {
  const ExitCase& c = GetParam();
  // The guest entry's steps on a fast clock.
  UseTestClock("2026-12-16T10:00:00", 10);
  ASSERT_TRUE(UseWebPeer());
  SeedConfig();
  std::string script = c.after_entry ? kEnter : "wait-journal 200000 login.xml\n";
  if (c.exit == Exit::tray_menu) script += "answer-menu 退出软件\ntray right\n";
  if (c.exit == Exit::alt_f4) script += "key UISkin_main.xml alt+f4\n";
  pid_t pid = Start("run", script);
  if (c.exit == Exit::close_0 || c.exit == Exit::close_1) {
    ASSERT_TRUE(WaitJournal("run", "script: done")) << ReadJournal("run");
    EXPECT_TRUE(SendToClient(dk::WM_CLOSE, c.exit == Exit::close_0 ? 0 : 1));
  }
  ASSERT_EQ(WaitExit(pid), 0) << ReadJournal("run");
  const std::string journal = ReadJournal("run");
  EXPECT_EQ(journal.find("script: FAILED"), std::string::npos) << journal;
  if (c.after_entry) {
    EXPECT_NE(journal.find("window-shown: [PopPrice_UI.xml]"), std::string::npos) << journal;
  }

  const std::string written = ReadAll(config());
  if (!c.writes) {
    EXPECT_EQ(written, seeded_);
    return;
  }
  EXPECT_EQ(written.find(kSeedMark), std::string::npos) << written;
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "config.xml"));
  // What was read at the start is what is written at the exit.
  market::Settings back;
  const market::ConfigReadResult read = market::ReadConfig(app(), back);
  ASSERT_TRUE(read.Loaded) << read.Error << "\n" << written;
  EXPECT_FALSE(read.SoftPathRewritten);
  EXPECT_EQ(back.Ver, "2.3.4");
  EXPECT_EQ(back.AlertTime, 10);
  EXPECT_EQ(back.TrainMinutes, 3);
  ASSERT_EQ(back.AlertCounts, 1) << written;
  EXPECT_EQ(back.AlertEntries[0].Rats, "EURUSD");
  EXPECT_EQ(back.AlertEntries[0].Price, "1.2345");
  EXPECT_EQ(back.AlertEntries[0].Num, 3);
  // ... in the layout of the settings library, byte for byte.
  ASSERT_TRUE(market::WriteConfig(back, app()));
  EXPECT_EQ(ReadAll(config()), written);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ConfigOnExit,
    ::testing::Values(ExitCase{"tray_menu_after_entry", Exit::tray_menu, true, true},
                      ExitCase{"alt_f4_after_entry", Exit::alt_f4, true, true},
                      ExitCase{"close_0_after_entry", Exit::close_0, true, true},
                      ExitCase{"close_1_after_entry", Exit::close_1, true, false},
                      ExitCase{"tray_menu_before_entry", Exit::tray_menu, false, false},
                      ExitCase{"close_0_before_entry", Exit::close_0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
