/*
 * Version 3's constructors and destructor only forward to version 2, which provides every
 * accessor.
 */
#include "RawRecords/version3/RawNanoSlice.h"

namespace rawrecords {
namespace version3 {

RawNanoSlice::RawNanoSlice(version_t version) : version2::RawNanoSlice(version) {}

RawNanoSlice::RawNanoSlice(const RawNanoSlice& other) : version2::RawNanoSlice(other) {}

RawNanoSlice::~RawNanoSlice() {}

}  // namespace version3
}  // namespace rawrecords
