// The project's symbol index for code insight, the interrupt vectors it reports and the
// dictionary of known identifiers (the ".dct" file).
#include <array>
#include <exception>
#include <span>
#include <string_view>

#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Always known, whatever the libraries hold.
inline constexpr std::array<std::string_view, 13> TypeWords{
    "bit",     "sbit",  "short",    "boolean", "byte", "char",   "word",
    "integer", "dword", "longword", "longint", "real", "double",
};

constexpr int MaxLinkSteps = 10000;  // type links followed at most
constexpr int MaxMemberDepth = 64;   // records nested deeper than this are damage

// The first symbol along the chain of type links that has members.
const TSymbol* MemberOwner(const TSymbol& symbol) {
  const TSymbol* s = &symbol;
  for (int step = 0; s != nullptr && step < MaxLinkSteps; ++step, s = s->TypeLink)
    if (s->Members && !s->Members->empty()) return s;
  return nullptr;
}

}  // namespace

// The libraries one rebuild has loaded, each once, with the used-library names each reported.
struct TProject::TSymbolLoads {
  TStringList Paths;
  std::vector<TStringList> UsedNames;  // by index of Paths
  TStringList AllUsedNames;            // of every load, each once, in order
};

// Loads the library into the index unless this rebuild loaded it already; its used libraries.
TStringList TProject::LoadIndexLibrary(const std::string& path, TSymbolLoads& loads) {
  const int known = loads.Paths.IndexOf(path);
  if (known >= 0) return loads.UsedNames[known];
  TStringList used;
  try {
    if (FSymbolReader->LoadSymbols(ResolvePathCase(path), false) == 0)
      used.Assign(FSymbolReader->LibraryNames);
  } catch (const std::exception&) {
    used.Clear();
  }
  loads.Paths.Add(path);
  loads.UsedNames.push_back(used);
  for (int i = 0; i < used.Count(); ++i)
    if (loads.AllUsedNames.IndexOf(used[i]) < 0) loads.AllUsedNames.Add(used[i]);
  return used;
}

// A used-library name as a compiled library names it, with ".vlb" when it has no extension.
bool TProject::ResolveLibrary(std::string& name) const {
  if (ExtractFileExt(name).empty()) name += ".vlb";
  return FindFile(name, false);
}

int32_t TProject::LoadDefLibraries() {
  TStringList libraries;
  for (int i = 0; i < SearchPaths.Count(); ++i) {
    const std::string defFile = IncludeTrailingPathDelimiter(SearchPaths[i]) + DeviceName + ".def";
    if (FileExists(defFile) && libraries.LoadFromFile(ResolvePathCase(defFile))) break;
  }
  for (int i = 0; i < libraries.Count(); ++i) {
    std::string library = Trim(libraries[i]);
    if (library.empty()) continue;
    std::string found = library;
    if (FindFile(found, false)) library = found;
    if (DefLibrariesLoaded.IndexOf(library) >= 0) continue;
    int32_t result = 1;
    try {
      FSymbolReader->Reset();
      result = FSymbolReader->LoadSymbols(library, false);
    } catch (const std::exception&) {
      result = 1;
    }
    if (result != 0) return result;
    DefLibrariesLoaded.Add(library);
  }
  return 0;
}

void TProject::ClearSymbols() {
  IdentifierWords.SetSorted(false);
  IdentifierWords.Clear();
  FSymbolReader->ClearLists();
  FSymbolReader->Reset();
  FSymbolOwner.clear();
  BinaryLibrariesLoaded.Clear();
}

void TProject::RebuildSymbols() {
  ClearSymbols();
  TSymbolLoads loads;
  std::string definition = DeviceName + ".vlb";
  if (!DeviceName.empty() && FindFile(definition, false)) LoadIndexLibrary(definition, loads);

  // The sources' libraries and the libraries each of them uses.
  TStringList seen;
  for (int i = 0; i < Sources.Count(); ++i) {
    const std::string library = ChangeFileExt(Sources[i], ".vlb");
    if (!FileExists(library)) continue;
    const TStringList used = LoadIndexLibrary(ResolvePathCase(library), loads);
    for (int k = 0; k < used.Count(); ++k) {
      if (seen.IndexOf(used[k]) >= 0) continue;
      seen.Add(used[k]);
      std::string file = used[k];
      if (ResolveLibrary(file)) LoadIndexLibrary(file, loads);
    }
  }

  // What those libraries use, the selected libraries and the device's system libraries.
  const TStringList reported = loads.AllUsedNames;
  for (int i = 0; i < reported.Count(); ++i) {
    std::string file = reported[i];
    if (ResolveLibrary(file)) LoadIndexLibrary(file, loads);
  }
  for (int i = 0; i < UsedLibraries.Count(); ++i) {
    std::string file = LibraryFileOfAlias(UsedLibraries[i]);
    if (!file.empty() && ResolveLibrary(file)) LoadIndexLibrary(file, loads);
  }
  for (int i = 0; i < SystemLibraries.Count(); ++i) {
    std::string file = SystemLibraries[i];
    if (ResolveLibrary(file)) LoadIndexLibrary(file, loads);
  }

  // The binaries and every library they reach.
  TStringList work;
  auto addUsed = [this, &work](const TStringList& used) {
    for (int k = 0; k < used.Count(); ++k) {
      std::string file = used[k];
      if (ResolveLibrary(file) && work.IndexOf(file) < 0) work.Add(file);
    }
  };
  for (int i = 0; i < Binaries.Count(); ++i) {
    if (!FileExists(Binaries[i])) continue;
    addUsed(LoadIndexLibrary(ResolvePathCase(Binaries[i]), loads));
    BinaryLibrariesLoaded.Add(Binaries[i]);
  }
  for (int i = 0; i < work.Count(); ++i) {
    if (BinaryLibrariesLoaded.IndexOf(work[i]) >= 0) continue;
    addUsed(LoadIndexLibrary(work[i], loads));
    BinaryLibrariesLoaded.Add(work[i]);
  }

  ReportVectors();
  AddWordsFrom(DataNames, 0);
  AddWordsFrom(TypeNames, 0);
  AddWordsFrom(RoutineNames, 0);
  for (std::string_view word : TypeWords) IdentifierWords.Add(std::string(word));
  WriteDictionary();
}

void TProject::AddLibrarySymbols(std::string_view libraryFile, bool rewrite) {
  std::string file(libraryFile);
  if (FindFile(file, false)) {
    const int data = DataNames.Count(), types = TypeNames.Count(), routines = RoutineNames.Count();
    try {
      FSymbolReader->LoadSymbols(file, false);
    } catch (const std::exception&) {
      // A damaged library adds what it read before the damage.
    }
    AddWordsFrom(DataNames, data);
    AddWordsFrom(TypeNames, types);
    AddWordsFrom(RoutineNames, routines);
  }
  if (rewrite) WriteDictionary();
}

void TProject::AddWordsFrom(const TStringList& names, int first) {
  for (int i = first; i < names.Count(); ++i)
    if (const auto* symbol = dynamic_cast<const TSymbol*>(names.Objects(i))) AddIdentifierWords(*symbol);
}

// Its name; for a record or union the words of its members, where a bit field gives only the
// words of its own members.
void TProject::AddIdentifierWords(const TSymbol& symbol, int depth) {
  const std::string name = Trim(symbol.Name);
  if (!name.empty()) IdentifierWords.Add(IdentifierChecker.CaseSensitive ? name : LowerCase(name));
  if (symbol.TypeKind != TSymbolTypeKind::_tkRecord && symbol.TypeKind != TSymbolTypeKind::_tkUnion) return;
  const TSymbol* owner = MemberOwner(symbol);
  if (owner == nullptr || depth >= MaxMemberDepth) return;
  for (const TSymbol* member : *owner->Members) {
    if (member == nullptr) continue;
    if (member->TypeKind != TSymbolTypeKind::_tkBitfield) {
      AddIdentifierWords(*member, depth + 1);
    } else if (const TSymbol* fields = MemberOwner(*member)) {
      for (const TSymbol* field : *fields->Members)
        if (field != nullptr) AddIdentifierWords(*field, depth + 1);
    }
  }
}

// The vector symbols of the data names; then, unless a PIC18 uses its vector table, the fixed
// vectors of the family instead.
void TProject::ReportVectors() {
  if (!OnClearVectors || !OnVector) return;
  OnClearVectors();
  for (int i = 0; i < DataNames.Count(); ++i) {
    const auto* symbol = dynamic_cast<const TSymbol*>(DataNames.Objects(i));
    if (symbol != nullptr && StartsText("IVT_", symbol->Name)) OnVector(*symbol);
  }
  const auto* pic18 = dynamic_cast<const TMcuInfoPIC18*>(FMcuInfo.get());
  if (pic18 != nullptr && pic18->GetVectorMode() != 0) return;
  OnClearVectors();
  static constexpr std::array<std::string_view, 2> Pic18Vectors{"IVT_LOW", "IVT_HIGH"};
  static constexpr std::array<std::string_view, 1> Pic16Vectors{"IVT_GENERAL"};
  const bool isPic18 = pic18 != nullptr || StartsText("P18", DeviceName);
  for (std::string_view name : isPic18 ? std::span<const std::string_view>(Pic18Vectors)
                                       : std::span<const std::string_view>(Pic16Vectors)) {
    TSymbol vector;
    vector.Name = name;
    OnVector(vector);
  }
}

// The word list sorted, each word once, one a line; the checker's dictionary is what was written.
void TProject::WriteDictionary() {
  IdentifierWords.SetCaseSensitive(IdentifierChecker.CaseSensitive);
  IdentifierWords.Sort();
  if (IdentifierWords.Count() == 0) return;
  TStringList words;
  words.SetCaseSensitive(IdentifierChecker.CaseSensitive);
  for (int i = 0; i < IdentifierWords.Count(); ++i)
    if (words.Count() == 0 || words.CompareStrings(words[words.Count() - 1], IdentifierWords[i]) != 0)
      words.Add(IdentifierWords[i]);
  IdentifierChecker.Clear();
  const bool saved = !DctFileName.empty() && words.SaveToFile(DctFileName);
  if (!saved && !DctFileName.empty() && !FDictionaryWriteReported && OnWriteFailed) {
    FDictionaryWriteReported = true;
    OnWriteFailed(DctFileName, LastWriteError());
  }
  if (!saved || !IdentifierChecker.LoadFromFile(DctFileName)) IdentifierChecker.AddWords(words);
}

}  // namespace vel
