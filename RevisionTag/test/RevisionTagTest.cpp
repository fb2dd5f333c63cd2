/*
 * Checks the three C revision functions against a table of keywords, a null keyword, an unchanged
 * caller string, symbols found under their plain C names with dlsym, and per-thread tag text. It
 * then runs the program named by REVISIONTEST_PROGRAM through popen and compares its output and
 * exit status. The expected values follow strsep-style splitting, where adjacent delimiters give
 * empty tokens.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "RevisionTag/RevisionTag.h"

namespace {

struct Case {
  const char* name;
  const char* keyword;
  const char* tag;  // null: no tag
  int major;
  int minor;
};

// Without a blank after the colon, "$Revision:1.3 $" splits into "", "Revision", "1.3" and "", so
// the tag is empty. With dots also splitting, the fourth and fifth tokens are "3" and "", giving 3
// and 0.
const Case kCases[] = {
    {"expanded keyword", "$Revision: 1.3 $", "1.3", 1, 3},
    {"three-part number", "$Revision: 2.10.4 $", "2.10.4", 2, 10},
    {"no blank after the colon shifts the tokens", "$Revision:1.3 $", "", 3, 0},
    {"text instead of a number", "$Revision: abc $", "abc", 0, 0},
    {"sign and trailing text as atoi reads them", "$Revision: -7.12x $", "-7.12x", -7, 12},
    {"empty string", "", nullptr, 0, 0},
    {"three tokens only", "a b c", nullptr, 0, 0},
    {"exactly four tokens, minor missing", "a b c 5", "5", 5, 0},
    {"number beyond int", "$Revision: 99999999999.1 $", "99999999999.1", 2147483647, 1},
};

}  // namespace

TEST(RevisionTag, TokensAsStrsepSplitsThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const char* tag = RevisionTag(c.keyword);
    if (c.tag) {
      ASSERT_NE(tag, nullptr);
      EXPECT_STREQ(tag, c.tag);
    } else {
      EXPECT_EQ(tag, nullptr);
    }
    EXPECT_EQ(RevisionMajor(c.keyword), c.major);
    EXPECT_EQ(RevisionMinor(c.keyword), c.minor);
  }
}

TEST(RevisionTag, NullKeyword) {
  EXPECT_EQ(RevisionTag(nullptr), nullptr);
  EXPECT_EQ(RevisionMajor(nullptr), 0);
  EXPECT_EQ(RevisionMinor(nullptr), 0);
}

TEST(RevisionTag, CallerStringIsNotModifiedAndTagOutlivesIt) {
  std::string keyword = "$Revision: 4.5 $";
  const std::string before = keyword;
  const char* tag = RevisionTag(keyword.c_str());
  RevisionMajor(keyword.c_str());
  RevisionMinor(keyword.c_str());
  EXPECT_EQ(keyword, before);
  // Overwriting the keyword must leave the tag intact, because the tag lives in the thread's own
  // string.
  keyword.assign(keyword.size(), 'x');
  EXPECT_STREQ(tag, "4.5");
}

TEST(RevisionTag, SymbolsAreUnmangled) {
  for (const char* symbol : {"RevisionTag", "RevisionMajor", "RevisionMinor"}) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, symbol), nullptr) << symbol;
  }
}

TEST(RevisionTag, EachThreadKeepsItsOwnText) {
  const int threads = 8;
  std::vector<std::thread> workers;
  std::vector<int> failures(threads, 0);
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([t, &failures] {
      const std::string keyword = "$Revision: " + std::to_string(t) + "." + std::to_string(t * 7) + " $";
      const std::string expected = std::to_string(t) + "." + std::to_string(t * 7);
      const char* mine = RevisionTag(keyword.c_str());
      // Later calls in the same thread reassign that thread's string with the same text, so the
      // first pointer, mine, must still read as expected.
      for (int i = 0; i < 2000; ++i) {
        const char* again = RevisionTag(keyword.c_str());
        if (!again || expected != again || expected != mine) ++failures[t];
      }
    });
  }
  for (std::thread& w : workers) w.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

TEST(RevisionTest, PrintsTheNumbersAndExitsZero) {
  // The program must ignore the extra arguments.
  const std::string command = std::string(REVISIONTEST_PROGRAM) + " ignored arguments";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  const int status = pclose(out);
  EXPECT_EQ(text, "The Version Number of Revision Tag is: Major: 1 Minor: 3\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
