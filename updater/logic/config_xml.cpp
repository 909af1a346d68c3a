#include "updater/logic/config_xml.h"

#include <system_error>

#include "client/formats/config_layout.h"
#include "client/formats/reader_mode.h"
#include "client/formats/version_text.h"
#include "client/formats/xml_walk.h"
#include "platform/text/gbk.h"
#include "platform/xml/document.h"

namespace morvask {
namespace {

namespace market = tolvane::market;

class DescriptorVisitor : public market::ElementVisitor {
 public:
  explicit DescriptorVisitor(Descriptor& out) : out_(out) {}
  void OnChild(int /*index*/, const market::XmlChild& child) override {
    if (child.name == "Ver")
      out_.new_ver = market::CutVersion(child.text);
    else if (child.name == "Downdload")
      out_.package_url = std::string(child.text);
    else if (child.name == "UpdataText")
      out_.notes = platform::text::cut_gbk(child.text, kNotesMaxBytes);
    else if (child.name == "PackageSign")
      out_.package_sign = std::string(child.text);
  }

 private:
  Descriptor& out_;
};

class InstalledVisitor : public market::ElementVisitor {
 public:
  explicit InstalledVisitor(Installed& out) : out_(out) {}
  void OnChild(int /*index*/, const market::XmlChild& child) override {
    if (child.name == "Ver")
      out_.cur_ver = market::CutVersion(child.text);
    else if (child.name == "SoftPath")
      out_.soft_path = std::string(child.text);
  }

 private:
  Installed& out_;
};

// Sets the text of every child of that name; false when there is none.
bool SetChildTexts(const platform::xml::Node& parent, std::string_view name, std::string_view text) {
  bool found = false;
  for (platform::xml::Node n = parent.first_child(); n; n = n.next_sibling()) {
    if (!n.is_element() || n.name() != name) continue;
    n.set_text(text);
    found = true;
  }
  return found;
}

}  // namespace

Descriptor ReadDescriptor(const std::filesystem::path& file) {
  Descriptor d;
  DescriptorVisitor visitor(d);
  market::WalkXmlFile(file, market::kModeUpdateInfo, visitor);
  return d;
}

Descriptor ReadDescriptor(const platform::xml::Document& document) {
  Descriptor d;
  DescriptorVisitor visitor(d);
  market::WalkXmlDocument(document, market::kModeUpdateInfo, visitor);
  return d;
}

Installed ReadInstalled(const std::filesystem::path& file) {
  Installed i;
  InstalledVisitor visitor(i);
  market::WalkXmlFile(file, market::kModeGeneral, visitor);
  return i;
}

bool WriteInstalledVersion(const std::filesystem::path& file, std::string_view version, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    auto fresh = platform::xml::Document::create();
    fresh.create_root(market::kConfigRoot)
        .append_element(market::kConfigGeneral)
        .append_element("Ver")
        .set_text(version);
    return fresh.save(file, error);
  }
  auto document = platform::xml::Document::load(file, error);
  if (!document) return false;
  platform::xml::Node general = document->select_first(market::kModeGeneral.xpath);
  if (!general) general = document->root().append_element(market::kConfigGeneral);
  if (!SetChildTexts(general, "Ver", version)) general.append_element("Ver").set_text(version);
  return document->save(file, error);
}

}  // namespace morvask
