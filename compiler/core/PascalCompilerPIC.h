// The PIC compiler: compiles one source module (program or unit) into one compiled library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/frontend/ErrorStructure.h"
#include "platform/StringList.h"

namespace vel {

class TMcuInfoAbstract;
class TProcessor;
class TProjectInfo;

class TPascalCompilerPIC {
 public:
  void SetMcuInfo(TMcuInfoAbstract* mcu) { FMcu = mcu; }
  void SetProjectInfo(TProjectInfo* project) { FProject = project; }
  void SetMcuName(std::string_view name) { FMcuName = name; }
  void SetFileName(std::string_view path);
  // Sets the handler of the compiler and of its optimiser.
  void SetOnMessage(TMessageHandler handler);
  void SetOutputOptions(uint32_t bits) { FOutputOptions = bits; }
  void SetOptimizationLevel(int32_t level) { FOptimizationLevel = level < 6 ? level : 6; }
  void SetProcessor(TProcessor* processor) { FProcessor = processor; }
  void SetMemoryModel(uint8_t model) { FMemoryModel = model; }
  // Adds a preprocessor symbol: trimmed, ignored when empty or already defined (without regard to case).
  void AddDefine(std::string_view name);
  const TStringList& Defines() const { return FDefines; }
  void LoadSource(std::string_view text, bool flag);
  // Compiles the loaded source; callers read the outcome through GetErrorCount.
  int32_t Compile(bool isUnit);
  void Reset();
  int32_t GetErrorCount() const { return ErrorCount; }

  TMessageHandler OnMessage;             // the compiler's own messages
  TMessageHandler OnHint;                // hint gate: hints are produced only while it is assigned
  TStringList* UnitInfoCache = nullptr;  // shared by every compiler of a build, not owned
  bool DefinitionUnit = false;           // compiling the MCU's definition unit
  bool IcdBuild = false;                 // in-circuit-debugger build
  bool SeparateLiterals = true;          // every string literal gets a constant of its own
  TStringList SearchPaths;               // folders searched for used units, each ending with "/"
  std::string LastIncludeFolder;         // the preprocessor's last folder for include files
  int32_t ErrorCount = 0;
  double Clock = 0;  // MHz

 private:
  TMcuInfoAbstract* FMcu = nullptr;  // not owned
  TProjectInfo* FProject = nullptr;  // not owned
  TProcessor* FProcessor = nullptr;  // not owned
  TMessageHandler FOptimizerMessage;
  std::string FMcuName;
  std::string FFileName;     // source path
  std::string FCurrentFile;  // file name without folder
  uint32_t FOutputOptions = 0;
  int32_t FOptimizationLevel = 4;
  uint8_t FMemoryModel = 0;
  TStringList FDefines;
  std::string FSource;
};

}  // namespace vel
