#ifndef DAQKIT_XMLSERIALIZABLE_H
#define DAQKIT_XMLSERIALIZABLE_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

namespace quordaq {

// An object that writes itself as text, reads itself back, and makes new
// objects of its own class for the deserialisation registry.
class XMLSerializable {
 public:
  static constexpr uint64_t allow_missing_elements = 0x8000;
  // One process-wide mutex, left to serialisers that need one.
  static boost::mutex _serializationMutex;

  virtual ~XMLSerializable();
  virtual std::string serialize() const = 0;
  virtual void deserialize(const std::string& text) = 0;
  virtual boost::shared_ptr<XMLSerializable> clone() const = 0;
  virtual std::string getClassName() const = 0;
};

}  // namespace quordaq

#endif
