#ifndef DAQKIT_CACHEPOLICY_H
#define DAQKIT_CACHEPOLICY_H

#include <memory>

namespace quordaq {

// Expiry rule of a cache. This base never expires.
class CachePolicy {
 public:
  CachePolicy() = default;
  virtual ~CachePolicy();

  void cacheUpdated() { _markAsUpdated(); }
  bool isExpired() { return _checkIfExpired(); }

  // A cache keeps its own copy of the policy it is given, of the same kind.
  virtual std::unique_ptr<CachePolicy> clone() const;

 protected:
  virtual void _markAsUpdated();
  virtual bool _checkIfExpired();
};

}  // namespace quordaq

#endif
