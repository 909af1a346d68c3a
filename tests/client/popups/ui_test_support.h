// Helpers of the market window tests: the skin folder, a fresh temporary
// folder, a stand-in window that records the messages it receives and a
// stand-in thread that records the thread messages it is posted.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/message_loop.h"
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
      const std::string* text = msg.payload.text();
      texts.push_back(text != nullptr ? *text : std::string());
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
  // The payload texts of the messages of `id` with this wParam.
  std::vector<std::string> texts_of(std::uint32_t id, dk::WParam wparam) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i].id == id && got[i].wparam == wparam) out.push_back(texts[i]);
    return out;
  }
  dk::Hwnd hwnd = 0;
  std::vector<Received> got;
  std::vector<std::string> texts;  // the payload text of each of got
};

// A thread with a queue of its own that keeps every thread message it is
// posted (a stand-in for the speech thread).
class ThreadRecorder {
 public:
  struct Posted {
    std::uint32_t id;
    dk::WParam wparam;
    dk::LParam lparam;
    std::string text;
    bool operator==(const Posted&) const = default;
  };
  ThreadRecorder() {
    std::promise<dk::ThreadId> ready;
    auto id = ready.get_future();
    thread_ = std::thread([this, &ready] {
      ready.set_value(dk::current_thread_id());
      dk::Message msg;
      while (dk::get_message(msg)) {
        const std::string* text = msg.payload.text();
        std::lock_guard<std::mutex> lock(mutex_);
        posted_.push_back({msg.id, msg.wparam, msg.lparam, text != nullptr ? *text : std::string()});
      }
    });
    id_ = id.get();
  }
  ~ThreadRecorder() {
    dk::post_thread(id_, dk::WM_QUIT);
    thread_.join();
  }
  dk::ThreadId id() const { return id_; }
  // What it has been posted so far, after the messages posted before this
  // call have arrived.
  std::vector<Posted> posted() {
    std::promise<void> seen;
    dk::run_on_thread(id_, [&seen] { seen.set_value(); });
    seen.get_future().wait();
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
  }

 private:
  std::thread thread_;
  dk::ThreadId id_ = 0;
  std::mutex mutex_;
  std::vector<Posted> posted_;
};

}  // namespace market_ui_test
