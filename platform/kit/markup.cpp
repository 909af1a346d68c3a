/*
 * Turns skin markup into plain text plus styled runs, gaps and images. Tags in <...> or {...} push
 * or pop style stacks (bold count, colour, font, link, paragraph spacing) or insert breaks, gaps
 * and images. Anything that is not a known, well-formed tag stays literal text. Each appended
 * piece either extends the last run, when the style and position match, or opens a new one.
 */
#include "platform/kit/markup.h"

#include <cctype>
#include <vector>

namespace platform::kit {

std::optional<std::filesystem::path> resolve_in_skin_folder(const std::filesystem::path& folder,
                                                            std::string_view file) {
  std::string name(file);
  for (char& c : name) {
    // Backslashes become slashes so the rooted, drive-letter and ".." checks treat both separators
    // alike.
    if (c == '\\') c = '/';
  }
  if (name.empty() || name.front() == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  std::filesystem::path rel(name);
  if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  for (const auto& part : rel) {
    // Any ".." component is refused, even one that normalising would cancel, such as "a/../b".
    if (part == "..") return std::nullopt;
  }
  return folder / rel.lexically_normal();
}

MarkupStyle MarkupText::style_at(std::size_t pos) const {
  for (const MarkupRun& r : runs) {
    // Runs are searched in order; a position outside every run gets the default style.
    if (pos >= r.begin && pos < r.end) return r.style;
  }
  return MarkupStyle{};
}

namespace {

std::vector<std::string> split_words(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t b = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > b) out.emplace_back(s.substr(b, i - b));
  }
  return out;
}

class Parser {
 public:
  Parser(std::string_view text, const std::filesystem::path& folder) : text_(text), folder_(folder) {}

  MarkupText run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      char c = text_[i];
      if (c == '<' || c == '{') {
        char close = c == '<' ? '>' : '}';
        std::size_t end = find_tag_end(i + 1, c, close);
        // A malformed or unknown tag falls through: only its opening character is emitted, then
        // scanning resumes at the next character, so the tag body shows literally.
        if (end != std::string_view::npos && apply_tag(text_.substr(i + 1, end - i - 1))) {
          i = end + 1;
          continue;
        }
      }
      put_text(text_.substr(i, 1));
      ++i;
    }
    return std::move(out_);
  }

 private:
  // Position of the closing character, npos when the tag is cut or another
  // opening character comes first.
  std::size_t find_tag_end(std::size_t from, char open, char close) const {
    for (std::size_t k = from; k < text_.size(); ++k) {
      if (text_[k] == close) return k;
      // A second opening character before the close means the first is not a tag: "<<b>" gives a
      // literal "<" followed by bold.
      if (text_[k] == open) return std::string_view::npos;
    }
    return std::string_view::npos;
  }

  MarkupStyle style() const {
    MarkupStyle s;
    s.bold = bold_ > 0;
    if (!colors_.empty()) s.color = colors_.back();
    if (!fonts_.empty()) s.font = fonts_.back();
    if (!links_.empty()) {
      s.link = true;
      s.link_target = links_.back();
    }
    if (!paragraphs_.empty()) s.paragraph_spacing = paragraphs_.back();
    return s;
  }

  void line_break_if_needed() {
    if (!out_.plain.empty() && out_.plain.back() != '\n') put_text("\n");
  }

  void put_text(std::string_view s) {
    // A break deferred by </p> is written only when more content follows, so closing a paragraph
    // at the end adds no trailing newline.
    if (pending_break_) {
      pending_break_ = false;
      line_break_if_needed();
    }
    std::size_t begin = out_.plain.size();
    out_.plain.append(s);
    MarkupStyle st = style();
    // Adjacent text in an equal style merges; "ab" in one style becomes the single run [0,2).
    if (!out_.runs.empty() && out_.runs.back().end == begin && out_.runs.back().style == st) {
      out_.runs.back().end = out_.plain.size();
    } else {
      out_.runs.push_back(MarkupRun{begin, out_.plain.size(), st});
    }
  }

  static std::optional<int> number(const std::string& s) {
    auto v = parse_int_value(s);
    if (!v || *v < 0) return std::nullopt;
    return v;
  }

  bool apply_tag(std::string_view inner) {
    auto words = split_words(inner);
    if (words.empty()) return false;
    const std::string& name = words[0];
    std::size_t args = words.size() - 1;
    if (name == "b" && args == 0) {
      // Bold is a counter, so nested <b> tags need as many </b> tags; extra closes are ignored.
      ++bold_;
    } else if (name == "/b" && args == 0) {
      if (bold_ > 0) --bold_;
    } else if (name == "c" && args == 1) {
      // A colour argument without a leading '#' makes the whole tag literal text.
      if (words[1].empty() || words[1][0] != '#') return false;
      auto c = parse_color_value(words[1]);
      if (!c) return false;
      colors_.push_back(*c);
    } else if (name == "/c" && args == 0) {
      if (!colors_.empty()) colors_.pop_back();
    } else if (name == "f" && args == 1) {
      auto n = number(words[1]);
      if (!n) return false;
      fonts_.push_back(*n);
    } else if (name == "/f" && args == 0) {
      if (!fonts_.empty()) fonts_.pop_back();
    } else if (name == "a" && args <= 1) {
      links_.push_back(args == 1 ? words[1] : std::string());
    } else if (name == "/a" && args == 0) {
      if (!links_.empty()) links_.pop_back();
    } else if (name == "n" && args == 0) {
      // <n> always writes a newline and cancels a pending paragraph break, so the break is not
      // doubled.
      pending_break_ = false;
      put_text("\n");
    } else if (name == "p" && args <= 1) {
      int spacing = 0;
      if (args == 1) {
        auto n = number(words[1]);
        if (!n) return false;
        spacing = *n;
      }
      pending_break_ = false;
      // Opening a paragraph starts a new line unless the text is empty or already ends in a
      // newline.
      line_break_if_needed();
      paragraphs_.push_back(spacing);
    } else if (name == "/p" && args == 0) {
      if (!paragraphs_.empty()) {
        paragraphs_.pop_back();
        pending_break_ = true;
      }
    } else if (name == "x" && args == 1) {
      auto n = number(words[1]);
      if (!n) return false;
      out_.gaps.push_back(MarkupGap{out_.plain.size(), *n});
    } else if (name == "i" && (args == 1 || args == 3)) {
      MarkupImage img;
      img.file = words[1];
      if (args == 3) {
        auto count = number(words[2]);
        auto index = number(words[3]);
        // The frame index must lie in [0, count): "i a.png 4 3" takes frame 3 of 4, while "4 4"
        // stays literal.
        if (!count || !index || *count < 1 || *index >= *count) return false;
        img.frames = *count;
        img.frame = *index;
      }
      // An image whose file would leave the skin folder keeps its name but gets no path.
      if (auto p = resolve_in_skin_folder(folder_, img.file)) img.path = *p;
      if (pending_break_) {
        pending_break_ = false;
        line_break_if_needed();
      }
      img.position = out_.plain.size();
      out_.images.push_back(std::move(img));
    } else {
      return false;
    }
    return true;
  }

  std::string_view text_;
  const std::filesystem::path& folder_;
  MarkupText out_;
  int bold_ = 0;
  std::vector<Color> colors_;
  std::vector<int> fonts_;
  std::vector<std::string> links_;
  std::vector<int> paragraphs_;
  bool pending_break_ = false;
};

}  // namespace

MarkupText parse_markup(std::string_view text, const std::filesystem::path& skin_folder) {
  return Parser(text, skin_folder).run();
}

}  // namespace platform::kit
