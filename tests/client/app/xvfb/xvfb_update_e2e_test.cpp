// End to end on a display: a person updates the client with the real
// morvask program on a private Xvfb, pressing the drawn "下一步" and "升级"
// where they are on the screen (inside the dialogs' caption and frame), and
// the dialogs carry their caption with the program's title.
#include <signal.h>

#include <cstdio>

#include "platform/desktop/window.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/skin_builder.h"
#include "tests/client/app/client_run.h"
#include "tests/support/x_person.h"
#include "tests/support/xvfb.h"
#include "updater/ui/dialog_skins.h"

namespace {

namespace fs = std::filesystem;
namespace dk = platform::desktop;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;
using tolvane_test::XPerson;

class XvfbUpdate : public ClientRun {
 protected:
  void SetUp() override {
    ClientRun::SetUp();
    if (xvfb_.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    xvfb_.use();
    person_ = std::make_unique<XPerson>();
    ASSERT_TRUE(person_->ok());
    fs::create_directories(root_ / "pkg");
    std::ofstream(root_ / "pkg" / "readme.txt") << "新版说明\n";
    std::ofstream(root_ / "app" / "config.xml") << "<Config><General><Ver>1.0.0</Ver></General></Config>";
  }

  void TearDown() override {
    // The new client the updater started at its end, by its program's path.
    const fs::path app = fs::weakly_canonical(root_ / "app");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
      const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
      const std::string name = entry.path().filename();
      if (!ec && exe.parent_path() == app && name.find_first_not_of("0123456789") == std::string::npos)
        ::kill(std::stoi(name), SIGKILL);
    }
    ClientRun::TearDown();
  }

  std::string KeyGen(const std::string& file) {
    const std::string command = std::string(PACKAGE_SIGNER) + " keygen " + (root_ / file).string();
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return {};
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    ::pclose(out);
    std::string key = read ? line : "";
    while (!key.empty() && key.back() == '\n') key.pop_back();
    return key;
  }

  xcb_window_t window_of_skin(const std::string& skin) {
    return XPerson::wait_for(
        [&]() -> xcb_window_t {
          for (xcb_window_t w : person_->client_windows())
            if (person_->text_property(w, "WM_WINDOW_ROLE") == skin) return w;
          return 0;
        },
        60s);
  }

  // A left click on the screen at the middle of a dialog's control, laid out
  // from the dialog's skin text in its client area below the caption.
  bool click_control(xcb_window_t dialog, std::string_view skin, const std::string& name) {
    auto g = person_->geometry(dialog);
    if (!g) return false;
    platform::kit::PaintManager pm;
    platform::kit::SkinBuilder builder;
    auto tree = builder.build_from_text(skin, nullptr, &pm);
    if (!tree) return false;
    pm.attach(std::move(tree));
    pm.set_client_size(
        {g->width - 2 * dk::kFrameWidth, g->height - 2 * dk::kFrameWidth - dk::kCaptionHeight});
    pm.update_layout();
    auto* c = pm.find_control(name);
    if (c == nullptr) return false;
    const dk::Point at = c->rect().center();
    person_->click(g->x + dk::kFrameWidth + at.x, g->y + dk::kFrameWidth + dk::kCaptionHeight + at.y);
    return true;
  }

  tolvane_test::PrivateXvfb xvfb_;
  std::unique_ptr<XPerson> person_;
};

TEST_F(XvfbUpdate, APersonPressesTheDrawnButtonsThroughAWholeUpdate) {
  // The updater's pauses between its steps on a test clock ten times as
  // fast as real time; the person's waits stay in real time.
  UseTestClock("2026-12-16T10:00:00", 10);
  const std::string key = KeyGen("maker.key");
  ASSERT_FALSE(key.empty());
  const std::string web = StartWebPeer({"--announce-version", "9.9.9", "--package", (root_ / "pkg").string(),
                                        "--sign-key", (root_ / "maker.key").string()});
  ASSERT_FALSE(web.empty());
  WriteHosts(web, 9, key);
  const pid_t pid = StartProgram("morvask", "up", {}, {"DISPLAY=" + xvfb_.display()});

  xcb_window_t check = window_of_skin(std::string(morvask::kCheckSkinName));
  ASSERT_NE(check, 0u) << ReadJournal("up");
  EXPECT_EQ(person_->text_property(check, "_NET_WM_NAME"), "软件升级");
  EXPECT_FALSE(person_->cardinals(check, "_NET_WM_ICON").empty()) << "the program's icon";
  // Pressed again while nothing came of it, as a person would when a loaded
  // machine has not yet laid the dialog out.
  bool next = false;
  for (int tries = 0; tries < 10 && !next; ++tries) {
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(click_control(check, morvask::CheckDialogSkin(), "1013"));
    next = WaitJournal("up", "window-shown: Tolvane软件升级", {}, 5s);
  }
  ASSERT_TRUE(next) << ReadJournal("up");

  xcb_window_t main = window_of_skin(std::string(morvask::kMainSkinName));
  ASSERT_NE(main, 0u);
  // Pressed again while nothing came of it (a loaded machine may still be
  // laying the dialog out); a press on the disabled "下载中" does nothing.
  bool downloaded = false;
  for (int tries = 0; tries < 10 && !downloaded; ++tries) {
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(click_control(main, morvask::MainDialogSkin(), "1008"));
    downloaded = WaitJournal("up", "status: 文件下载完成！", {}, 5s);
  }
  EXPECT_TRUE(downloaded) << ReadJournal("up");
  EXPECT_TRUE(WaitJournal("up", "status: 恭喜！软件安装已完成！", {}, 60s)) << ReadJournal("up");
  EXPECT_TRUE(WaitJournal("up", "status: 正在启用新软件！", {}, 60s)) << ReadJournal("up");
  EXPECT_EQ(WaitExit(pid), 0) << ReadJournal("up");
  std::ifstream installed(root_ / "app" / "readme.txt");
  std::string line;
  std::getline(installed, line);
  EXPECT_EQ(line, "新版说明");
}

}  // namespace
