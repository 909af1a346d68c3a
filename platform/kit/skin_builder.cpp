/*
 * Builds a control tree from skin XML: build() resolves a file inside the skin folder and loads it
 * with a size cap, build_from_text() parses a string, and both hand the document to
 * build_document(). A root "Window" element supplies window settings, fonts and per-tag default
 * attributes, and its first element that builds becomes the root control; any other root element
 * is built directly. TreeBuilder makes each element's control from the built-in tags or the
 * callback, applies defaults and then the element's own attributes, and recurses into containers.
 * Each call resets skin_ and error_, and a null result leaves the reason in error_.
 */
#include "platform/kit/skin_builder.h"

#include <map>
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
#include "platform/xml/document.h"

namespace platform::kit {

namespace {

// The cap is handed to Document::load as the largest file it will read, 8 MiB.
constexpr std::size_t kMaxSkinBytes = 8 * 1024 * 1024;
// Entity references stay as written ("&name;"), never expanded; the XML
// layer refuses every external resource.
constexpr platform::xml::ParseOptions kSkinParsing{.keep_entity_references = true};

// A missing attribute reads as an empty string, which the parse helpers then receive.
std::string attr(const platform::xml::Node& n, const char* name) { return n.attribute(name).value_or(""); }

class TreeBuilder {
 public:
  TreeBuilder(BuilderCallback* cb) : callback_(cb) {}

  // Built-in tags are tried first, so the callback can't replace them; a tag neither knows drops
  // the element together with its whole subtree.
  std::unique_ptr<Control> build(const platform::xml::Node& node) {
    const std::string tag = node.name();
    std::unique_ptr<Control> control = make_builtin_control(tag);
    if (!control && callback_ != nullptr) control = callback_->create_control(tag);
    if (!control) return nullptr;
    // Defaults go first so the element's own attributes override them.
    if (auto it = defaults_.find(tag); it != defaults_.end()) {
      control->apply_attribute_list(it->second);
    }
    for (const auto& [name, value] : node.attributes()) control->set_attribute(name, value);
    // Text and comment nodes are skipped, as are children that fail to build; the rest are added
    // in document order.
    if (Container* c = control->as_container()) {
      for (const auto& child : node.children()) {
        if (!child.is_element()) continue;
        if (auto built = build(child)) c->add(std::move(built));
      }
    }
    return control;
  }

  // Filled from Default elements as build_document meets them; only those placed before the root
  // control take effect, because the root builds as soon as it is reached.
  std::map<std::string, std::string> defaults_;

 private:
  BuilderCallback* callback_;
};

}  // namespace

// Tags match exactly and case-sensitively; three tag names all give a BrowserPane.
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
  // Resetting first means a failed build leaves no skin or error from an earlier call.
  skin_ = WindowSkin{};
  error_.clear();
  source_ = std::string(skin_file);
  std::filesystem::path folder = skin_folder();
  // A name that does not resolve inside the skin folder is refused here.
  auto path = resolve_in_skin_folder(folder, skin_file);
  if (!path) {
    error_ = "skin file name refused (outside the skin folder): " + source_;
    return nullptr;
  }
  std::error_code ec;
  // The error_code form reports failures as "not found" instead of throwing.
  if (!std::filesystem::is_regular_file(*path, ec)) {
    error_ = "skin file not found: " + path->string();
    return nullptr;
  }
  // The XML layer reads the file itself and parses it from memory; it
  // refuses every resource libxml2 would open on its own.
  std::string why;
  auto doc = platform::xml::Document::load(*path, &why, kMaxSkinBytes, kSkinParsing);
  if (!doc) {
    error_ = "skin file can't be loaded: " + why;
    return nullptr;
  }
  auto root = build_document(*doc, callback, manager);
  // The skin file is recorded on the manager only after a root is built; build_from_text records
  // none.
  if (root && manager != nullptr) manager->set_skin_file(skin_file);
  return root;
}

std::unique_ptr<Control> SkinBuilder::build_from_text(std::string_view xml, BuilderCallback* callback,
                                                      PaintManager* manager) {
  skin_ = WindowSkin{};
  error_.clear();
  source_ = "(text)";
  std::string why;
  auto doc = platform::xml::Document::parse(xml, source_, &why, kSkinParsing);
  if (!doc) {
    error_ = "skin text can't be parsed: " + why;
    return nullptr;
  }
  return build_document(*doc, callback, manager);
}

std::unique_ptr<Control> SkinBuilder::build_document(const platform::xml::Document& doc,
                                                     BuilderCallback* callback, PaintManager* manager) {
  const platform::xml::Node top = doc.root();
  if (!top) {
    error_ = source_ + ": no root element";
    return nullptr;
  }
  TreeBuilder tree(callback);
  std::unique_ptr<Control> root;
  if (top.name() == "Window") {
    // A missing or unparsable attribute leaves the skin's value unchanged.
    if (auto s = parse_size_value(attr(top, "size"))) skin_.size = *s;
    if (auto r = parse_rect_value(attr(top, "caption"))) skin_.caption = *r;
    if (auto s = parse_size_value(attr(top, "roundcorner"))) skin_.round_corner = *s;
    if (auto s = parse_size_value(attr(top, "mininfo"))) skin_.min_size = *s;
    if (auto s = parse_size_value(attr(top, "maxinfo"))) skin_.max_size = *s;
    int font_count = 0;
    for (const auto& n : top.children()) {
      if (!n.is_element()) continue;
      const std::string tag = n.name();
      if (tag == "Font") {
        FontSpec f;
        f.face = attr(n, "name");
        if (auto v = parse_int_value(attr(n, "size"))) f.size = *v;
        f.bold = parse_bool_value(attr(n, "bold")).value_or(false);
        f.underline = parse_bool_value(attr(n, "underline")).value_or(false);
        f.italic = parse_bool_value(attr(n, "italic")).value_or(false);
        f.is_default = parse_bool_value(attr(n, "default")).value_or(false);
        // A Font without a numeric id takes the count of Font elements seen so far: after "Font
        // id=5", a Font without an id gets 1.
        int id = font_count;
        if (auto v = n.attribute("id")) {
          if (auto parsed = parse_int_value(*v)) id = *parsed;
        }
        skin_.fonts[id] = f;
        ++font_count;
      } else if (tag == "Default") {
        tree.defaults_[attr(n, "name")] = attr(n, "value");
      } else if (tag == "Image" || tag == "Include") {
        // Image and Include elements are skipped here.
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
  // The manager receives the window skin only when a root control was built.
  if (manager != nullptr) manager->set_window_skin(skin_);
  return root;
}

}  // namespace platform::kit
