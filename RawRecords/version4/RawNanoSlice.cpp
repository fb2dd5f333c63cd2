/*
 * Version 4's constructors and destructor only forward to version 3, and so to version 2's
 * accessors.
 */
#include "RawRecords/version4/RawNanoSlice.h"

namespace rawrecords {
namespace version4 {

RawNanoSlice::RawNanoSlice(version_t version) : version3::RawNanoSlice(version) {}

RawNanoSlice::RawNanoSlice(const RawNanoSlice& other) : version3::RawNanoSlice(other) {}

RawNanoSlice::~RawNanoSlice() {}

}  // namespace version4
}  // namespace rawrecords
