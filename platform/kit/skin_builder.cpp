#include "platform/kit/skin_builder.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/kit/browser_pane.h"
#include "platform/kit/combo.h"
#include "platform/kit/container.h"
#include "platform/kit/edit.h"
#include "platform/kit/label.h"
#include "platform/kit/list.h"
#include "platform/kit/markup.h"
#include "platform/kit/option.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/progress.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/skin_folder.h"

namespace platform::kit {

namespace {

constexpr std::size_t kMaxSkinBytes = 8 * 1024 * 1024;
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;

void init_xml_once() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

struct DocGuard {
  xmlDocPtr doc;
  ~DocGuard() {
    if (doc != nullptr) xmlFreeDoc(doc);
  }
};

std::string_view node_name(xmlNodePtr n) { return reinterpret_cast<const char*>(n->name); }

// The attribute's text; an entity reference stays as written ("&name;"),
// never expanded.
std::string attr_value(xmlAttrPtr a) {
  std::string out;
  for (xmlNodePtr n = a->children; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE && n->content != nullptr) {
      out += reinterpret_cast<const char*>(n->content);
    } else if (n->type == XML_ENTITY_REF_NODE && n->name != nullptr) {
      out += '&';
      out += reinterpret_cast<const char*>(n->name);
      out += ';';
    }
  }
  return out;
}

std::string attr(xmlNodePtr n, const char* name) {
  for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next) {
    if (std::string_view(reinterpret_cast<const char*>(a->name)) == name) return attr_value(a);
  }
  return {};
}

bool has_attr(xmlNodePtr n, const char* name) {
  for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next) {
    if (std::string_view(reinterpret_cast<const char*>(a->name)) == name) return true;
  }
  return false;
}

std::string last_xml_error(const std::string& where) {
  const xmlError* e = xmlGetLastError();
  std::string what = e != nullptr && e->message != nullptr ? e->message : "not well-formed";
  while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
  if (e != nullptr && e->line > 0) return where + ":" + std::to_string(e->line) + ": " + what;
  return where + ": " + what;
}

class TreeBuilder {
 public:
  TreeBuilder(BuilderCallback* cb) : callback_(cb) {}

  std::unique_ptr<Control> build(xmlNodePtr node) {
    std::string_view tag = node_name(node);
    std::unique_ptr<Control> control = make_builtin_control(tag);
    if (!control && callback_ != nullptr) control = callback_->create_control(tag);
    if (!control) return nullptr;
    if (auto it = defaults_.find(std::string(tag)); it != defaults_.end()) {
      control->apply_attribute_list(it->second);
    }
    for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
      control->set_attribute(reinterpret_cast<const char*>(a->name), attr_value(a));
    }
    if (Container* c = control->as_container()) {
      for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (auto built = build(child)) c->add(std::move(built));
      }
    }
    return control;
  }

  std::map<std::string, std::string> defaults_;

 private:
  BuilderCallback* callback_;
};

}  // namespace

std::unique_ptr<Control> make_builtin_control(std::string_view tag) {
  if (tag == "Control") return std::make_unique<Control>();
  if (tag == "Container") return std::make_unique<Container>();
  if (tag == "VerticalLayout") return std::make_unique<VerticalLayout>();
  if (tag == "HorizontalLayout") return std::make_unique<HorizontalLayout>();
  if (tag == "TabLayout") return std::make_unique<TabLayout>();
  if (tag == "Label") return std::make_unique<Label>();
  if (tag == "Text") return std::make_unique<Text>();
  if (tag == "Button") return std::make_unique<Button>();
  if (tag == "Option") return std::make_unique<Option>();
  if (tag == "CheckBox") return std::make_unique<CheckBox>();
  if (tag == "Edit") return std::make_unique<Edit>();
  if (tag == "Combo") return std::make_unique<Combo>();
  if (tag == "List") return std::make_unique<List>();
  if (tag == "ListLabelElement") return std::make_unique<ListLabelElement>();
  if (tag == "ListContainerElement") return std::make_unique<ListContainerElement>();
  if (tag == "RichEdit") return std::make_unique<RichEdit>();
  if (tag == "Progress") return std::make_unique<Progress>();
  if (tag == "ActiveX" || tag == "WebBrowser" || tag == "Browser") return std::make_unique<BrowserPane>();
  return nullptr;
}

std::unique_ptr<Control> SkinBuilder::build(std::string_view skin_file, BuilderCallback* callback,
                                            PaintManager* manager) {
  skin_ = WindowSkin{};
  error_.clear();
  source_ = std::string(skin_file);
  std::filesystem::path folder = skin_folder();
  auto path = resolve_in_skin_folder(folder, skin_file);
  if (!path) {
    error_ = "skin file name refused (outside the skin folder): " + source_;
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    error_ = "skin file not found: " + path->string();
    return nullptr;
  }
  // The file is read here and parsed from memory: the process may refuse
  // every resource libxml2 would open itself, the document included.
  std::string bytes;
  {
    std::ifstream in(*path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      error_ = "skin file can't be read: " + path->string();
      return nullptr;
    }
  }
  if (bytes.size() > kMaxSkinBytes) {
    error_ = "skin file too large: " + path->string();
    return nullptr;
  }
  init_xml_once();
  xmlResetLastError();
  DocGuard doc{xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), path->c_str(), nullptr, kParseOptions)};
  if (doc.doc == nullptr) {
    error_ = "skin file can't be parsed: " + last_xml_error(path->string());
    return nullptr;
  }
  auto root = build_document(doc.doc, callback, manager);
  if (root && manager != nullptr) manager->set_skin_file(skin_file);
  return root;
}

std::unique_ptr<Control> SkinBuilder::build_from_text(std::string_view xml, BuilderCallback* callback,
                                                      PaintManager* manager) {
  skin_ = WindowSkin{};
  error_.clear();
  source_ = "(text)";
  init_xml_once();
  xmlResetLastError();
  DocGuard doc{xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "skin.xml", nullptr, kParseOptions)};
  if (doc.doc == nullptr) {
    error_ = "skin text can't be parsed: " + last_xml_error(source_);
    return nullptr;
  }
  return build_document(doc.doc, callback, manager);
}

std::unique_ptr<Control> SkinBuilder::build_document(void* raw_doc, BuilderCallback* callback,
                                                     PaintManager* manager) {
  xmlNodePtr top = xmlDocGetRootElement(static_cast<xmlDocPtr>(raw_doc));
  if (top == nullptr) {
    error_ = source_ + ": no root element";
    return nullptr;
  }
  TreeBuilder tree(callback);
  std::unique_ptr<Control> root;
  if (node_name(top) == "Window") {
    if (auto s = parse_size_value(attr(top, "size"))) skin_.size = *s;
    if (auto r = parse_rect_value(attr(top, "caption"))) skin_.caption = *r;
    if (auto s = parse_size_value(attr(top, "roundcorner"))) skin_.round_corner = *s;
    if (auto s = parse_size_value(attr(top, "mininfo"))) skin_.min_size = *s;
    if (auto s = parse_size_value(attr(top, "maxinfo"))) skin_.max_size = *s;
    int font_count = 0;
    for (xmlNodePtr n = top->children; n != nullptr; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      std::string_view tag = node_name(n);
      if (tag == "Font") {
        FontSpec f;
        f.face = attr(n, "name");
        if (auto v = parse_int_value(attr(n, "size"))) f.size = *v;
        f.bold = parse_bool_value(attr(n, "bold")).value_or(false);
        f.underline = parse_bool_value(attr(n, "underline")).value_or(false);
        f.italic = parse_bool_value(attr(n, "italic")).value_or(false);
        f.is_default = parse_bool_value(attr(n, "default")).value_or(false);
        int id = font_count;
        if (has_attr(n, "id")) {
          if (auto v = parse_int_value(attr(n, "id"))) id = *v;
        }
        skin_.fonts[id] = f;
        ++font_count;
      } else if (tag == "Default") {
        tree.defaults_[attr(n, "name")] = attr(n, "value");
      } else if (tag == "Image" || tag == "Include") {
        continue;
      } else if (!root) {
        root = tree.build(n);
      }
    }
  } else {
    root = tree.build(top);
  }
  if (!root) {
    error_ = source_ + ": no control to build";
    return nullptr;
  }
  if (manager != nullptr) manager->set_window_skin(skin_);
  return root;
}

}  // namespace platform::kit
