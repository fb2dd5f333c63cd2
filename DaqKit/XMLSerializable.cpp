/*
 * Defines the shared serialisation mutex and the out-of-line virtual destructor.
 */
#include "DaqKit/XMLSerializable.h"

namespace quordaq {

boost::mutex XMLSerializable::_serializationMutex;

XMLSerializable::~XMLSerializable() = default;

}  // namespace quordaq
