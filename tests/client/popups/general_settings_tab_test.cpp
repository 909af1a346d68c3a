// The SystemSetup page: its options write the settings model at once, and
// its OK button sets or clears the autostart entry in a folder of the
// test's own.
#include <unistd.h>

#include <filesystem>

#include "client/folder/shared_names.h"
#include "editors_fixture.h"
#include "platform/system/autostart.h"

namespace tolvane::market {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::system;

// Tests of the SystemSetup page. entry() opens the client's autostart entry in the test's own
// folder, and WriteEntry writes one that points at another program, so a test can tell it from one
// the window writes. Reopen and Ok return the boxes shown during their click.
class GeneralSettingsTabTest : public EditorsTest {
 protected:
  PopImportant& OpenSetup() {
    PopImportant& w = Open();
    Click(w, "SystemSetup");
    return w;
  }
  fs::path folder() const { return autostart.path() / "autostart"; }
  sys::Autostart entry() const { return sys::Autostart(kClientAutostart, folder()); }
  void WriteEntry() { ASSERT_EQ(entry().set("/opt/other/tolvane"), sys::AutostartSet::written); }
  // Opens the page again and answers the boxes shown meanwhile.
  std::vector<std::string> Reopen(PopImportant& w) {
    const std::size_t mark = dk::journal_mark();
    Click(w, "SystemSetup");
    return Boxes(mark);
  }
  std::vector<std::string> Ok(PopImportant& w) {
    const std::size_t mark = dk::journal_mark();
    Click(w, w.controls().ButtonSetup_Ok);
    return Boxes(mark);
  }
};

TEST_F(GeneralSettingsTabTest, OptionsWriteTheModelAtOnce) {
  PopImportant& w = OpenSetup();
  struct Case {
    const char* option;
    // A pointer to member lets each row toggle a different bool of the model.
    bool Settings::*setting;
  } cases[] = {{"CheckNews", &Settings::NewsKey},
               {"CheckFina", &Settings::FinanceKey},
               {"CheckVoice", &Settings::VoiceKey}};
  for (const Case& k : cases) {
    Click(w, k.option);
    EXPECT_TRUE(model.*k.setting) << k.option;
    Click(w, k.option);
    EXPECT_FALSE(model.*k.setting) << k.option;
  }
  Click(w, "ChooseAll");
  EXPECT_TRUE(model.OnlyAlert);
  Click(w, "ChooseAlert");
  EXPECT_FALSE(model.OnlyAlert);
  // After the model is set by hand, a click on ChooseAlert leaves OnlyAlert as it was.
  model.OnlyAlert = true;  // a click on the selected option changes nothing
  Click(w, "ChooseAlert");
  EXPECT_TRUE(model.OnlyAlert);

  w.controls().AlertTime->select_item(2);
  // AlertTime item 2 writes 30 seconds.
  EXPECT_EQ(model.AlertTime, 30);
  w.controls().AlertTime->select_item(0);
  model.AlertTime = 10;
  Reopen(w);
  // After the model is set to 10 by hand, reopening shows item 1, so the page reads the model each
  // time it opens.
  EXPECT_EQ(w.controls().AlertTime->current_selection(), 1);
}

// The terminal list reads the mt4_attached and mt4_terminal_index links when the page opens, so
// the change shows only after reopening.
TEST_F(GeneralSettingsTabTest, TheTerminalListIsUsableOnlyWithATerminalAttached) {
  PopImportant& w = OpenSetup();
  EXPECT_FALSE(w.controls().Select_Mt4->enabled());
  mt4_attached = true;
  mt4_index = 2;
  Reopen(w);
  EXPECT_TRUE(w.controls().Select_Mt4->enabled());
  EXPECT_EQ(w.controls().Select_Mt4->current_selection(), 2);
}

// Each row empties the folder, writes an entry if asked, shows the window again (the last OK hid
// it) and reopens the page, which ticks Bootallow when the entry is found. The entry is present
// afterwards only when the box is ticked. An entry found and kept still names the other program,
// while an entry the window writes names the link's program.
TEST_F(GeneralSettingsTabTest, OkWritesOrRemovesTheEntryOnlyWhenBootallowDiffersFromTheLastLook) {
  struct Case {
    bool present;
    bool ticked;
    bool present_after;
  } cases[] = {{false, true, true}, {true, false, false}, {true, true, true}, {false, false, false}};
  PopImportant& w = OpenSetup();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.present) + std::to_string(k.ticked));
    std::error_code ec;
    fs::remove_all(folder(), ec);
    if (k.present) WriteEntry();
    dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
    EXPECT_TRUE(Reopen(w).empty());
    EXPECT_EQ(w.controls().Bootallow->selected(), k.present);
    w.controls().Bootallow->select(k.ticked);
    EXPECT_TRUE(Ok(w).empty());
    EXPECT_FALSE(dk::is_visible(w.hwnd()));
    EXPECT_EQ(entry().query() == sys::AutostartQuery::present, k.present_after);
    if (k.present_after) {
      // Written by the window: its program; left alone: the other one.
      const fs::path program =
          k.present ? fs::path("/opt/other/tolvane") : autostart.path() / "app" / "tolvane";
      EXPECT_EQ(entry().program(), program);
    }
  }
}

// A file in place of the folder makes the look fail with a box, leaving AutostartPresent as it
// was. Writing then fails with its own box. An entry file deleted after the look makes removal
// fail. A folder that no longer exists makes removal succeed without a box.
TEST_F(GeneralSettingsTabTest, FailuresShowTheirBoxes) {
  PopImportant& w = OpenSetup();
  // The folder is a file: neither looked at nor written.
  autostart.write("autostart", "not a folder");
  w.records().AutostartPresent = true;
  EXPECT_EQ(Reopen(w), (std::vector<std::string>{"提示 | 无法查询开机启动信息"}));
  EXPECT_TRUE(w.records().AutostartPresent) << "kept when the entry can't be looked at";
  w.records().AutostartPresent = false;
  w.controls().Bootallow->select(true);
  EXPECT_EQ(Ok(w), (std::vector<std::string>{"提示 | 尝试开机启动设置失败！"}));

  // The entry was removed behind the window's back.
  fs::remove(folder());
  WriteEntry();
  dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
  Reopen(w);
  ASSERT_TRUE(w.controls().Bootallow->selected());
  fs::remove(entry().entry_file());
  w.controls().Bootallow->select(false);
  EXPECT_EQ(Ok(w), (std::vector<std::string>{"提示 | 尝试清除开机启动设置失败！"}));

  // Nothing to delete in a missing folder: no box.
  dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
  WriteEntry();
  Reopen(w);
  fs::remove_all(folder());
  w.controls().Bootallow->select(false);
  EXPECT_TRUE(Ok(w).empty());
}

// Skipped as root. With the folder read-only, removing the entry fails and reports a box, the
// entry is still there, and permissions are restored before the final check.
TEST_F(GeneralSettingsTabTest, AnEntryInAFolderThatCannotBeWrittenIsReportedNotSilentlyKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  PopImportant& w = OpenSetup();
  WriteEntry();
  Reopen(w);
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  w.controls().Bootallow->select(false);
  EXPECT_EQ(Ok(w), (std::vector<std::string>{"提示 | 尝试清除开机启动设置失败！"}));
  fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(entry().query(), sys::AutostartQuery::present);
}

}  // namespace
}  // namespace tolvane::market
