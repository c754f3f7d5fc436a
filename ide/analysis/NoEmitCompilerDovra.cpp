#include "ide/analysis/NoEmitCompilerDovra.h"

#include <algorithm>
#include <array>
#include <exception>

#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel::ide {

namespace {

using K = TSymbolTypeKind;

struct TFoldKeyword {
  std::string_view Word;
  TBlockKind Kind;
};

// The fold kind of each keyword, as the tokenizer marks its tokens.
constexpr std::array<TFoldKeyword, 7> FoldKeywords{{
    {.Word = "begin", .Kind = TBlockKind::bkBegin},
    {.Word = "repeat", .Kind = TBlockKind::bkRepeat},
    {.Word = "record", .Kind = TBlockKind::bkRecord},
    {.Word = "case", .Kind = TBlockKind::bkCase},
    {.Word = "asm", .Kind = TBlockKind::bkAsm},
    {.Word = "until", .Kind = TBlockKind::bkUntil},
    {.Word = "end", .Kind = TBlockKind::bkEnd},
}};

// Kind 0 counts as no fold keyword: FindFoldDefinition and TryCloseFoldRegion both turn it away.
uint8_t KindOf(const TToken& token) {
  return static_cast<uint8_t>(token.BlockKind);
}

bool IsAggregate(K kind) {
  return kind == K::_tkArray || kind == K::_tkRecord || kind == K::_tkUnion;
}

}  // namespace

TNoEmitCompilerDovra::TNoEmitCompilerDovra() = default;

// Last first, as they were opened.
TNoEmitCompilerDovra::~TNoEmitCompilerDovra() {
  FreeRegions();
}

// Empties the plain pointers before their owners, so the list does not refer to freed regions.
// Pointers taken from FoldRegions() are invalid afterwards.
void TNoEmitCompilerDovra::FreeRegions() {
  FRegionList.clear();
  while (!FRegions.empty()) FRegions.pop_back();
}

// Null is ignored and keeps the present description; dropping it is left to Reset.
void TNoEmitCompilerDovra::SetMcuInfo(TMcuInfoAbstract* mcu) {
  if (mcu) TPascalCompilerPIC::SetMcuInfo(mcu);
}

// A run starts without an MCU description: the active project's, which a run is given, may be
// gone by the next one.
void TNoEmitCompilerDovra::Reset() {
  TPascalCompilerPIC::Reset();
  // Assigned directly because SetMcuInfo ignores null. A caller passes the description after
  // Reset, or the run has none.
  FMcu = nullptr;
  ResolveFoldKeywords();
  FreeRegions();
  ModuleName.clear();
  ModuleEndLine = 0;
}

// ---- Fold regions ----

void TNoEmitCompilerDovra::ResolveFoldKeywords() {
  if (!FoldDefinitions) return;
  auto resolve = [](std::vector<TFoldWord>& words) {
    for (TFoldWord& word : words) {
      // A word resolved by an earlier run keeps its kind. One that equals no keyword stays at 0
      // and is tried again at the next Reset.
      if (word.Kind != 0) continue;
      for (const TFoldKeyword& k : FoldKeywords)
        if (k.Word == word.Text) word.Kind = static_cast<uint8_t>(k.Kind);
    }
  };
  for (const std::unique_ptr<TFoldRangeDefinition>& d : *FoldDefinitions) {
    resolve(d->OpenWords);
    resolve(d->CloseWords);
  }
}

const TFoldRangeDefinition* TNoEmitCompilerDovra::FindFoldDefinition(uint8_t kind) const {
  if (kind == 0 || !FoldDefinitions) return nullptr;
  for (const std::unique_ptr<TFoldRangeDefinition>& d : *FoldDefinitions)
    if (!d->OpenWords.empty() && d->OpenWords.front().Kind == kind) return d.get();
  return nullptr;
}

// Gives nullptr for a kind without a definition, so ScanBlock can offer it the kind of whatever
// token comes next. The pointer returned is owned by FRegions and lasts until the region is
// removed or the next Reset.
TFoldRegion* TNoEmitCompilerDovra::OpenFoldRegion(int32_t kind, int32_t line, int32_t column) {
  const TFoldRangeDefinition* definition = FindFoldDefinition(static_cast<uint8_t>(kind));
  if (!definition) return nullptr;
  auto region = std::make_unique<TFoldRegion>();
  region->Definition = definition;
  region->StartLine = line;
  region->StartColumn = column;
  // 0 marks a region that was opened and not closed; the end column stays at -1 until
  // CloseFoldRegion sets both.
  region->EndLine = 0;
  FRegionList.push_back(region.get());
  FRegions.push_back(std::move(region));
  return FRegionList.back();
}

// May free the region, so the caller must drop its pointer after this call. Null, as
// OpenFoldRegion can return it, is accepted.
void TNoEmitCompilerDovra::CloseFoldRegion(TFoldRegion* region, int32_t line, int32_t column) {
  if (!region) return;
  region->EndLine = line;
  region->EndColumn = column;
  if (region->EndLine == region->StartLine) RemoveRegion(region);
}

void TNoEmitCompilerDovra::RemoveRegion(const TFoldRegion* region) {
  // The list entry goes first, while the region still exists; erasing the owner below frees it.
  std::erase(FRegionList, region);
  std::erase_if(FRegions, [&](const std::unique_ptr<TFoldRegion>& r) { return r.get() == region; });
}

// Looks at the tokens ahead and consumes them just when the whole closing sequence matches; on
// false the parser has not moved.
bool TNoEmitCompilerDovra::TryCloseFoldRegion(TFoldRegion* region) {
  const TToken next = FParser->Tokens(2);
  const std::vector<TFoldWord>& close = region->Definition->CloseWords;
  if (KindOf(next) == 0 || close.empty() || KindOf(next) != close[0].Kind) return false;
  if (close.size() > 1 && KindOf(FParser->Tokens(3)) != close[1].Kind) return false;
  NextToken();
  // Taken between the two NextToken calls, so a region closed by two words ends at the first of
  // them.
  const int32_t line = CurrentLine();
  const int32_t column = CurrentColumn();
  if (close.size() > 1) NextToken();
  CloseFoldRegion(region, line, column);
  return true;
}

// ---- Blocks ----

// The body of a routine or of the module: its extent and its fold regions, no statement.
int32_t TNoEmitCompilerDovra::ParseMainBlock() {
  try {
    const int32_t result = ParseImplementationKeyword();
    TSymbol* routine = FCurrentRoutine;
    const bool moduleBody = routine == FModuleRoutine;
    // A unit's own body is not scanned here; Compile reads the unit's final "end" and "." itself.
    if (FUnitMode && moduleBody) return result;
    if (moduleBody && FParser->Tokens(2).LowerText == "org")
      Error(73, NextPosition(), "Org for main procedure must be placed after main label");
    if (FParser->Tokens(2).LowerText != "begin") return result;
    // Compile creates the module's routine before the header is parsed, so its declaration is
    // moved to the "begin" ahead once that is found.
    if (moduleBody) {
      routine->DeclLine = NextLine();
      routine->DeclColumn = NextColumn();
    }
    // The link comes before ResolveForward because it needs the symbol in the pending list; a
    // resolved forward's entry is left with a null object.
    LinkCounterpart(routine);
    ResolveForward(routine);
    ScanBlock(routine, moduleBody);
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

// The interface or forward declaration of a routine and its implementation name each other
// through their alias links, which Find Interface/Implementation follows.
void TNoEmitCompilerDovra::LinkCounterpart(TSymbol* routine) {
  TSymbol* earlier = FindInterfaceRoutine(routine->Name);
  if (earlier == nullptr) {
    const TMyHashedStringList& pending = PendingForwardRoutines();
    const int index = pending.IndexOf(routine->Name);
    if (index >= 0) earlier = static_cast<TSymbol*>(pending.Objects(index));
  }
  // The entry of a forward already resolved gives null, and the lookup may find the routine
  // itself; linking a routine to itself would make its alias link a loop of one.
  if (earlier == nullptr || earlier == routine) return;
  earlier->Owner = routine;
  routine->Owner = earlier;
}

// Runs from the "begin" ahead to the "end" that balances it. Each pass either returns or consumes
// at least one token. For "begin repeat B; until C; end." nesting goes to 1 at "begin", "until"
// closes the repeat region without changing it, and "end" brings it to 0 with "." behind, which
// ends the block.
void TNoEmitCompilerDovra::ScanBlock(TSymbol* routine, bool moduleBody) {
  std::vector<TFoldRegion*> open;
  int nesting = 0;
  bool first = true;
  for (;;) {
    const TToken next = FParser->Tokens(2);
    if (TFoldRegion* region = OpenFoldRegion(KindOf(next), NextLine(), NextColumn())) open.push_back(region);
    // Counted apart from the open regions, so the block's end is found even if no fold definitions
    // exist or a "repeat" lacks its "until". "repeat" is left out because no "end" belongs to it.
    if (next.LowerText == "begin" || next.LowerText == "asm" || next.LowerText == "case") ++nesting;
    if (next.LowerText == "end") --nesting;
    const std::string& after = FParser->Tokens(3).Text;
    // Tested before the region stack, so the block's last "end" goes to EndBlock and not to
    // TryCloseFoldRegion.
    if (nesting == 0 && next.LowerText == "end" && (after == ";" || after == ".")) {
      EndBlock(routine, open);
      return;
    }
    // Just the innermost region can close, which keeps regions properly nested. The pointer is
    // popped at once, since closing may have freed the region.
    if (!open.empty() && TryCloseFoldRegion(open.back())) {
      open.pop_back();
      continue;
    }
    if (next.Kind == TTokenKind::tkNull) return;
    NextToken();
    // After the first step "begin" is the current token, so this sees the word right behind it; an
    // "org" further on is scanned like other tokens.
    if (first && moduleBody && FParser->Tokens(2).LowerText == "org") ParseBodyOrg(routine);
    first = false;
  }
}

// "org" address ";" right after the program body's "begin".
void TNoEmitCompilerDovra::ParseBodyOrg(TSymbol* routine) {
  NextToken();
  const int64_t address = ParseAddressValue(routine->Alignment, true);
  // A negative result leaves the routine's address as it was.
  if (address >= 0) routine->Address = static_cast<int32_t>(address);
  NextToken();
  Expect(";");
}

// At the block's "end": the routine is complete and the compiler is back at global level.
void TNoEmitCompilerDovra::EndBlock(TSymbol* routine, std::vector<TFoldRegion*>& open) {
  // Makes "end" the current token, so the positions below are its own; the ";" or "." is left for
  // the caller.
  NextToken();
  routine->WorkValue2 = 0;
  routine->ScopeEndLine = CurrentLine();
  routine->ScopeEndColumn = CurrentColumn();
  // Locals are visible up to the same "end" as the routine's body.
  if (routine->FuncPart)
    for (TSymbol* local : *routine->FuncPart->Locals) {
      local->ScopeEndLine = routine->ScopeEndLine;
      local->ScopeEndColumn = routine->ScopeEndColumn;
    }
  // The next declaration would otherwise still be read as part of this routine.
  FCurrentRoutine = FModuleRoutine;
  FGlobalLevel = true;
  FInsideRoutine = false;
  if (!open.empty()) CloseFoldRegion(open.front(), routine->ScopeEndLine, routine->ScopeEndColumn);
}

// ---- Declarations ----

// Each label becomes a symbol of the routine's label list.
int32_t TNoEmitCompilerDovra::ParseLabelDeclaration() {
  NextToken();  // "label"
  if (!FCurrentRoutine->FuncPart) FCurrentRoutine->FuncPart = std::make_unique<TFuncContent>();
  TStringList& labels = *FCurrentRoutine->FuncPart->Labels;
  // Each pass reads one name and goes on if a comma follows. "label Again, Done;" takes two passes
  // and stops with "Done" as the current token and ";" ahead. A wrong or repeated name is reported
  // and skipped, and the names after it are still read.
  for (;;) {
    NextToken();
    const TToken token = FParser->Tokens(1);
    if (!token.IsIdentifier()) {
      Error(1, CurrentPosition(), token.Text);
    } else if (labels.IndexOf(token.Text) >= 0) {
      Error(14, CurrentPosition(), token.Text, FCurrentRoutine->DeclFile);
    } else {
      TSymbol* label = NewOwnedSymbol();
      label->Name = token.Text;
      label->DeclLine = CurrentLine();
      label->DeclColumn = CurrentColumn();
      label->DeclFile = FCurrentFileName;
      labels.AddObject(token.Text, label);
    }
    if (FParser->Tokens(2).Text != ",") break;
    NextToken();
  }
  // Looks at the errors of the whole run so far, not just those of this declaration.
  return ErrorCount > 0 ? 1 : 0;
}

// Names that only the processor's libraries declare are the user's to take.
bool TNoEmitCompilerDovra::CheckRedeclaration(TSymbol* symbol, bool report) {
  // The processor is hidden while the base compares names, and put back on both ways out; left at
  // null it would be missing for the rest of the run.
  TProcessor* processor = FProcessor;
  FProcessor = nullptr;
  bool taken = false;
  try {
    taken = TPascalCompilerPIC::CheckRedeclaration(symbol, report);
  } catch (...) {
    SetProcessor(processor);
    throw;
  }
  SetProcessor(processor);
  return taken;
}

// Overridden to do nothing, so the analysis records no interrupt handler.
void TNoEmitCompilerDovra::RegisterInterruptHandler(TSymbol* /*routine*/) {}

// Passes 0 in place of the declared alignment, as ParseAddressConstant below does, so the base is
// not given the real one.
int64_t TNoEmitCompilerDovra::ParseAddressValue(int32_t /*alignment*/, bool code) {
  return TPascalCompilerPIC::ParseAddressValue(0, code);
}

TSymbol* TNoEmitCompilerDovra::ParseAddressConstant(int32_t /*alignment*/) {
  return TPascalCompilerPIC::ParseAddressConstant(0);
}

void TNoEmitCompilerDovra::CreateMainRoutine(bool isUnit) {
  TPascalCompilerPIC::CreateMainRoutine(isUnit);
  // A name other than "main" tells a unit's body from a program's; the mark goes into Value, which
  // for a program stays as the base set it.
  if (FModuleRoutine && FModuleRoutine->Name != "main") FModuleRoutine->Value = UnitBodyMark;
}

// ---- Initialisers ----

// A placeholder pointer's parenthesised value is one element; a char array's value need not be
// known at compile time; a placeholder on either side of a scalar is no type mismatch.
int32_t TNoEmitCompilerDovra::ParseConstInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values,
                                                    int32_t& count) {
  // After an error, without a type, or for a record or another aggregate not accepted by
  // ReadsLeniently, the base reads the value with its full checks.
  if (ErrorCount > 0 || !type || !ReadsLeniently(type))
    return TPascalCompilerPIC::ParseConstInitializer(type, outer, values, count);
  if (ParenthesisedPlaceholder(type)) {
    SkipParenthesised();
    // The skipped value still takes the type's size and one place in the count, so the elements
    // after it keep their positions.
    values.push_back(NewPadding(type->Size));
    ++count;
    return ErrorCount;
  }
  if (ResolveSymbolType(type) == K::_tkArray) {
    // The array is passed as the expected type here; the scalar path below passes none.
    TSymbol* value = ParseExpression(type);
    if (!value) return ErrorCount;
    if (HasConstValue(value) && !IsPlaceholder(value)) {
      StoreStringInitializer(type, value, values, count);
    } else {
      values.push_back(NewPadding(type->Size));
      // One padding item stands for the whole array, yet the count grows by the number of its
      // scalars.
      count += GetScalarCount(type);
    }
    return ErrorCount;
  }
  TSymbol* value = ParseExpression(nullptr);
  if (ErrorCount > 0 || !value) return ErrorCount;
  // Both sides are tested, directly and through a pointer, because either the declared type or the
  // value may come from a unit that is not loaded.
  const bool placeholder = IsPlaceholder(value) || IsPlaceholder(type) || IsPlaceholder(type->TypeLink) ||
                           IsPlaceholderType(value) || IsPlaceholderType(type);
  if (!placeholder) {
    StoreScalarInitializer(type, value, values, count);
    return ErrorCount;
  }
  TSymbol* item = NewOwnedSymbol();
  item->Assign(*value);
  // Set after Assign, so the item has the declared type's size and not that of the value copied
  // into it.
  item->Size = type->Size;
  values.push_back(item);
  ++count;
  return ErrorCount;
}

// A scalar, a placeholder given a parenthesised value, or a char array given a string.
bool TNoEmitCompilerDovra::ReadsLeniently(TSymbol* type) {
  // Asked first, since such a type may resolve to a kind that would be refused below.
  if (ParenthesisedPlaceholder(type)) return true;
  const K kind = ResolveSymbolType(type);
  if (kind == K::_tkArray)
    return type->ArrayPart && ResolveSymbolType(type->TypeLink) == K::_tkChar &&
           FParser->Tokens(2).Text != "(";
  return !IsAggregate(kind);
}

// A parenthesised value (a record's or an array's) for a type of a unit that is not loaded, or
// for a pointer to one: its parts cannot be checked.
bool TNoEmitCompilerDovra::ParenthesisedPlaceholder(const TSymbol* type) const {
  return FParser->Tokens(2).Text == "(" &&
         (IsPlaceholderPointer(type) || IsPlaceholder(type) || IsPlaceholder(type->TypeLink));
}

// From the "(" ahead to its ")".
void TNoEmitCompilerDovra::SkipParenthesised() {
  // The "(" must be the token ahead: the first pass consumes it and brings the depth to 1. For
  // "(1, (0, Slow), 3)" the depth runs 1, 2, 1, 0 and the last ")" is left as the current token.
  // The end of the text stops the loop as well.
  int depth = 0;
  do {
    NextToken();
    const TToken& token = FParser->Tokens(1);
    if (token.Kind == TTokenKind::tkNull) return;
    if (token.Text == "(") ++depth;
    if (token.Text == ")") --depth;
  } while (depth > 0);
}

// ---- Placeholders ----

bool TNoEmitCompilerDovra::IsPlaceholder(const TSymbol* symbol) {
  // Tests the assembler name, because a placeholder type keeps its written name in Name.
  return symbol && symbol->AsmName.starts_with(PlaceholderPrefix);
}

// The type a pointer points to, through the named-type links in between.
bool TNoEmitCompilerDovra::PointsToPlaceholder(const TSymbol* pointer) {
  const TSymbol* target = pointer->TypeLink;
  // The limit ends the walk even if the type links form a circle.
  for (int step = 0; target && step < AliasWalkLimit; ++step) {
    if (IsPlaceholder(target)) return true;
    // A link that is not a named type is a real type, so the walk stops with no.
    if (target->StorageType != TStorageType::_stNamedType) return false;
    target = target->TypeLink;
  }
  return false;
}

bool TNoEmitCompilerDovra::IsPlaceholderType(const TSymbol* symbol) {
  return symbol && symbol->TypeKind == K::_tkPointer && PointsToPlaceholder(symbol);
}

bool TNoEmitCompilerDovra::IsPlaceholderPointer(const TSymbol* symbol) {
  if (!symbol) return false;
  const TSymbol* pointer = symbol->IsPointer ? symbol : symbol->TypeLink;
  return pointer && pointer->IsPointer && PointsToPlaceholder(pointer);
}

TSymbol* TNoEmitCompilerDovra::FindWrittenName(std::string_view name, TNameUse use) {
  // A name not found stands in as a placeholder, sizeof's operand (looked up quietly) too.
  TSymbol* found = TPascalCompilerPIC::FindWrittenName(name, use);
  if (found) return found;
  switch (use) {
    case TNameUse::Type:
      return NewPlaceholderType(name);
    case TNameUse::AtTarget:
      return NewPlaceholder(name, false);
    case TNameUse::AtBit: {
      TSymbol* bit = NewPlaceholder(name, true);
      // Replaces the general placeholder value, so the unknown bit is read as bit 0.
      bit->Value = 0;
      return bit;
    }
    case TNameUse::Value:
      // An operand of "@" must be something with an address, so it becomes a variable with an
      // array part and not a constant.
      if (FAddressOf || name.starts_with('?')) return NewPlaceholderArray(name);
      return NewPlaceholder(name, true);
  }
  return nullptr;
}

// A byte at global level. In an expression it is a constant: there a declaration wants one.
TSymbol* TNoEmitCompilerDovra::NewPlaceholder(std::string_view name, bool constant) {
  TSymbol* symbol = NewOwnedSymbol();
  // The prefix goes into both names: MaxSpeed becomes "?fake_MaxSpeed", which cannot collide with
  // a declared identifier.
  symbol->Name = std::string(PlaceholderPrefix) + std::string(name);
  symbol->AsmName = symbol->Name;
  symbol->SetKind(constant ? TSymbolKind::_skConstant : TSymbolKind::_skVariable);
  symbol->ScopeClass = TScopeClass::_scpGlobal;
  symbol->StorageType = FByteType->StorageType;
  symbol->Signedness = FByteType->Signedness;
  if (constant) symbol->Qualifier = TTypeQualifier::_tqConst;
  symbol->DeclFile = FCurrentFileName;
  symbol->DeclLine = CurrentLine();
  symbol->DeclColumn = CurrentColumn();
  symbol->Value = PlaceholderValue;
  // Comes last, as the kind is worked out from the fields set above.
  ResolveSymbolType(symbol);
  return symbol;
}

// A type under the name as written, shaped as the default type.
TSymbol* TNoEmitCompilerDovra::NewPlaceholderType(std::string_view name) {
  TSymbol* type = NewOwnedSymbol();
  type->Name = name;
  type->AsmName = std::string(PlaceholderPrefix) + std::string(name);
  type->SetKind(TSymbolKind::_skType);
  type->StorageType = FByteType->StorageType;
  type->Signedness = FByteType->Signedness;
  type->StorageClass = TStorageClass::_scTypedef;
  ResolveSymbolType(type);
  return type;
}

TSymbol* TNoEmitCompilerDovra::NewPlaceholderArray(std::string_view name) {
  TSymbol* array = NewPlaceholder(name, false);
  // NewPlaceholder has already resolved a kind for a plain byte. It is cleared so that the second
  // ResolveSymbolType works from the array part and the element type.
  array->SetTypeKind(K::_tkNone);
  array->ArrayPart = std::make_unique<TArrayContent>();
  array->TypeLink = NewPlaceholderType(name);
  ResolveSymbolType(array);
  return array;
}

TSymbol* TNoEmitCompilerDovra::NewPlaceholderPointer() {
  TSymbol* pointer = NewPlaceholder("pointer", false);
  // Cleared for the same reason as in NewPlaceholderArray; the pointer flag and target type are
  // set before the kind is resolved again.
  pointer->SetTypeKind(K::_tkNone);
  pointer->IsPointer = true;
  pointer->TypeLink = NewPlaceholderType("pointer");
  ResolveSymbolType(pointer);
  return pointer;
}

TSymbol* TNoEmitCompilerDovra::MakeAddressOf(TSymbol* operand, TSymbol* expectedPointer, bool flag) {
  // The address of a placeholder pointer is again a placeholder pointer, so the checks on
  // initialisers keep recognising it.
  if (IsPlaceholderPointer(operand)) return NewPlaceholderPointer();
  return TPascalCompilerPIC::MakeAddressOf(operand, expectedPointer, flag);
}

// ---- The run ----

// Headers, uses clause and declarations, without loading a used unit or finishing the unit.
int32_t TNoEmitCompilerDovra::Compile(bool /*isUnit*/) {
  Hint(15, CurrentPosition(), FSourcePath);
  int32_t result = 0;
  try {
    FModuleUsedSymbols.clear();
    ResetState();
    // The preprocessor's error is the text's only one: what it left is not parsed.
    if (FPreprocessFailed) return ErrorCount = 1;
    FParser->LoadText(FSourceText, 1);
    FParser->Reset();
    const std::string first = FParser->Tokens(1).LowerText;
    if (first == "program" || first == "unit") ModuleName = FParser->Tokens(2).Text;
    // Whatever does not start with "program" is read as a unit, even a text that starts with
    // neither word; ModuleName then stays empty.
    const bool isUnit = first != "program";
    CreateMainRoutine(isUnit);
    FUnitMode = isUnit;
    result = isUnit ? ParseUnitHeader() : ParseProgramHeader();
    result += ParseUsesClause();
    // After a failed header or uses clause the declarations are not tried, and ModuleEndLine keeps
    // the 0 that Reset gave it.
    if (result == 0 && ErrorCount == 0) {
      const int32_t declarations = ParseDeclarations();
      // A unit's declarations may stop in front of "implementation"; stepping onto it puts the
      // unit's final "end" next.
      if (FParser->Tokens(2).LowerText == "implementation") NextToken();
      if (isUnit) {
        NextToken();
        Expect("end");
      }
      NextToken();
      // Expect gives 0 when the current token matches, so the line is recorded just for a module
      // that really ends with ".".
      if (!Expect(".")) ModuleEndLine = CurrentLine();
      result += declarations + ErrorCount;
    }
  } catch (const std::exception&) {
    // Counted as an error too, so that a caller reading ErrorCount alone also sees the failure.
    ++ErrorCount;
    result = 1;
  }
  if (result == 0) Hint(10, CurrentPosition(), FCurrentFileName);
  return result;
}

}  // namespace vel::ide
