#pragma once
// An XML document in memory, over libxml2.
//
// Loading is safe for files from outside: no network, no DTD loading, no
// entity substitution, and a size limit. The declared encoding is honoured;
// "gb2312", "gbk" and "cp936" are all decoded as GBK, so files that declare
// gb2312 but hold GBK-only characters load. Whitespace-only text between
// elements is dropped, so a sibling walk sees the same nodes whether the file
// is indented or not.
//
// A new document is saved as UTF-8 without an XML declaration; a loaded one
// is saved in the encoding it declared, with the declaration it had. Saves
// replace the file atomically: the old file stays when a save fails.
//
// Not thread-safe: one document belongs to one thread at a time.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/node.h"

namespace platform::xml {

// How texts of a loaded document read back.
struct ParseOptions {
  // Entity references in texts and attribute values read as written
  // ("&name;") instead of being skipped. They are never expanded.
  bool keep_entity_references = false;
};

class Document {
 public:
  static constexpr std::size_t default_max_bytes = 16 * 1024 * 1024;

  // An empty document; give it a root with create_root.
  static Document create();

  // The document of a file, or nothing (with the reason in *error) when the
  // file is missing, too large or not well-formed.
  static std::optional<Document> load(const std::filesystem::path& file, std::string* error = nullptr,
                                      std::size_t max_bytes = default_max_bytes, ParseOptions options = {});
  // The same on bytes in memory; source names them in error texts.
  static std::optional<Document> parse(std::string_view bytes, std::string_view source = "memory",
                                       std::string* error = nullptr, ParseOptions options = {});

  Document(Document&&) noexcept = default;
  Document& operator=(Document&&) noexcept = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document();

  Node root() const;
  // Makes a new root element, replacing any previous root.
  Node create_root(std::string_view name);

  // First node, in document order, that the XPath selects; an empty Node
  // when none does or the expression is invalid.
  Node select_first(std::string_view xpath) const;

  // The encoding the document is saved in ("UTF-8" for a new one).
  const std::string& encoding() const;

  // The bytes a save writes; nothing (with the reason) on failure.
  std::optional<std::string> serialize(std::string* error = nullptr) const;
  // Writes the document to a file, replacing it atomically.
  bool save(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  explicit Document(std::shared_ptr<detail::DocumentState> state);
  detail::DocumentState& state() const;

  std::shared_ptr<detail::DocumentState> state_;
};

}  // namespace platform::xml
