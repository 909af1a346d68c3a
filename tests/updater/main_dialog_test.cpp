// The main dialog on the headless desktop, built from its skin text, with a
// window titled "Tolvane" in this process standing in for the client (so
// the dialog checks the versions at once) and a local web server for the
// package.
#include "updater/ui/main_dialog.h"
#include "client/folder/shared_names.h"
#include "tests/support/client_suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/desktop/desktop.h"
#include "platform/desktop/remote/named_lock.h"
#include "platform/desktop/system_menu.h"
#include "platform/kit/control_hooks.h"
#include "tests/client/frame/test_support.h"
#include "tests/updater/package_fixture.h"
#include "updater/ui/dialog_skins.h"
#include "updater/ui/updater_messages.h"

namespace morvask {
namespace {

namespace dk = platform::desktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::LocalWebServer;
using tolvane::testing::PumpUntil;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

// The client's main window as the updater sees it: it answers a close and
// stays.
class ClientWindow : public dk::WindowHandler {
 public:
  // A close is answered with 0 instead of going to default handling, so the window survives. Every
  // other message takes the default path.
  dk::LResult handle_message(const dk::Message& msg) override {
    if (msg.id == dk::WM_CLOSE) return 0;
    return dk::default_window_proc(msg);
  }
};

class MainDialogTest : public ::testing::Test {
 protected:
  // The config has no SoftPath, so the dialog resolves everything to its own folder. The window
  // titled "Tolvane" is created in this process. The journal mark is taken last, so Journaled only
  // sees entries made during the test.
  void SetUp() override {
    dk::set_journal_echo(false);
    fs::create_directory(root / "desk");
    fs::permissions(root / "desk", fs::perms::owner_all, fs::perm_options::replace);
    tolvane_test::JoinClientSuite();
    ::setenv("TOLVANE_DESKTOP", (root / "desk").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    fs::create_directories(app / "temp");
    write_file(app / "tolvane", test::MarkerProgram("new", app));
    fs::permissions(app / "tolvane", fs::perms::owner_all);
    write_file(app / "config.xml", "<Config><General><Ver>1.0.0</Ver></General></Config>");
    dk::CreateWindowParams params;
    params.title = "Tolvane";
    client_window = dk::create_window(params, &client);
    mark = dk::journal_mark();
  }
  void TearDown() override {
    if (dialog && dialog->hwnd() != 0) dk::destroy_window(dialog->hwnd());
    dk::destroy_window(client_window);
    dk::run();  // takes the quit the dialog's end left
  }
  // The notes "甲|乙" become two lines in the dialog. The sign goes into PackageSign unchanged, so
  // an empty string publishes an empty signature.
  void Publish(const std::string& ver, const std::string& url, const std::string& sign) {
    write_file(app / "temp" / "morvask.xml", "<Config><General><Ver>" + ver +
                                                 "</Ver><UpdataText>甲|乙</UpdataText>"
                                                 "<Downdload>" +
                                                 url + "</Downdload><PackageSign>" + sign +
                                                 "</PackageSign></General></Config>");
  }
  // The key is empty unless a test signs a package. Start runs the version check at once, because
  // the client window already exists, and for equal versions the dialog ends inside Start. The
  // address passed to the constructor is the one the about box shows.
  MainDialog& Open(const std::string& key = {}) {
    UpdaterSettings settings;
    settings.own_folder = app;
    settings.package_key = key;
    settings.timing.end_poll = 20ms;
    settings.timing.end_limit = 20s;
    dialog = std::make_unique<MainDialog>(settings, "http://127.0.0.1:9");
    EXPECT_TRUE(dialog->Create());
    dialog->Start();
    return *dialog;
  }
  bool Journaled(const std::string& text) { return dk::find_journal(text, mark).has_value(); }

  TempFolder root;
  fs::path app = root / "app";
  ClientWindow client;
  dk::Hwnd client_window = 0;
  std::size_t mark = 0;
  std::unique_ptr<MainDialog> dialog;
};

TEST_F(MainDialogTest, EqualVersionsEndItUnseenWithTheBox) {
  Publish("1.0.0", "http://127.0.0.1:9/p.zip", "");
  Open();
  // A zero hwnd after Open means the window was destroyed before the test regained control.
  EXPECT_EQ(dialog->hwnd(), 0u) << "ended during its start";
  EXPECT_TRUE(Journaled("box: 升级提示 | 当前已经是最新版本了,无需升级！ | 确定"));
  EXPECT_FALSE(Journaled("window-shown: Tolvane软件升级"));
}

TEST_F(MainDialogTest, AnotherVersionShowsTheNotesTheVersionLineAndTheButton) {
  Publish("1.1.0", "http://127.0.0.1:9/p.zip", "");
  Open();
  ASSERT_NE(dialog->hwnd(), 0u);
  EXPECT_TRUE(dk::is_visible(dialog->hwnd()));
  EXPECT_TRUE(Journaled("window-shown: Tolvane软件升级 [morvask_main.xml]"));
  EXPECT_EQ(dk::window_class_name(dialog->hwnd()), "#32770");
  const auto dump = dk::control_hooks()->dump_controls(dialog->hwnd());
  auto has = [&](const std::string& line) { return std::find(dump.begin(), dump.end(), line) != dump.end(); };
  // The notes appear as separate lines, and "乙" must be among the visible ones.
  EXPECT_TRUE(has("    TextUI - \"最新软件版本为：Ver 1.1.0\" visible enabled"));
  EXPECT_TRUE(has("    TextUI - \"乙\" visible enabled"));
  EXPECT_TRUE(has("  ButtonUI 1008 \"升级\" visible enabled"));
  EXPECT_TRUE(Journaled("status: 最新软件版本为：Ver 1.1.0"));

  // A second updater's word: the minimised dialog comes back in front.
  dk::show_window(dialog->hwnd(), dk::ShowCommand::minimize);
  // The message must both restore the minimised window and make it the foreground window.
  dk::send(dialog->hwnd(), WM_BRING_FORWARD, 0, 0);
  EXPECT_FALSE(dk::is_minimized(dialog->hwnd()));
  EXPECT_EQ(dk::foreground_window(), dialog->hwnd());
  EXPECT_TRUE(Journaled("brought-forward: Tolvane软件升级"));


  EXPECT_EQ(dk::window_icon(dialog->hwnd(), dk::IconSize::small_icon), "128") << "the program's icon";

  // The about box is reached through the system menu (Alt+Space) and runs
  // modally; a closure served inside its loop reads and closes it.
  const auto menu = dk::system_menu(dialog->hwnd());
  // The system menu holds three entries: the second is a separator and the third is the about
  // item.
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_TRUE(menu[1].separator);
  EXPECT_EQ(menu[2].id, IDM_ABOUTBOX);
  EXPECT_EQ(menu[2].text, kAboutMenuText);
  dk::Hwnd about = 0;
  std::vector<std::string> about_dump;
  // The about box runs its own modal loop, which blocks inject_key. The closure therefore
  // re-queues itself each turn until the about skin window exists, then dumps its controls and
  // clicks control "1" to close it.
  std::function<void()> look = [&] {
    if (dk::Hwnd h = platform::kit::find_skin_window(kAboutSkinName); h != 0) {
      about = h;
      about_dump = dk::control_hooks()->dump_controls(about);
      platform::kit::click_control(about, "1");
    } else {
      dk::run_on_thread(dk::current_thread_id(), look);  // again on the next turn
    }
  };
  dk::run_on_thread(dk::current_thread_id(), look);
  // The queued choice answers the system menu that Alt+Space opens, selecting the about item.
  dk::queue_menu_choice(0, std::string(kAboutMenuText));
  ASSERT_TRUE(dk::inject_key(dialog->hwnd(), dk::VK_SPACE, dk::MOD_ALT));
  ASSERT_TRUE(PumpUntil([&] { return about != 0 && !dk::is_window(about); }));
  EXPECT_FALSE(dk::is_window(about));
  EXPECT_EQ(dk::window_title(about), "");
  EXPECT_NE(std::find(about_dump.begin(), about_dump.end(),
                      "  TextUI address \"http://127.0.0.1:9\" visible enabled"),
            about_dump.end());
  EXPECT_TRUE(Journaled("window-shown: 软件信息 [morvask_about.xml]"));
}

// The package is served locally and signed for 2.0.0 with a fresh key, whose public half is given
// to the dialog. Holding the "tolvane" lock stops the install at the wait for the client's end,
// which leaves a window in which to try closing.
TEST_F(MainDialogTest, ClosingIsRefusedWhileTheInstallRuns) {
  TempFolder built;
  const auto keys = platform::system::make_package_key_pair();
  const std::string zip = test::MakeZip(built / "p.zip", {{"readme.txt", "新"}});
  LocalWebServer web;
  web.set("/soft/quillet.zip", 200, zip);
  Publish("2.0.0", web.host() + "/soft/quillet.zip",
          *platform::system::sign_package(tolvane::kPackageSignatureDomain, zip, "2.0.0", keys.secret_key));
  // The client's lock is held here, so the install waits for the client's end.
  auto held = dk::NamedLock::acquire("tolvane");
  ASSERT_EQ(held.status, dk::NamedLock::Status::acquired) << held.error;

  Open(keys.public_key);
  const dk::Hwnd h = dialog->hwnd();
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(platform::kit::click_control(h, "1008"));
  // Once "准备安装新版本！" appears, the download has ended and the install is running.
  ASSERT_TRUE(PumpUntil([&] { return Journaled("status: 准备安装新版本！"); }));
  EXPECT_TRUE(Journaled("status: 文件下载完成！"));
  const auto dump = dk::control_hooks()->dump_controls(h);
  EXPECT_NE(std::find(dump.begin(), dump.end(), "  TextUI 1009 \"已下载100%\" visible enabled"), dump.end());
  EXPECT_NE(std::find(dump.begin(), dump.end(), "  ButtonUI 1008 \"下载完成\" visible enabled"), dump.end());

  // The dialog must refuse all three routes: the close message, the system close command and the
  // Escape key.
  dk::send(h, dk::WM_CLOSE);
  dk::send(h, dk::WM_SYSCOMMAND, dk::SC_CLOSE);
  ASSERT_TRUE(dk::inject_key(h, dk::VK_ESCAPE));
  dk::pump();
  EXPECT_TRUE(dk::is_window(h)) << "no close ends the process half installed";
  EXPECT_TRUE(Journaled("close-refused: Tolvane软件升级"));

  // Releasing the lock lets the install finish, after which the dialog closes itself. end_limit
  // bounds that wait at 20 s.
  held.lock.release();
  ASSERT_TRUE(PumpUntil([&] { return !dk::is_window(h); }));
  EXPECT_EQ(tolvane_test::read_file(app / "readme.txt"), "新");
  EXPECT_TRUE(Journaled("status: 恭喜！软件安装已完成！"));
}

}  // namespace
}  // namespace morvask
