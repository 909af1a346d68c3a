// The main dialog's logic on plain files: the version check and its list,
// the button, the download's end and the refusal to close while installing.
#include "updater/logic/update_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/journal.h"
#include "tests/support/temp_folder.h"
#include "tests/updater/recording_view.h"

namespace morvask {
namespace {

using test::RecordingView;
using tolvane_test::TempFolder;
using tolvane_test::write_file;
using Lines = std::vector<std::string>;

// Every flow in these tests uses dir as its own folder and "key" as the package key.
class UpdateFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::desktop::set_journal_echo(false);
    std::filesystem::create_directories(dir / "temp");
    settings.own_folder = dir.path();
    settings.package_key = "key";
  }
  void Installed(const std::string& ver, const std::string& soft_path) {
    write_file(dir / "config.xml", "<Config Tolvane=\"x\"><General><Ver>" + ver + "</Ver><SoftPath>" +
                                       soft_path + "</SoftPath></General></Config>");
  }
  // Each descriptor names the same download address and the signature "c2ln", which the flow
  // passes on as it stands.
  void Published(const std::filesystem::path& folder, const std::string& ver, const std::string& notes) {
    std::filesystem::create_directories(folder / "temp");
    write_file(folder / "temp" / "morvask.xml",
               "<Config><General><Ver>" + ver + "</Ver><UpdataText>" + notes +
                   "</UpdataText><Downdload>http://127.0.0.1:9/soft/quillet.zip</Downdload>"
                   "<PackageSign>c2ln</PackageSign></General></Config>");
  }

  TempFolder dir;
  UpdaterSettings settings;
  RecordingView view;
};

// Notes split on "|" with empty pieces dropped, so "a||b|" yields a and b. Lines are stored newest
// first, so the notes appear reversed between the version line and the blanks. The view receives
// the same lines oldest first. 1.10.0 counts as higher than 1.9.0, so versions compare part by
// part rather than as text.
TEST_F(UpdateFlowTest, AnotherVersionListsTheNotesUnderTheVersionLineAndEnablesTheButton) {
  struct Case {
    const char* notes;
    Lines lines;  // newest first
  } cases[] = {
      {"A|B|C", {"最新软件版本为：Ver 1.10.0", " ", "C", "B", "A", " "}},
      {"a||b|", {"最新软件版本为：Ver 1.10.0", " ", "b", "a", " "}},
      {"", {"最新软件版本为：Ver 1.10.0", " ", " "}},
      {"只有一条", {"最新软件版本为：Ver 1.10.0", " ", "只有一条", " "}},
  };
  for (const Case& c : cases) {
    Installed("1.9.0", dir.path().string() + "/");
    Published(dir.path(), "1.10.0", c.notes);
    RecordingView fresh;
    UpdateFlow flow(fresh, settings);
    flow.ReadInstalled();
    EXPECT_EQ(flow.cur_ver(), "1.9.0");
    flow.OnStep(10);
    EXPECT_EQ(flow.lines().lines(), c.lines) << c.notes;
    EXPECT_EQ(Lines(fresh.inserted.rbegin(), fresh.inserted.rend()), c.lines)
        << "the view gets each line in turn";
    EXPECT_EQ(fresh.button_text, "升级");
    EXPECT_TRUE(fresh.button_enabled);
    EXPECT_TRUE(fresh.boxes.empty());
    EXPECT_FALSE(fresh.closed);
    EXPECT_EQ(flow.descriptor().package_sign, "c2ln");
  }
}

// Every case ends hidden and closed, with no download. An equal version shows the box without a
// journal entry, and a lower one journals both versions. 1.10.0 against 1.9.9 confirms the numeric
// comparison. An empty version gives the network failure box instead.
TEST_F(UpdateFlowTest, AVersionThatIsNotHigherEndsTheDialogUnseenWithABox) {
  const struct {
    const char* installed;
    const char* published;
    const char* box;
    const char* journaled;  // nothing for equal versions
  } cases[] = {
      {"1.2.0", "1.2.0", "升级提示 | 当前已经是最新版本了,无需升级！", nullptr},
      {"1.2.0", "1.1.9", "升级提示 | 当前已经是最新版本了,无需升级！",
       "no-update: the descriptor names version 1.1.9, lower than the installed 1.2.0"},
      {"1.10.0", "1.9.9", "升级提示 | 当前已经是最新版本了,无需升级！", "lower than the installed 1.10.0"},
      {"1.2.0", "", "提示 | 更新失败，请检查网络或到官网下载！", "names no version"},
  };
  for (const auto& c : cases) {
    Installed(c.installed, dir.path().string() + "/");
    Published(dir.path(), c.published, "A");
    RecordingView fresh;
    const std::size_t mark = platform::desktop::journal_mark();
    UpdateFlow flow(fresh, settings);
    flow.ReadInstalled();
    flow.OnStep(10);
    EXPECT_EQ(fresh.boxes, Lines{c.box}) << c.published;
    EXPECT_TRUE(fresh.hidden);
    EXPECT_TRUE(fresh.closed);
    EXPECT_FALSE(fresh.button_enabled);
    EXPECT_EQ(fresh.download, nullptr);
    if (c.journaled) {
      EXPECT_TRUE(platform::desktop::find_journal(c.journaled, mark)) << c.published;
    } else {
      EXPECT_FALSE(platform::desktop::find_journal("no-update", mark)) << c.published;
    }
  }
}

// The descriptor exists in both folders, and the "elsewhere" line proves that the one under
// SoftPath was read. An empty or relative SoftPath falls back to the own folder.
TEST_F(UpdateFlowTest, EveryPathFollowsSoftPathAndAMissingOrRelativeOneMeansTheOwnFolder) {
  TempFolder client;
  Installed("1.0.0", client.path().string() + "/");
  Published(client.path(), "2.0.0", "elsewhere");
  Published(dir.path(), "1.0.0", "own folder");
  UpdateFlow flow(view, settings);
  flow.ReadInstalled();
  EXPECT_EQ(flow.paths().soft_folder, client.path());
  EXPECT_EQ(flow.paths().client(), client.path() / "tolvane");
  EXPECT_EQ(flow.paths().package(), client.path() / "temp" / "quillet.zip");
  flow.OnStep(10);
  EXPECT_EQ(flow.lines().lines().at(2), "elsewhere") << "the descriptor of SoftPath's folder was read";

  for (const char* soft_path : {"", "relative/folder/"}) {
    Installed("1.0.0", soft_path);
    UpdateFlow own(view, settings);
    own.ReadInstalled();
    EXPECT_EQ(own.paths().soft_folder, dir.path()) << soft_path;
  }
}

// Before step 10 the upgrade press starts nothing. Any step other than 10 adds a single blank, and
// step 0 does so too when no download exists.
TEST_F(UpdateFlowTest, OtherStepsAddOnlyABlankAndTheButtonWaitsForTheCheck) {
  Installed("1.0.0", dir.path().string() + "/");
  UpdateFlow flow(view, settings);
  flow.ReadInstalled();
  flow.OnUpgrade();
  EXPECT_EQ(view.download, nullptr) << "no download before the version check";
  for (int step : {7, 8, 9, 42}) flow.OnStep(step);
  EXPECT_EQ(flow.lines().lines(), Lines(4, " "));
  flow.OnStep(0);
  EXPECT_EQ(flow.lines().lines().size(), 5u) << "a step 0 without a download only adds the blank";
}

// While a download runs, a second press is ignored. A step 0 with the job's success flag clear
// offers a retry, leaves closing allowed and reuses the same job object. Once the job succeeds,
// the install job takes the folder, archive, signature and version. From then on closing is
// refused and the button does nothing.
TEST_F(UpdateFlowTest, OneDownloadAtATimeAndAFailureOffersANewTry) {
  Installed("1.0.0", dir.path().string() + "/");
  Published(dir.path(), "2.0.0", "A");
  UpdateFlow flow(view, settings);
  flow.ReadInstalled();
  flow.OnStep(10);
  flow.OnUpgrade();
  ASSERT_NE(view.download, nullptr);
  EXPECT_EQ(view.download->archive, dir.path() / "temp" / "quillet.zip");
  EXPECT_EQ(view.download->url, "http://127.0.0.1:9/soft/quillet.zip");
  EXPECT_EQ(view.download->signature, "c2ln");
  EXPECT_EQ(view.download->version, "2.0.0") << "the signature must name the descriptor's version";
  EXPECT_EQ(view.download->public_key, "key");
  EXPECT_EQ(view.button_text, "下载中");
  EXPECT_FALSE(view.button_enabled);
  EXPECT_EQ(flow.lines().lines().at(0), "正在下载软件包，请等待...");
  auto first = view.download;
  view.download.reset();
  flow.OnUpgrade();
  EXPECT_EQ(view.download, nullptr) << "a second press while downloading does nothing";

  flow.OnStep(0);  // the job's success flag is clear
  EXPECT_EQ(flow.lines().lines().at(0), "文件下载失败，请检查网络重试！");
  EXPECT_EQ(view.button_text, "重新下载");
  EXPECT_TRUE(view.button_enabled);
  EXPECT_EQ(view.install, nullptr);
  EXPECT_TRUE(flow.CanClose());
  flow.OnUpgrade();
  EXPECT_EQ(view.download, first) << "the retry reuses the job";

  first->succeeded = true;
  flow.OnStep(0);
  EXPECT_EQ(flow.lines().lines().at(0), "文件下载完成！");
  EXPECT_EQ(view.button_text, "下载完成");
  ASSERT_NE(view.install, nullptr);
  EXPECT_EQ(view.install->folder, dir.path());
  EXPECT_EQ(view.install->archive, dir.path() / "temp" / "quillet.zip");
  EXPECT_EQ(view.install->signature, "c2ln");
  EXPECT_EQ(view.install->version, "2.0.0");
  EXPECT_FALSE(flow.CanClose()) << "no close from a good download until the install ends";
  view.download.reset();
  flow.OnUpgrade();
  EXPECT_EQ(view.download, nullptr) << "after a good download the button does nothing";
}

}  // namespace
}  // namespace morvask
