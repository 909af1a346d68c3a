/*
 * Reads the update descriptor and the installed config by walking the file's children with a
 * visitor. The visitor copies the wanted children into a plain struct. The walk mode picks the
 * layout to read. Unnamed children are ignored, and a file that fails to load yields a struct with
 * every field empty.
 */
#include "updater/logic/config_xml.h"

#include "client/market/reader_mode.h"
#include "client/market/version_text.h"
#include "client/market/xml_walk.h"
#include "platform/text/gbk.h"
#include "platform/xml/document.h"

namespace morvask {
namespace {

namespace market = tolvane::market;

class DescriptorVisitor : public market::ElementVisitor {
 public:
  explicit DescriptorVisitor(Descriptor& out) : out_(out) {}
  void OnChild(int /*index*/, const market::XmlChild& child) override {
    // Names are compared exactly as the files spell them, including "Downdload" and "UpdataText".
    // Each match overwrites its field, so a repeated child leaves the last one read.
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

}  // namespace

Descriptor ReadDescriptor(const std::filesystem::path& file) {
  Descriptor d;
  DescriptorVisitor visitor(d);
  // Both overloads use the same visitor and mode, so a file and a loaded document fill a
  // Descriptor identically.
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

}  // namespace morvask
