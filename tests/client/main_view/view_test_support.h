// Shared parts of the main-view tests: the real main skin in a window on
// the headless desktop that records its private messages and timer ticks,
// price windows from the real PopPrice_UI.xml, a stand-in for the
// alert-and-settings window with the controls the main view uses, and a
// host over them with a program folder of its own. Timers run on a manual
// clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "client/popups/pop_important_handle.h"
#include "client/base/messages.h"
#include "client/base/router.h"
#include "client/main_view/main_view.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/kit/combo.h"
#include "platform/kit/kit_window.h"
#include "platform/kit/label.h"
#include "platform/kit/list.h"
#include "platform/kit/skin_builder.h"
#include "platform/kit/skin_folder.h"
#include "platform/time/beijing_clock.h"

namespace tolvane::view_test {

namespace dk = platform::desktop;
namespace kit = platform::kit;

// Three levels up from the test source folder, then into the blue skin of the client.
inline std::filesystem::path SkinFolder() {
  return std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / ".." / ".." / ".." / "client" / "skin" / "blue";
}

// A window built from a skin file of the skin folder or from skin text.
class SkinWindow : public kit::KitWindow {
 public:
  // Creates a 300 by 200 popup at the origin as soon as it is constructed, before any skin is
  // loaded.
  explicit SkinWindow(std::string class_name = "MenuWnd") : class_name_(std::move(class_name)) {
    create(0, "", dk::WS_POPUP, 0, dk::Rect::from_size(0, 0, 300, 200));
  }
  std::string window_class_name() const override { return class_name_; }
  bool LoadFile(std::string_view file) { return load_skin(file) != nullptr; }
  // When the build fails, nothing is attached. Otherwise the skin is recorded under as_file, so
  // the window reports that file name as its skin.
  bool LoadText(std::string_view xml, std::string_view as_file) {
    kit::SkinBuilder builder;
    auto root = builder.build_from_text(xml, nullptr, &paint_manager());
    if (!root) return false;
    paint_manager().set_skin_file(as_file);
    paint_manager().attach(std::move(root));
    return true;
  }
  template <class T = kit::Control>
  T* Find(std::string_view name) {
    return paint_manager().find<T>(name);
  }
  std::vector<dk::Message> messages;
  std::vector<std::uint32_t> ticks;
  // When set, the window's timer ticks also go to the router's handlers.
  Router* router = nullptr;
  int Count(std::uint32_t id) const {
    int n = 0;
    for (const auto& m : messages) n += m.id == id;
    return n;
  }
  int Ticks(std::uint32_t id) const {
    int n = 0;
    for (auto t : ticks) n += t == id;
    return n;
  }

 protected:
  // A timer tick is recorded and forwarded, and still reaches the base handler. The private
  // message range WM_USER to WM_USER + 0x3FFF and WM_CLOSE are recorded and stop here, so a close
  // never reaches the base handler.
  dk::LResult on_message(const dk::Message& msg) override {
    if (msg.id == dk::WM_TIMER) {
      ticks.push_back(static_cast<std::uint32_t>(msg.wparam));
      if (router != nullptr) router->Timer(static_cast<std::uint32_t>(msg.wparam));
    }
    if (msg.id >= dk::WM_USER && msg.id < dk::WM_USER + 0x4000) {
      messages.push_back(msg);
      return 0;
    }
    if (msg.id == dk::WM_CLOSE) {
      messages.push_back(msg);
      return 0;
    }
    return KitWindow::on_message(msg);
  }

 private:
  std::string class_name_;
};

// Only the controls the intents below write into. Select_Mt4 starts disabled with three items.
inline constexpr char kPopImportantStandIn[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="600,400"><VerticalLayout>
  <Combo name="Currency"/>
  <List name="Important_List"/>
  <Combo name="Select_Mt4" enabled="false"><ListLabelElement/><ListLabelElement/><ListLabelElement/></Combo>
  <Button name="My_Trader"/><Button name="add_single"/><Button name="del_single"/>
</VerticalLayout></Window>)";

// The alert-and-settings window's handle over a stand-in with the controls
// its intents write, and a record of the intents that write nothing there.
class StandInPopImportant : public market::PopImportantHandle {
 public:
  // The Currency combo gets one item per board row, so SetAlertCurrency(row) finds item(row) for
  // rows 0 to kBoardRowCount - 1.
  bool Create() {
    window = std::make_unique<SkinWindow>();
    if (!window->LoadText(kPopImportantStandIn, "QuilletAlertUI.xml")) return false;
    // The real window makes the alert editor's item of each board row itself.
    for (int r = 0; r < tolvane::kBoardRowCount; ++r)
      window->Find<kit::Combo>("Currency")->add_new<kit::ListLabelElement>();
    return true;
  }
  dk::Hwnd hwnd() const override { return window != nullptr ? window->hwnd() : 0; }
  void EnableOwnTraderEntry(bool enabled) override { window->Find("My_Trader")->set_enabled(enabled); }
  void EnableTraderRequests(bool enabled) override {
    window->Find("add_single")->set_enabled(enabled);
    window->Find("del_single")->set_enabled(enabled);
  }
  void SetAlertCurrency(int row, std::string_view text) override {
    window->Find<kit::Combo>("Currency")->item(row)->set_text(text);
  }
  void SetVoicePriceRow(int row, std::string_view symbol, std::string_view bid) override {
    voice_rows.emplace_back(row, std::string(symbol) + " " + std::string(bid));
  }
  // The row moves into the list, and the nullptr returned means nothing is handed back.
  std::unique_ptr<kit::Control> AddImportantRow(std::unique_ptr<kit::Control> row) override {
    window->Find<kit::Container>("Important_List")->add(std::move(row));
    return nullptr;
  }
  void ApplyLoadedSettings(const market::ConfigReadResult& result) override {
    // Adds one for each result whose Loaded flag is true.
    settings_loaded += result.Loaded;
  }
  void SetVoiceRowLive(int row, bool live) override { live_rows[static_cast<std::size_t>(row)] = live; }
  // Shows the first titles.size() items and hides the rest. With four titles, only the combo's
  // three items show, and the fourth title is dropped.
  void ShowTerminals(const std::vector<std::string>& titles) override {
    auto* choice = window->Find<kit::Combo>("Select_Mt4");
    for (int k = 0; k < choice->count(); ++k) {
      choice->item(k)->set_visible(k < static_cast<int>(titles.size()));
      if (k < static_cast<int>(titles.size())) choice->item(k)->set_text(titles[static_cast<std::size_t>(k)]);
    }
  }
  bool TerminalChoiceEnabled() const override { return window->Find("Select_Mt4")->enabled(); }
  void EnableTerminalChoice(bool enabled) override { window->Find("Select_Mt4")->set_enabled(enabled); }
  void SelectTerminal(int index) override { window->Find<kit::Combo>("Select_Mt4")->select_item(index); }
  void LockBoardChoices(const std::array<std::string, tolvane::kBoardRowCount>& names) override {
    board_choices.push_back("locked " + Joined(names));
  }
  void UnlockBoardChoices(const std::array<std::string, tolvane::kBoardRowCount>& names) override {
    board_choices.push_back("unlocked " + Joined(names));
  }

  std::unique_ptr<SkinWindow> window;
  std::vector<std::pair<int, std::string>> voice_rows;
  // Every row starts live, so a false entry proves a SetVoiceRowLive(row, false) call.
  std::array<bool, tolvane::kBoardRowCount> live_rows{true, true, true, true, true, true, true, true};
  std::vector<std::string> board_choices;
  int settings_loaded = 0;

 private:
  // Joins with single spaces and no leading one, because the first name is preceded by "". An
  // empty name still adds a separator.
  static std::string Joined(const std::array<std::string, tolvane::kBoardRowCount>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }
};

class TestPriceWindows : public PriceWindows {
 public:
  // With fail_at set to row r, rows before r are created and kept, and the call returns false at
  // r. Row 0 starts shown and the rest hidden.
  bool CreateAll(dk::Rect work_area) override {
    ++create_calls;
    work = work_area;
    for (int r = 0; r < tolvane::kBoardRowCount; ++r) {
      if (r == fail_at) return false;
      auto w = std::make_unique<SkinWindow>();
      if (!w->LoadFile("PopPrice_UI.xml")) return false;
      dk::show_window(w->hwnd(), r == 0 ? dk::ShowCommand::show : dk::ShowCommand::hide);
      windows.push_back(std::move(w));
    }
    return true;
  }
  // Returns 0 for any row outside the created windows.
  dk::Hwnd handle(int row) const override {
    return row >= 0 && row < static_cast<int>(windows.size()) ? windows[row]->hwnd() : 0;
  }
  // Rates and SmallPrice are optional and keep their old text when absent. The other three fields
  // are always written.
  void SetTexts(int row, const market::PopPriceTexts& t) override {
    SkinWindow& w = *windows[row];
    if (t.Rates) w.Find("Rates")->set_text(*t.Rates);
    w.Find("Price")->set_text(t.Price);
    if (t.SmallPrice) w.Find("SmallPrice")->set_text(*t.SmallPrice);
    w.Find("HighPrice")->set_text(t.HighPrice);
    w.Find("LowPrice")->set_text(t.LowPrice);
  }
  void SetDirection(int row, int direction) override {
    // Only a positive direction picks the upper part of the image; zero and negative share the
    // lower one.
    windows[row]->Find("H_Price")->set_bk_image(direction > 0 ? "file='price.png' source='0,23,140,83'"
                                                             : "file='price.png' source='0,83,140,143'");
  }
  // Starts true. five_digit_calls counts every set, even one that does not change the value.
  bool five_digit_prices() const override { return five_digits; }
  void SetFiveDigitPrices(bool on) override {
    five_digits = on;
    ++five_digit_calls;
  }
  std::string Text(int row, std::string_view name) { return windows[row]->Find(name)->text(); }

  int create_calls = 0;
  int fail_at = -1;
  bool five_digits = true;
  int five_digit_calls = 0;
  dk::Rect work{};
  std::vector<std::unique_ptr<SkinWindow>> windows;
};

class TestHost : public MainViewHost {
 public:
  // config_ is built from folder_, which works because folder_ is declared before it. The temp
  // subfolder is where the quote and feed files are written.
  explicit TestHost(std::filesystem::path folder) : folder_(std::move(folder)), config_(folder_) {
    std::filesystem::create_directories(folder_ / "temp");
  }
  dk::Hwnd main_window() const override { return main_hwnd; }
  const std::filesystem::path& exe_folder() const override { return folder_; }
  market::Settings& settings() override { return settings_; }
  market::ConfigStore& config() override { return config_; }
  bool logged_in() const override { return member; }
  void StartJob(int job) override { jobs.push_back(job); }
  void EnableBalloons() override { balloons_enabled = true; }
  void StartFlashBalloons(int count) override { flash_balloons.push_back(count); }
  void ShowBalloon(std::string_view title, std::string_view text) override {
    balloons.push_back(std::string(title) + " | " + std::string(text));
  }
  PriceWindows& price_windows() override { return prices; }
  market::PopImportantHandle& important() override { return important_; }
  // The call is counted even when fail_pop_important makes it fail.
  bool CreatePopImportant() override {
    ++pop_important_calls;
    if (fail_pop_important) return false;
    return important_.Create();
  }

  dk::Hwnd main_hwnd = 0;
  bool member = false;
  bool fail_pop_important = false;
  bool balloons_enabled = false;
  int pop_important_calls = 0;
  std::vector<int> jobs;
  std::vector<int> flash_balloons;
  std::vector<std::string> balloons;
  TestPriceWindows prices;
  StandInPopImportant important_;
  // Null until CreatePopImportant has succeeded once.
  SkinWindow* pop_important() { return important_.window.get(); }

 private:
  std::filesystem::path folder_;
  market::Settings settings_;
  market::ConfigStore config_;
};

// A delayed-quote file: `news` News elements and the 18 rates, the bid of
// symbol k being 1.1000k (XAUUSD and XAGUSD alike; the board does not care).
inline std::string NewsQuoteXml(int news, const std::vector<std::string>& bids = {},
                                const std::vector<int>& news_new = {}) {
  // Bid k defaults to "1.1" then "000" or "00" then k, so k = 3 gives 1.10003 and k = 12 gives
  // 1.10012. The Time field uses i % 10, so it stays a single digit. A missing news_new entry
  // gives New 0.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Reflash>\n";
  for (int i = 0; i < news; ++i) {
    const int is_new = i < static_cast<int>(news_new.size()) ? news_new[i] : 0;
    xml += "  <News>\n    <Time>10:0" + std::to_string(i % 10) + "</Time>\n    <Title>快讯" + std::to_string(i) +
           "</Title>\n    <NewsContent>内容" + std::to_string(i) + "</NewsContent>\n    <Link>http://x/" +
           std::to_string(i) + "</Link>\n    <New>" + std::to_string(is_new) + "</New>\n  </News>\n";
  }
  for (std::size_t k = 0; k < market::kSymbolCount; ++k) {
    const std::string bid = k < bids.size() ? bids[k] : "1.1" + std::string(k < 10 ? "000" : "00") + std::to_string(k);
    xml += "  <Rate>\n    <Symbol>" + std::string(market::SymbolList[k]) + "</Symbol>\n    <Bid>" + bid +
           "</Bid>\n    <High>1.2</High>\n    <Low>1.0</Low>\n    <Direction>1</Direction>\n  </Rate>\n";
  }
  return xml + "</Reflash>\n";
}

// An RSS feed of `count` items, newest first: item k is "<kind><newest - k>"
// with that title, the pubDate "d<kind><n>" and the link
// http://example.invalid/<kind>/<n>.
inline std::string RssXml(std::string_view kind, int newest, int count) {
  // Item k carries the number newest - k, so RssXml("h", 20, 3) gives titles h20, h19 and h18.
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>t</title>";
  for (int k = 0; k < count; ++k) {
    const std::string n = std::string(kind) + std::to_string(newest - k);
    xml += "<item><title>" + n + "</title><link>http://example.invalid/" + std::string(kind) + "/" +
           std::to_string(newest - k) + "</link><description>about " + n + "</description><pubDate>d" + n +
           "</pubDate></item>";
  }
  return xml + "</channel></rss>";
}

class MainViewTest : public ::testing::Test {
 protected:
  // The skin folder and the manual clock, which starts at 1000, are set before any window loads a
  // skin or arms a timer, and the wall clock is fixed. The host receives the main window's handle
  // before the view is built over the host.
  void SetUp() override {
    kit::set_skin_folder(SkinFolder());
    clock_ = std::make_shared<dk::ManualClock>(1000);
    dk::set_timer_clock(clock_);
    // Wednesday 2026-07-15 10:00 Beijing.
    SetBeijingNow(platform::time::beijing_seconds(2026, 7, 15, 10, 0));
    main_ = std::make_unique<SkinWindow>("UIMainFrame");
    ASSERT_TRUE(main_->LoadFile("UISkin_main.xml"));
    host_ = std::make_unique<TestHost>(folder_.path());
    host_->main_hwnd = main_->hwnd();
    view_ = std::make_unique<MainView>(*host_);
    notices.clear();
    chat_lines.clear();
    view_->steps().render_guest_notice = [this](std::string_view text) { notices.emplace_back(text); };
    view_->steps().render_guest_chat_line = [this](std::string_view line) { chat_lines.emplace_back(line); };
  }
  // Teardown runs in the reverse of build order: view, then host, then window. The global
  // wall-clock and timer-clock sources are cleared so the next test starts from defaults.
  void TearDown() override {
    view_.reset();
    host_.reset();
    main_.reset();
    platform::time::set_wall_clock_source({});
    dk::set_timer_clock(nullptr);
  }
  static void SetBeijingNow(std::int64_t beijing) {
    // The source returns the given Beijing seconds less the Beijing offset.
    platform::time::set_wall_clock_source(
        [beijing] { return beijing - platform::time::beijing_offset_seconds; });
  }
  void WriteQuotes(const std::string& xml) { tolvane_test::write_file(folder_ / "temp/newsquote.xml", xml); }
  void WriteFeeds(int head_newest, int fx_newest) {
    tolvane_test::write_file(folder_ / "temp/headnews.xml", RssXml("h", head_newest, 8));
    tolvane_test::write_file(folder_ / "temp/Fxnews.xml", RssXml("f", fx_newest, 10));
  }
  // Lets time pass on the manual clock and serves the queue.
  void Advance(std::int64_t ms) {
    clock_->advance(ms);
    // Pumping after the clock moves delivers the timers that came due.
    dk::pump();
  }
  void Start() {
    // Pumps so that messages posted during start are handled before the test checks anything.
    view_->OnMainStart();
    dk::pump();
  }
  int Changed(int row) const {
    int n = 0;
    // Counts only row-changed messages whose wparam is this row.
    for (const auto& m : main_->messages) n += m.id == WM_BOARD_ROW_CHANGED && m.wparam == static_cast<dk::WParam>(row);
    return n;
  }

  // Declared first, so the program folder outlives the host and view built over it.
  tolvane_test::TempFolder folder_;
  std::shared_ptr<dk::ManualClock> clock_;
  std::unique_ptr<SkinWindow> main_;
  std::unique_ptr<TestHost> host_;
  std::unique_ptr<MainView> view_;
  std::vector<std::string> notices, chat_lines;
};

}  // namespace tolvane::view_test
