/*
 * Gives NotifierModel a window to drive. The window is built hidden from its skin; init_window
 * then finds the header, the exit button and the content container, and builds the rows. Each
 * NotifierSurface method turns one model request into a desktop or control call. Release messages
 * and timer ticks reach the model first. The model decides what to show and when; this class only
 * shows, places, times and posts.
 */
#include "client/popups/taskbar_notifier.h"

#include "client/base/messages.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/kit/browser_pane.h"

namespace tolvane::market {

namespace dk = platform::desktop;
namespace kit = platform::kit;

TaskbarNotifier* TaskbarNotifier::Create(TaskbarNotifierLinks links, std::vector<std::string>* missing) {
  auto* w = new TaskbarNotifier(std::move(links));
  // Made hidden rather than shown and hidden at once: it never flashes up
  // or takes the activation at start.
  const std::uint32_t style =
      dk::WS_POPUP | dk::WS_CLIPSIBLINGS | dk::WS_CLIPCHILDREN | dk::WS_CAPTION | dk::WS_SYSMENU;
  const dk::Hwnd h = w->create(0, "", style, dk::WS_EX_TOOLWINDOW | dk::WS_EX_TOPMOST,
                               dk::Rect::from_size(0, 0, w->model_.Width, w->model_.Height));
  return finish_create(w, h, missing) ? w : nullptr;
}

void TaskbarNotifier::init_window() {
  kit::PaintManager& pm = paint_manager();
  pm.set_round_corner({9, 9});
  header_ = require("fina_logo");
  exit_button_ = require("Exit_btn");
  content_ = require<kit::Container>("content");
  if (auto* ad = pm.find<kit::BrowserPane>("box_ad"))
    ad->navigate((links_.exe_folder / "info" / "alertbox.html").string());
  // Rows are built only when content was found. Otherwise every row pointer stays null, FillRow,
  // ShowRow and SetIconText do nothing, and RowShown answers false.
  if (content_ != nullptr) BuildRows();
}

void TaskbarNotifier::BuildRows() {
  for (int i = 0; i < kNotifierRows; ++i) {
    // Each row is a hidden box 73 pixels high that holds floating labels, so the model shows or
    // hides a whole row by the box's visibility alone.
    NotifierRow& row = rows_[static_cast<std::size_t>(i)];
    auto* box = content_->add_new<kit::Container>();
    box->set_fixed_height(73);
    box->set_max_width(296);
    box->set_visible(false);
    row.box = box;
    if (i == 0) {
      row.icon = box->add_new<kit::Label>();
      row.icon->set_float(true);
      row.icon->set_float_pos(kit::Rect::from_size(0, 5, 56, 56));
      row.icon->set_show_html(true);
    }
    // Row 0 moves its text right, past the 56-pixel icon, and narrows it: 56 + 190 = 246. The text
    // of every row therefore ends at 246, where the 30-pixel importance mark begins.
    const int x = i == 0 ? 56 : 0;
    const int width = i == 0 ? 190 : 246;
    row.text = box->add_new<kit::Label>();
    row.text->set_float(true);
    row.text->set_float_pos(kit::Rect::from_size(x, 0, width, 72));
    row.text->set_fixed_width(width);
    row.text->set_fixed_height(72);
    row.text->set_min_height(56);
    row.text->set_show_html(true);
    row.text->set_text_padding({5, 5, 0, 5});
    row.importanceMark = box->add_new<kit::Label>();
    row.importanceMark->set_float(true);
    row.importanceMark->set_float_pos(kit::Rect::from_size(246, 20, 30, 30));
    row.importanceMark->set_show_html(true);
    row.separator = box->add_new<kit::Text>();
    row.separator->set_float(true);
    // The one-pixel separator sits at y 72, the last pixel row of the 73-pixel box, under the
    // 72-pixel text.
    row.separator->set_float_pos(kit::Rect::from_size(0, 72, 296, 1));
  }
}

dk::LResult TaskbarNotifier::on_message(const dk::Message& msg) {
  switch (msg.id) {
    case WM_NOTIFIER_UPCOMING:
      model_.OnReleaseUpcoming(static_cast<int>(msg.wparam), static_cast<int>(msg.lparam));
      return 0;
    case WM_NOTIFIER_PUBLISHED:
      model_.OnReleasePublished(static_cast<int>(msg.wparam), static_cast<int>(msg.lparam));
      return 0;
    case dk::WM_TIMER:
      // The model sees the timer id first; the tick still goes on to the base window's handling.
      model_.OnTimer(static_cast<std::uint32_t>(msg.wparam));
      return PopupWindow::on_message(msg);
    default:
      return PopupWindow::on_message(msg);
  }
}

void TaskbarNotifier::notify(kit::Notification& n) {
  // Only clicks from the exit button are handled; a notification without a sender is ignored.
  if (n.type == kit::kNotifyClick && n.sender != nullptr && n.sender == exit_button_) model_.OnExit();
}

NotifierSurface::WorkArea TaskbarNotifier::work_area() const {
  const dk::Rect work = dk::work_area(0);
  // Only the right and bottom edges of the work area are passed to the model.
  return {work.right, work.bottom};
}

// This is the height of the primary monitor's whole area, unlike work_area, which gives the edges
// of the work area.
int TaskbarNotifier::screen_height() const { return dk::primary_monitor().area.height(); }

bool TaskbarNotifier::cursor_over_window() const {
  return dk::window_rect(hwnd()).contains(dk::cursor_position());
}

void TaskbarNotifier::ShowWindow(bool shown) {
  // show_no_activate lets the pop-up appear without taking the activation from the window in use.
  dk::show_window(hwnd(), shown ? dk::ShowCommand::show_no_activate : dk::ShowCommand::hide);
}

void TaskbarNotifier::Place(int x, int y, bool topmost) {
  dk::set_topmost(hwnd(), topmost);
  // The size always comes from the model's Width and Height; only the position and the topmost
  // state change.
  dk::move_window(hwnd(), dk::Rect::from_size(x, y, model_.Width, model_.Height));
}

void TaskbarNotifier::SetTimer(std::uint32_t id, std::uint32_t ms) { dk::set_timer(hwnd(), id, ms); }

void TaskbarNotifier::KillTimer(std::uint32_t id) { dk::kill_timer(hwnd(), id); }

void TaskbarNotifier::SetHeaderImage(std::string_view image) {
  if (header_ != nullptr) header_->set_bk_image(image);
}

void TaskbarNotifier::SetIconText(std::string_view text) {
  if (rows_[0].icon != nullptr) rows_[0].icon->set_text(text);
}

void TaskbarNotifier::FillRow(int row, const std::string& text, std::optional<std::string_view> sprite) {
  NotifierRow& r = rows_[static_cast<std::size_t>(row)];
  // text, importanceMark and separator are built together, so a null text also means the other two
  // are missing.
  if (r.text == nullptr) return;
  r.text->set_text(text);
  // With no sprite, the importance mark keeps the image it had before.
  if (sprite) r.importanceMark->set_bk_image(*sprite);
  r.separator->set_bk_image(kNotifierSeparatorImage);
}

void TaskbarNotifier::ShowRow(int row, bool shown) {
  if (kit::Container* box = rows_[static_cast<std::size_t>(row)].box) box->set_visible(shown);
}

bool TaskbarNotifier::RowShown(int row) const {
  const kit::Container* box = rows_[static_cast<std::size_t>(row)].box;
  return box != nullptr && box->visible();
}

void TaskbarNotifier::PostMainCommand(std::uint32_t command) {
  // Commands go to the main window with lParam 0.
  dk::post(links_.main_window, WM_MAIN_COMMAND, command, 0);
}

}  // namespace tolvane::market
