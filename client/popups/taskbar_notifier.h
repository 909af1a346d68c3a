// TaskbarNotifier: the data-release pop-up above the taskbar (skin
// "outputdata.xml"). One instance lives for the process, made hidden by the
// start-up step; the main window posts WM_NOTIFIER_UPCOMING and
// WM_NOTIFIER_PUBLISHED (wParam the calendar day, lParam the release index)
// and the window does what NotifierModel says with its ten rows, its two
// timers and its place on the screen. It never takes the focus.
//
// - Exit_btn hides the pop-up and forgets its entries; WM_CLOSE destroys the
//   window (the main window holds only its handle).
// - The releases are read from the calendar days when a row is filled; the
//   minutes left come from the main view's Beijing clock.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/notifier_model.h"
#include "platform/kit/container.h"
#include "platform/kit/label.h"
#include "platform/kit/popup_window.h"

namespace tolvane::market {

inline constexpr std::string_view kNotifierSkin = "outputdata.xml";

struct TaskbarNotifierLinks {
  platform::desktop::Hwnd main_window = 0;
  const CalendarDays* days = nullptr;
  std::function<std::int64_t()> beijing_now;
  std::filesystem::path exe_folder;
};

struct NotifierRow {
  platform::kit::Label* icon = nullptr;  // row 0 only
  platform::kit::Label* text = nullptr;
  platform::kit::Label* importanceMark = nullptr;
  platform::kit::Text* separator = nullptr;
  platform::kit::Container* box = nullptr;
};

class TaskbarNotifier : public platform::kit::PopupWindow, private NotifierSurface {
 public:
  // Creates the window hidden. Answers nullptr when it could not be made or
  // its skin lacks a control it needs; *missing then names them.
  static TaskbarNotifier* Create(TaskbarNotifierLinks links, std::vector<std::string>* missing = nullptr);

  const NotifierModel& model() const { return model_; }
  const std::array<NotifierRow, kNotifierRows>& rows() const { return rows_; }
  platform::kit::Control* header() const { return header_; }

  void notify(platform::kit::Notification& n) override;

 protected:
  std::string skin_file() const override { return std::string(kNotifierSkin); }
  void init_window() override;
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  explicit TaskbarNotifier(TaskbarNotifierLinks links)
      : links_(std::move(links)), model_(*this, links_.days, links_.beijing_now) {}
  void BuildRows();

  // NotifierSurface
  WorkArea work_area() const override;
  int screen_height() const override;
  bool cursor_over_window() const override;
  void ShowWindow(bool shown) override;
  void Place(int x, int y, bool topmost) override;
  void SetTimer(std::uint32_t id, std::uint32_t ms) override;
  void KillTimer(std::uint32_t id) override;
  void SetHeaderImage(std::string_view image) override;
  void SetIconText(std::string_view text) override;
  void FillRow(int row, const std::string& text, std::optional<std::string_view> sprite) override;
  void ShowRow(int row, bool shown) override;
  bool RowShown(int row) const override;
  void PostMainCommand(std::uint32_t command) override;

  TaskbarNotifierLinks links_;
  NotifierModel model_;
  platform::kit::Control* header_ = nullptr;  // fina_logo
  platform::kit::Control* exit_button_ = nullptr;
  platform::kit::Container* content_ = nullptr;
  std::array<NotifierRow, kNotifierRows> rows_{};
};

}  // namespace tolvane::market
