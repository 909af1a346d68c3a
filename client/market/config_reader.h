#pragma once
// Reader of config.xml into the settings model: the General element (mode 8)
// and, when the alert count read there is not 0, the TradeAlert_child
// elements (mode 9).
//
// Values are taken only when the settings window could have produced them;
// a number that does not parse, or an invalid value, leaves the setting as
// it was. AlertTime and SoundType are kept as read whatever the number (the
// writer gives an AlertTime other than 5, 10 or 30 an empty element), and
// PerDots whatever number from 0 up (0 speaks every move). A flag
// is set only by the number 1. Ver is cut to kVerMaxBytes.
//
// SoftPath fix-up: when SoftPath is present and differs from the folder the
// file was read from, the loaded document gets that folder as SoftPath and
// is saved back in place (atomically), everything else unchanged.
//
// Alerts: AlertCounts (0-10 after mode 8) limits the walk, and ends as the
// number of entries actually walked. Each entry's description and row line
// are composed when its Plan is met, with the values read up to then; an
// entry without Plan gets neither (it stays in use and is saved, with no
// row in the list).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/settings.h"
#include "client/market/xml_walk.h"

namespace tolvane::market {

// The Chinese display name of a symbol (SymbolDisplayName of the settings
// window). An empty function uses the symbol code itself.
using SymbolNamer = std::function<std::string(std::string_view symbol)>;

// One row to add to the alert list, in entry order; entries without Plan
// have none.
struct AlertRowText {
  int Index = 0;
  std::string Line;  // the p_Line text
};

struct ConfigReadResult {
  bool Loaded = false;             // the file exists and is well-formed
  bool GeneralRead = false;        // the General walk ran
  bool VerRead = false;            // Ver was present: show it in softver
  bool SoftPathRewritten = false;  // the fix-up was due
  bool FixupSaved = false;         // ... and the file was saved
  std::string Error;               // why loading or the fix-up save failed
  bool AlertsRead = false;         // the alert walk ran; AlertCounts is what it walked
  std::vector<AlertRowText> AlertRows;
};

// Reads exe_folder/config.xml into settings (the start-up read).
ConfigReadResult ReadConfig(const std::filesystem::path& exe_folder, Settings& settings,
                            const SymbolNamer& namer = {});

// The same on a loaded document, whose SoftPath should be soft_path: the
// fix-up rewrites it in the document (SoftPathRewritten) and saves nothing.
ConfigReadResult ReadConfigDocument(platform::xml::Document& document, const std::string& soft_path,
                                    Settings& settings, const SymbolNamer& namer = {});

// Mode 8: the children of General.
class GeneralVisitor : public ElementVisitor {
 public:
  GeneralVisitor(Settings& settings, std::string soft_path)
      : settings_(settings), soft_path_(std::move(soft_path)) {}
  void OnChild(int index, const XmlChild& child) override;
  bool ver_read() const { return ver_read_; }
  bool soft_path_rewritten() const { return rewritten_; }

 private:
  Settings& settings_;
  std::string soft_path_;
  bool ver_read_ = false;
  bool rewritten_ = false;
};

// Mode 9: the children of TradeAlert_child element i into AlertEntries[i].
class AlertVisitor : public ElementVisitor {
 public:
  AlertVisitor(Settings& settings, SymbolNamer namer) : settings_(settings), namer_(std::move(namer)) {}
  void OnChild(int index, const XmlChild& child) override;
  void AfterWalk(int visited) override;
  const std::vector<AlertRowText>& rows() const { return rows_; }

 private:
  void ComposeTexts(int index);

  Settings& settings_;
  SymbolNamer namer_;
  std::array<bool, kMaxAlerts> composed_{};
  std::array<std::string, kMaxAlerts> lines_{};
  std::vector<AlertRowText> rows_;
};

}  // namespace tolvane::market
