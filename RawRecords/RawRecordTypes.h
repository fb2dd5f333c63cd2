#ifndef RAWRECORDS_RAWRECORDTYPES_H
#define RAWRECORDS_RAWRECORDTYPES_H

#include <cstdint>

namespace rawrecords {

/// Format version of a record family; -1 means not yet known.
typedef int32_t version_t;

/// Result of an incremental read from a file descriptor.
enum readDataStatus { rds_error = -1, rds_incomplete = 0, rds_complete = 1 };

namespace rawrawrecord {
/// Passed as the version when a record is to learn it from the data.
const version_t RAWRECORD_UNKNOWN_VERSION = -1;
}  // namespace rawrawrecord

}  // namespace rawrecords

#endif
