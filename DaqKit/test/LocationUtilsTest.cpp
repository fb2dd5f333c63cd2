#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DaqKit/LocationUtils.h"
#include "DaqKit/test/ProcessTestSupport.h"

using processtest::EnvGuard;
using processtest::ScratchDir;
using quordaq::LocationUtils;

namespace {

// The three location variables, each set to a value or unset (null).
struct Roots {
  const char* privateRoot;
  const char* publicRoot;
  const char* xmlRoot;
};

class RootsGuard {
 public:
  explicit RootsGuard(const Roots& r)
      : _private("KAV_PRIVATE_CONTEXT", r.privateRoot),
        _public("KAV_PUBLIC_CONTEXT", r.publicRoot),
        _xml("QUORDAQXML_DIR", r.xmlRoot) {}

 private:
  EnvGuard _private, _public, _xml;
};

}  // namespace

TEST(LocationUtils, TranslateURL) {
  ScratchDir priv;
  priv.dir("pkg");
  processtest::writeFile(priv.file("pkg/file"), "");
  const std::string p = priv.path();
  struct Case {
    const char* name;
    Roots roots;
    std::string source;
    std::string expected;
  } cases[] = {
      {"private root of a dot is never taken", {".", "/rel", nullptr}, "kav://pkg/file", "/rel/pkg/file"},
      {"no root gives the text back", {nullptr, nullptr, nullptr}, "kav://pkg/file", "kav://pkg/file"},
      {"private root where the file exists", {p.c_str(), "/rel", nullptr}, "kav://pkg/file", p + "/pkg/file"},
      {"public root when the private file is missing",
       {p.c_str(), "/rel", nullptr},
       "kav://pkg/other",
       "/rel/pkg/other"},
      {"private root only, file missing", {p.c_str(), nullptr, nullptr}, "kav://pkg/other", "kav://pkg/other"},
      {"empty public root counts as set", {nullptr, "", nullptr}, "kav://a", "/a"},
      {"xml with leading blanks", {nullptr, nullptr, "/x"}, "  xml://conf/t.xml", "/x/conf/t.xml"},
      {"xml without root keeps its blanks", {nullptr, nullptr, nullptr}, "  xml://conf/t.xml", "  xml://conf/t.xml"},
      {"other text unchanged", {"/p", "/rel", "/x"}, "  file:///etc", "  file:///etc"},
      {"prefix must be whole", {nullptr, "/rel", "/x"}, "kav:/a", "kav:/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard is made inside the loop, so each case starts from its own roots.
    RootsGuard roots(c.roots);
    EXPECT_EQ(LocationUtils::translateURL(c.source), c.expected);
  }
}

TEST(LocationUtils, ReplaceEnvVars) {
  EnvGuard home("HOME", "/h");
  EnvGuard nope("QUOR_TEST_NOPE", nullptr);
  EnvGuard empty("QUOR_TEST_EMPTY", "");
  EnvGuard inner("QUOR_TEST_INNER", "in");
  EnvGuard outer("QUOR_TEST_OUTER", "<${QUOR_TEST_INNER}>");
  EnvGuard leading("QUOR_TEST_LEADING", "${QUOR_TEST_INNER}!");
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"${HOME}/a/${QUOR_TEST_NOPE}", "/h/a/${QUOR_TEST_NOPE}"},
      {"${HOME} and ${HOME}", "/h and /h"},
      {"no end ${HOME", "no end ${HOME"},
      {"[${QUOR_TEST_EMPTY}]", "[]"},
      {"${}", "${}"},
      {"${QUOR_TEST_OUTER}", "<in>"},
      // A value that begins with a reference is not scanned again.
      {"${QUOR_TEST_LEADING}", "${QUOR_TEST_INNER}!"},
  };
  // Unset names, an unclosed brace and "${}" stay as written, every occurrence is replaced, and
  // references later in a value are expanded, so "<${QUOR_TEST_INNER}>" becomes "<in>".
  for (const Case& c : cases) EXPECT_EQ(LocationUtils::replaceEnvVars(c.source), c.expected) << c.source;
}

TEST(LocationUtils, ValueThatRefersToItselfReturns) {
  for (const char* value :
       {"a${QUOR_TEST_SELF}", "${QUOR_TEST_SELF}${QUOR_TEST_SELF}",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx${QUOR_TEST_SELF}"}) {
    SCOPED_TRACE(value);
    EnvGuard self("QUOR_TEST_SELF", value);
    // Each value contains its own reference, so repeated expansion would never end; the call must
    // still return, with a result no longer than MAX_EXPANDED_SIZE + 200.
    const std::string result = LocationUtils::replaceEnvVars("${QUOR_TEST_SELF}");
    EXPECT_GT(result.size(), 1u);
    EXPECT_LE(result.size(), LocationUtils::MAX_EXPANDED_SIZE + 200);
  }
}

TEST(LocationUtils, WordExpansion) {
  EnvGuard var("QUOR_TEST_WORD", "w");
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"a b", "ab"},
      {"$(echo hi)", "$(echo hi)"},
      {"`echo hi`", "`echo hi`"},
      {"${QUOR_TEST_WORD}/x", "w/x"},
      {"'quoted blank'", "quoted blank"},
      {"unbalanced 'quote", "unbalanced 'quote"},
      {"a;b", "a;b"},
  };
  // Words are joined without blanks and quotes are removed; command substitution, an unbalanced
  // quote or ";" leaves the whole text unchanged.
  for (const Case& c : cases) EXPECT_EQ(LocationUtils::wordExpansion(c.source), c.expected) << c.source;
}

TEST(LocationUtils, FindFileAlongTheRoots) {
  ScratchDir tree;
  tree.dir("priv/pkg");
  tree.dir("xml/conf");
  tree.dir("pre/sub");
  processtest::writeFile(tree.file("priv/pkg/a.txt"), "");
  processtest::writeFile(tree.file("xml/conf/b.xml"), "");
  processtest::writeFile(tree.file("pre/sub/c.txt"), "");
  const std::string privRoot = tree.file("priv");
  const std::string xmlRoot = tree.file("xml");
  RootsGuard roots({privRoot.c_str(), nullptr, xmlRoot.c_str()});
  EnvGuard var("QUOR_TEST_TREE", tree.path().c_str());
  // The first prefix never exists, so the c.txt case must go on to the second prefix.
  const std::vector<std::string> prefixes{"/nonexistent/", tree.file("pre/")};

  struct Case {
    std::string path;
    bool found;
    std::string location;
  } cases[] = {
      {tree.file("pre/sub/c.txt"), true, tree.file("pre/sub/c.txt")},
      {" ${QUOR_TEST_TREE}/pre/sub ", true, tree.file("pre/sub")},
      {"pkg/a.txt", true, privRoot + "/pkg/a.txt"},
      {"conf/b.xml", true, xmlRoot + "/conf/b.xml"},
      {"sub/c.txt", true, tree.file("pre/sub/c.txt")},
      {"missing.txt", false, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A miss leaves location untouched, which the "unchanged" value checks; a hit writes the full
    // path, with blanks trimmed and variables expanded.
    std::string location = "unchanged";
    EXPECT_EQ(LocationUtils::findFile(c.path, location, prefixes), c.found);
    EXPECT_EQ(location, c.location);
  }

  // Relative paths are tried below the working directory first.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // From inside pre, "sub/c.txt" resolves against the working directory with no prefixes passed,
  // giving the absolute path under pre.
  ASSERT_EQ(chdir(tree.file("pre").c_str()), 0);
  std::string location;
  EXPECT_TRUE(LocationUtils::findFile("sub/c.txt", location));
  EXPECT_EQ(location, tree.file("pre") + "/sub/c.txt");
  // The working directory belongs to the whole process, so it is put back for later tests.
  ASSERT_EQ(chdir(cwd), 0);
}
