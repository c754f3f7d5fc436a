// One tallix run: the global objects of the build, the command line and the build sequence.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/core/UnitInfo.h"
#include "platform/StringList.h"

namespace vel {

class TMcuInfoPIC;
class TP16P18Linker;
class TPascalCompilerPIC;
class TProcessor;
class TProjectInfo;
class TVlbModelCache;
class Tbuilder;

// Raised by the argument loop for an option that is not in the table and for arguments it cannot take.
struct EAbort : std::exception {
  const char* what() const noexcept override { return "Operation aborted"; }
};

class TTallixDriver {
 public:
  TTallixDriver();
  ~TTallixDriver();

  // The build sequence over the arguments (without the program name), then the release of the
  // global objects. Returns ExitCode().
  int Run(const std::vector<std::string>& args);
  // The build sequence alone; the global objects stay until FreeGlobalObjects or destruction.
  void Build(const std::vector<std::string>& args);
  // 0 when no error record was printed and the project-completed message was, else 1.
  int ExitCode() const;

  std::unique_ptr<TPascalCompilerPIC> Compiler;
  std::unique_ptr<TP16P18Linker> Linker;
  std::unique_ptr<TMcuInfoPIC> McuInfo;  // replaced when the device is named
  std::unique_ptr<TProcessor> Processor;
  std::unique_ptr<TProjectInfo> Settings;
  std::unique_ptr<Tbuilder> Builder;
  std::unique_ptr<TVlbModelCache> ModelCache;  // libraries parsed once for compiler and linker
  int32_t ErrorCount = 0;
  long double ClockMHz = 0;
  int32_t OptimizationLevel = 0;
  uint32_t OutputBits = 0;
  TStringList LinkFiles;
  TUnitInfoCache UnitInfoCache;  // owns the unit information of every compiler of the build
  TStringList BuiltUnits;           // units built in this run (path without extension)
  uint32_t StartTicks = 0;
  std::string ProgramFolder;       // folder of the running program, with its trailing "/"
  std::vector<std::string> Args;   // the command line without the program name
  bool DeviceRefused = false;      // a device name was refused and reported
  std::string MissingDescription;  // the device whose description was reported missing
  std::string LoadedDescription;   // the description file McuInfo holds; empty until one loads

  // Build steps.
  void CreateGlobalObjects();
  void PrepareDevice();
  bool LoadDescription(const std::string& description);
  void CheckVectorBase();
  // The libraries to load besides the system ones: the MCU's selectable libraries with -L or -R,
  // then the library arguments that are not also sources; otherwise the MCU's libraries move first.
  void AddSystemLibraries();
  void NameProject(const std::string& path);
  void CollectLibraryNames(TStringList& libraries) const;
  int32_t CompileMainFile();
  bool CollectLinkFiles();  // true when a library argument is not found
  int32_t LinkProject();
  void FreeGlobalObjects();

  // Command line.
  void RegisterOptionHandlers();
  int32_t HandleParams();
  int32_t HandleOptionArg(int& index);
  int32_t HandleOption(std::string_view text, int& index);
  int32_t HandleFileArg(int index);
  void PrintUsage();

  // Milliseconds of a monotonic clock, wrapping at 32 bits.
  static uint32_t Ticks();

  // Replaces the MCU description by one of the device's family and hands it to the compiler.
  void ReplaceMcuInfo();

 private:
  using THandler = int32_t (TTallixDriver::*)(const std::string& value, int& index);

  int32_t OptIVB(const std::string& value, int& index);
  int32_t OptVPRO(const std::string& value, int& index);
  int32_t OptHEAP(const std::string& value, int& index);
  int32_t OptLHF(const std::string& value, int& index);
  int32_t OptDBG(const std::string& value, int& index);
  int32_t OptMSF(const std::string& value, int& index);
  int32_t OptANL(const std::string& value, int& index);
  int32_t OptGC(const std::string& value, int& index);
  int32_t OptFO(const std::string& value, int& index);
  int32_t OptSP(const std::string& value, int& index);
  int32_t OptIP(const std::string& value, int& index);
  int32_t OptEH(const std::string& value, int& index);
  int32_t OptPF(const std::string& value, int& index);
  int32_t OptRA(const std::string& value, int& index);
  int32_t OptN(const std::string& value, int& index);
  int32_t OptP(const std::string& value, int& index);
  int32_t OptB(const std::string& value, int& index);
  int32_t OptL(const std::string& value, int& index);
  int32_t OptR(const std::string& value, int& index);
  int32_t OptE(const std::string& value, int& index);
  int32_t OptO(const std::string& value, int& index);
  int32_t OptC(const std::string& value, int& index);
  int32_t OptY(const std::string& value, int& index);
  int32_t OptUICD(const std::string& value, int& index);

  int32_t RunBuild();
  std::string DefinitionSource() const;
  std::string FindMainFile(const std::string& name);

  std::array<THandler, 25> FHandlers{};
  bool FCompleted = false;  // the project-completed message was printed
};

}  // namespace vel
