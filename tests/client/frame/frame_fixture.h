// A main window on the headless desktop, built from the real skins of the
// program folder, with a program folder of its own; and small skinned
// windows that stand in for the windows of other areas.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "client/base/messages.h"
#include "client/frame/frame_wnd.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/timer.h"
#include "platform/kit/kit_window.h"
#include "platform/kit/skin_folder.h"
#include "test_support.h"
#include "tests/support/temp_folder.h"

namespace tolvane::testing {

// A window built from skin text (class "MenuWnd"), like the pop-ups of
// other areas.
class SkinTextWindow : public platform::kit::KitWindow {
 public:
  explicit SkinTextWindow(std::string xml) : xml_(std::move(xml)) {
    create(0, "", dk::WS_POPUP, 0, dk::Rect::from_size(0, 0, 200, 200));
  }
  ~SkinTextWindow() override {
    if (hwnd() != 0) dk::destroy_window(hwnd());
  }
  std::string window_class_name() const override { return "MenuWnd"; }
  platform::kit::Option* option(std::string_view name) { return paint_manager().find<platform::kit::Option>(name); }

 protected:
  dk::LResult on_message(const dk::Message& msg) override {
    if (msg.id == dk::WM_CREATE) {
      platform::kit::SkinBuilder builder;
      paint_manager().attach(builder.build_from_text(xml_, nullptr, &paint_manager()));
      return 0;
    }
    return KitWindow::on_message(msg);
  }

 private:
  std::string xml_;
};

// Ends when the test thread's loop sees a quit (true) or after the limit.
inline bool LoopEndsByQuit(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    dk::Message msg;
    while (dk::peek_message(msg)) {
      if (msg.id == dk::WM_QUIT) return true;
      dk::dispatch(msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "temp");
    std::filesystem::create_directories(folder_.path() / "info");
    platform::kit::set_skin_folder(std::filesystem::path(TOLVANE_APP_DIR) / "skin" / "blue");
    context_ = new ShellContext(folder_.path());  // lives for the process, like the program's
    context_->jobs.play_sound = [this](int id) {
      std::lock_guard lock(sound_mutex_);
      sounds_.push_back(id);
    };
    std::string error;
    frame_ = TolvaneFrameWnd::Create(*context_, &error);
    ASSERT_NE(frame_, nullptr) << error;
    hwnd_ = frame_->hwnd();
  }
  void TearDown() override {
    context_->jobs.play_sound = nullptr;
    if (dk::is_window(hwnd_)) dk::destroy_window(hwnd_);
    LoopEndsByQuit(std::chrono::milliseconds(500));
  }

  std::vector<int> Sounds() {
    std::lock_guard lock(sound_mutex_);
    return sounds_;
  }
  dk::LResult Command(dk::WParam cmd, dk::LParam arg = 0, std::string text = {}) {
    return dk::send(hwnd_, WM_MAIN_COMMAND, cmd, arg, text.empty() ? dk::Payload{} : dk::Payload::from_text(text))
        .value;
  }
  platform::kit::Control* Find(std::string_view name) { return frame_->paint_manager().find_control(name); }

  tolvane_test::TempFolder folder_;
  ShellContext* context_ = nullptr;
  TolvaneFrameWnd* frame_ = nullptr;
  dk::Hwnd hwnd_ = 0;
  std::mutex sound_mutex_;
  std::vector<int> sounds_;
};

}  // namespace tolvane::testing
