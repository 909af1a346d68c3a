// Helpers of the market window tests: the skin folder, a fresh temporary
// folder, and a stand-in window that records the messages it receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/desktop.h"
#include "tests/support/temp_folder.h"

namespace market_ui_test {

namespace dk = platform::desktop;

inline std::filesystem::path source_skins() {
  return std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / ".." / ".." / ".." / "client" / "skin" / "blue";
}

// A fresh folder that can also hold a copy of the real skins.
class TempDir : public tolvane_test::TempFolder {
 public:
  void write(const std::string& name, std::string_view bytes) const { tolvane_test::write_file(path() / name, bytes); }
  // Copies the real skins, so that a test can break one of them.
  void copy_skins() const {
    for (const auto& e : std::filesystem::directory_iterator(source_skins()))
      std::filesystem::copy_file(e.path(), path() / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

struct Received {
  std::uint32_t id;
  dk::WParam wparam;
  dk::LParam lparam;
  bool operator==(const Received&) const = default;
};

// A plain window that records its private messages and WM_CLOSE, and
// otherwise behaves as the default window procedure says (but never closes).
class RecorderWindow : public dk::WindowHandler {
 public:
  dk::Hwnd create(std::string_view title) {
    dk::CreateWindowParams p;
    p.class_name = "RecorderWnd";
    p.title = std::string(title);
    p.style = dk::WS_POPUP;
    p.rect = dk::Rect::from_size(0, 0, 200, 100);
    hwnd = dk::create_window(p, this);
    return hwnd;
  }
  ~RecorderWindow() override {
    if (hwnd != 0 && dk::is_window(hwnd)) dk::destroy_window(hwnd);
  }
  dk::LResult handle_message(const dk::Message& msg) override {
    if (msg.id >= dk::WM_USER || msg.id == dk::WM_CLOSE) {
      got.push_back({msg.id, msg.wparam, msg.lparam});
      return 0;
    }
    return dk::default_window_proc(msg);
  }
  std::vector<Received> of(std::uint32_t id) const {
    std::vector<Received> out;
    for (const auto& r : got)
      if (r.id == id) out.push_back(r);
    return out;
  }
  dk::Hwnd hwnd = 0;
  std::vector<Received> got;
};

}  // namespace market_ui_test
