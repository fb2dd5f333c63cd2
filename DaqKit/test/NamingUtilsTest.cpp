/*
 * Pins small DaqKit utilities: time conversion and formatting, the process-wide partition number,
 * shared-memory sizes and segment ids, and the XML registry's class-name translation and prototype
 * cloning. The partition test puts its singleton back to the unset value before it ends. The
 * registry test leaves its registration in place.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "DaqKit/PartitionNumber.h"
#include "DaqKit/SHMConvention.h"
#include "DaqKit/TimeFunctions.h"
#include "DaqKit/XMLDeserializationRegistry.h"

using namespace quordaq;

TEST(TimeFunctions, ConversionAndUtcFormat) {
  // 12 seconds plus 500000 microseconds gives 12.5 seconds.
  timeval tv{12, 500000};
  EXPECT_DOUBLE_EQ(convertTimevalToDouble(tv), 12.5);
  // time() truncates to whole seconds, so getCurrentTime may be ahead of it by a fraction; the 5
  // second bound allows for a slow run.
  const double before = static_cast<double>(time(nullptr));
  const double now = getCurrentTime();
  EXPECT_GE(now, before);
  EXPECT_LT(now, before + 5);

  struct Case {
    long seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01 00:00:00"},
      {1234567890, "2009-02-13 23:31:30"},
      {-1, "1969-12-31 23:59:59"},
  };
  // A zone away from UTC makes the expected strings show that formatDateTime ignores the local
  // zone; the -1 case shows times before the epoch are formatted too.
  setenv("TZ", "America/New_York", 1);
  tzset();
  for (const Case& c : cases) EXPECT_EQ(formatDateTime(c.seconds), c.text) << c.seconds;
  // Unsetting TZ and calling tzset again gives later tests the default zone.
  unsetenv("TZ");
  tzset();
}

TEST(PartitionNumber, UnsetUntilSet) {
  PartitionNumber& partition = PartitionNumber::instance();
  EXPECT_EQ(&partition, &PartitionNumber::instance());
  // INT_MAX is what get returns before any set.
  EXPECT_EQ(partition.get(), INT_MAX);
  partition.set(3);
  EXPECT_EQ(PartitionNumber::instance().get(), 3);
  // Restores the unset value, since the singleton outlives this test.
  partition.set(INT_MAX);
}

TEST(SHMConvention, SizesAndIds) {
  EXPECT_EQ(SHMConvention::getNumberOfSHMSegments(), 2u);
  EXPECT_EQ(SHMConvention::getBaseSHMSize(), 1024u);
  EXPECT_EQ(SHMConvention::getSHMSize(), 0x2000000u);
  struct Case {
    uint32_t partition;
    OFFLINE_FRAMEWORK framework;
    const char bytes[5];
  } cases[] = {
      {1, LUMO_FRAMEWORK, "P101"},
      {12, TAVO_FRAMEWORK, "P102"},
      {0, LAST_FRAMEWORK, "P003"},
      {987, LUMO_FRAMEWORK, "P901"},
  };
  for (const Case& c : cases) {
    const uint32_t id = SHMConvention::getSHMid(c.partition, c.framework);
    // Compares the four bytes of the id in memory order with the expected characters.
    EXPECT_EQ(std::memcmp(&id, c.bytes, 4), 0) << c.bytes;
  }
}

namespace {

class Record : public XMLSerializable {
 public:
  explicit Record(std::string text = "") : _text(std::move(text)) {}
  std::string serialize() const override { return _text; }
  void deserialize(const std::string& text) override { _text = text; }
  boost::shared_ptr<XMLSerializable> clone() const override {
    return boost::shared_ptr<XMLSerializable>(new Record(*this));
  }
  // The name is in the "::" form, which the registry translates on registration and lookup.
  std::string getClassName() const override { return "ns::myRecord"; }

 private:
  std::string _text;
};

}  // namespace

// "::" turns into "." and the first letter after the last separator is uppercased; a "." counts as
// a separator too. A name with no separator, or nothing after the last one, is unchanged.
TEST(XMLDeserializationRegistry, TranslatedNames) {
  struct Case {
    const char* name;
    const char* translated;
  } cases[] = {
      {"ns::myRecord", "ns.MyRecord"},
      {"a::b::c", "a.b.C"},
      {"plain", "plain"},
      {"ns.x", "ns.X"},
      {"ends.", "ends."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(XMLDeserializationRegistry::translateClassName(c.name), c.translated);
}

TEST(XMLDeserializationRegistry, CreatesClones) {
  XMLDeserializationRegistry& registry = XMLDeserializationRegistry::getInstance();
  EXPECT_EQ(&registry, &XMLDeserializationRegistry::getInstance());
  auto prototype = boost::shared_ptr<XMLSerializable>(new Record("first"));
  registry.registerClass("ns::myRecord", prototype);
  // Both spellings translate to the same key, so each finds the prototype.
  for (const char* name : {"ns.MyRecord", "ns::myRecord"}) {
    boost::shared_ptr<XMLSerializable> made = registry.createObject(name);
    ASSERT_TRUE(made) << name;
    // The result is a clone, not the prototype itself, yet it carries the prototype's text.
    EXPECT_NE(made.get(), prototype.get());
    EXPECT_EQ(made->serialize(), "first");
  }
  // A later registration under the same translated name replaces the first.
  registry.registerClass("ns.MyRecord", boost::shared_ptr<XMLSerializable>(new Record("second")));
  EXPECT_EQ(registry.createObject("ns::myRecord")->serialize(), "second");
  // A name never registered yields an empty pointer.
  EXPECT_FALSE(registry.createObject("ns::other"));
  EXPECT_EQ(XMLSerializable::allow_missing_elements, 0x8000u);
}
