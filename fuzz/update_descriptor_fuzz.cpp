// Fuzz target: the update descriptor as both programs read it, the
// client's mode 11 (version comparison, service and winter-time flags) and
// the updater's mode 1 (version, notes, package address and signature).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/formats/reader_mode.h"
#include "client/formats/xml_walk.h"
#include "client/market/update_descriptor_reader.h"
#include "platform/xml/document.h"
#include "updater/logic/config_xml.h"
#include "updater/logic/status_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto document = platform::xml::Document::parse(bytes, "morvask.xml");
  if (!document) return 0;

  bool soft_per = true;
  tolvane::market::WinterFlags winter;
  tolvane::market::UpdateDescriptorVisitor client("1.0.0", soft_per, winter);
  tolvane::market::WalkXmlDocument(*document, tolvane::market::kModeUpdateInfo, client);
  if (client.events().size() > 2 * 1024 * 1024) __builtin_trap();

  const morvask::Descriptor descriptor = morvask::ReadDescriptor(*document);
  if (descriptor.new_ver.size() > 4 * 19 || descriptor.notes.size() > 4 * morvask::kNotesMaxBytes) __builtin_trap();
  morvask::NotePieces(descriptor.notes);
  return 0;
}
