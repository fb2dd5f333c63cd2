/*
 * Keeps one process-wide map from translated class names to prototype objects; registerClass
 * stores a prototype and createObject clones it, both after the same name translation.
 */
#include "DaqKit/XMLDeserializationRegistry.h"

#include <cctype>

#include <boost/algorithm/string/replace.hpp>

namespace quordaq {

XMLDeserializationRegistry& XMLDeserializationRegistry::getInstance() {
  // A function-local static is built once, on the first call, and C++11 makes that initialisation
  // thread-safe.
  static XMLDeserializationRegistry registry;
  return registry;
}

void XMLDeserializationRegistry::registerClass(std::string className, boost::shared_ptr<XMLSerializable> prototype) {
  _registry[translateClassName(className)] = prototype;
}

boost::shared_ptr<XMLSerializable> XMLDeserializationRegistry::createObject(std::string className) {
  auto found = _registry.find(translateClassName(className));
  // A null prototype registered under the name also yields null.
  if (found == _registry.end() || !found->second) return boost::shared_ptr<XMLSerializable>();
  return found->second->clone();
}

std::string XMLDeserializationRegistry::translateClassName(std::string className) {
  boost::algorithm::replace_all(className, "::", ".");
  const size_t dot = className.rfind('.');
  // A name with no dot, or one ending in a dot, gets only the "::" replacement; "ns::myRecord"
  // becomes "ns.MyRecord".
  if (dot != std::string::npos && dot + 1 < className.size()) {
    className[dot + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[dot + 1])));
  }
  return className;
}

}  // namespace quordaq
