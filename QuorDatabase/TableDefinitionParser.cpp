/*
 * Reads a table definition XML file into a dBTable model, turning every problem into a
 * std::runtime_error that names the file. Parse loads the whole file, runs a Xerces DOM parser
 * over the in-memory text with validation, namespaces, external DTDs and default entity resolution
 * off, and refuses any document type declaration. Parse errors are kept by a handler rather than
 * thrown, then reported after parsing. dBTableBuilder walks the children of the root <table> in
 * document order and fills the dBTable's fields directly: columns, one primary key, unique sets
 * and check constraints. Identifiers must have a plain shape and must not be reserved words of the
 * server.
 */
#include "QuorDatabase/TableDefinitionParser.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <algorithm>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/lexical_cast.hpp>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

namespace quor {
namespace database {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

// std::call_once runs the initialisation once per process, even with Parse called from several
// threads; if Initialize throws, the flag stays unset and a later call tries again.
void initialiseXerces() {
  static std::once_flag once;
  std::call_once(once, [] { xc::XMLPlatformUtils::Initialize(); });
}

// Null input, or a null result from transcode, gives the empty string; the transcoded buffer is
// released before returning.
std::string toUtf8(const XMLCh* text) {
  if (!text) return "";
  char* bytes = xc::XMLString::transcode(text);
  std::string out(bytes ? bytes : "");
  xc::XMLString::release(&bytes);
  return out;
}

// XMLCh text of an ASCII literal, released with the object.
class XStr {
 public:
  explicit XStr(const char* text) : fText(xc::XMLString::transcode(text)) {}
  ~XStr() { xc::XMLString::release(&fText); }
  XStr(const XStr&) = delete;
  XStr& operator=(const XStr&) = delete;
  // The pointer lives only as long as this object, so callers keep the XStr alive across the call
  // that uses it.
  const XMLCh* get() const { return fText; }

 private:
  XMLCh* fText;
};

// Keeps the first parse error with its line, instead of letting the parser throw.
class ErrorCollector : public xc::HandlerBase {
 public:
  void warning(const xc::SAXParseException&) override {}
  void error(const xc::SAXParseException& e) override { keep(e); }
  void fatalError(const xc::SAXParseException& e) override { keep(e); }
  // Parse checks this after parse returns, since errors reach the handler instead of throwing.
  bool failed() const { return !fMessage.empty(); }
  const std::string& message() const { return fMessage; }

 private:
  void keep(const xc::SAXParseException& e) {
    // Only the first error is kept, so the message points at the earliest bad line and later
    // errors never overwrite it.
    if (!fMessage.empty()) return;
    std::ostringstream out;
    out << "line " << e.getLineNumber() << ": " << toUtf8(e.getMessage());
    fMessage = out.str();
  }
  std::string fMessage;
};

// No shipped definition declares a document type; refusing one keeps
// entities (nested expansions, external files) out of the definitions.
struct DoctypeRefused {};

class DefinitionDOMParser : public xc::XercesDOMParser {
 public:
  // Called when the parser meets <!DOCTYPE>; the throw unwinds out of parser.parse and Parse turns
  // it into a failure naming the declaration.
  void doctypeDecl(const xc::DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool, const bool) override {
    throw DoctypeRefused();
  }
};

// Names the server keeps for itself (pg_get_keywords(): categories R and T);
// a table, schema or column of such a name would fail far later, in CREATE
// or SELECT.
const char* const kReservedWords[] = {
    "all",
    "analyse",
    "analyze",
    "and",
    "any",
    "array",
    "as",
    "asc",
    "asymmetric",
    "authorization",
    "binary",
    "both",
    "case",
    "cast",
    "check",
    "collate",
    "collation",
    "column",
    "concurrently",
    "constraint",
    "create",
    "cross",
    "current_catalog",
    "current_date",
    "current_role",
    "current_schema",
    "current_time",
    "current_timestamp",
    "current_user",
    "default",
    "deferrable",
    "desc",
    "distinct",
    "do",
    "else",
    "end",
    "except",
    "false",
    "fetch",
    "for",
    "foreign",
    "freeze",
    "from",
    "full",
    "grant",
    "group",
    "having",
    "ilike",
    "in",
    "initially",
    "inner",
    "intersect",
    "into",
    "is",
    "isnull",
    "join",
    "lateral",
    "leading",
    "left",
    "like",
    "limit",
    "localtime",
    "localtimestamp",
    "natural",
    "not",
    "notnull",
    "null",
    "offset",
    "on",
    "only",
    "or",
    "order",
    "outer",
    "overlaps",
    "placing",
    "primary",
    "references",
    "returning",
    "right",
    "select",
    "session_user",
    "similar",
    "some",
    "symmetric",
    "table",
    "tablesample",
    "then",
    "to",
    "trailing",
    "true",
    "union",
    "unique",
    "user",
    "using",
    "variadic",
    "verbose",
    "when",
    "where",
    "window",
    "with",
};

// Never returns, so callers such as parseBool and parseNumber need no return after it.
[[noreturn]] void fail(const std::string& path, const std::string& why) {
  throw std::runtime_error("Table definition " + path + ": " + why);
}

// Binary mode hands the bytes to the parser unchanged; failing to open and a bad stream after
// reading both fail the same way.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) fail(path, "cannot be read");
  return text.str();
}

// DOM returns empty text for an absent attribute, so callers cannot tell absent from empty.
std::string attribute(const xc::DOMElement* e, const char* name) {
  XStr key(name);
  return toUtf8(e->getAttribute(key.get()));
}

std::string elementName(const xc::DOMElement* e) { return toUtf8(e->getTagName()); }

// Only element children are kept, so whitespace, comments and processing instructions between tags
// never count as unknown elements.
std::vector<const xc::DOMElement*> childElements(const xc::DOMElement* parent) {
  std::vector<const xc::DOMElement*> out;
  for (const xc::DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling())
    if (n->getNodeType() == xc::DOMNode::ELEMENT_NODE) out.push_back(static_cast<const xc::DOMElement*>(n));
  return out;
}

// An empty optional attribute passes unchecked; otherwise the text must be an identifier and not
// reserved. Example: name="Order" fails because "order" is reserved, and name="run-2" fails its
// shape.
std::string identifier(const std::string& path, const xc::DOMElement* e, const char* attr, bool required) {
  std::string text = attribute(e, attr);
  if (text.empty() && !required) return text;
  if (!TableDefinitionParser::IsIdentifier(text))
    fail(path, "<" + elementName(e) + "> has a bad " + attr + " \"" + text + "\"");
  if (TableDefinitionParser::IsReservedWord(text))
    fail(path, "<" + elementName(e) + "> has the " + attr + " \"" + text + "\", a reserved key word of the server");
  return text;
}

// Case is ignored, so "Yes" gives true, while "on" fails; the message names null= because the null
// attribute is the only caller.
bool parseBool(const std::string& path, const std::string& text) {
  const std::string t = boost::algorithm::to_lower_copy(text);
  if (t == "true" || t == "1" || t == "yes") return true;
  if (t == "false" || t == "0" || t == "no") return false;
  fail(path, "null=\"" + text + "\" is neither true nor false");
}

template <class T>
T parseNumber(const std::string& path, const char* what, const std::string& text, T fallback) {
  // An absent attribute gives the fallback, so a column without tolerance gets 0.0f; lexical_cast
  // is strict, so toltype="1.5" fails for int.
  if (text.empty()) return fallback;
  try {
    return boost::lexical_cast<T>(text);
  } catch (const boost::bad_lexical_cast&) {
    fail(path, std::string(what) + "=\"" + text + "\" is not a number");
  }
}

}  // namespace

// Builds the model from the DOM; a friend of dBTable.
class dBTableBuilder {
 public:
  // Keeps references to the path and the table, so both must outlive the builder; Parse uses it as
  // a temporary inside its own scope.
  dBTableBuilder(const std::string& path, dBTable& table) : fPath(path), fTable(table) {}

  void build(const xc::DOMElement* root);

 private:
  void addColumn(const xc::DOMElement* e);
  dBRow_t columnSet(const xc::DOMElement* e);

  const std::string& fPath;
  dBTable& fTable;
};

bool TableDefinitionParser::IsIdentifier(const std::string& text) {
  if (text.empty()) return false;
  // Example: "_run2" passes, "2run" fails at its first character; the unsigned char casts keep
  // negative chars valid for the ctype calls.
  if (!(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

const std::vector<std::string>& TableDefinitionParser::ReservedWords() {
  static const std::vector<std::string> words(std::begin(kReservedWords), std::end(kReservedWords));
  return words;
}

bool TableDefinitionParser::IsReservedWord(const std::string& text) {
  const std::vector<std::string>& words = ReservedWords();
  // binary_search needs kReservedWords in ascending byte order and lower case, since the text is
  // lowered first; a word inserted out of order could be missed.
  return std::binary_search(words.begin(), words.end(), boost::algorithm::to_lower_copy(text));
}

// Only letters and digits are allowed, so "int4" and "float8" pass while "double precision" or
// "varchar(20)" fail.
bool TableDefinitionParser::IsTypeName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

dBTable TableDefinitionParser::Parse(const std::string& path) {
  // The file is read before Xerces is touched; failures raised by fail inside the try are
  // runtime_errors, which the catch clauses below let pass.
  const std::string text = readFile(path);
  dBTable table;
  try {
    initialiseXerces();  // may throw XMLException too
    // A second guard should a declaration ever get through: few expansions.
    xc::SecurityManager security;
    security.setEntityExpansionLimit(16);
    DefinitionDOMParser parser;
    parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    // With external DTDs and default entity resolution off, the parser reads nothing beyond the
    // text given to it.
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    // The parser keeps only this pointer, so the security manager must stay alive until parse
    // returns; both are locals of this scope.
    parser.setSecurityManager(&security);
    ErrorCollector errors;
    parser.setErrorHandler(&errors);
    // The final false means the parser does not take ownership of the buffer, so text must outlive
    // parse; the path serves as the system id in messages.
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), path.c_str(), false);
    parser.parse(source);
    if (errors.failed()) fail(path, errors.message());
    const xc::DOMDocument* doc = parser.getDocument();
    // The document and its elements belong to the parser and die with it, so the builder must run
    // inside this scope.
    const xc::DOMElement* root = doc ? doc->getDocumentElement() : nullptr;
    if (!root) fail(path, "no document element");
    dBTableBuilder(path, table).build(root);
  } catch (const DoctypeRefused&) {
    fail(path, "a document type declaration (<!DOCTYPE>) is not allowed in a table definition");
  } catch (const xc::XMLException& e) {
    fail(path, "line " + std::to_string(e.getSrcLine()) + ": " + toUtf8(e.getMessage()));
  } catch (const xc::DOMException& e) {
    fail(path, toUtf8(e.getMessage()));
  } catch (const xc::SAXException& e) {
    fail(path, toUtf8(e.getMessage()));
  } catch (const xc::OutOfMemoryException&) {
    fail(path, "out of memory while parsing");
  }
  return table;
}

void dBTableBuilder::build(const xc::DOMElement* root) {
  // Children are handled in document order, so a <pkey> or <unique> naming a column defined
  // further down fails as undefined.
  if (elementName(root) != "table") fail(fPath, "the document element is not <table>");
  fTable.fName = identifier(fPath, root, "name", true);
  std::string schema = identifier(fPath, root, "schema", false);
  // Without a schema attribute, whatever schema dBTable already holds is kept.
  if (!schema.empty()) fTable.fSchema = schema;
  for (const xc::DOMElement* e : childElements(root)) {
    const std::string tag = elementName(e);
    if (tag == "column") {
      addColumn(e);
    } else if (tag == "pkey") {
      // A second <pkey> is detected by the first one already holding columns.
      if (fTable.fPKey.getDBColCount() > 0) fail(fPath, "more than one <pkey>");
      fTable.fPKey = columnSet(e);
    } else if (tag == "unique") {
      fTable.fUnique.push_back(columnSet(e));
    } else if (tag == "check") {
      // Only surrounding whitespace is trimmed; the constraint text is otherwise kept as written.
      std::string constraint = boost::algorithm::trim_copy(toUtf8(e->getTextContent()));
      if (constraint.empty()) fail(fPath, "an empty <check>");
      fTable.fCheck.emplace_back(constraint);
    } else {
      fail(fPath, "unknown element <" + tag + ">");
    }
  }
  if (fTable.fOrder.empty()) fail(fPath, "no <column>");
}

void dBTableBuilder::addColumn(const xc::DOMElement* e) {
  dBColumn_t col(identifier(fPath, e, "name", true));
  for (const std::string& existing : fTable.fOrder)
    if (boost::iequals(existing, col.getName())) fail(fPath, "column \"" + col.getName() + "\" defined twice");
  const std::string type = attribute(e, "type");
  if (!TableDefinitionParser::IsTypeName(type))
    fail(fPath, "column \"" + col.getName() + "\" has a bad type \"" + type + "\"");
  col.setType(type);
  const std::string null = attribute(e, "null");
  // A column without a null attribute may be null.
  col.setCanBeNull(null.empty() ? true : parseBool(fPath, null));
  const std::string fkeyTable = identifier(fPath, e, "fkeytable", false);
  const std::string fkeyColumn = identifier(fPath, e, "fkeycolumn", false);
  // A foreign-key table alone is allowed; a foreign-key column alone is not.
  if (fkeyTable.empty() && !fkeyColumn.empty())
    fail(fPath, "column \"" + col.getName() + "\" has fkeycolumn without fkeytable");
  col.setFKey(fkeyTable, fkeyColumn);
  col.setTolerance(parseNumber<int>(fPath, "toltype", attribute(e, "toltype"), 0),
                   parseNumber<float>(fPath, "tolerance", attribute(e, "tolerance"), 0.0f));
  // fOrder keeps the definition order, while fColumns is looked up by name.
  fTable.fOrder.push_back(col.getName());
  fTable.fColumns.emplace(col.getName(), col);
}

dBRow_t dBTableBuilder::columnSet(const xc::DOMElement* e) {
  dBRow_t set;
  for (const xc::DOMElement* c : childElements(e)) {
    if (elementName(c) != "col") fail(fPath, "unknown element <" + elementName(c) + "> in <" + elementName(e) + ">");
    const std::string name = identifier(fPath, c, "name", true);
    const dBColumn_t* found = nullptr;
    // The lookup ignores case and copies the column as defined, so its stored spelling is used.
    for (const auto& entry : fTable.fColumns)
      if (boost::iequals(entry.first, name)) found = &entry.second;
    if (!found) fail(fPath, "<" + elementName(e) + "> names the undefined column \"" + name + "\"");
    set.addDBCol(*found);
  }
  // A key or unique set without any <col> fails.
  if (set.getDBColCount() == 0) fail(fPath, "an empty <" + elementName(e) + ">");
  return set;
}

}  // namespace database
}  // namespace quor
