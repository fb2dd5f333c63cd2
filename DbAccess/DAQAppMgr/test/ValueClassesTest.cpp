// Equality and order of the registry's value classes, and the lists that load nothing.
#include <gtest/gtest.h>

#include "DbAccess/DAQAppMgr/ApplicationInstance.h"
#include "DbAccess/DAQAppMgr/ConfiguredApplicationTypes.h"
#include "DbAccess/DAQAppMgr/ConfiguredHosts.h"

namespace dbutils {
namespace daqappmgr {
namespace {

typedef std::vector<std::string> Texts;

// Fixes the other three text arguments and the last flag, so the cases differ only in name,
// executable list, start text and the first flag.
ApplicationType Type(const std::string& name, const Texts& exes, const std::string& start = "s", bool status = false) {
  return ApplicationType(name, exes, start, "rs", "p", "rp", status, false);
}

TEST(ApplicationTypeTest, EqualityAndOrder) {
  const ApplicationType a = Type("A", {"x"});
  EXPECT_EQ(a, Type("A", {"x"}));
  struct Case {
    const char* name;
    ApplicationType lower, higher;
  };
  // Each case must order strictly one way and compare unequal. Together they fix the key sequence:
  // the executable list compares by length before its elements, since {"z"} precedes {"a","a"}.
  const Case cases[] = {
      {"type name first", Type("A", {"z", "z"}), Type("B", {"a"})},
      {"shorter executable list first", Type("A", {"z"}), Type("A", {"a", "a"})},
      {"then element by element", Type("A", {"a", "b"}), Type("A", {"a", "c"})},
      {"then the start command", Type("A", {"a"}, "s1"), Type("A", {"a"}, "s2")},
      {"flags last, false first", Type("A", {"a"}, "s", false), Type("A", {"a"}, "s", true)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.lower < c.higher) << c.name;
    EXPECT_FALSE(c.higher < c.lower) << c.name;
    EXPECT_NE(c.lower, c.higher) << c.name;
  }
  // A change made only through this setter must break equality, so the stop command counts in the
  // comparison.
  ApplicationType changed = a;
  changed.setRshCommandForStop("other");
  EXPECT_NE(changed, a);
  EXPECT_EQ(changed.getRshCommandForStop(), "other");
}

TEST(HostTest, EqualityAndOrder) {
  const Host h("h1", Host::FARM_NODE_TYPE, "daq", false, false);
  EXPECT_EQ(h, Host("h1", "farm", "daq", false, false));
  EXPECT_NE(h, Host("h1", "farm", "daq", false, true));
  // The name decides before type and user: "h1" precedes "h2" even though "farm" sorts after
  // "dcm".
  EXPECT_TRUE(h < Host("h2", "dcm", "a", false, false));
  EXPECT_TRUE(h < Host("h1", "farm", "daq", true, false));
  EXPECT_FALSE(Host("h1", "farm", "daq", true, false) < h);
}

TEST(ApplicationInstanceTest, ComparesNamesAndFlagOnly) {
  const boost::shared_ptr<Host> host(new Host("h1", "farm", "daq", false, false));
  // a has a host pointer and period 10000 and b has neither, yet they compare equal.
  ApplicationInstance a("app", "type", "h1", {}, host, true, 10000);
  const ApplicationInstance b("app", "type", "h1", {}, {}, true, 5);
  EXPECT_EQ(a, b);  // pointers and period ignored
  EXPECT_NE(a, ApplicationInstance("app", "type", "h1", {}, {}, false, 10000));
  // With equal names, false comes before true; a larger host name outranks the flag.
  EXPECT_TRUE(ApplicationInstance("app", "type", "h1", {}, {}, false, 0) < a);
  EXPECT_TRUE(a < ApplicationInstance("app", "type", "h2", {}, {}, false, 0));

  // A new instance holds an empty set; copies share it.
  ASSERT_TRUE(a.getParameterSet());
  EXPECT_TRUE(a.getParameterSet()->keys().empty());
  // The copy shares the set pointer, so a put through a const copy shows up in a.
  const ApplicationInstance copy(a);
  copy.getParameterSet()->put("port", "1");
  EXPECT_EQ(a.getParameterSet()->toString(), "port=1");
  EXPECT_EQ(copy.getHostPtr(), host);
}

// Both lists ignore their constructor arguments, so even with useDBData true they have no data and
// every lookup returns null.
TEST(ConfiguredListsTest, LoadNothing) {
  const ConfiguredApplicationTypes types("Kovra", 0, true);
  EXPECT_FALSE(types.hasValidData());
  EXPECT_FALSE(types.getTypeByName(ApplicationType::DL_APPTYPE));
  const ConfiguredHosts hosts("Kovra", 0, true);
  EXPECT_FALSE(hosts.hasValidData());
  EXPECT_FALSE(hosts.getHostByName("h1"));
}

}  // namespace
}  // namespace daqappmgr
}  // namespace dbutils
