// What one build learned about a used unit; kept in the unit-info cache shared by its compilers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vel {

class TUnitInfo : public TObject {
 public:
  std::string Path;  // the file found: source or library
  bool HasSource = false;
  std::vector<int32_t> Dependencies;  // cache indexes of every unit this one depends on
  std::string RecordedMcuName;
  bool ClockRecorded = false;
  double RecordedClock = 0;
  bool AllLibraries = false;
  int32_t RecordedIcd = -1;  // -1 when the library carries none
  int32_t SourceDate = 0;
  int32_t LibraryDate = 0;
  int32_t RecordedSourceDate = 0;
  bool Rebuild = false;
};

}  // namespace vel
