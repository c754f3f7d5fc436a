// The symbol search of code insight: over the code explorer's groups of the edited unit and the
// active project's library symbol lists, steered by a flag set; the resolution of qualified names
// (a record followed by "." and a member, a pointer followed by "^") and the word scan before the
// caret.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/editor/CodeExplorerGroups.h"
#include "platform/StringList.h"

namespace vel {
class TProject;
}

namespace vel::ide {

// The flags of FindSymbols.
enum TSearchFlag : uint16_t {
  sfFirstMatch = 0x0001,  // stop at the first equal name; otherwise collect names beginning with the word
  sfPlainList = 0x0002,   // the result list keeps its defaults
  sfCaretLine = 0x0004,   // only symbols declared on the caret's line
  sfAllGroups = 0x0008,
  sfFunctions = 0x0010,
  sfGlobals = 0x0020,
  sfTypes = 0x0040,
  sfExterns = 0x0200,
  sfUses = 0x0400,
  sfLibraryData = 0x1000,
  sfLibraryRoutines = 0x2000,
  sfLibraryTypes = 0x4000,
  sfGroupBits = 0x7FF8,
};

// The result of a search: one name-to-symbol list per namespace. Holds references only.
class TNameSpacedList {
 public:
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);

  // Files the symbol into the list of its kind under its name.
  void Add(TSymbol* symbol);
  // The main list in order; then tags, types and units: locals at the place after the last local
  // or parameter of the main list (later ones first), the others at the end.
  void CopyTo(TSymbolList& list) const;

 private:
  TStringList& ListOf(const TSymbol& symbol);

  bool FCaseSensitive = false;
  TDuplicates FDuplicates = TDuplicates::dupAccept;
  bool FSorted = false;
  TStringList FMain;  // kinds 0-4 and 7
  TStringList FTags;
  TStringList FTypes;
  TStringList FUnits;
};

// The word being typed before the caret and the qualifiers written in front of it, from the
// caret backwards: the last part is the expression's first identifier, "^" a dereference.
struct TQualifiedWord {
  std::string Word;
  std::vector<std::string> Parts;
};
// `column` is the caret's 1-based column: the text before it is scanned.
TQualifiedWord ScanQualifiedWord(std::string_view lineText, int32_t column);

// The members of a symbol: its own list or the first along its type links; none when it has none.
TSymbolList* SymbolMembers(TSymbol* symbol);
// A record, union or bit field (by type kind).
bool IsStructured(const TSymbol* symbol);
bool IsRoutineSymbol(const TSymbol* symbol);

class TSymbolSearch {
 public:
  // The edited unit: its explorer groups (none without an editor), its file name, the project
  // (none without one) and the "Case sensitive" option.
  const TExplorerNodes* Groups = nullptr;
  std::string EditedFile;
  const TProject* Project = nullptr;
  bool CaseSensitive = false;

  // First-match mode returns the symbol found; collect mode fills `list` and returns none.
  TSymbol* FindSymbols(std::string_view word, int32_t caretLine, uint16_t flags, TSymbolList* list) const;
  TSymbol* ResolveQualifiedName(std::vector<std::string> parts, int32_t caretLine) const;
  TSymbol* ResolveAnonymousType(TSymbol* symbol, int32_t caretLine) const;
  static TSymbol* FindMember(TSymbol* record, std::string_view name);
  static bool DeclaredOnLine(TSymbol* symbol, int32_t caretLine);
  // The names under "Types" in tree order.
  std::vector<std::string> GetTypeNames() const;

  // Where FindRoutineSymbol goes on: the explorer node in tree order, then each library list.
  struct TResume {
    int Node = 0;
    int Data = 0;
    int Routines = 0;
    int Types = 0;
  };
  TSymbol* FindRoutineSymbol(std::string_view name, const TSymbol* excluded, TResume& resume) const;

  // A library symbol that the edited file itself declares.
  bool IsOwnSymbol(const TSymbol& symbol) const;

 private:
  TSymbol* SearchExplorerGroup(std::string_view group, std::string_view word, uint16_t flags,
                               TNameSpacedList& list, int32_t caretLine) const;
  TSymbol* SearchLibraryList(const TStringList& names, bool backwards, std::string_view word, uint16_t flags,
                             TNameSpacedList& list, int32_t caretLine) const;
  static TSymbol* MatchSymbol(TSymbol* symbol, std::string_view word, uint16_t flags, TNameSpacedList& list,
                              int32_t caretLine);
};

}  // namespace vel::ide
