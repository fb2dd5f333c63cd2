// The Kerberos utility against stand-in klist and kinit programs, which log
// their name and each argument on a line and exit with $KRB_STANDIN_STATUS.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DbAccess/Krb5.h"

namespace {

const char* const kStandIn =
    "#!/bin/sh\n"
    "{ echo \"$(basename \"$0\")\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
    ">> \"$KRB_STANDIN_LOG\"\n"
    "exit \"${KRB_STANDIN_STATUS:-0}\"\n";

// A directory holding the stand-ins, first on PATH while the fixture lives.
class Krb5Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/krb5test.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the new directory's path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    log_ = dir_ + "/log";
    for (const char* name : {"klist", "kinit"}) {
      const std::string path = dir_ + "/" + name;
      std::ofstream(path) << kStandIn;
      chmod(path.c_str(), 0700);
    }
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setPath(dir_ + ":" + oldPath_);
    setenv("KRB_STANDIN_LOG", log_.c_str(), 1);
    setenv("KRB_STANDIN_STATUS", "0", 1);
  }
  void TearDown() override {
    setPath(oldPath_);
    unsetenv("KRB_STANDIN_LOG");
    unsetenv("KRB_STANDIN_STATUS");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static void setPath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

  // The program name and its arguments of every run, in order.
  std::vector<std::string> logged() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Removing the log before each call lets logged() return that call's lines only.
  void clearLog() const { std::filesystem::remove(log_); }

  std::string dir_, log_, oldPath_;
};

TEST_F(Krb5Test, ArgumentListsReachTheProgramUnchanged) {
  struct Case {
    const char* name;
    bool check;  // checkTicket, else getTicket
    std::string keytab, id, sfx;
    std::vector<std::string> expected;
  };
  // The cases use the interactive form only when the keytab is empty and both the identity and the
  // suffix are set. Otherwise the keytab form is used, with identity and suffix joined exactly as
  // given.
  const std::vector<Case> cases = {
      {"check ignores identity", true, "", "alice", "", {"klist", "-s"}},
      {"check with empty identity", true, "", "", "", {"klist", "-s"}},
      {"interactive form joins with @", false, "", "alice", "REALM.ORG", {"kinit", "-f", "alice@REALM.ORG"}},
      {"keytab form joins with nothing",
       false,
       "/k/tab",
       "daq/host",
       "@REALM.ORG",
       {"kinit", "-F", "-A", "-k", "-t", "/k/tab", "daq/host@REALM.ORG"}},
      {"empty keytab and suffix take keytab form",
       false,
       "",
       "alice",
       "",
       {"kinit", "-F", "-A", "-k", "-t", "", "alice"}},
      {"empty identity takes keytab form", false, "", "", "REALM", {"kinit", "-F", "-A", "-k", "-t", "", "REALM"}},
      {"space kept inside one argument", false, "", "al ice", "R", {"kinit", "-f", "al ice@R"}},
      {"shell characters reach the program",
       false,
       "/t;ab",
       "a$(touch x)'\"",
       "`id`",
       {"kinit", "-F", "-A", "-k", "-t", "/t;ab", "a$(touch x)'\"`id`"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    const bool ok = c.check ? dbutils::Krb5::checkTicket(c.id) : dbutils::Krb5::getTicket(c.keytab, c.id, c.sfx);
    EXPECT_TRUE(ok);
    EXPECT_EQ(logged(), c.expected);
  }
  // No file x appears, so the $(touch x) inside the identity was passed on as text and never run
  // by a shell.
  EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(Krb5Test, NonZeroExitOrMissingProgramGivesFalse) {
  setenv("KRB_STANDIN_STATUS", "1", 1);
  EXPECT_FALSE(dbutils::Krb5::checkTicket("alice"));
  EXPECT_FALSE(dbutils::Krb5::getTicket("", "alice", "R"));
  // klist -s logs two lines and kinit -f alice@R logs three, five in all.
  EXPECT_EQ(logged().size(), 5u);  // both ran

  setenv("KRB_STANDIN_STATUS", "0", 1);
  // A PATH that names a missing directory means neither program is found, so both calls fail and
  // nothing is logged.
  setPath(dir_ + "/nowhere");
  clearLog();
  EXPECT_FALSE(dbutils::Krb5::checkTicket("alice"));
  EXPECT_FALSE(dbutils::Krb5::getTicket("/k", "alice", "R"));
  EXPECT_TRUE(logged().empty());
}

TEST_F(Krb5Test, ProgramEndedBySignalGivesFalse) {
  const std::string path = dir_ + "/klist";
  // This klist kills itself with SIGKILL, so it ends by a signal and not with an exit status.
  std::ofstream(path) << "#!/bin/sh\nkill -KILL $$\n";
  chmod(path.c_str(), 0700);
  EXPECT_FALSE(dbutils::Krb5::checkTicket(""));
}

}  // namespace
