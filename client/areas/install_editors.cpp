/*
 * Wires the alert-and-settings window's editors to the rest of the client through callbacks and
 * two paths, then creates them once. Most links read state only when called, so they see the login
 * window and the view as they are at that moment. Because the login window may not exist yet,
 * those links fall back to false or an empty name.
 */
#include "client/areas/install_editors.h"

#include "client/popups/important_editors.h"
#include "platform/system/autostart.h"

namespace tolvane {

namespace kit = platform::kit;

namespace {
constexpr char kProgramName[] = "tolvane";
}  // namespace

void InstallEditors(AreaContext& areas) {
  market::EditorLinks links;
  MainView& view = areas.view;
  links.board_name = [&view](int row) -> std::string {
    // Out-of-range rows and rows without a name label give an empty string.
    if (row < 0 || row >= tolvane::kBoardRowCount) return {};
    const kit::Text* name = view.board()[static_cast<std::size_t>(row)].NameLabel;
    return name != nullptr ? name->text() : std::string();
  };
  links.speech_thread = [&frame = areas.frame] { return frame.speech_thread(); };
  LoginWindowHandle& login = areas.login;
  links.send_to_server = [&login](std::string_view wire) {
    // With no login window yet, nothing is sent and the call reports false.
    return login.window != nullptr && login.window->SendToServer(wire);
  };
  links.own_trader_name = [&login] {
    return login.window != nullptr ? login.window->session().own_trader_name : std::string();
  };
  market::PopImportantInstance& important = areas.important;
  links.display_name = [&important](std::string_view symbol) { return important.SymbolName(symbol); };
  links.reset_board_rows = [&view] { view.ResetBoardRows(); };
  links.mt4_attached = [&view] { return view.Mt4Attached; };
  links.mt4_terminal_index = [&view] { return view.Mt4TerminalIndex; };
  links.autostart_folder = platform::system::Autostart::default_folder();
  // The program the editors start is the program folder joined with kProgramName.
  links.program = areas.shell.exe_folder / kProgramName;
  // The result is not stored; the editors are never freed.
  new market::ImportantEditors(areas.important, std::move(links));  // lives for the process
}

}  // namespace tolvane
