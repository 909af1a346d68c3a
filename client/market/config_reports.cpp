/*
 * Reports config.xml trouble to the journal and the user. ReportUnreadableConfig uses the
 * UnreadableConfig that ConfigStore::Load fills, and SaveConfigTelling wraps ConfigStore::Save.
 * Each writes a journal line first, then beeps and shows a box.
 */
#include "client/market/config_reports.h"

#include <string>

#include "platform/desktop/journal.h"
#include "platform/desktop/modal.h"

namespace tolvane::market {

namespace dk = platform::desktop;

namespace {
constexpr const char* kCaption = "错误";
}  // namespace

void ReportUnreadableConfig(dk::Hwnd owner, const std::filesystem::path& file,
                            const UnreadableConfig& unreadable) {
  std::string line = "cannot read " + file.string() + ": " + unreadable.reason;
  if (unreadable.kept) {
    line += "; kept as " + unreadable.kept->string();
  } else {
    line += "; " + unreadable.keep_error + "; settings of this run are not saved";
  }
  dk::journal("error", line);
  // The journal line is written every time, but the beep and box are skipped for bytes that an
  // earlier start already kept.
  if (unreadable.kept_before) return;  // told at the start that kept it
  dk::beep();
  if (unreadable.kept) {
    dk::message_box(
        owner, "设置文件config.xml无法读取，本次使用默认设置！\n原文件已另存为：" + unreadable.kept->string(),
        kCaption);
  } else {
    dk::message_box(owner, "设置文件config.xml无法读取，也无法另存，本次的设置修改将不会保存！", kCaption);
  }
}

void SaveConfigTelling(const ConfigStore& store, const Settings& settings, dk::Hwnd owner) {
  std::string error;
  // Only kFailed is reported; kSaved and kNotLoaded return without a word.
  if (store.Save(settings, &error) != ConfigStore::SaveResult::kFailed) return;
  dk::journal("error", "cannot save " + store.file().string() + ": " + error);
  dk::beep();
  dk::message_box(owner, "保存设置文件config.xml失败，本次的设置修改没有保存！\n" + store.file().string(),
                  kCaption);
}

}  // namespace tolvane::market
