// The fixture of the editors' tests: the alert-and-settings window from its
// real skins with its five tabs installed, a stand-in main window and
// speech thread, a quote board of names and bids, a session that takes the
// sent lines, a trading-terminal state and an autostart folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/popups/important_editors.h"
#include "client/popups/pop_important_instance.h"
#include "client/base/messages.h"
#include "platform/desktop/input.h"
#include "platform/desktop/timer.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/skin_folder.h"
#include "ui_test_support.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;
using market_ui_test::Received;
using market_ui_test::RecorderWindow;
using market_ui_test::ThreadRecorder;

class EditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    dk::clear_modal_answers();
    kit::set_skin_folder(market_ui_test::source_skins());
    ASSERT_NE(main.create("Tolvane"), 0u);
  }
  void TearDown() override {
    if (PopImportant* w = instance.window()) dk::destroy_window(w->hwnd());
    dk::mark_hotkey_taken(dk::MOD_ALT, 0x53, false);
    dk::pump();
    dk::set_timer_clock(nullptr);
  }

  // Installs the tabs and makes the window, shown.
  PopImportant& Open() {
    EditorLinks links;
    links.board_name = [this](int row) { return names[static_cast<std::size_t>(row)]; };
    links.speech_thread = [this] { return speech.id(); };
    links.send_to_server = [this](std::string_view wire) {
      sent.emplace_back(wire);
      return true;
    };
    links.own_trader_name = [this] { return own_trader; };
    links.reset_board_rows = [this] { ++board_resets; };
    links.mt4_attached = [this] { return mt4_attached; };
    links.mt4_terminal_index = [this] { return mt4_index; };
    links.display_name = [](std::string_view symbol) { return "名" + std::string(symbol); };
    links.autostart_folder = autostart.path() / "autostart";
    links.program = autostart.path() / "app" / "tolvane";
    editors = std::make_unique<ImportantEditors>(instance, std::move(links));
    PopImportantLinks window_links;
    window_links.main_window = main.hwnd;
    window_links.settings = &model;
    window_links.board_bid = [this](int row) { return bids[static_cast<std::size_t>(row)]; };
    instance.Create(std::move(window_links));
    dk::pump();
    PopImportant* w = instance.window();
    EXPECT_NE(w, nullptr);
    dk::show_window(w->hwnd(), dk::ShowCommand::show_normal);
    return *w;
  }

  // A user's click on a control (it must be shown).
  void Click(PopImportant& w, const kit::Control* c) {
    ASSERT_NE(c, nullptr);
    w.paint_manager().update_layout();
    ASSERT_TRUE(dk::inject_click(w.hwnd(), c->rect().center()));
    dk::pump();
  }
  void Click(PopImportant& w, std::string_view name) {
    ASSERT_TRUE(kit::click_control(w.hwnd(), name)) << name;
    dk::pump();
  }
  // The boxes shown since the mark, as "caption | text".
  static std::vector<std::string> Boxes(std::size_t mark) {
    std::vector<std::string> out;
    for (const std::string& line : dk::journal_lines(mark)) {
      if (!line.starts_with("box: ")) continue;
      const std::size_t answer = line.rfind(" | ");
      out.push_back(line.substr(5, answer - 5));
    }
    return out;
  }
  static int Beeps(std::size_t mark) {
    int n = 0;
    for (const std::string& line : dk::journal_lines(mark)) n += line == "beep: 0xFFFFFFFF";
    return n;
  }

  RecorderWindow main;
  ThreadRecorder speech;
  Settings model;
  PopImportantInstance instance;
  std::unique_ptr<ImportantEditors> editors;
  market_ui_test::TempDir autostart;
  std::array<std::string, 8> names{"EURUSD", "AUDUSD", "GBPUSD", "USDJPY",
                                   "USDCHF", "GBPJPY", "EURGBP", "EURJPY"};
  std::array<std::string, 8> bids{"1.30710", "0.91231", "1.61232", "110.123",
                                  "1.03554", "",        "更新中",  ".9871"};
  std::vector<std::string> sent;
  std::string own_trader;
  bool mt4_attached = false;
  int mt4_index = 0;
  int board_resets = 0;
};

}  // namespace tolvane::market
