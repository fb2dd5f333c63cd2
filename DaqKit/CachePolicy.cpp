/*
 * Base policy: updates are ignored and nothing expires; clone() copies as a plain CachePolicy, so
 * each derived policy must override it.
 */
#include "DaqKit/CachePolicy.h"

namespace quordaq {

CachePolicy::~CachePolicy() = default;

std::unique_ptr<CachePolicy> CachePolicy::clone() const { return std::make_unique<CachePolicy>(*this); }

void CachePolicy::_markAsUpdated() {}

bool CachePolicy::_checkIfExpired() { return false; }

}  // namespace quordaq
