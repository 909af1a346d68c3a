#include "platform/html/bounded_markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <vector>

#include "platform/html/page_limits.h"
#include "platform/text/line_breaks.h"
#include "platform/text/utf8_sequence.h"

namespace platform::html {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The code point at `at` (0 for a byte that starts no valid sequence), and
// `at` moved past it.
char32_t next_character(std::string_view s, std::size_t& at) {
  const auto seq = platform::text::detail::utf8_sequence_at(s, at);
  if (seq.kind != platform::text::detail::SequenceKind::valid) {
    ++at;
    return 0;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(s.data() + at);
  at += seq.length;
  switch (seq.length) {
    case 1:
      return b[0];
    case 2:
      return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
    case 3:
      return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
    default:
      return (b[0] & 0x07u) << 18 | (b[1] & 0x3Fu) << 12 | (b[2] & 0x3Fu) << 6 | (b[3] & 0x3Fu);
  }
}

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_void(std::string_view name) {
  return one_of(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                       "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Start tags that end an open paragraph.
bool closes_paragraph(std::string_view name) {
  return one_of(
      name, {"address", "article",  "aside",      "blockquote", "center", "details", "dialog", "dir", "div",
             "dl",      "fieldset", "figcaption", "figure",     "footer", "form",    "h1",     "h2",  "h3",
             "h4",      "h5",       "h6",         "header",     "hr",     "main",    "menu",   "nav", "ol",
             "p",       "pre",      "section",    "table",      "ul",     "li",      "dd",     "dt"});
}

// Elements whose content is text up to their end tag.
bool is_raw_text(std::string_view name) {
  return one_of(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

struct Attribute {
  std::string name;
  std::string value;
  bool has_value = false;
};

struct Tag {
  std::string name;
  std::vector<Attribute> attributes;
  bool end = false;
  bool self_closing = false;  // written "<x/>"
  std::size_t next = 0;       // offset after the tag's '>'
};

// The tag at `at` (a '<' followed by a letter, or "</" and a letter); its
// `next` is 0 when the markup ends inside it.
Tag read_tag(std::string_view s, std::size_t at) {
  Tag tag;
  std::size_t p = at + 1;
  if (s[p] == '/') {
    tag.end = true;
    ++p;
  }
  while (p < s.size() && !is_space(s[p]) && s[p] != '/' && s[p] != '>') tag.name += lower(s[p++]);
  for (;;) {
    while (p < s.size() && (is_space(s[p]) || s[p] == '/')) ++p;
    if (p >= s.size()) return {};
    if (s[p] == '>') {
      tag.self_closing = s[p - 1] == '/';
      break;
    }
    Attribute a;
    do a.name += lower(s[p++]);
    while (p < s.size() && !is_space(s[p]) && s[p] != '/' && s[p] != '>' && s[p] != '=');
    while (p < s.size() && is_space(s[p])) ++p;
    if (p < s.size() && s[p] == '=') {
      ++p;
      while (p < s.size() && is_space(s[p])) ++p;
      if (p >= s.size()) return {};
      a.has_value = true;
      if (s[p] == '"' || s[p] == '\'') {
        const std::size_t close = s.find(s[p], p + 1);
        if (close == std::string_view::npos) return {};
        a.value = s.substr(p + 1, close - p - 1);
        p = close + 1;
      } else {
        while (p < s.size() && !is_space(s[p]) && s[p] != '>') a.value += s[p++];
      }
    }
    tag.attributes.push_back(std::move(a));
  }
  tag.next = p + 1;
  return tag;
}

// A span attribute as browsers read it: leading digits, clamped to
// [1, most]; junk or nothing reads as 1.
int span_value(std::string_view value, int most) {
  while (!value.empty() && is_space(value.front())) value.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
  if (digits == 0) return 1;
  if (digits > 9) return most;
  int n = 0;
  std::from_chars(value.data(), value.data() + digits, n);
  return std::clamp(n, 1, most);
}

// Character references stay as the page wrote them (the parser reads them
// the same way in either quoting); only the quote needs one.
void append_quoted(std::string& out, std::string_view value) {
  for (char c : value) {
    if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
}

bool plain_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return is_alpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
  });
}

std::string write_tag(const Tag& tag, bool self_closed) {
  std::string out = "<" + tag.name;
  for (const Attribute& a : tag.attributes) {
    if (!plain_name(a.name)) continue;
    out += ' ' + a.name;
    if (a.has_value) {
      out += "=\"";
      append_quoted(out, a.value);
      out += '"';
    }
  }
  return out + (self_closed ? "/>" : ">");
}

class Bounder {
 public:
  explicit Bounder(std::string_view in) : in_(in) {}

  BoundedMarkup run() {
    std::size_t pos = 0;
    while (pos < in_.size() && !full_) {
      const std::size_t lt = in_.find('<', pos);
      text(in_.substr(pos, (lt == std::string_view::npos ? in_.size() : lt) - pos));
      if (lt == std::string_view::npos) break;
      pos = markup(lt);
    }
    while (!open_.empty()) pop();
    return {std::move(out_), std::move(cut_)};
  }

 private:
  struct Open {
    std::string name;
    bool emitted;
  };
  struct Table {
    std::size_t rows = 0, width = 0, max_width = 0;
  };

  void limit(std::string what) {
    if (cut_.empty()) cut_ = std::move(what);
  }

  bool room(std::size_t bytes) {
    if (out_.size() + bytes <= kMaxMarkupBytes) return true;
    limit("the page is larger than " + std::to_string(kMaxMarkupBytes >> 10) + " KB");
    full_ = true;
    return false;
  }

  void emit(std::string_view s) {
    if (room(s.size())) out_ += s;
  }

  void text(std::string_view s) {
    if (s.empty() || skipping()) return;
    // The page library lays out each ideograph on its own and may start a
    // line with the closing punctuation after it: the two are kept in one
    // box.
    std::size_t from = 0;
    for (std::size_t at = 0; at < s.size();) {
      const std::size_t ideograph = at;
      const char32_t c = next_character(s, at);
      if (c < 0x4E00 || c > 0x9FCC) continue;
      std::size_t end = at;
      for (std::size_t p = at; p < s.size();) {
        if (!platform::text::no_break_before(next_character(s, p))) break;
        end = p;
      }
      if (end == at) continue;
      emit(s.substr(from, ideograph - from));
      emit("<span style=\"display:inline-block;text-indent:0\">");
      emit(s.substr(ideograph, end - ideograph));
      emit("</span>");
      from = at = end;
    }
    emit(s.substr(from));
  }

  bool skipping() const { return skip_below_ != kNone; }

  // Offset after the markup at `lt`.
  std::size_t markup(std::size_t lt) {
    const std::string_view rest = in_.substr(lt);
    if (rest.starts_with("<!--")) {
      const std::size_t end = in_.find("-->", lt + 4);
      return end == std::string_view::npos ? in_.size() : end + 3;
    }
    if (rest.starts_with("<!") || rest.starts_with("<?")) {
      const std::size_t end = in_.find('>', lt);
      if (end == std::string_view::npos) return in_.size();
      if (lt == 0 || out_.empty()) emit(in_.substr(lt, end + 1 - lt));  // a doctype stays
      return end + 1;
    }
    const bool end_tag = rest.size() > 2 && rest[1] == '/' && is_alpha(rest[2]);
    if (!end_tag && !(rest.size() > 1 && is_alpha(rest[1]))) {
      text("<");
      return lt + 1;
    }
    Tag tag = read_tag(in_, lt);
    if (tag.next == 0) return in_.size();  // the markup ends inside a tag
    if (tag.end) {
      end(tag.name);
      return tag.next;
    }
    return start(std::move(tag));
  }

  std::size_t start(Tag tag) {
    const std::string& name = tag.name;
    if (!plain_name(name)) return tag.next;
    implied_ends(name);
    if (name == "script") return after_raw_text(name, tag.next, false);
    const bool was_skipping = skipping();
    bool take = !was_skipping;
    if (take && open_.size() >= kMaxDepth) {
      limit("elements nest deeper than " + std::to_string(kMaxDepth));
      take = false;
    }
    if (take && elements_ >= kMaxElements) {
      limit("the page has more than " + std::to_string(kMaxElements) + " elements");
      take = false;
    }
    if (take && (name == "td" || name == "th") && !cell(tag)) take = false;
    if (take && name == "tr" && !tables_.empty()) {
      Table& t = tables_.back();
      ++t.rows;
      t.width = 0;
      if (!add_cells(t.max_width)) take = false;
    }
    const bool self_closed = tag.self_closing && foreign_ > 0;
    if (take) {
      emit(write_tag(tag, self_closed));
      ++elements_;
    }
    if (is_raw_text(name)) {
      // Its text is kept only with the element.
      const std::size_t next = after_raw_text(name, tag.next, take);
      if (take) emit("</" + name + ">");
      return next;
    }
    // Inside svg and math a self-closing element has no content.
    if (is_void(name) || self_closed) return tag.next;
    if (name == "svg" || name == "math") ++foreign_;
    if (take && name == "table") tables_.emplace_back();
    open_.push_back({name, take});
    ++open_count_[name];
    return tag.next;
  }

  // A cell: its spans clamped, counted into its table; false when the
  // page's cell budget is spent (the rest of the table is left out).
  bool cell(Tag& tag) {
    std::size_t span = 1;
    for (Attribute& a : tag.attributes) {
      if (a.name == "colspan") {
        span = static_cast<std::size_t>(span_value(a.value, kMaxColspan));
        a.value = std::to_string(span);
        a.has_value = true;
      } else if (a.name == "rowspan") {
        a.value = std::to_string(span_value(a.value, kMaxRowspan));
        a.has_value = true;
      }
    }
    if (tables_.empty()) return true;
    Table& t = tables_.back();
    if (t.rows == 0) {
      t.rows = 1;
      if (!add_cells(t.max_width)) return false;
    }
    t.width += span;
    if (t.width > t.max_width) {
      const std::size_t grown = t.width - t.max_width;
      t.max_width = t.width;
      return add_cells(grown * t.rows);
    }
    return true;
  }

  bool add_cells(std::size_t n) {
    cells_ += n;
    if (cells_ <= kMaxTableCells) return true;
    limit("the page's tables have more than " + std::to_string(kMaxTableCells) + " cells");
    // Everything up to the end of the innermost open table is left out.
    for (std::size_t i = open_.size(); i-- > 0;)
      if (open_[i].name == "table") {
        skip_below_ = std::min(skip_below_, i);
        break;
      }
    return false;
  }

  // Offset after the end tag of a raw-text element; its text is emitted
  // when `keep`.
  std::size_t after_raw_text(const std::string& name, std::size_t from, bool keep) {
    std::size_t at = from;
    for (;;) {
      at = in_.find("</", at);
      if (at == std::string_view::npos) {
        if (keep) emit(in_.substr(from));
        return in_.size();
      }
      std::size_t p = at + 2, k = 0;
      while (k < name.size() && p < in_.size() && lower(in_[p]) == name[k]) ++p, ++k;
      if (k == name.size() && (p >= in_.size() || is_space(in_[p]) || in_[p] == '>' || in_[p] == '/')) break;
      at += 2;
    }
    if (keep) emit(in_.substr(from, at - from));
    const std::size_t close = in_.find('>', at);
    return close == std::string_view::npos ? in_.size() : close + 1;
  }

  // Pops open elements down to the first named one, stopping at a
  // boundary; nothing when none is open above it.
  void close_to(std::initializer_list<std::string_view> names,
                std::initializer_list<std::string_view> stops) {
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (one_of(open_[i].name, names)) {
        while (open_.size() > i) pop();
        return;
      }
      if (one_of(open_[i].name, stops)) return;
    }
  }

  void implied_ends(const std::string& name) {
    if (closes_paragraph(name) && !open_.empty() && open_.back().name == "p") pop();
    if (name == "li") close_to({"li"}, {"ul", "ol", "table"});
    if (name == "dd" || name == "dt") close_to({"dd", "dt"}, {"dl", "table"});
    if (name == "td" || name == "th") close_to({"td", "th"}, {"tr", "table"});
    if (name == "tr") close_to({"tr"}, {"table"});
    if (name == "tbody" || name == "thead" || name == "tfoot")
      close_to({"tbody", "thead", "tfoot"}, {"table"});
    if (name == "option" && !open_.empty() && open_.back().name == "option") pop();
  }

  void end(const std::string& name) {
    const auto it = open_count_.find(name);
    if (it == open_count_.end() || it->second == 0) return;  // nothing open to end
    while (!open_.empty()) {
      const bool last = open_.back().name == name;
      pop();
      if (last) return;
    }
  }

  void pop() {
    Open& o = open_.back();
    if (o.emitted) {
      if (o.name == "table" && !tables_.empty()) tables_.pop_back();
      out_ += "</" + o.name + ">";  // ends are written even past the byte limit, to close the tree
    }
    if (o.name == "svg" || o.name == "math") --foreign_;
    --open_count_[o.name];
    open_.pop_back();
    if (open_.size() == skip_below_) skip_below_ = kNone;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::string_view in_;
  std::string out_, cut_;
  std::vector<Open> open_;
  std::map<std::string, std::size_t, std::less<>> open_count_;
  std::vector<Table> tables_;
  std::size_t elements_ = 0, cells_ = 0, foreign_ = 0;
  std::size_t skip_below_ = kNone;  // while set, markup inside open_[skip_below_] is left out
  bool full_ = false;
};

}  // namespace

BoundedMarkup bound_markup(std::string_view html) { return Bounder(html).run(); }

}  // namespace platform::html
