// The compiler's command line composed from a project and the IDE's output options, as an
// argument vector for the process and as the text echoed to the messages window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {
class TProject;
}

namespace vel::ide {

// The highest optimisation level the options window offers; the lowest is 0.
constexpr int HighestOptimizationLevel = 5;

// The output options of the options window.
struct TOutputOptions {
  bool GenerateAsm = true;
  bool IncludeHexOpcodes = true;
  bool IncludeRomConstants = true;
  bool IncludeRomAddresses = true;
  bool GenerateListFile = true;
  bool IncludeDebugInfo = true;
  bool IncludeSourceLines = false;
  int OptimizationLevel = 4;  // index of "Zero" ... "Five"; -1 while none is chosen
  bool LongHexFormat = false;
  bool GenerateCoff = false;
  bool DynamicLinkStrings = true;
  bool BuildAllAsLibrary = true;
  bool AlwaysBuildAll = false;
};

// What a build asks of the compiler.
struct TBuildRequest {
  bool Library = false;
  bool Rebuild = false;
  bool All = false;
};

struct TCompilerCommand {
  std::vector<std::string> Arguments;  // without the program
  std::string Text;                    // the program's name and the arguments, file names quoted
};

// What the command line needs besides the project.
struct TCommandInputs {
  std::string ProgramName = "tallix";
  TStringList SystemLibraries;              // of the device definition, in its order
  std::vector<std::string> PackageFolders;  // installed packages' library folders, searched by every build
};

// The system libraries of the project's device, in the order of its definition in the program
// folder's "Defs/" (which the project's MCU description loads); none when it cannot be read, and
// the compiler reports the device itself.
TStringList DeviceSystemLibraries(const TProject& project, const std::string& programFolder);

// The clock in MHz as the shortest text, "." as separator whatever the locale (8000000 -> "8").
std::string ClockMHzText(int hz);

TCompilerCommand BuildCommandLine(const TProject& project, const TOutputOptions& options,
                                  const TBuildRequest& request, const TCommandInputs& inputs);

}  // namespace vel::ide
