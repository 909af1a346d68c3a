/*
 * Binds the SystemSetup page: option clicks write straight into the window's Settings, while the
 * autostart entry is only read when the page opens and only changed when the page is confirmed.
 * Each write to Settings is skipped when the window has no settings link. Apply compares the
 * Bootallow option with AutostartPresent as the last opening recorded it, so the comparison holds
 * only after the page has been opened.
 */
#include "client/popups/general_settings_tab.h"

#include "client/folder/shared_names.h"
#include "client/market/choice_lists.h"
#include "platform/system/autostart.h"

namespace tolvane::market {

namespace kit = platform::kit;
namespace sys = platform::system;

namespace {

constexpr std::string_view kHint = "提示";

// The autostart entry under kClientAutostart, in the links' folder, or in the platform's default
// folder when none is set.
sys::Autostart EntryOf(const EditorLinks& links) {
  return sys::Autostart(kClientAutostart, links.autostart_folder.empty() ? sys::Autostart::default_folder()
                                                                         : links.autostart_folder);
}

}  // namespace

GeneralSettingsTab::GeneralSettingsTab(PopImportantInstance& important, const EditorLinks& links)
    : ImportantTab(important, links) {
  On(kit::kNotifyClick, "SystemSetup", [this](PopImportant& w, kit::Notification&) { OpenPage(w); });
  OnOption("CheckNews", &Settings::NewsKey);
  OnOption("CheckFina", &Settings::FinanceKey);
  OnOption("CheckVoice", &Settings::VoiceKey);
  // One group: only a click that selects its option changes the kind.
  On(kit::kNotifyClick, "ChooseAlert", [](PopImportant& w, kit::Notification&) {
    // selected() still reports the state before this click, so a click on the unselected
    // ChooseAlert selects it and sets OnlyAlert false.
    if (!w.controls().ChooseAlert->selected() && w.links().settings != nullptr)
      w.links().settings->OnlyAlert = false;
  });
  On(kit::kNotifyClick, "ChooseAll", [](PopImportant& w, kit::Notification&) {
    if (!w.controls().ChooseAll->selected() && w.links().settings != nullptr)
      w.links().settings->OnlyAlert = true;
  });
  On(kit::kNotifyItemSelect, "AlertTime", [](PopImportant& w, kit::Notification&) {
    // A text not in kAlertTimeChoices leaves AlertTime unchanged.
    const std::optional<int> minutes = ChoiceValue(kAlertTimeChoices, w.controls().AlertTime->text());
    if (minutes && w.links().settings != nullptr) w.links().settings->AlertTime = *minutes;
  });
  On(kit::kNotifyClick, "ButtonSetup_Ok", [this](PopImportant& w, kit::Notification&) { Apply(w); });
}

void GeneralSettingsTab::OnOption(std::string_view name, bool Settings::*setting) {
  On(kit::kNotifyClick, name, [setting](PopImportant& w, kit::Notification& n) {
    // The setting takes the inverse of the option's state as seen during the click, which is the
    // state the click leaves; a sender that is not an option changes nothing.
    auto* option = dynamic_cast<kit::Option*>(n.sender);
    if (option != nullptr && w.links().settings != nullptr)
      w.links().settings->*setting = !option->selected();
  });
}

void GeneralSettingsTab::OpenPage(PopImportant& w) const {
  const PopImportantControls& c = w.controls();
  const bool attached = links_.mt4_attached && links_.mt4_attached();
  // Select_Mt4 can be used only while the terminal bridge is attached; an empty mt4_attached
  // counts as not attached.
  c.Select_Mt4->set_enabled(attached);
  if (attached && links_.mt4_terminal_index) c.Select_Mt4->select_item(links_.mt4_terminal_index());
  if (w.links().settings != nullptr) {
    if (auto item = ChoiceItemOf(kAlertTimeChoices, w.links().settings->AlertTime))
      c.AlertTime->select_item(*item);
  }
  QueryAutostart(w);
  // After a failed query AutostartPresent keeps its earlier value, and Bootallow shows that value.
  c.Bootallow->select(w.records().AutostartPresent);
}

void GeneralSettingsTab::Apply(PopImportant& w) const {
  const bool present = w.records().AutostartPresent;
  const bool wanted = w.controls().Bootallow->selected();
  // The entry is written or removed only when the choice differs from the state read at opening;
  // the page is hidden after a failure box as well.
  if (wanted && !present) SetAutostart(w);
  if (!wanted && present) DeleteAutostart(w);
  Hide(w);
}

void GeneralSettingsTab::QueryAutostart(PopImportant& w) const {
  switch (EntryOf(links_).query()) {
    case sys::AutostartQuery::present:
      w.records().AutostartPresent = true;
      return;
    case sys::AutostartQuery::absent:
      w.records().AutostartPresent = false;
      return;
    case sys::AutostartQuery::cannot_open:
      ShowBox(w, {"无法查询开机启动信息", kHint, false});
      return;
  }
}

void GeneralSettingsTab::SetAutostart(PopImportant& w) const {
  // Any result other than written shows the failure box.
  if (EntryOf(links_).set(links_.program) != sys::AutostartSet::written)
    ShowBox(w, {"尝试开机启动设置失败！", kHint, false});
}

void GeneralSettingsTab::DeleteAutostart(PopImportant& w) const {
  const sys::Autostart entry = EntryOf(links_);
  const sys::AutostartDelete removed = entry.remove();
  // A folder that can't be opened hides nothing to delete only when the
  // entry is not there either.
  const bool failed =
      removed == sys::AutostartDelete::cannot_delete ||
      (removed == sys::AutostartDelete::cannot_open && entry.query() == sys::AutostartQuery::present);
  if (failed) ShowBox(w, {"尝试清除开机启动设置失败！", kHint, false});
}

}  // namespace tolvane::market
