#ifndef DAQKIT_STATUS_H
#define DAQKIT_STATUS_H

#include <string>

namespace quordaq {

// The result of an operation: a code and a message. A default-made value
// has code 0 and an empty message; every producer sets both.
struct Status {
  int code = 0;
  std::string message;
};

}  // namespace quordaq

#endif
