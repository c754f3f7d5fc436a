// Links the compiled libraries of a project into the HEX image and its companion files.
#pragma once

#include <cstdint>

#include "compiler/frontend/symbols/ErrorStructure.h"
#include "platform/StringList.h"

namespace vel {

class TMcuInfoAbstract;
class TProjectInfo;

class TP16P18Linker {
 public:
  void SetDebugInfo(bool flag) { FDebugInfo = flag; }
  // Bit value 2: the listing shows opcodes; 8: addresses.
  void SetOutputOptions(uint32_t bits) { FOutputOptions = bits; }
  // Clears the link state, the error count and the rebuild flag; call after Settings and McuInfo are set.
  void Reset();
  // Links the libraries (the first is the device's definition library); adds its errors to ErrorCount.
  void Link(const TStringList& libraryFiles);

  TProjectInfo* Settings = nullptr;     // not owned
  TMcuInfoAbstract* McuInfo = nullptr;  // not owned
  bool LongHexFormat = false;           // option -LHF
  bool Rebuild = false;                 // option -R
  TMessageHandler OnMessage;            // errors (Kind 0), hints (1), warnings (2)
  TMessageHandler OnInformation;        // Kind 6; unassigned, no information records are made
  int32_t ErrorCount = 0;

 private:
  bool FDebugInfo = false;
  uint32_t FOutputOptions = 255;
};

}  // namespace vel
