#ifndef DAQKIT_XMLDESERIALIZATIONREGISTRY_H
#define DAQKIT_XMLDESERIALIZATIONREGISTRY_H

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "DaqKit/XMLSerializable.h"

namespace quordaq {

// Creates serialisable objects by class name from registered prototypes.
// Names are keyed in their translated form, so "ns::myRecord" and
// "ns.MyRecord" are one class. Register before concurrent use: the map is
// not locked.
class XMLDeserializationRegistry {
 public:
  static XMLDeserializationRegistry& getInstance();

  // Replaces any prototype registered under the same translated name.
  void registerClass(std::string className, boost::shared_ptr<XMLSerializable> prototype);
  // A clone of the registered prototype; null when none is registered.
  boost::shared_ptr<XMLSerializable> createObject(std::string className);

  // "::" becomes "." and the character after the last "." is put in upper case.
  static std::string translateClassName(std::string className);

  XMLDeserializationRegistry(const XMLDeserializationRegistry&) = delete;
  XMLDeserializationRegistry& operator=(const XMLDeserializationRegistry&) = delete;

 private:
  XMLDeserializationRegistry() = default;
  std::map<std::string, boost::shared_ptr<XMLSerializable>> _registry;
};

}  // namespace quordaq

#endif
