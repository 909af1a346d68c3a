#pragma once
// The updater's reading and writing of the client's files (ParseConfigXml):
//   mode 1, the update descriptor: Ver, Downdload, UpdataText and the
//           package's signature PackageSign; other children are ignored;
//   mode 2, config.xml: Ver and SoftPath;
//   mode 3, config.xml: the text of every Ver replaced, everything else kept.
// Each reads the first General of its file. A file that does not load
// leaves every value empty. Versions are cut like the client's (19 GBK
// bytes), the notes to 1,023 GBK bytes; nothing else is cut.

#include <filesystem>
#include <string>
#include <string_view>

#include "client/market/installed_version.h"
#include "platform/xml/document.h"

namespace morvask {

inline constexpr std::size_t kNotesMaxBytes = 1023;

struct Descriptor {
  std::string new_ver;
  std::string package_url;
  std::string notes;
  std::string package_sign;  // base64 of the package's signature
};

struct Installed {
  std::string cur_ver;
  std::string soft_path;
};

Descriptor ReadDescriptor(const std::filesystem::path& file);
Descriptor ReadDescriptor(const platform::xml::Document& document);
Installed ReadInstalled(const std::filesystem::path& file);

// Mode 3, shared with the client, which finishes an install that ended half
// way (client/market/installed_version.h).
using tolvane::market::WriteInstalledVersion;

}  // namespace morvask
