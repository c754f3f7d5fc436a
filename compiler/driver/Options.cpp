// The command line: the option table, the argument loop, file arguments and the usage text.
#include <algorithm>
#include <array>
#include <string>

#include "compiler/driver/Builder.h"
#include "compiler/driver/TallixDriver.h"
#include "compiler/driver/UniqueAppender.h"
#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Options[k] and FHandlers[k] belong together by position. Text attached to the name reaches the
// handler even when TakesValue is false; the flag only decides whether the next argument is
// fetched when nothing is attached.
struct TOptionDef {
  std::string_view Name;  // upper case, without the leading "-"
  bool TakesValue;
};

// Matching stops at the first name that is a prefix of the argument, so the order matters.
constexpr std::array<TOptionDef, 25> Options{{
    {.Name = "IVB", .TakesValue = true},   {.Name = "VPRO", .TakesValue = false},
    {.Name = "HEAP", .TakesValue = true},  {.Name = "LHF", .TakesValue = false},
    {.Name = "DBG", .TakesValue = false},  {.Name = "MSF", .TakesValue = false},
    {.Name = "ANL", .TakesValue = false},  {.Name = "GC", .TakesValue = false},
    {.Name = "DL", .TakesValue = false},   {.Name = "FO", .TakesValue = true},
    {.Name = "SP", .TakesValue = true},    {.Name = "IP", .TakesValue = true},
    {.Name = "EH", .TakesValue = true},    {.Name = "PF", .TakesValue = true},
    {.Name = "RA", .TakesValue = false},   {.Name = "N", .TakesValue = true},
    {.Name = "P", .TakesValue = true},     {.Name = "B", .TakesValue = false},
    {.Name = "L", .TakesValue = false},    {.Name = "R", .TakesValue = false},
    {.Name = "E", .TakesValue = true},     {.Name = "O", .TakesValue = true},
    {.Name = "C", .TakesValue = false},    {.Name = "Y", .TakesValue = false},
    {.Name = "UICD", .TakesValue = false},
}};

// PrintUsage adds CR LF to each entry, so the entries hold no line ends. The size is fixed:
// removing a line without lowering it leaves an empty line at the end.
constexpr std::array<std::string_view, 34> UsageLines{{
    "",
    "",
    "Usage:  Tallix.exe [-<opt> [-<opt>]] [<infile> [-<opt>]] [-<opt>]]",
    "        <opt>    - compiler option",
    "        <infile> - file of *.vrsc, *.vlb, *.pld type",
    "",
    "The following options are valid:",
    "(consult the Velloran help for details)",
    "",
    "-P   <devicename>   target MCU, for example P18F4520",
    "-FO  <oscillator>   Oscillator value in MHz",
    "-SP  <directory>    Add <directory> to the search path list",
    "                    (a folder such as . or src, or a file in it)",
    "-N   <filename>     Full project file name with path",
    "",
    "-B   <directory>    Save compiled binary files (*.vlb) to <directory>",
    "-O                  Miscellaneous output options",
    "-DBG                Generate debug info needed for simulator and Pindrel",
    "-MSF                Short message format",
    "",
    "-Y                  Dynamic link for string literals",
    "-RA                 Rebuild all sources in project",
    "-L                  Check and rebuild libraries if needed",
    "-DL                 Build all sources as libraries",
    "                    in order to distribute VLBs without sources",
    "",
    "-LHF                Long HEX format",
    "-EH  <filename>     Full EEPROM HEX file name with path",
    "-HEAP <size>        Heap size in bytes",
    "",
    "-PF                 Project file name",
    "-UICD               build for Pindrel",
    "-GC                 Generate COFF file",
    "",
}};

// Integer text as TryStrToInt takes it; on a bad character `value` is the number read up to it.
bool ReadIntegerPrefix(std::string_view text, int32_t& value) {
  if (TryStrToInt(text, value)) return true;
  value = 0;
  // The longest readable prefix wins: for "12ab" the loop fails on "12ab" and "12a", then stores
  // 12. The result is still false, so the caller can report the text and yet use the number.
  for (std::size_t n = text.size(); n > 0; --n)
    if (TryStrToInt(text.substr(0, n), value)) return false;
  return false;
}

// The folder a value names: up to its last "/", that "/" dropped unless it is the root.
std::string FolderPart(std::string_view value) {
  return ExtractFileDir(value);
}

// A folder option names the folder itself ("src", ".", "/x/src/") or a file in it.
std::string FolderOf(std::string_view value) {
  // The folder test comes first, so an existing "src" means src itself, while "src/a.vrsc" falls
  // through and gives "src". The trailing delimiter goes because callers add "/" themselves. The
  // result need not exist; callers check it.
  if (!value.empty() && DirectoryExists(value)) return ExpandFileName(ExcludeTrailingPathDelimiter(value));
  return FolderPart(value);
}

// Clocks outside 1 kHz .. 1 GHz are typing errors; later steps divide by the clock.
bool IsClockInRange(long double mhz) {
  // NaN fails both comparisons and is refused as well.
  return mhz >= 0.001L && mhz <= 1000.0L;
}

}  // namespace

void TTallixDriver::RegisterOptionHandlers() {
  // The order must match Options entry for entry, since HandleOption uses one index for both. DL
  // shares the handler of ANL.
  FHandlers = {
      &TTallixDriver::OptIVB, &TTallixDriver::OptVPRO, &TTallixDriver::OptHEAP, &TTallixDriver::OptLHF,
      &TTallixDriver::OptDBG, &TTallixDriver::OptMSF,  &TTallixDriver::OptANL,  &TTallixDriver::OptGC,
      &TTallixDriver::OptANL, &TTallixDriver::OptFO,   &TTallixDriver::OptSP,   &TTallixDriver::OptIP,
      &TTallixDriver::OptEH,  &TTallixDriver::OptPF,   &TTallixDriver::OptRA,   &TTallixDriver::OptN,
      &TTallixDriver::OptP,   &TTallixDriver::OptB,    &TTallixDriver::OptL,    &TTallixDriver::OptR,
      &TTallixDriver::OptE,   &TTallixDriver::OptO,    &TTallixDriver::OptC,    &TTallixDriver::OptY,
      &TTallixDriver::OptUICD};
}

// Arguments take effect from left to right, as they are read. The result is the number of refused
// file arguments; option errors show in the driver's ErrorCount instead.
int32_t TTallixDriver::HandleParams() {
  Settings->ProgramFolder = ProgramFolder;
  Processor->ProgramFolder = ProgramFolder;
  int32_t sum = 0;
  for (int i = 0; i < static_cast<int>(Args.size()); ++i) {
    const std::string& arg = Args[i];
    if (arg.empty()) throw EAbort();
    if (arg[0] == '-') {
      // A lone "-" is joined with the argument after it, so "-" followed by "FO" is read like
      // "-FO". With nothing after it the run is aborted.
      if (arg == "-" && ++i >= static_cast<int>(Args.size())) throw EAbort();
      sum += HandleOptionArg(i);
    } else {
      sum += HandleFileArg(i);
    }
  }
  return sum;
}

int32_t TTallixDriver::HandleOptionArg(int& index) {
  std::string_view text = Args[index];
  // After a lone "-" the argument may come without a dash, so one is removed only if present.
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return HandleOption(text, index);
}

int32_t TTallixDriver::HandleOption(std::string_view text, int& index) {
  const std::string upper = UpperCase(text);
  // The first match ends the search, so PF has to stand before P, RA before R, LHF before L and EH
  // before E. "-PAT82" fails on PF and matches P.
  std::size_t k = 0;
  while (k < Options.size() && !upper.starts_with(Options[k].Name)) ++k;
  if (k == Options.size()) {
    Builder->Error(TDriverMessage::UnknownOption, 0, " ", text);
    throw EAbort();
  }
  // The value is cut from the text as typed, not from the upper-case copy, so file names keep
  // their case. "-PAT82" gives "AT82".
  std::string value(text.substr(Options[k].Name.size()));
  if (Options[k].TakesValue && value.empty()) {
    // The index belongs to the loop in HandleParams; moving it here keeps the value from being
    // read again as an argument of its own. The next argument is taken even if it begins with "-".
    // At the end of the list the value stays empty and the loop stops.
    ++index;
    if (index < static_cast<int>(Args.size())) value = Args[index];
  }
  (this->*FHandlers[k])(value, index);
  return 0;
}

// Sorts a file by its extension, ignoring case, without checking that it exists. A refused file
// adds 1 to the sum and is also counted by Builder->Error.
int32_t TTallixDriver::HandleFileArg(int index) {
  const std::string& arg = Args[index];
  const std::string ext = ExtractFileExt(arg);
  if (SameText(ext, ".vrprj")) {
    Settings->SetProjectFileName(arg);
  } else if (SameText(ext, ".vrsc") || SameText(ext, ".vrpp")) {
    Settings->Sources.Add(arg);
  } else if (SameText(ext, ".vlb")) {
    Settings->Libraries.Add(arg);
  } else if (SameText(ext, ".pld")) {
    Settings->DefineFiles.Add(arg);
  } else if (ext.empty()) {
    Builder->Error(TDriverMessage::ExtensionMissing, 0, " ", arg);
    return 1;
  } else {
    Builder->Error(TDriverMessage::IllegalFileType, 0, " ", arg);
    return 1;
  }
  return 0;
}

void TTallixDriver::PrintUsage() {
  std::string text;
  for (std::string_view line : UsageLines) (text += line) += "\r\n";
  ConsoleWrite(text);
}

// Builds a new object for the current device name, so the name must be set first. The compiler
// holds a plain pointer and has to get the new one at once, and no description is loaded into it
// yet. Nothing is copied from the old object, so options that write into McuInfo (-IVB, -HEAP,
// -RA, -UICD) have to follow the -P or -PF that chooses the device.
void TTallixDriver::ReplaceMcuInfo() {
  McuInfo = CreateFamilyMcuInfo(Settings->DeviceName);
  LoadedDescription.clear();
  Compiler->SetMcuInfo(McuInfo.get());
}

int32_t TTallixDriver::OptIVB(const std::string& value, int&) {
  // Applies only when the current device information is of the PIC18 type; otherwise the option is
  // ignored and its value is not even checked.
  auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(McuInfo.get());
  if (!pic18) return 0;
  int32_t base = 0;
  if (!ReadIntegerPrefix(value, base)) Builder->Error(TDriverMessage::BadVectorBase, 0, " ", value);
  pic18->SetVectorMode(1);
  pic18->SetVectorBase(base);
  return 0;
}

int32_t TTallixDriver::OptVPRO(const std::string&, int&) {
  return 0;
}

int32_t TTallixDriver::OptHEAP(const std::string& value, int&) {
  int32_t size = 0;
  // A negative size ("-1", "$FFFFFFFF") is no heap the linker can place.
  if (!ReadIntegerPrefix(value, size) || size < 0) Builder->Error(TDriverMessage::BadHeap, 0, " ", value);
  // With "64k" the error is reported and 64 is stored; with "-1" it is reported and 0 is stored.
  // HeapSize is thus not negative after this option.
  McuInfo->HeapSize = std::max(size, 0);
  return 0;
}

int32_t TTallixDriver::OptLHF(const std::string&, int&) {
  Linker->FLongHex = true;
  return 0;
}

int32_t TTallixDriver::OptDBG(const std::string&, int&) {
  Linker->SetDebugInfo(true);
  return 0;
}

int32_t TTallixDriver::OptMSF(const std::string&, int&) {
  // The form is chosen when a message is printed, so errors in arguments before -MSF still come
  // out in the long form. The linker's summary uses the information form.
  Builder->ShortForm = true;
  Linker->FOnMessage = PrintShort;
  Linker->FOnSummary = PrintInfo;
  return 0;
}

int32_t TTallixDriver::OptANL(const std::string&, int&) {
  Processor->Unallocate = true;
  return 0;
}

int32_t TTallixDriver::OptGC(const std::string&, int&) {
  Settings->SetGenerateCoff(true);
  return 0;
}

int32_t TTallixDriver::OptFO(const std::string& value, int&) {
  long double mhz = 0;
  // The value is in MHz: "8" is accepted, while "8000000", a clock given in Hz, is above the limit
  // and refused.
  if (!TryStrToFloat(value, mhz) || !IsClockInRange(mhz)) {
    Builder->Error(TDriverMessage::BadFosc, 0, " ", value);
    ClockMHz = 8;  // the error stops the build; no second record for a missing clock
    return 0;
  }
  ClockMHz = mhz;
  Settings->SetClock(static_cast<double>(ClockMHz));
  return 0;
}

int32_t TTallixDriver::OptSP(const std::string& value, int&) {
  const std::string folder = FolderOf(value);
  if (DirectoryExists(folder))
    Settings->SearchPaths.Add(folder + "/");
  else
    Builder->Warning(TDriverMessage::SearchPathMissing, 0, " ", folder);
  return 0;
}

int32_t TTallixDriver::OptIP(const std::string& value, int&) {
  const std::string folder = FolderOf(value);
  if (DirectoryExists(folder)) Settings->IncludePaths.Add(folder + "/");
  return 0;
}

int32_t TTallixDriver::OptEH(const std::string& value, int&) {
  Settings->EepromHexFile = value;
  return 0;
}

// Loads a project file and merges its paths, clock, device and files into Settings, much as if
// they had been given as arguments. If the file cannot be loaded, the error is reported and
// Settings stays unchanged.
int32_t TTallixDriver::OptPF(const std::string& value, int&) {
  TProject& project = *Builder->Project;
  project.Processor().ProgramFolder = ProgramFolder;
  if (!project.LoadFromFile(ExpandFileName(value))) {
    Builder->Error(TDriverMessage::FileNotFound, 0, " ", value);
    return 0;
  }
  TUniqueAppender searchPaths(Settings->SearchPaths);
  searchPaths.Add(project.ProjectFolder);
  for (int i = 0; i < project.SearchPaths.Count(); ++i) {
    if (DirectoryExists(project.SearchPaths[i]))
      searchPaths.Add(project.SearchPaths[i]);
    else
      Builder->Warning(TDriverMessage::SearchPathMissing, 0, " ", project.SearchPaths[i]);
  }
  TUniqueAppender includePaths(Settings->IncludePaths);
  for (int i = 0; i < project.HeaderPaths.Count(); ++i) {
    if (DirectoryExists(project.HeaderPaths[i]))
      includePaths.Add(project.HeaderPaths[i]);
    else
      Builder->Warning(TDriverMessage::IncludePathMissing, 0, " ", project.HeaderPaths[i]);
  }
  if (project.UseEeprom) Settings->EepromHexFile = project.EepromFileName;
  const double projectMHz = project.Clock / 1000000.0;
  // The project stores Hz: 8000000 becomes 8. A clock out of range leaves 0 instead of a default.
  // The assignment is unconditional, so it replaces an earlier -FO, and a later -FO replaces it.
  ClockMHz = IsClockInRange(projectMHz) ? projectMHz : 0;
  Settings->SetClock(static_cast<double>(ClockMHz));
  if (!project.ProjectFileName.empty()) {
    Settings->SetProjectFileName(ChangeFileExt(project.ProjectFileName, ".vrprj"));
    Settings->ProjectName = ExtractFileName(Settings->ProjectFileName);
  }
  // Unlike the clock, a device named by an earlier -P wins over the project's.
  if (Settings->DeviceName.empty()) Settings->SetDeviceName(project.DeviceName);
  ReplaceMcuInfo();

  // Like the file arguments, the project's files are named without folder and found in the search paths.
  for (int i = 0; i < project.Sources.Count(); ++i) {
    const std::string name = ExtractFileName(project.Sources[i]);
    // Blank entries in the project's source list are dropped.
    if (!Trim(name).empty()) Settings->Sources.Add(name);
  }
  for (int i = 0; i < project.Binaries.Count(); ++i)
    Settings->Libraries.Add(ExtractFileName(project.Binaries[i]));
  for (int i = 0; i < project.DefineFiles.Count(); ++i)
    Settings->DefineFiles.Add(ExtractFileName(project.DefineFiles[i]));

  // Everything below needs a device. The number is message 65 plus the error offset 300.
  if (Settings->DeviceName.empty()) return 0;  // error 365 follows
  const std::string description = ChangeFileExt(DefinitionSource(), ".vdev");
  // The information object was just replaced, so the description is loaded into the new one. This
  // must come before the library aliases and files are read from it below.
  if (McuInfo->LoadFromFile(description)) {
    LoadedDescription = description;
  } else {
    Builder->Error(TDriverMessage::FileNotFound, 0, " ", Settings->DeviceName + ".vdev");
    MissingDescription = Settings->DeviceName;
  }
  AddSystemLibraries();
  const auto& aliases = McuInfo->GetLibraryAliases();
  const TStringList& files = McuInfo->GetLibraryFiles();
  TUniqueAppender libraries(Settings->Libraries);
  for (int i = 0; i < project.UsedLibraries.Count(); ++i) {
    for (std::size_t k = 0; k < aliases.size(); ++k) {
      if (!SameText(aliases[k].Alias, project.UsedLibraries[i])) continue;
      // Aliases and files are paired by position: a library matching alias 2 uses files[2]. An
      // alias with no file at its position adds nothing, and a name that matches no alias is
      // passed over without a message.
      if (static_cast<int>(k) < files.Count()) libraries.Add(ChangeFileExt(files[k], ".vlb"));
      break;
    }
  }
  return 0;
}

int32_t TTallixDriver::OptRA(const std::string&, int&) {
  McuInfo->RebuildAll = true;
  return 0;
}

int32_t TTallixDriver::OptN(const std::string& value, int&) {
  if (!value.empty()) NameProject(value);
  return 0;
}

// Whatever extension the path has is replaced: "out/demo.vrsc" gives the project file
// "out/demo.vrprj" and the name "demo.vrprj". The name is read back from Settings, so it is set
// second.
void TTallixDriver::NameProject(const std::string& path) {
  Settings->SetProjectFileName(ChangeFileExt(path, ".vrprj"));
  Settings->ProjectName = ExtractFileName(Settings->ProjectFileName);
}

int32_t TTallixDriver::OptP(const std::string& value, int&) {
  // The name becomes part of file names: only letters, digits and "_" may reach them.
  if (!IsValidDeviceName(value)) {
    Builder->Error(TDriverMessage::FileNotFound, 0, " ", value + ".vdev");
    DeviceRefused = true;
    return 0;
  }
  // Upper-cased once here, so every family test sees "P18..." however it was written.
  Settings->SetDeviceName(UpperCase(value));
  ReplaceMcuInfo();
  return 0;
}

int32_t TTallixDriver::OptB(const std::string& value, int&) {
  const std::string folder = FolderPart(value);
  if (!DirectoryExists(folder)) Builder->Warning(TDriverMessage::SearchPathMissing, 0, " ", folder);
  return 0;
}

int32_t TTallixDriver::OptL(const std::string&, int&) {
  Processor->CheckLibraries = true;
  Processor->OptimizerLibrary = true;
  Processor->Unallocate = true;
  return 0;
}

int32_t TTallixDriver::OptR(const std::string&, int&) {
  // Tbuilder::CompileFile reads this flag for each file it compiles and then sets the linker's
  // FSkipIcdCheck.
  Processor->Rebuild = true;
  Processor->OptimizerLibrary = true;
  Processor->Unallocate = true;
  return 0;
}

int32_t TTallixDriver::OptE(const std::string& value, int&) {
  // Model 0 is set first, so an empty value, "S" and an unknown letter all end with it; only the
  // unknown one gives a warning. Just the first letter counts, in either case: "large" selects 2.
  Compiler->SetMemoryModel(0);
  if (value.empty()) return 0;
  switch (UpCase(value[0])) {
    case 'C':
      Compiler->SetMemoryModel(1);
      break;
    case 'L':
      Compiler->SetMemoryModel(2);
      break;
    case 'S':
      break;
    default:
      Builder->Warning(TDriverMessage::UnknownMemoryModel, 0, " ", value);
  }
  return 0;
}

// Value: one flag character per output bit (anything but "0" sets it), then the level digit.
int32_t TTallixDriver::OptO(const std::string& value, int&) {
  // "1014" gives level 4 from its last character and bits 0 and 2, so 5, from "101". An empty
  // value means level 4 with no bits, and a last character that is not a digit means level 0. The
  // remainder by 32 keeps the shift within the word for long values.
  int32_t level = 4;
  uint32_t bits = 0;
  if (!value.empty()) {
    const char last = value.back();
    level = last >= '0' && last <= '9' ? last - '0' : 0;
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
      if (value[i] != '0') bits |= uint32_t{1} << (i % 32);
  }
  // Kept in the driver as well, because CompileFile hands both values to the compiler again after
  // each reset.
  OptimizationLevel = level;
  OutputBits = bits;
  Compiler->SetOptimizationLevel(level);
  Compiler->SetOutputOptions(bits);
  Linker->SetOutputOptions(bits);
  return 0;
}

int32_t TTallixDriver::OptC(const std::string&, int&) {
  return 0;
}

int32_t TTallixDriver::OptY(const std::string&, int&) {
  Compiler->SeparateLiterals = false;
  return 0;
}

int32_t TTallixDriver::OptUICD(const std::string&, int&) {
  // Both places are needed: CompileFile takes the compiler's IcdBuild from McuInfo, while
  // AddDefines looks at Settings to decide on the PINDREL define.
  McuInfo->SetIcdBuild(true);
  Settings->IcdBuild = 1;
  return 0;
}

}  // namespace vel
