/*
 * Visits the descriptor's children in order. Ver is kept, and UpdataText compares it with the
 * installed version. SoftPer and the winter flags are written straight into the caller's
 * variables. The events gather in child order and are handed out after the walk.
 */
#include "client/market/update_descriptor_reader.h"

#include "client/market/number_text.h"
#include "client/market/version_text.h"

namespace tolvane::market {

void UpdateDescriptorVisitor::OnChild(int /*index*/, const XmlChild& child) {
  const std::string_view name = child.name;
  if (name == "Ver") {
    // A later Ver replaces an earlier one; only a Ver read before UpdataText takes part in the
    // comparison.
    ver_ = CutVersion(child.text);
  } else if (name == "UpdataText") {
    // No Ver before the notes: nothing to compare with. An empty or lower
    // version offers nothing: an update never goes back.
    if (ver_ && IsNewerVersion(*ver_, installed_ver_) && !updater_started_) {
      // The flag keeps the updater to one start per read, even with several UpdataText children.
      updater_started_ = true;
      events_.push_back(DescriptorEvent::kStartUpdater);
    }
  } else if (name == "SoftPer") {
    if (auto n = ReadInt(child.text)) {
      soft_per_ = *n == 1;
      // E.g. "2" clears the flag and adds a suspension event; a text that is not a number changes
      // nothing.
      if (*n != 1) events_.push_back(DescriptorEvent::kServiceSuspended);
    }
  } else if (name == "Wintertime_Frankfurt") {
    // The Frankfurt value sets London too.
    if (auto n = ReadInt(child.text)) winter_.WinterFrankfurt = winter_.WinterLondon = *n == 1;
  } else if (name == "Wintertime_NewYork") {
    if (auto n = ReadInt(child.text)) winter_.WinterNewYork = *n == 1;
  }
}

UpdateDescriptorRead ReadUpdateDescriptor(const std::filesystem::path& file, std::string_view installed_ver,
                                          bool& soft_per, WinterFlags& winter) {
  UpdateDescriptorVisitor visitor(std::string(installed_ver), soft_per, winter);
  UpdateDescriptorRead read;
  read.Walked = WalkXmlFile(file, kModeUpdateInfo, visitor).walked;
  // Events are copied whether or not the walk succeeded.
  read.Events = visitor.events();
  return read;
}

}  // namespace tolvane::market
