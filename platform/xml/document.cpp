/*
 * Keeps a libxml2 tree behind a Document whose state is shared with Node handles, and moves that
 * tree between bytes and files. load checks the file's size, reads it and hands the bytes to
 * parse. parse turns GBK-family input into UTF-8, parses with network access and error output off,
 * drops indentation text, and records the encoding and declaration a later save writes. serialize
 * writes the tree in that encoding and puts back the declared GBK-family name; save hands those
 * bytes to an atomic file replace.
 */
#include "platform/xml/document.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <climits>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/text/gbk.h"
#include "platform/xml/declared_encoding.h"
#include "platform/xml/document_state.h"
#include "platform/xml/error_capture.h"
#include "platform/files/atomic_file.h"

namespace platform::xml {
namespace detail {
namespace {

// Every external resource (external DTD subset, external entity) is refused.
xmlParserInputPtr refuse_external(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void ignore_error(void*, xmlErrorPtr) {}

}  // namespace

// call_once makes the init and the loader install happen once per process, even when several
// threads make their first document at the same time. The loader is global, so it governs every
// later parse.
void ensure_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse_external);
  });
}

}  // namespace detail

namespace {

// Only space, tab, CR and LF count as blank. A non-null but empty content also counts as blank,
// because the loop finds nothing else.
bool is_blank_text(xmlNodePtr n) {
  if (n->type != XML_TEXT_NODE || n->content == nullptr) return false;
  for (const xmlChar* p = n->content; *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  }
  return true;
}

// Drops whitespace-only text nodes from elements that hold markup (elements,
// comments, processing instructions), so indentation never shows up as
// siblings. An element whose only content is whitespace keeps it as its text.
void drop_blank_text(xmlNodePtr parent) {
  // First pass. An element with any markup child loses all its whitespace-only texts: `<a>\n
  // <b/>\n</a>` keeps only <b/>, while `<a>  </a>` keeps its two spaces.
  bool has_element = false;
  for (xmlNodePtr c = parent->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE || c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE) has_element = true;
  }
  for (xmlNodePtr c = parent->children; c;) {
    // next is read before the node may be freed, so the walk never follows a freed node.
    xmlNodePtr next = c->next;
    if (has_element && is_blank_text(c)) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    } else if (c->type == XML_ELEMENT_NODE) {
      drop_blank_text(c);
    }
    c = next;
  }
}

std::string last_error(xmlParserCtxtPtr ctxt, const ErrorCapture& capture) {
  // Prefers the context's last error with its line. It falls back to the first error the capture
  // saw, then to a fixed text.
  xmlErrorPtr e = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
  if (!e || !e->message) return capture.first().empty() ? "not well-formed" : capture.first();
  std::string message = e->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message + " (line " + std::to_string(e->line) + ")";
}

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

Document::Document(std::shared_ptr<detail::DocumentState> state) : state_(std::move(state)) {}

Document::~Document() = default;

// Every public method goes through here, so a moved-from Document throws logic_error instead of
// dereferencing a null state.
detail::DocumentState& Document::state() const {
  if (!state_) throw std::logic_error("xml: document used after it was moved from");
  return *state_;
}

Document Document::create() {
  detail::ensure_library();
  auto state = std::make_shared<detail::DocumentState>();
  state->doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!state->doc) throw std::bad_alloc();
  return Document(std::move(state));
}

std::optional<Document> Document::load(const std::filesystem::path& file, std::string* error,
                                       std::size_t max_bytes, ParseOptions options) {
  std::error_code ec;
  // With the error code, a missing path does not throw. A missing path, a folder or any other
  // non-regular path is reported as not a readable file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    set_error(error, "xml: cannot open " + file.string() + ": not a readable file");
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    set_error(error, "xml: cannot read the size of " + file.string() + ": " + ec.message());
    return std::nullopt;
  }
  if (size > max_bytes) {
    set_error(error, "xml: " + file.string() + " is larger than " + std::to_string(max_bytes) + " bytes");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    set_error(error, "xml: cannot open " + file.string());
    return std::nullopt;
  }
  // Read at most one byte more than allowed, in case the file grew.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // gcount gives the count actually read, so a file that shrank is not padded with zeros. With max
  // 10 and size 10, up to 11 bytes are read, and an 11th byte fails the check below.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > max_bytes) {
    set_error(error, "xml: " + file.string() + " is larger than " + std::to_string(max_bytes) + " bytes");
    return std::nullopt;
  }
  return parse(bytes, file.string(), error, options);
}

std::optional<Document> Document::parse(std::string_view bytes, std::string_view source, std::string* error,
                                        ParseOptions options) {
  detail::ensure_library();
  // xmlCtxtReadMemory takes the length as an int, so anything above INT_MAX is refused before the
  // cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    set_error(error, "xml: " + std::string(source) + " is too large");
    return std::nullopt;
  }

  const detail::Declaration declaration = detail::read_declaration(bytes);
  const bool gbk = detail::is_gbk_family(declaration.encoding);
  int parser_options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::string converted;
  const char* forced_encoding = nullptr;
  if (gbk) {
    // GBK is a superset of GB2312; iconv's GB2312 would refuse the GBK-only
    // characters that such files commonly hold.
    converted = platform::text::gbk_to_utf8(bytes);
    // From here bytes views the converted UTF-8, so converted must outlive the parse call below.
    bytes = converted;
    forced_encoding = "UTF-8";
    // The declaration still names the GBK-family encoding. IGNORE_ENC together with the forced
    // UTF-8 makes the parser read the converted bytes as UTF-8 and not by that name.
    parser_options |= XML_PARSE_IGNORE_ENC;
  }

  // Lives across the parse, so errors libxml2 reports outside the context reach the error text and
  // are not printed.
  ErrorCapture capture;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw std::bad_alloc();
  const std::string url(source);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url.c_str(),
                                    forced_encoding, parser_options);
  // The input is rejected when the parser returns no document, flags it as not well-formed, or
  // finds no root element. The context is freed on every path.
  if (!doc || !ctxt->wellFormed || !xmlDocGetRootElement(doc)) {
    set_error(error, "xml: cannot parse " + url + ": " + last_error(ctxt, capture));
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return std::nullopt;
  }
  xmlFreeParserCtxt(ctxt);

  auto state = std::make_shared<detail::DocumentState>();
  state->doc = doc;
  state->keep_entity_references = options.keep_entity_references;
  drop_blank_text(reinterpret_cast<xmlNodePtr>(doc));
  // Picks the save encoding. A GBK-family name is kept as written. Otherwise the encoding libxml2
  // recorded is used. Otherwise the UTF-8 default stays, with a declaration written only when the
  // input had one.
  if (gbk) {
    state->encoding = declaration.encoding;
    state->write_declaration = true;
  } else if (doc->encoding) {
    state->encoding = reinterpret_cast<const char*>(doc->encoding);
    state->write_declaration = true;
  } else {
    state->write_declaration = declaration.present;
  }
  return Document(std::move(state));
}

Node Document::root() const {
  xmlNodePtr r = xmlDocGetRootElement(state().doc);
  return r ? Node(state_, r) : Node();
}

Node Document::create_root(std::string_view name) {
  auto& s = state();
  const std::string n(name);
  if (n.empty() || xmlValidateName(reinterpret_cast<const xmlChar*>(n.c_str()), 0) != 0) {
    throw std::invalid_argument("xml: not a valid element name: \"" + n + "\"");
  }
  xmlNodePtr element = xmlNewDocNode(s.doc, nullptr, reinterpret_cast<const xmlChar*>(n.c_str()), nullptr);
  if (!element) throw std::bad_alloc();
  // The old root is kept in detached rather than freed, so Node handles to it stay valid until the
  // document is destroyed.
  xmlNodePtr old = xmlDocSetRootElement(s.doc, element);
  if (old) s.detached.push_back(old);
  return Node(state_, element);
}

Node Document::select_first(std::string_view xpath) const {
  auto& s = state();
  xmlXPathContextPtr ctx = xmlXPathNewContext(s.doc);
  if (!ctx) throw std::bad_alloc();
  // Swallows XPath errors, so an invalid expression just yields no result.
  ctx->error = detail::ignore_error;
  const std::string expr(xpath);
  xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expr.c_str()), ctx);
  Node found;
  // Only a node-set result counts. Number, string or boolean results give an empty Node.
  if (result && result->type == XPATH_NODESET && result->nodesetval && result->nodesetval->nodeNr > 0) {
    xmlNodePtr n = result->nodesetval->nodeTab[0];
    // Attribute and namespace results are not nodes of the tree walk.
    if (n && n->type != XML_NAMESPACE_DECL && n->type != XML_ATTRIBUTE_NODE) found = Node(state_, n);
  }
  if (result) xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return found;
}

const std::string& Document::encoding() const { return state().encoding; }

std::optional<std::string> Document::serialize(std::string* error) const {
  auto& s = state();
  const bool gbk = detail::is_gbk_family(s.encoding);
  // GBK-family names are encoded as GBK so that GBK-only characters can be written. Other names go
  // to libxml2 as they are.
  const std::string encoder = gbk ? "GBK" : s.encoding;
  int options = XML_SAVE_FORMAT;
  // XML_SAVE_FORMAT indents the output. The declaration is left out for a created document and for
  // one loaded without a declaration.
  if (!s.write_declaration) options |= XML_SAVE_NO_DECL;

  ErrorCapture capture;
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) throw std::bad_alloc();
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, encoder.c_str(), options);
  if (!save) {
    xmlBufferFree(buffer);
    set_error(error, "xml: cannot write the encoding \"" + s.encoding + "\"");
    return std::nullopt;
  }
  const long written = xmlSaveDoc(save, s.doc);
  // Closing flushes the output, so its result is checked as well as the save's.
  const int closed = xmlSaveClose(save);
  if (written < 0 || closed < 0) {
    xmlBufferFree(buffer);
    set_error(error, "xml: cannot serialise the document in \"" + s.encoding + "\"");
    return std::nullopt;
  }
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);

  if (gbk && s.write_declaration) {
    // Keep the name the file declared ("gb2312" stays "gb2312").
    const std::string written_name = "encoding=\"" + encoder + "\"";
    const auto decl_end = out.find("?>");
    // Only a match before the first "?>" is replaced, so body text or an attribute spelling the
    // same thing stays as it is.
    const auto at = out.find(written_name);
    if (at != std::string::npos && decl_end != std::string::npos && at < decl_end) {
      out.replace(at, written_name.size(), "encoding=\"" + s.encoding + "\"");
    }
  }
  return out;
}

bool Document::save(const std::filesystem::path& file, std::string* error) const {
  std::string why;
  const auto bytes = serialize(&why);
  if (!bytes) {
    set_error(error, why + " for " + file.string());
    return false;
  }
  // The bytes are complete before the file is touched, so an encoding failure leaves the old file
  // as it was.
  if (!platform::system::replace_file_atomically(file, *bytes, why)) {
    set_error(error, "xml: cannot save " + file.string() + ": " + why);
    return false;
  }
  return true;
}

}  // namespace platform::xml
