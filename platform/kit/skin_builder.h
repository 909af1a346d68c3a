// The skin builder: reads a skin file of the skin folder (XML with its
// declared encoding, e.g. gb2312/GBK or UTF-8) and builds the control tree.
//
// File layout:
//   <Window size="w,h" caption="l,t,r,b" roundcorner="w,h" mininfo="w,h"
//           maxinfo="w,h">
//     <Font id="0" name="宋体" size="12" bold="true" underline="false"
//           italic="false" default="true"/>
//     <Default name="Button" value="height=&quot;20&quot;"/>   (attributes
//           applied to every element of that tag before its own)
//     <VerticalLayout ...> ... </VerticalLayout>  (the first control element
//           is the root; a file may also start directly with a control)
//   </Window>
// Control tags and the class each reports: Control (ControlUI), Container
// (ContainerUI), VerticalLayout, HorizontalLayout, TabLayout, Label (LabelUI),
// Text (TextUI), Button (ButtonUI), Option (OptionUI), CheckBox (CheckBoxUI),
// Edit (EditUI), Combo (ComboUI), List (ListUI), ListLabelElement,
// ListContainerElement, RichEdit (RichEditUI), Progress (ProgressUI), ActiveX /
// WebBrowser / Browser (WebBrowserUI).
// Attributes of every control: name, text, tooltip, userdata, visible,
// enabled, mouse, keyboard (or focus; false = never takes the focus), menu,
// showhtml, float, pos (l,t,r,b; also gives the fixed size), width, height,
// minwidth, maxwidth, minheight, maxheight, padding (outer margin l,t,r,b),
// textpadding, textcolor, disabledtextcolor, bkcolor, bkcolor2, bkcolor3,
// bordersize, bordercolor, borderround (w,h), font (index), and any *image
// (bkimage, normalimage, hotimage, pushedimage, selectedimage,
// disabledimage...: "file='x.png' source='l,t,r,b'" or "x.png").
// Text layout of every control: align, valign, multiline (or wordbreak),
// singleline, endellipsis (text_format.h).
// Containers: inset, childpadding, vscrollbar. TabLayout: selectedid.
// Button: default, cancel (what Enter / Escape press). Option: group,
// selected. Edit: maxchar (GBK bytes), password, readonly, number.
// Combo: itemtextpadding, dropboxsize. List elements: selected. RichEdit:
// readonly, multiline, wantreturn, autourl, maxchar. Progress: min, max,
// value. Browser: browser="false" for a pane without a browser.
// A line break inside an attribute is written "&#10;" (XML turns a literal
// one into a blank).
// Any other tag goes to the builder callback; when it makes no control the
// element and its children are skipped. Children of a container-made
// element are built into it; children of other controls are ignored.
// Image and Include elements under Window are ignored.
//
// Window-level values and fonts reach the paint manager only when one is
// given; a nested skin built without one has none of them. A missing or
// malformed file (or one naming no control) gives no tree: build() answers
// nullptr and error() says what failed where; the caller decides.
// XML is read through platform/xml from memory: network access off, no DTD
// loading, no entity substitution (a reference reads as written, "&name;").
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kit/control.h"
#include "platform/kit/window_skin.h"

namespace platform::xml {
class Document;
}

namespace platform::kit {

class PaintManager;

class BuilderCallback {
 public:
  virtual ~BuilderCallback() = default;
  // A control for a custom tag, or nullptr.
  virtual std::unique_ptr<Control> create_control(std::string_view tag) = 0;
};

class SkinBuilder {
 public:
  // Builds the skin file (a name inside the skin folder, e.g. "login.xml").
  std::unique_ptr<Control> build(std::string_view skin_file, BuilderCallback* callback = nullptr,
                                 PaintManager* manager = nullptr);
  // The same from XML text (tests, generated skins).
  std::unique_ptr<Control> build_from_text(std::string_view xml, BuilderCallback* callback = nullptr,
                                           PaintManager* manager = nullptr);

  const WindowSkin& window_skin() const { return skin_; }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<Control> build_document(const platform::xml::Document& doc, BuilderCallback* callback,
                                          PaintManager* manager);

  WindowSkin skin_;
  std::string error_;
  std::string source_;
};

// A control for a built-in tag name, nullptr for an unknown one.
std::unique_ptr<Control> make_builtin_control(std::string_view tag);

}  // namespace platform::kit
