// The install transaction on real folders: a failure while moving in or
// recording the version puts the old files back; a record left by an ended
// process is finished, or its rollback continued, by the next recovery;
// scratch of earlier runs goes; the record reader refuses what is not its
// own.
#include "platform/package/package_install.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/package/install_record.h"
#include "tests/platform/package/zip_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pp = platform::system;
using tolvane_test::read_file;
using tolvane_test::write_file;
using namespace zip_fixture;

// Each test has a temporary folder holding app/ with the old client, skin file and "Ver 1.0.0"
// config, and package.zip beside it. The archive's four entries include skin/blue, a folder the
// old files lack, and readme.txt, which is new.
class PackageInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(app_ / "skin");
    write_file(app_ / "tolvane", "old client");
    write_file(app_ / "skin" / "login.xml", "old skin");
    write_file(app_ / "config.xml", "Ver 1.0.0");
    // 0100755 is a regular file with executable permissions, as the client gets.
    make_archive(zip_, {file("tolvane", "new client", 0100755), file("skin/login.xml", "new skin"),
                        file("skin/blue/added.png", "png"), file("readme.txt", "notes")});
    // The archive bytes are passed to install_package together with the archive path.
    bytes_ = read_file(zip_);
  }

  // Writes the version as "Ver <version>" into config.xml.
  pp::RecordVersion recorder() {
    // The error parameter is left untouched; this recorder always succeeds.
    return [this](const std::string& version, std::string&) {
      write_file(app_ / "config.xml", "Ver " + version);
      return true;
    };
  }

  void expect_old() {
    EXPECT_EQ(read_file(app_ / "tolvane"), "old client");
    EXPECT_EQ(read_file(app_ / "skin" / "login.xml"), "old skin");
    EXPECT_EQ(read_file(app_ / "config.xml"), "Ver 1.0.0");
    EXPECT_FALSE(fs::exists(app_ / "readme.txt"));
    EXPECT_FALSE(fs::exists(app_ / "skin" / "blue")) << "the folder the install made is gone";
  }
  void expect_new() {
    EXPECT_EQ(read_file(app_ / "tolvane"), "new client");
    EXPECT_EQ(read_file(app_ / "skin" / "login.xml"), "new skin");
    EXPECT_EQ(read_file(app_ / "skin" / "blue" / "added.png"), "png");
    EXPECT_EQ(read_file(app_ / "config.xml"), "Ver 9.9.9");
  }
  void expect_no_scratch() {
    // Staging and set-aside folders sit beside app, so any left behind shows up here.
    EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"app", "package.zip"}));
  }

  // Runs the install in a child process that ends at once at `step`.
  void install_ending_at(const std::string& step, const pp::RecordVersion& record) {
    // The child ends mid-install by _exit, which skips destructors and test teardown, leaving the
    // folders as a killed process would; the parent then runs recovery on them.
    const pid_t child = fork();
    if (child == 0) {
      pp::install_package(bytes_, zip_.string(), app_, "9.9.9", record, [&](std::string_view at) {
        if (at == step) _exit(0);
      });
      // Exit status 1 means the install finished or failed without reaching the step, which the
      // parent reports.
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the install did not reach " << step;
  }

  tolvane_test::TempFolder dir_;
  fs::path app_ = dir_ / "app";
  fs::path zip_ = dir_ / "package.zip";
  std::string bytes_;
};

TEST_F(PackageInstall, InstallsEveryFileThenTheVersionAndLeavesNothingBeside) {
  std::vector<std::string> steps;
  const auto result = pp::install_package(bytes_, zip_.string(), app_, "9.9.9", recorder(),
                                          [&](std::string_view step) { steps.emplace_back(step); });
  ASSERT_TRUE(result.ok) << result.error;
  expect_new();
  expect_no_scratch();
  // Every file is staged before the record is written, every move happens after it, and the
  // version is recorded only once all moves are done; a new folder gets its own move before its
  // file.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "stage tolvane", "stage skin/login.xml", "stage skin/blue/added.png",
                       "stage readme.txt", "record", "move tolvane", "move skin/login.xml", "move skin/blue",
                       "move skin/blue/added.png", "move readme.txt", "version", "finish"}));
}

TEST_F(PackageInstall, AFailureWhileMovingInOrRecordingPutsTheOldFilesBack) {
  // A folder appears where the package's readme goes, once two files are in.
  auto obstacle = [&](std::string_view step) {
    // By this step the client, skin/login.xml and the new skin/blue have already been moved in, so
    // the rollback has real work to undo.
    if (step == "move readme.txt") {
      fs::create_directories(app_ / "readme.txt");
      write_file(app_ / "readme.txt" / "mine", "the user's");
    }
  };
  auto result = pp::install_package(bytes_, zip_.string(), app_, "9.9.9", recorder(), obstacle);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("readme.txt"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("the old files were put back"), std::string::npos) << result.error;
  // The rollback must leave the user's folder alone; the test deletes it only so expect_old can
  // pass.
  EXPECT_EQ(read_file(app_ / "readme.txt" / "mine"), "the user's");
  fs::remove_all(app_ / "readme.txt");
  expect_old();
  expect_no_scratch();

  auto refuse = [](const std::string&, std::string& error) {
    error = "disk full";
    return false;
  };
  // No step callback; the recorder fails after every file has been moved in.
  result = pp::install_package(bytes_, zip_.string(), app_, "9.9.9", refuse);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("the version 9.9.9 could not be recorded: disk full"), std::string::npos)
      << result.error;
  expect_old();
  expect_no_scratch();
}

TEST_F(PackageInstall, TheNextRecoveryFinishesAnInstallThatEndedAfterItsRecord) {
  // Every step here comes after "record", so recovery must carry the install forward rather than
  // undo it.
  for (const char* step : {"move tolvane", "move skin/blue/added.png", "version", "finish"}) {
    install_ending_at(step, recorder());
    EXPECT_TRUE(fs::exists(pp::PlacesOf(app_).record())) << step;
    const auto recovery = pp::recover_install(app_, recorder());
    EXPECT_EQ(recovery.outcome, pp::Recovery::Outcome::finished) << step << ": " << recovery.error;
    EXPECT_EQ(recovery.version, "9.9.9");
    expect_new();
    expect_no_scratch();
    // SetUp rewrites the old files and the archive, but the new install's skin/blue and readme.txt
    // survive it and are removed by hand.
    SetUp();  // back to the old files
    fs::remove_all(app_ / "skin" / "blue");
    fs::remove(app_ / "readme.txt");
  }
}

TEST_F(PackageInstall, BeforeItsRecordAnEndedInstallLeavesTheOldFilesAndOnlyScratch) {
  install_ending_at("record", recorder());
  // app, package.zip and the two scratch folders.
  EXPECT_EQ(names_in(dir_.path()).size(), 4u) << "staging and set-aside folders are left";
  const auto recovery = pp::recover_install(app_, recorder());
  EXPECT_EQ(recovery.outcome, pp::Recovery::Outcome::none);
  // Without a record, recovery only deletes the two scratch folders and leaves the old files as
  // they were.
  EXPECT_EQ(recovery.scratch_removed, 2u);
  expect_old();
  expect_no_scratch();
}

TEST_F(PackageInstall, ARollbackThatEndedHalfWayIsContinued) {
  auto refuse = [](const std::string&, std::string&) { return false; };
  // The refusing recorder makes the install roll back, and the child ends partway through putting
  // the old files back.
  install_ending_at("put back skin/login.xml", refuse);
  const auto recovery = pp::recover_install(app_, recorder());
  EXPECT_EQ(recovery.outcome, pp::Recovery::Outcome::rolled_back) << recovery.error;
  expect_old();
  expect_no_scratch();
}

TEST(InstallRecord, ReadsBackWhatItWroteAndRefusesForeignText) {
  pp::InstallRecord record;
  record.version = "9.9.9";
  record.staging = ".app.unzip-a1";
  record.set_aside = ".app.replaced-b2";
  record.items = {{pp::InstallRecord::Item::Kind::folder, "skin"},
                  {pp::InstallRecord::Item::Kind::add, "skin/新.png"},
                  {pp::InstallRecord::Item::Kind::replace, "tolvane"}};
  const std::string text = pp::write_install_record(record);
  EXPECT_EQ(pp::read_install_record(text), record);

  // After this magic line come NUL-terminated fields: a way such as "forward", the version, the
  // staging and set-aside folder names, then kind and path pairs.
  const std::string head = "package install record 1\n";
  const std::string folders = std::string(
      "forward\0"
      "9\0"
      ".a.unzip-1\0"
      ".a.replaced-2\0",
      33);
  // Explicit lengths keep the embedded NULs, which a plain C-string constructor would cut at; "an
  // item cut short" deliberately lacks its final NUL.
  const struct {
    const char* what;
    std::string text;
  } bad[] = {
      {"no magic line", folders},
      {"cut before its folders", head + std::string("forward\0"
                                                    "9\0",
                                                    10)},
      {"no way", head + std::string("sideways\0"
                                    "9\0"
                                    "a\0"
                                    "b\0",
                                    15)},
      {"a scratch folder with a separator", head + std::string("back\0"
                                                               "9\0"
                                                               "a/b\0"
                                                               "c\0",
                                                               13)},
      {"an item outside the folder", head + folders +
                                         std::string("add\0"
                                                     "../x\0",
                                                     9)},
      {"an absolute item", head + folders +
                               std::string("add\0"
                                           "/etc/x\0",
                                           11)},
      {"an item cut short", head + folders +
                                std::string("add\0"
                                            "x",
                                            5)},
      {"an item of no kind", head + folders +
                                 std::string("delete\0"
                                             "x\0",
                                             9)},
  };
  for (const auto& c : bad) {
    std::string error;
    // Each text must be refused, with the reason written to error.
    EXPECT_FALSE(pp::read_install_record(c.text, &error)) << c.what;
    // Every refusal message must start with "the install record ".
    EXPECT_EQ(error.rfind("the install record ", 0), 0u) << c.what << ": " << error;
  }
}

}  // namespace
