// Links the installed record library and the named-configuration engine,
// prints a timing marker and checks an identifier.
#include <iostream>

#include "DbAccess/DAQConfig/IDSpec.h"
#include "RawRecords/RawTimingMarker.h"

int main() {
  rawrecords::RawTimingMarker marker;
  marker.setTime(0x0000001200003039ull);
  std::cout << "installed library:" << marker;
  const dbutils::daqconfig::IDSpec id(42, dbutils::daqconfig::IDSpec::SUBSYSTEM, dbutils::daqconfig::IDSpec::DAQ);
  std::cout << "installed configuration identifier: " << id.getConfigId() << std::endl;
  return marker.getTime() == 0x0000001200003039ull && id.isSubsystemConfiguration() ? 0 : 1;
}
