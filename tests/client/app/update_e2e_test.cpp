// End-to-end runs of the real morvask program against the local web peer:
// started by hand (no client running), the update check, the signed
// package download and the package check; and the whole road, where the
// real client starts it, it replaces the client and starts the new one.
#include <signal.h>

#include <cstdio>

#include "client/folder/shared_names.h"
#include "client/market/config_reader.h"
#include "client/market/config_writer.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/package/package_signature.h"
#include "tests/client/app/client_run.h"
#include "tests/support/client_suite.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "tests/updater/package_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace dk = platform::desktop;
using tolvane::testing::ClientRun;

// Fixture for runs of the updater: a client folder at version 1.0.0, a package folder holding one
// readme, a maker's key pair, and a web peer started per test through Serve.
class UpdaterRun : public ClientRun {
 protected:
  void SetUp() override {
    ClientRun::SetUp();
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(),
             1);  // the autostart entry stays in the test's folder
    fs::create_directories(root_ / "pkg");
    std::ofstream(root_ / "pkg" / "readme.txt") << "新版说明\n";
    // The installed version is 1.0.0, so a peer announcing 9.9.9 offers an update, one announcing
    // 0.9.0 does not, and ReadConfig after an install shows which version landed.
    std::ofstream(root_ / "app" / "config.xml") << "<Config><General><Ver>1.0.0</Ver></General></Config>";
    // The secret half goes to root_/maker.key, which Serve hands to the peer for signing; the
    // public half is kept for hosts.ini.
    maker_key_ = KeyGen("maker.key");
  }

  // A key pair made by the package signer: the secret half in the file, the
  // public half answered.
  std::string KeyGen(const std::string& file) {
    // The signer's first line of standard output is taken as the public key; the secret half goes
    // to the named file.
    const std::string command = std::string(PACKAGE_SIGNER) + " keygen " + (root_ / file).string();
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return {};
    // Reads at most 127 characters of that line; an empty string comes back when popen fails or
    // nothing is printed.
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    ::pclose(out);
    std::string key = read ? line : "";
    while (!key.empty() && key.back() == '\n') key.pop_back();
    return key;
  }

  // The peer announcing 9.9.9 with the package, signed with the maker's key
  // unless told otherwise; hosts.ini holds `key`.
  bool Serve(const std::string& key, std::vector<std::string> extra = {}, bool sign = true) {
    // These options are added to whatever the caller passed in `extra`, so a test's own options
    // such as --cut-once or --signed-version come first.
    extra.insert(extra.end(), {"--announce-version", "9.9.9", "--package", (root_ / "pkg").string()});
    // Signing always uses root_/maker.key, whatever `key` is: passing another public key makes the
    // signature fail to match.
    if (sign) extra.insert(extra.end(), {"--sign-key", (root_ / "maker.key").string()});
    web_address_ = StartWebPeer(extra);
    if (web_address_.empty()) return false;
    // Overwrites hosts.ini with this peer's address and `key`; an empty `key` leaves the settings
    // with no package key.
    WriteHosts(web_address_, 9, key);
    return true;
  }

  bool Has(const std::string& name, const std::string& text) {
    return ReadJournal(name).find(text) != std::string::npos;
  }

  // The process of a top-level window of the test's desktop, 0 when none.
  pid_t ProcessOfWindow(const std::string& class_name, const std::string& title) {
    tolvane_test::JoinClientSuite();
    ::setenv("TOLVANE_DESKTOP", (root_ / "desk").c_str(), 1);
    std::string error;
    if (!dk::enable_cross_process(&error)) return 0;
    const dk::Hwnd window = dk::find_window(class_name, title);
    // A found window's process id is returned; when no window matches, 0 is returned, as it is
    // when enabling fails.
    const pid_t pid = window != 0 ? static_cast<pid_t>(dk::window_process_id(window)) : 0;
    dk::disable_cross_process();
    return pid;
  }
  void TearDown() override {
    // Processes started by the programs rather than by this test are killed first, so none
    // outlives the run.
    for (pid_t pid : others_) ::kill(pid, SIGKILL);
    ClientRun::TearDown();
  }

  // What a killed updater leaves: an install of 9.9.9 (a new readme, skin
  // image and page) ended after its record and two of its moves; and the
  // staging folder of an earlier run beside the program folder.
  void InterruptInstall() {
    const fs::path zip = root_ / "interrupted.zip";
    // Three entries, one per kind of place: a file at the top, one under the existing skin folder
    // and one under info.
    const std::string bytes = morvask::test::MakeZip(
        zip, {{"readme.txt", "新版说明"}, {"skin/blue/extra.png", "png"}, {"info/new.html", "<p>新</p>"}});
    // A fresh key pair signs the zip for version 9.9.9 under the package signature domain; its
    // public key is handed to the install child with the signature.
    const auto keys = platform::system::make_package_key_pair();
    const std::string signature =
        *platform::system::sign_package(tolvane::kPackageSignatureDomain, bytes, "9.9.9", keys.secret_key);
    // The last argument makes the child stop after the move of readme.txt and before that of
    // info/new.html, which the asserts below confirm.
    const std::string command = "exec " + std::string(INSTALL_CHILD) + " install '" +
                                (root_ / "app").string() + "' '" + zip.string() + "' 9.9.9 '" +
                                keys.public_key + "' '" + signature + "' 0 'move info/new.html'";
    std::system(command.c_str());
    // .app.install beside the program folder is the record an interrupted install leaves for the
    // next start to find.
    ASSERT_TRUE(fs::exists(root_ / ".app.install")) << "the install ended after its record";
    ASSERT_TRUE(fs::exists(root_ / "app" / "readme.txt"));
    ASSERT_FALSE(fs::exists(root_ / "app" / "info" / "new.html"));
    // A staging folder named with the .app.unzip- prefix is left too, so finishing the install
    // must also clear what an earlier run left.
    fs::create_directories(root_ / ".app.unzip-EARLY1" / "skin");
    std::ofstream(root_ / ".app.unzip-EARLY1" / "skin" / "big.png") << "left by an earlier run";
  }
  // The folder is wholly 9.9.9 and nothing is left beside it.
  void ExpectInstallFinished() {
    // All three files of the package are in place and the config reads 9.9.9.
    EXPECT_EQ(tolvane_test::read_file(root_ / "app" / "readme.txt"), "新版说明");
    EXPECT_EQ(tolvane_test::read_file(root_ / "app" / "skin" / "blue" / "extra.png"), "png");
    EXPECT_EQ(tolvane_test::read_file(root_ / "app" / "info" / "new.html"), "<p>新</p>");
    tolvane::market::Settings installed;
    tolvane::market::ReadConfig(root_ / "app", installed);
    EXPECT_EQ(installed.Ver, "9.9.9");
    // rfind with position 0 tests for a prefix: no entry of root_ may start with ".app.", neither
    // the install record nor any staging folder.
    for (const auto& entry : fs::directory_iterator(root_))
      EXPECT_NE(entry.path().filename().string().rfind(".app.", 0), 0u) << entry.path();
  }

  std::string maker_key_;
  std::string web_address_;
  // Killed by pid in TearDown, since the test did not start them.
  std::vector<pid_t> others_;  // processes the programs started: ended by pid
};

// Clicks 1013 on the check window, waits for the update window, dumps it, clicks 1008 to download
// and waits for the status prefix that both the finished and the failed messages share, so the
// same script serves the accepting and the refusing tests.
constexpr const char* kCheckAndDownload =
    "click morvask_check.xml 1013\n"
    "wait-journal 60000 window-shown: Tolvane软件升级\n"
    "dump morvask_main.xml\n"
    "click morvask_main.xml 1008\n"
    "wait-journal 60000 status: 文件下载\n"
    "dump morvask_main.xml\n"
    "quit\n";

TEST_F(UpdaterRun, ChecksThenDownloadsAndAcceptsTheMakersSignedPackage) {
  ASSERT_TRUE(Serve(maker_key_));
  // The updater is started by hand with no client running, its journal under the name "up".
  const pid_t pid = StartProgram("morvask", "up", kCheckAndDownload);
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("up");
  const std::string journal = ReadJournal("up");
  EXPECT_NE(journal.find("window-shown: 软件升级 [morvask_check.xml]"), std::string::npos) << journal;
  EXPECT_NE(journal.find("TextUI - \"最新软件版本为：Ver 9.9.9\""), std::string::npos) << journal;
  EXPECT_NE(journal.find("TextUI - \"财经日历提醒更准时\""), std::string::npos) << journal;
  EXPECT_NE(journal.find("ButtonUI 1008 \"升级\" visible enabled"), std::string::npos) << journal;
  EXPECT_NE(journal.find("status: 文件下载完成！"), std::string::npos) << journal;
  EXPECT_NE(journal.find("ButtonUI 1008 \"下载完成\" visible enabled"), std::string::npos) << journal;
  EXPECT_NE(journal.find("TextUI 1009 \"已下载100%\""), std::string::npos) << journal;
  // The downloaded and accepted package stays at temp/quillet.zip.
  EXPECT_TRUE(fs::exists(root_ / "app" / "temp" / "quillet.zip"));
  // The first 20 characters of the public key must not appear anywhere in the journal.
  EXPECT_EQ(journal.find(maker_key_.substr(0, 20)), std::string::npos) << "keys stay out of the journal";
}

TEST_F(UpdaterRun, APackageWithoutTheMakersSignatureForTheAnnouncedVersionIsRefusedAndRemoved) {
  const std::string other_key = KeyGen("other.key");
  // Each case names the key in hosts.ini, whether the peer signs, extra peer options and the
  // refusal reason expected in the journal.
  const struct {
    const char* what;
    std::string key;
    bool sign;
    std::vector<std::string> extra;
    const char* reason;
  } cases[] = {
      {"another key in the settings",
       other_key,
       true,
       {},
       "package-refused: signature: package signature: the "
       "signature does not match"},
      {"no key in the settings", "", true, {}, "package-refused: signature: the package key is missing"},
      {"an unsigned package",
       maker_key_,
       false,
       {},
       "package-refused: signature: package signature: no signature"},
      {"an older package replayed with its own signature",
       maker_key_,
       true,
       {"--signed-version", "1.0.0"},
       "package-refused: version: package signature: the package is signed for version 1.0.0, the update "
       "names "
       "9.9.9"},
  };
  // Each case gets its own peer and a fresh journal, and nothing is installed between cases.
  for (const auto& c : cases) {
    ASSERT_TRUE(Serve(c.key, c.extra, c.sign)) << c.what;
    const pid_t pid = StartProgram("morvask", "up", kCheckAndDownload);
    EXPECT_EQ(WaitExit(pid), 0) << c.what;
    const std::string journal = ReadJournal("up");
    EXPECT_NE(journal.find("status: 文件下载失败，请检查网络重试！"), std::string::npos) << c.what << journal;
    EXPECT_NE(journal.find("ButtonUI 1008 \"重新下载\" visible enabled"), std::string::npos) << c.what;
    EXPECT_NE(journal.find("package-refused: "), std::string::npos) << c.what;
    EXPECT_NE(journal.find(c.reason), std::string::npos) << c.what << journal;
    // A refused package is removed from temp and never unpacked: readme.txt exists only in the
    // package, so its absence from app shows nothing was installed.
    EXPECT_FALSE(fs::exists(root_ / "app" / "temp" / "quillet.zip")) << c.what;
    EXPECT_FALSE(fs::exists(root_ / "app" / "readme.txt")) << c.what;
    // The peer is stopped and the journal removed so the next case starts a new peer and reads
    // only its own lines.
    StopWebPeer();
    fs::remove(Journal("up"));
  }
}

// The peer cuts the package's first download only.
TEST_F(UpdaterRun, ACutDownloadFailsAndARetryFetchesThePackageAgain) {
  // --cut-once breaks only the first download of that path, so the retry below gets the whole
  // package.
  ASSERT_TRUE(Serve(maker_key_, {"--cut-once", "/soft/quillet.zip"}));
  const pid_t pid = StartProgram("morvask", "up",
                                 "click morvask_check.xml 1013\n"
                                 "wait-journal 60000 window-shown: Tolvane软件升级\n"
                                 "click morvask_main.xml 1008\n"
                                 "wait-journal 60000 status: 文件下载失败，请检查网络重试！\n"
                                 "click morvask_main.xml 1008\n"
                                 "wait-journal 60000 status: 文件下载完成！\n"
                                 "quit\n");
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("up");
  EXPECT_TRUE(Has("up", "status: 文件下载完成！"));
  EXPECT_TRUE(fs::exists(root_ / "app" / "temp" / "quillet.zip"));
  const std::string requests = WebLog();
  // The first GET of the package is logged with 200 and followed by the peer's " cut of " note; a
  // second GET with 200 comes after it.
  const std::size_t cut = requests.find("GET /soft/quillet.zip 200");
  ASSERT_NE(cut, std::string::npos) << requests;
  EXPECT_NE(requests.find(" cut of ", cut), std::string::npos) << requests;
  EXPECT_NE(requests.find("GET /soft/quillet.zip 200", cut + 1), std::string::npos) << requests;
}

TEST_F(UpdaterRun, EqualVersionsEndTheUpdaterUnseen) {
  // The peer announces the version a fresh client has.
  web_address_ = StartWebPeer();
  ASSERT_FALSE(web_address_.empty());
  WriteHosts(web_address_, 9, maker_key_);
  const pid_t pid = StartProgram("morvask", "up", "click morvask_check.xml 1013\n");
  EXPECT_EQ(WaitExit(pid), 0);
  EXPECT_TRUE(Has("up", "box: 升级提示 | 当前已经是最新版本了,无需升级！ | 确定")) << ReadJournal("up");
  // Equal versions end with the up-to-date box and never open the update window.
  EXPECT_FALSE(Has("up", "window-shown: Tolvane软件升级"));
}

TEST_F(UpdaterRun, ALowerPublishedVersionOffersNoUpdateAndFetchesNoPackage) {
  web_address_ = StartWebPeer({"--announce-version", "0.9.0", "--package", (root_ / "pkg").string(),
                               "--sign-key", (root_ / "maker.key").string()});
  ASSERT_FALSE(web_address_.empty());
  WriteHosts(web_address_, 9, maker_key_);
  const pid_t pid = StartProgram("morvask", "up", "click morvask_check.xml 1013\n");
  EXPECT_EQ(WaitExit(pid), 0);
  const std::string journal = ReadJournal("up");
  // The comparison logs both versions; the lower one is refused before any package request, as the
  // web log shows.
  EXPECT_NE(journal.find("no-update: the descriptor names version 0.9.0, lower than the installed 1.0.0"),
            std::string::npos)
      << journal;
  EXPECT_TRUE(Has("up", "box: 升级提示 | 当前已经是最新版本了,无需升级！ | 确定"));
  EXPECT_FALSE(Has("up", "window-shown: Tolvane软件升级"));
  EXPECT_EQ(WebLog().find("/soft/quillet.zip"), std::string::npos) << WebLog();
  tolvane::market::Settings installed;
  tolvane::market::ReadConfig(root_ / "app", installed);
  // The installed version is untouched.
  EXPECT_EQ(installed.Ver, "1.0.0");
}

TEST_F(UpdaterRun, AFailedCheckSaysSoAndEndsWithoutComparing) {
  // --fail makes the peer fail the descriptor request.
  web_address_ = StartWebPeer({"--fail", "/soft/morvask.xml"});
  ASSERT_FALSE(web_address_.empty());
  WriteHosts(web_address_, 9, maker_key_);
  // A stale descriptor of the same version must not turn the failure into "up to date".
  std::ofstream(root_ / "app" / "temp" / "morvask.xml")
      << "<Config><General><Ver>1.0.0</Ver></General></Config>";
  const pid_t pid = StartProgram("morvask", "up", "click morvask_check.xml 1013\n");
  EXPECT_EQ(WaitExit(pid), 0);
  const std::string journal = ReadJournal("up");
  // The beep and the failure box come on consecutive journal lines, and the up-to-date message
  // never appears.
  EXPECT_NE(journal.find("beep: 0xFFFFFFFF\nbox: 提示 | 更新失败，请检查网络或到官网下载！ | 确定"),
            std::string::npos)
      << journal;
  EXPECT_EQ(journal.find("当前已经是最新版本了"), std::string::npos);
  EXPECT_FALSE(Has("up", "window-shown: Tolvane软件升级"));
}

// On a test clock ten times as fast as real time (the updater's pauses
// between its steps and the scripts' times are on it).
TEST_F(UpdaterRun, TheClientStartsTheUpdaterWhichReplacesItAndStartsTheNewClient) {
  // Ten times real time; the updater's pauses and the scripts' waits are on this clock.
  UseTestClock("2026-12-16T10:00:00", 10);
  // The new client is this build's without its debug sections: the peer
  // packs, and the updater fetches, checks and installs, a twentieth of
  // the bytes.
  const fs::path new_client = root_ / "pkg" / "tolvane";
  // Strips the debug sections from this build's client to make the new client smaller; when
  // objcopy fails, any partial output is removed so copy_file can write the plain binary instead.
  const std::string strip =
      "objcopy --strip-debug '" + std::string(TOLVANE_EXE) + "' '" + new_client.string() + "' 2>/dev/null";
  if (std::system(strip.c_str()) != 0) {
    fs::remove(new_client);
    fs::copy_file(TOLVANE_EXE, new_client);
  }
  ASSERT_TRUE(Serve(maker_key_));
  // One alert and a text are written to config.xml before the client starts; after the install
  // they must still be there.
  tolvane::market::Settings settings;
  settings.TrainText = "收盘前减仓";
  settings.AlertCounts = 1;
  settings.AlertEntries[0].Rats = "EURUSD";
  settings.AlertEntries[0].Price = "1.0850";
  settings.AlertEntries[0].Plan = "突破";
  ASSERT_TRUE(tolvane::market::WriteConfig(settings, root_ / "app"));
  // MORVASK_SCRIPT hands this script to the updater that the client starts: it waits for the
  // update window, then clicks 1008 to download and install.
  std::ofstream(root_ / "morvask.script") << "wait-journal 600000 window-shown: Tolvane软件升级\n"
                                             "click morvask_main.xml 1008\n";

  // The client's script waits for the login window and clicks SettingBtn; the updater's lines land
  // in the same "road" journal, as the waits below show.
  const pid_t first = Start("road", "wait-journal 200000 login.xml\nclick login.xml SettingBtn\n",
                            {"MORVASK_SCRIPT=" + (root_ / "morvask.script").string()});
  ASSERT_TRUE(WaitJournal("road", "window-shown: Tolvane软件升级")) << ReadJournal("road");
  // The updater's pid is recorded so TearDown kills it if it is still running.
  if (const pid_t updater = ProcessOfWindow("#32770", "Tolvane软件升级")) others_.push_back(updater);
  ASSERT_TRUE(WaitJournal("road", "status: 恭喜！软件安装已完成！")) << ReadJournal("road");
  // The web peer's reads of the descriptor so far; the new client reads it once more.
  const auto descriptor_reads = [&] {
    const std::string log = WebLog();
    int n = 0;
    for (std::size_t at = log.find("GET /soft/morvask.xml 200"); at != std::string::npos;
         at = log.find("GET /soft/morvask.xml 200", at + 1))
      ++n;
    return n;
  };
  const int reads_before_the_new_client = descriptor_reads();
  // The first client must end, since the updater replaces it.
  EXPECT_GE(WaitExit(first), 0) << "the updater ended the client";
  // The new client shows its main window again.
  ASSERT_TRUE(WaitJournal("road", "window-shown: Tolvane [UISkin_main.xml]", "status: 正在启用新软件！"))
      << ReadJournal("road");
  // The new client's pid is recorded for TearDown.
  if (const pid_t second = ProcessOfWindow("UIMainFrame", "Tolvane")) others_.push_back(second);

  tolvane::market::Settings installed;
  tolvane::market::ReadConfig(root_ / "app", installed);
  EXPECT_EQ(installed.Ver, "9.9.9");
  EXPECT_EQ(installed.AlertCounts, 1) << "the settings the client saved at its close stay";
  EXPECT_EQ(installed.TrainText, "收盘前减仓");
  // The installed binary is byte for byte the packaged one.
  EXPECT_EQ(tolvane_test::read_file(root_ / "app" / "tolvane"),
            tolvane_test::read_file(root_ / "pkg" / "tolvane"));
  EXPECT_TRUE(fs::exists(root_ / "config" / "autostart" / "Tolvane_Ostrel.desktop"));

  // The new client reads the descriptor and finds itself up to date: no
  // second updater, five seconds of the clock after its read.
  ASSERT_TRUE(tolvane_test::WaitUntil([&] { return descriptor_reads() > reads_before_the_new_client; }, 60s))
      << WebLog();
  // Half a second of real time is five seconds on the test clock after the new client's read, long
  // enough for a second updater window to appear if one were started.
  std::this_thread::sleep_for(500ms);
  const std::string journal = ReadJournal("road");
  // The search starts at the status line announcing the new client, so the first updater's window
  // does not count.
  EXPECT_EQ(journal.find("window-shown: Tolvane软件升级", journal.find("status: 正在启用新软件！")),
            std::string::npos)
      << journal;
}

TEST_F(UpdaterRun, AnInstallThatWasKilledIsFinishedByTheNextStartOfTheClient) {
  // Starts from the record and staging folder that InterruptInstall leaves.
  InterruptInstall();
  const pid_t pid = Start("next", "wait-journal 20000 login.xml\nquit\n");
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("next");
  const std::string journal = ReadJournal("next");
  // The client finishes the install first and only then starts afresh with its login window, which
  // the following find requires to come after.
  const std::size_t finished = journal.find("install-finished: the interrupted install of version 9.9.9");
  ASSERT_NE(finished, std::string::npos) << journal;
  EXPECT_NE(journal.find("window-shown: [login.xml]", finished), std::string::npos)
      << "the client started afresh: " << journal;
  ExpectInstallFinished();
}

TEST_F(UpdaterRun, AnInstallThatWasKilledIsFinishedByTheNextStartOfTheUpdater) {
  InterruptInstall();
  // Once the interrupted install is finished the installed version is 9.9.9, equal to the one
  // announced, so the check ends with the up-to-date box.
  ASSERT_TRUE(Serve(maker_key_));  // announces 9.9.9: up to date once finished
  const pid_t pid = StartProgram("morvask", "up", "click morvask_check.xml 1013\n");
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("up");
  EXPECT_TRUE(Has("up", "install-finished: the interrupted install of version 9.9.9")) << ReadJournal("up");
  EXPECT_TRUE(Has("up", "box: 升级提示 | 当前已经是最新版本了,无需升级！ | 确定")) << ReadJournal("up");
  ExpectInstallFinished();
}

TEST_F(UpdaterRun, ASecondUpdaterBringsTheRunningOneForwardAndEnds) {
  ASSERT_TRUE(Serve(maker_key_));
  // The first updater stays up until it logs that it was brought forward, then quits.
  const pid_t first = StartProgram("morvask", "first", "wait-journal 60000 brought-forward\nquit\n");
  ASSERT_TRUE(WaitJournal("first", "window-shown: 软件升级 [morvask_check.xml]")) << ReadJournal("first");
  const pid_t second = StartProgram("morvask", "second");
  EXPECT_EQ(WaitExit(second), 0) << ReadJournal("second");
  // The second updater shows no window; it only brings the first one forward and ends with 0.
  EXPECT_FALSE(Has("second", "window-shown:")) << ReadJournal("second");
  EXPECT_TRUE(WaitJournal("first", "brought-forward: 软件升级")) << ReadJournal("first");
  EXPECT_EQ(WaitExit(first), 0);
}

}  // namespace
