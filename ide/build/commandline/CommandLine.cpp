/*
 * Composes the compiler call from the project, the output options and the build request.
 * BuildCommandLine sends every argument through one writer, which fills the argument vector and
 * the echoed text together, so the two keep the same order. The helpers append the device options,
 * the search paths and the files in turn. DeviceSystemLibraries is separate: its result reaches
 * the command only when the caller puts it into the inputs.
 */
#include "ide/build/commandline/CommandLine.h"

#include <array>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int DefaultOptimizationLevel = 4;

// Adds one argument and its echo; a quoted value shows between double quotes.
class TCommandWriter {
 public:
  explicit TCommandWriter(TCompilerCommand& command) : FCommand(command) {}
  void Add(std::string_view argument) {
    FCommand.Arguments.emplace_back(argument);
    (FCommand.Text += ' ') += argument;
  }
  // Only the echo gets the quotes. In the vector, option and value form one element, so a blank in
  // a path doesn't split it.
  void AddQuoted(std::string_view option, std::string_view value) {
    FCommand.Arguments.push_back(std::string(option) + std::string(value));
    FCommand.Text += ' ';
    ((FCommand.Text += option) += '"') += value;
    FCommand.Text += '"';
  }

 private:
  TCompilerCommand& FCommand;
};

// Seven flags in a fixed order, then the level: the default options give "1111110" and "4", hence
// "-O11111104". Reordering the array changes what each position says.
std::string OutputDigits(const TOutputOptions& o) {
  const std::array<bool, 7> flags{o.GenerateAsm,         o.IncludeHexOpcodes, o.IncludeRomConstants,
                                  o.IncludeRomAddresses, o.GenerateListFile,  o.IncludeDebugInfo,
                                  o.IncludeSourceLines};
  std::string digits;
  for (bool flag : flags) digits += flag ? '1' : '0';
  // The compiler reads the level from the last character: a level not chosen yet takes its default.
  const bool chosen = o.OptimizationLevel >= 0 && o.OptimizationLevel <= HighestOptimizationLevel;
  return digits + IntToStr(chosen ? o.OptimizationLevel : DefaultOptimizationLevel);
}

void AddDeviceOptions(TCommandWriter& out, const TProject& project, const TOutputOptions& options) {
  out.Add("-p" + project.DeviceName);
  const TMcuInfoPIC* mcu = project.McuInfo();
  if (project.UseHeap) {
    out.Add("-HEAP");
    out.Add(IntToStr(mcu != nullptr ? mcu->HeapSize : 0));
  }
  if (mcu != nullptr && mcu->GetIcdBuild()) out.Add("-UICD");
  if (options.LongHexFormat) out.Add("-LHF");
  if (options.GenerateCoff) out.Add("-GC");
  if (options.DynamicLinkStrings) out.Add("-Y");
  if (options.BuildAllAsLibrary) out.Add("-DL");
  // A null description gives null here as well, so the test below covers both a missing
  // description and a device of another family.
  const auto* pic18 = dynamic_cast<const TMcuInfoPIC18*>(mcu);
  if (pic18 != nullptr && project.VectorMode) {
    out.Add("-IVB");
    out.Add("0x" + IntToHex(pic18->GetVectorBase(), 8));
  }
}

void AddSearchPaths(TCommandWriter& out, const TProject& project, const TCommandInputs& inputs) {
  for (int i = 0; i < project.SearchPaths.Count(); ++i) out.AddQuoted("-SP", project.SearchPaths[i]);
  for (const std::string& folder : inputs.PackageFolders) {
    // The comparison ignores case, so the package folder "/P/" is skipped when the project already
    // searches "/p/".
    bool known = false;
    for (int i = 0; i < project.SearchPaths.Count() && !known; ++i)
      known = SameText(project.SearchPaths[i], folder);
    if (!known) out.AddQuoted("-SP", folder);
  }
}

void AddFiles(TCommandWriter& out, const TProject& project, const TCommandInputs& inputs) {
  // Files go by bare name, and libraries get the ".vlb" extension whatever they were listed with:
  // "/lib/Lcd.vrsc" becomes "Lcd.vlb". The group order is fixed: system libraries, library units,
  // binaries, sources, define files.
  for (int i = 0; i < inputs.SystemLibraries.Count(); ++i)
    out.AddQuoted("", ChangeFileExt(ExtractFileName(inputs.SystemLibraries[i]), ".vlb"));
  for (int i = 0; i < project.LibraryUnits.Count(); ++i)
    out.AddQuoted("", ChangeFileExt(ExtractFileName(project.LibraryUnits[i]), ".vlb"));
  for (const TStringList* list : {&project.Binaries, &project.Sources, &project.DefineFiles})
    for (int i = 0; i < list->Count(); ++i) out.AddQuoted("", ExtractFileName((*list)[i]));
}

}  // namespace

TStringList DeviceSystemLibraries(const TProject& project, const std::string& programFolder) {
  const std::string definition = programFolder + "Defs/" + project.DeviceName + ".vdev";
  // The project is const, but its device description is not: a successful call loads the
  // definition into that shared object.
  TMcuInfoPIC* mcu = project.McuInfo();
  if (mcu == nullptr || !FileExists(definition) || !mcu->LoadFromFile(ResolvePathCase(definition))) return {};
  return mcu->GetSystemLibraryFiles();
}

std::string ClockMHzText(int hz) {
  return FloatToStr(static_cast<long double>(hz) / 1000000.0L);
}

TCompilerCommand BuildCommandLine(const TProject& project, const TOutputOptions& options,
                                  const TBuildRequest& request, const TCommandInputs& inputs) {
  TCompilerCommand command;
  command.Text = inputs.ProgramName;
  TCommandWriter out(command);
  out.Add("-MSF");
  out.Add("-DBG");
  AddDeviceOptions(out, project, options);
  // Rebuild takes precedence, so a request with both flags set gives "-R" without "-L". "-RA" is
  // decided separately and can follow either.
  if (request.Rebuild)
    out.Add("-R");
  else if (request.Library)
    out.Add("-L");
  if (request.All || options.AlwaysBuildAll) out.Add("-RA");
  out.Add("-O" + OutputDigits(options));
  out.Add("-fo" + ClockMHzText(project.Clock));
  out.AddQuoted("-N", project.ProjectFileName);
  AddSearchPaths(out, project, inputs);
  // Trimming only decides whether there is a name; the option carries the name as stored.
  const std::string eeprom = Trim(project.EepromFileName);
  if (project.UseEeprom && !eeprom.empty()) out.AddQuoted("-EH", project.EepromFileName);
  AddFiles(out, project, inputs);
  return command;
}

}  // namespace vel::ide
