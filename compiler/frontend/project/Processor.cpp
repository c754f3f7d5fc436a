/*
 * Loads compiled libraries into one shared set of symbols and name lists, building them first
 * where needed, and holds small tests for paths, operators and value ranges. LoadLibraries turns
 * the device name and the library names into file paths and passes each to LoadOne. There
 * EnsureLibrary asks IsStale and has OnCompile build the library before the reader adds its
 * symbols. A library that fails becomes a message and a count, and the others still load. The
 * device name, settings and library names have to be set beforehand.
 */
#include "compiler/frontend/project/Processor.h"

#include <array>
#include <atomic>
#include <exception>

#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Compiler messages the processor reports a library under (errors are offset by 300).
constexpr int32_t ErrFileNotFound = 7;        // "File "%s" not found"
constexpr int32_t ErrFileNotAccessible = 55;  // "File "%s" is not accessible"

std::string SourceOf(const std::string& libraryFile) {
  return ChangeFileExt(libraryFile, ".vrsc");
}

}  // namespace

// The reader gets the addresses of the name lists once, here. Everywhere else the lists are
// cleared in place, so those addresses stay valid.
TProcessor::TProcessor() : FReader(std::make_unique<TVlbReader>(FSymbols)) {
  DataNames.SetHashed(true);
  RoutineNames.SetHashed(true);
  TypeNames.SetHashed(true);
  FLoadedLibraries.SetHashed(true);
  ClearLoadedLibraries();
  FReader->SetNameLists(&DataNames, &TypeNames, &RoutineNames);
}

// Defined here because deleting the reader through unique_ptr needs the complete TVlbReader type.
TProcessor::~TProcessor() = default;

void TProcessor::SetModelCache(TVlbModelCache* cache) {
  FModelCache = cache;
  FReader->SetModelCache(cache);
}

// Replaces the earlier names. Either list may be null. Their order is the loading order, and
// duplicates stay in until LoadLibraries skips them.
void TProcessor::SetLibraries(const TStringList* first, const TStringList* second) {
  FLibraryNames.Clear();
  if (first) FLibraryNames.AddStrings(*first);
  if (second) FLibraryNames.AddStrings(*second);
}

int TProcessor::FamilyCode() const {
  return McuFamily(FMcu);
}

bool TProcessor::IcdBuild() const {
  return FMcu && FMcu->GetIcdBuild();
}

std::string TProcessor::SearchPath(const std::string& name) const {
  return FSettings ? FSettings->FindInSearchPaths(name) : std::string();
}

void TProcessor::ReportFailure(const std::string& libraryFile, const std::string& reason) {
  if (!OnMessage) return;
  auto record = std::make_unique<TErrorStructure>();
  bool missing = !FileExists(libraryFile);
  // Gives 307 for a library that does not exist and 355 for one that exists but could not be built
  // or read.
  record->Number = 300 + (missing ? ErrFileNotFound : ErrFileNotAccessible);
  record->FileName = ExtractFileName(libraryFile);
  record->Text = Format(missing ? "File \"%s\" not found" : "File \"%s\" is not accessible", {libraryFile});
  if (!reason.empty()) record->Text += ": " + reason;
  OnMessage(std::move(record));
}

// Turns each way of failing, a false result, a nonzero code or an exception, into one message and
// false, so callers need no handler of their own.
bool TProcessor::LoadOne(const std::string& libraryFile) {
  try {
    if (!EnsureLibrary(libraryFile)) {
      ReportFailure(libraryFile, "");
      return false;
    }
    FReader->BuildHints = CodeInsight;
    if (FReader->LoadSymbols(ResolvePathCase(libraryFile), Unallocate) != 0) {
      ReportFailure(libraryFile, "");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    ReportFailure(libraryFile, e.what());
    return false;
  }
}

// Returns the number of libraries that failed, the device's definition library included.
// Everything from the previous run is dropped first.
int32_t TProcessor::LoadLibraries() {
  DataNames.Clear();
  RoutineNames.Clear();
  TypeNames.Clear();
  ClearLoadedLibraries();
  FSymbols.clear();
  switch (FamilyCode()) {
    case 0:
      FFamilyFolder = ProgramFolder + "Uses/P16/";
      break;
    case 1:
      FFamilyFolder = ProgramFolder + "Uses/P16_Enh/";
      break;
    default:
      FFamilyFolder = ProgramFolder + "Uses/P18/";
      break;
  }

  int32_t failures = 0;
  const std::string definitionName = FMcuName + ".vlb";
  // A definition library found nowhere is built beside its definition unit.
  std::string definition = ResolvePathCase(ProgramFolder + "Defs/" + definitionName);
  if (!FileExists(definition)) {
    std::string found = SearchPath(definitionName);
    if (found.empty()) {
      std::string source = SearchPath(FMcuName + ".vrsc");
      // Names a library that may not exist yet: a source at /x/P16F84.vrsc gives /x/P16F84.vlb,
      // and EnsureLibrary then has it built there.
      if (!source.empty()) found = ChangeFileExt(source, ".vlb");
    }
    // When the searches find nothing, the path in Defs/ is kept, so the failure message names the
    // usual place.
    if (!found.empty()) definition = found;
  }
  if (!LoadOne(definition)) ++failures;

  // A library named twice (system and project lists) is tried once, failed or not.
  TMyHashedStringList tried;
  tried.SetHashed(true);
  const int count = FLibraryNames.Count();
  for (int i = 0; i < count; ++i) {
    const std::string& name = FLibraryNames[i];
    std::string file = SearchPath(name + ".vlb");
    if (file.empty()) {
      std::string source = SearchPath(name + ".vrsc");
      // With neither library nor source found, the bare file name still goes to LoadOne, so that
      // the failure is reported and counted.
      file = source.empty() ? name + ".vlb" : ChangeFileExt(source, ".vlb");
    }
    // Compares resolved paths, not names. A skipped duplicate adds no failure and makes no
    // progress call.
    if (tried.IndexOf(file) >= 0) continue;
    tried.Add(file);
    // Only the named libraries are listed as loaded; the definition library above is not.
    if (LoadOne(file))
      FLoadedLibraries.Add(ResolvePathCase(file));
    else
      ++failures;
    if (OnProgress) {
      bool cancel = false;
      // i starts at 0, so the last argument is the highest value it can reach: 4 for five names.
      OnProgress("Loading Library..." + name + ".vlb", i, cancel, count - 1);
    }
  }
  return failures;
}

// The device name goes too, so LoadMcuDefinition returns false until a new one is set.
void TProcessor::ResetLibraries() {
  ClearNames();
  ClearLoadedLibraries();
  FMcuName.clear();
}

// The counter is shared by all processors and atomic, so no two clearings get the same id, even on
// different threads. Adding a library leaves the id as it is.
void TProcessor::ClearLoadedLibraries() {
  static std::atomic<uint64_t> lastId{0};
  FLoadedLibraries.Clear();
  FLoadedLibrariesId = ++lastId;
}

void TProcessor::ClearNames() {
  DataNames.Clear();
  RoutineNames.Clear();
  TypeNames.Clear();
  FReader->Reset();
  FSymbols.clear();
}

// Loads the device's definition alone, for use without the other libraries. It neither checks the
// age nor builds anything, and a failure gives false without a message.
bool TProcessor::LoadMcuDefinition() {
  ClearNames();
  if (FMcuName.empty()) return false;
  std::string file = ProgramFolder + "Defs/" + FMcuName + ".vlb";
  if (!FileExists(file)) {
    file = FMcuName + ".vlb";
    if (!OnFindFile || !OnFindFile(file, true)) return false;
  }
  try {
    FReader->BuildHints = CodeInsight;
    return FReader->LoadSymbols(ResolvePathCase(file), false) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads the library's header and compares it with the current settings. The tests on clock, device
// and family come first, as they apply even without a source. A header that cannot be read, or an
// exception, counts as stale.
bool TProcessor::IsStale(const std::string& libraryFile) {
  try {
    if (FReader->ReadGeneralInfo(libraryFile) != 0) return true;
    // This is the reader itself, not a copy: the call above has filled its fields from this
    // library.
    TVlbReader& info = *FReader;
    const double clock = FSettings ? FSettings->Clock : 0;
    const std::string device = FSettings ? FSettings->DeviceName : std::string();
    if (info.ClockRecorded && info.ClockMHz != clock) return true;
    // This direction alone is tested before the source is looked for: a library built without ICD
    // is stale in an ICD build even if it has no source.
    if (info.Model().LoadedVersion >= 3 && info.IcdValue == 0 && IcdBuild()) return true;

    const std::string& built = info.McuName;
    const bool p18 = StartsText("P18", built);
    // A library built for a single device must match the device name exactly. Otherwise the family
    // is enough: one built for a P18 device is stale for family 0 or 1 but not for 2.
    if (!info.AllLibraries) {
      if (built != device) return true;
    } else {
      switch (FamilyCode()) {
        case 0:
          if (p18 || IsPic16Enhanced(built)) return true;
          break;
        case 1:
          if (p18 || !IsPic16Enhanced(built)) return true;
          break;
        default:
          if (!p18) return true;
          break;
      }
    }

    const std::string source = SourceOf(libraryFile);
    // Without a source there is no date to compare, and the library counts as current.
    if (!FileExists(source)) return false;
    if ((info.IcdValue == 1 && !IcdBuild()) || (info.IcdValue == 0 && IcdBuild())) return true;
    if (FMcu && FMcu->RebuildAll) return true;
    // Only a strictly newer source counts; equal dates leave the library as it is.
    return FileAge(source) > FileAge(libraryFile);
  } catch (const std::exception&) {
    return true;
  }
}

// True means the caller may go on to read the library. Without OnCompile nothing can be built, so
// a stale library is accepted as it is and a missing one is left to fail when it is read.
bool TProcessor::EnsureLibrary(const std::string& libraryFile) {
  const std::string source = SourceOf(libraryFile);
  // Without a source there is nothing to build: the caller names the missing library once.
  if (!FileExists(libraryFile)) return !OnCompile || (FileExists(source) && OnCompile(source, true) == 0);
  const bool stale = IsStale(ResolvePathCase(libraryFile));
  if (OnCompile && (stale || Rebuild)) return OnCompile(source, true) == 0;
  return true;
}

bool IsRelativePath(std::string_view text) {
  if (text.empty()) return false;
  if (text[0] == '$' || text[0] == '/' || text[0] == '~') return false;
  // The second and third characters decide: "C:/Lib" is absolute, while "C:Lib" counts as
  // relative. The length is tested first so that short texts never reach substr.
  return !(text.size() >= 3 && text.substr(1, 2) == ":/");
}

// Tells whether a folder is one the user added: not empty, not the current folder or the root, not
// the project's own and not a standard one. The standard names are appended to programFolder
// directly, so it must end with a delimiter.
bool IsCustomSearchPath(std::string_view folder, std::string_view projectFolder,
                        std::string_view programFolder) {
  static constexpr std::array<std::string_view, 25> StandardFolders{
      "Defs/",        "Uses/",         "Uses/P16/",     "Uses/P16_Enh/", "Uses/P18/",
      "Uses/ATMEL/",  "Uses/SILABS/",  "Uses/LTE64KW/", "Uses/GT64KW/",  "Uses/MCHP M0/",
      "Uses/NXP M0/", "Uses/TI M0/",   "Uses/ST M0/",   "Uses/MCHP M3/", "Uses/NXP M3/",
      "Uses/TI M3/",  "Uses/ST M3/",   "Uses/MCHP M4/", "Uses/NXP M4/",  "Uses/TI M4/",
      "Uses/ST M4/",  "Uses/MCHP M7/", "Uses/NXP M7/",  "Uses/TI M7/",   "Uses/ST M7/",
  };
  if (folder.empty()) return false;
  // The added delimiter makes "Uses/P16" and "Uses/P16/" compare as equal.
  const std::string f = IncludeTrailingPathDelimiter(folder);
  if (f == "./" || f == "/") return false;
  if (f == IncludeTrailingPathDelimiter(projectFolder)) return false;
  for (std::string_view standard : StandardFolders)
    if (SameText(f, std::string(programFolder) + std::string(standard))) return false;
  return true;
}

bool IsAddOperator(std::string_view text) {
  return text == "+" || text == "-" || SameText(text, "or") || SameText(text, "xor");
}

bool IsMulOperator(std::string_view text) {
  for (std::string_view op : {"*", "/", "div", "mod", "shr", "shl", "and", ">>", "<<"})
    if (SameText(text, op)) return true;
  return false;
}

bool IsRelOperator(std::string_view text) {
  return text == "=" || text == "<>" || text == ">" || text == "<" || text == ">=" || text == "<=";
}

bool IsUnaryOperator(std::string_view text) {
  return text == "+" || text == "-" || text == "not" || text == "@";
}

bool IsIntegerOrCharType(const TSymbol* symbol) {
  return IsIntegralKind(symbol->TypeKind);
}

// Limits are inclusive, so 200 fits a Byte but not a Short, and -1 the other way round. The value
// comes in as 64 bits, wide enough to show an overflow of the largest type here. A type not listed
// fits no value.
bool ValueFitsType(const TSymbol* symbol, int64_t value) {
  switch (symbol->TypeKind) {
    case TSymbolTypeKind::_tkByte:
    case TSymbolTypeKind::_tkChar:
      return value >= 0 && value <= 255;
    case TSymbolTypeKind::_tkWord:
      return value >= 0 && value <= 65535;
    case TSymbolTypeKind::_tkDword:
      return value >= 0 && value <= 4294967295LL;
    case TSymbolTypeKind::_tkShort:
      return value >= -128 && value <= 127;
    case TSymbolTypeKind::_tkInteger:
      return value >= -32768 && value <= 32767;
    case TSymbolTypeKind::_tkLongint:
      return value >= -2147483648LL && value <= 2147483647LL;
    // Has no upper limit: every value from 0 up is accepted.
    case TSymbolTypeKind::_tkBoolean:
      return value >= 0;
    default:
      return false;
  }
}

}  // namespace vel
