#pragma once
// Mode 11: the client's reading of the update descriptor (temp/morvask.xml,
// the first General of the maker's file), without windows.
//
//   Ver                   the descriptor's version (cut like the installed one)
//   UpdataText            when a Ver came before it and is higher than the
//                         installed Ver (IsNewerVersion; an empty or lower
//                         one offers nothing): start the updater, at most
//                         once per read
//   SoftPer               1 sets the service flag; any other number clears
//                         it and announces the suspension
//   Wintertime_Frankfurt  1 or not: winter time in Frankfurt and London
//   Wintertime_NewYork    1 or not: winter time in New York
// Any other child (Downdload, PackageSign, ...) is the updater's business.
// A text that is not a number leaves its flag as it was; so does a missing
// element. The caller acts on the events in the order they came: a beep and
// the updater's start, or a beep and the suspension box.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/xml_walk.h"

#include "client/market/winter_flags.h"

namespace tolvane::market {

enum class DescriptorEvent {
  kStartUpdater,      // a newer version is published
  kServiceSuspended,  // SoftPer other than 1
};

class UpdateDescriptorVisitor : public ElementVisitor {
 public:
  UpdateDescriptorVisitor(std::string installed_ver, bool& soft_per, WinterFlags& winter)
      : installed_ver_(std::move(installed_ver)), soft_per_(soft_per), winter_(winter) {}
  void OnChild(int index, const XmlChild& child) override;
  const std::vector<DescriptorEvent>& events() const { return events_; }

 private:
  std::string installed_ver_;
  bool& soft_per_;
  WinterFlags& winter_;
  std::optional<std::string> ver_;
  bool updater_started_ = false;
  std::vector<DescriptorEvent> events_;
};

struct UpdateDescriptorRead {
  bool Walked = false;                  // the file loaded and General had children
  std::vector<DescriptorEvent> Events;  // in the order of the children
};

// Reads the file with mode 11 into soft_per and winter.
UpdateDescriptorRead ReadUpdateDescriptor(const std::filesystem::path& file, std::string_view installed_ver,
                                          bool& soft_per, WinterFlags& winter);

}  // namespace tolvane::market
