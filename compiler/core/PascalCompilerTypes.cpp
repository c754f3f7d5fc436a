// Type sections, type definitions, "at" clauses and the type utilities of the core.
#include <cmath>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Memory-specifier sets: every word, and the qualifiers alone.
constexpr uint16_t AllSpecifiers = 0x7F;
constexpr uint16_t QualifierSpecifiers = 0x05;

// At most nine digits are accepted, so a text that passes fits 32 bits whatever its digits are.
// Signs, blanks and the empty text fail, and so does a ten-digit number, which ParseAtTarget then
// looks up as if it were a constant's name.
bool IsDecimalText(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// True when the type chain of `member` reaches `record` (a member pointing back to its record).
bool PointsBackTo(TSymbol* member, const TSymbol* record) {
  // The walk starts at the link of `member`, so `member` itself is not compared, and a null
  // `member` gives false.
  for (TSymbol* s = member ? member->TypeLink : nullptr; s; s = s->TypeLink)
    if (s == record) return true;
  return false;
}

// A type declared as nothing but another name of a named type adds nothing to a walk along type
// links; a type declared as its alias links past it, so chains of aliases stay short.
TSymbol* SkipPlainAlias(TSymbol* type) {
  const TSymbol* link = type->TypeLink;
  // Plain means that the alias differs from its target in nothing but the name: a pointer, array
  // or routine part, a changed qualifier, memory space, placement or alignment keeps it as a link
  // of its own.
  const bool plain = type->StorageType == TStorageType::_stNamedType && link &&
                     link->Kind == TSymbolKind::_skType && !type->IsPointer && !type->FuncPart &&
                     !type->ArrayPart && !type->Members && type->TypeKind == link->TypeKind &&
                     type->Size == link->Size && type->Qualifier == link->Qualifier &&
                     type->MemorySpace == link->MemorySpace && type->Placement == link->Placement &&
                     type->Alignment == link->Alignment && type->StorageClass == link->StorageClass &&
                     type->BitNumber == link->BitNumber && type->BitWidth == link->BitWidth;
  // One step is enough because the link of an alias was itself chosen through this function: with
  // B = A and then C = B, C links to A directly.
  return plain ? type->TypeLink : type;
}

}  // namespace

// ---- Type section ----

int32_t TPascalCompiler::ParseTypeSection() {
  // Together with FTypeBeingDeclared this flag lets ParseNamedTypeReference recognise a type that
  // mentions itself. Errors leave the loop by break, so the resets after it run on failure as
  // well.
  FInTypeSection = true;
  NextToken();  // "type"
  while (ErrorCount == 0) {
    NextToken();
    const TToken nameToken = FParser->Tokens(1);
    if (!nameToken.IsIdentifier()) {
      Error(1, CurrentPosition(), nameToken.Text);
      break;
    }
    const std::string name = nameToken.Text;
    // A name that is already known in any role is refused, and the error carries the file of the
    // earlier declaration.
    if (TSymbol* known = LookupAnyName(name)) {
      Error(14, CurrentPosition(), name, known->DeclFile);
      break;
    }
    FTypeBeingDeclared = name;
    FSelfReferences.clear();
    // The current token is still the name here, with "=" as the second and the word after it as
    // the third. The look ahead has to come before NextToken moves that window.
    const bool isRecord = FParser->Tokens(3).LowerText == "record";
    TSymbol* type = NewTypeSymbol(name);
    NextToken();
    if (Expect("=")) break;
    if (isRecord)
      ParseRecordType(type);
    else
      ParseNamedType(type);
    if (ErrorCount > 0) break;
    // The section goes on when ";" is followed by another identifier. Otherwise the ";" stays
    // unread as the next token and the loop ends.
    if (FParser->Tokens(2).Text != ";" || !FParser->Tokens(3).IsIdentifier()) break;
    NextToken();
  }
  FInTypeSection = false;
  FTypeBeingDeclared.clear();
  FSelfReferences.clear();
  return ErrorCount;
}

// Types declared inside a routine go to that routine's own list, the others to the global table.
// Without a routine, or with one that has no FuncPart, the global table is used.
void TPascalCompiler::JoinTypeList(TSymbol* type) {
  if (FGlobalLevel || !FCurrentRoutine || !FCurrentRoutine->FuncPart)
    FTypes.AddObject(type->Name, type);
  else
    FCurrentRoutine->FuncPart->LocalTypes->push_back(type);
}

// The shared specifiers start from the qualifiers the symbol already has. SetQualifiers writes the
// whole record back, so without that start a declaration with no trailing words would lose what
// its definition had set.
void TPascalCompiler::ReadTrailingSpecifiers(TSymbol* symbol, uint16_t allowed) {
  FSpecifiers.Clear();
  FSpecifiers.Qualifiers = QualifiersOf(symbol);
  std::string stopWord;
  ParseMemorySpecifier(FSpecifiers, allowed, stopWord, 1);
  SetQualifiers(symbol, FSpecifiers.Qualifiers);
}

// The type joins its list after its definition is parsed, unlike a record, which joins before its
// fields are read.
void TPascalCompiler::ParseNamedType(TSymbol* type) {
  const std::string word = FParser->Tokens(2).LowerText;
  if (word == "function" || word == "procedure") {
    int32_t errors = 0;
    // The heading's symbol becomes the link, so ResolveSymbolType takes the kind of this type from
    // it.
    type->TypeLink = ParseRoutineHeading(errors);
    type->StorageClass = TStorageClass::_scTypedef;
    ResolveSymbolType(type);
  } else {
    FSpecifiers.Clear();
    // The storage class is put into the shared specifiers and reaches the type when the definition
    // applies them. ParsePointerType saves it across its own Clear for the same reason.
    FSpecifiers.Qualifiers.StorageClass = TStorageClass::_scTypedef;
    TSymbol* slot = type;
    ParseTypeDefinition(slot, nullptr);
    ReadTrailingSpecifiers(type, AllSpecifiers);
  }
  JoinTypeList(type);
}

void TPascalCompiler::ParseRecordType(TSymbol* type) {
  // The record is listed before its fields are read so that a field such as `Next: ^TNode` can
  // find the name of the record it stands in.
  JoinTypeList(type);
  type->StorageType = TStorageType::_stRecord;
  type->StorageClass = TStorageClass::_scTypedef;
  type->Members = std::make_shared<TSymbolList>();
  TSymbolList& members = *type->Members;
  NextToken();  // "record"
  TFoldRegion* region = OpenFoldRegion(3, CurrentLine(), CurrentColumn());
  // The test looks at the token after the current one, which is "record" on the first pass and ";"
  // on later ones. The tkNull test ends the loop when the source runs out before "end".
  while (FParser->Tokens(2).LowerText != "end" && FParser->Tokens(2).Kind != TTokenKind::tkNull) {
    TSymbolList group;
    do {
      // Each name is appended to `members` at once, so in `a, b, a: byte` the second `a` is
      // already caught as a duplicate. The type is not known until the ":" is reached.
      TSymbol* field = NewRecordField(type, members);
      if (!field) break;
      field->AsmName = "_" + type->Name + "_" + field->Name;
      group.push_back(field);
      NextToken();
      if (FParser->Tokens(1).Text != ":" && Expect(",")) break;
    } while (FParser->Tokens(1).Text != ":");
    if (ErrorCount > 0 || group.empty()) break;
    TSymbol* last = group.back();
    // The last field is off the list while its type is parsed. If that type refers back to the
    // record, the size taken at that moment must not count a field whose own type is unfinished.
    members.pop_back();
    FSpecifiers.Clear();
    TSymbol* slot = last;
    ParseTypeDefinition(slot, nullptr);
    // A field takes the narrower set of specifier words; the full set is accepted after the
    // record's "end".
    ReadTrailingSpecifiers(last, QualifierSpecifiers);
    members.push_back(last);
    if (IsBitKind(last->TypeKind)) Error(65, CurrentPosition(), "Record elements", "bit");
    if (last->TypeKind == K::_tkFunction) Error(65, CurrentPosition(), "Record elements", "function");
    // The other names of the group copy the type after the trailing specifiers are read, so in `a,
    // b: byte` both end up with the same type and qualifiers.
    for (TSymbol* field : group)
      if (field != last) field->CopyTypeFrom(*last);
    NextToken();
    // The ";" is required after each group, the last one before "end" included.
    if (Expect(";")) break;
  }
  if (ErrorCount > 0) return;
  NextToken();
  if (Expect("end")) return;
  CloseFoldRegion(region, CurrentLine(), CurrentColumn());
  if (members.empty()) {
    Error(36, CurrentPosition());
    return;
  }
  ResolveSymbolType(type);
  ReadTrailingSpecifiers(type, AllSpecifiers);
  // A field pointing back may already have made the record's kind known, with a size taken from a
  // partial member list, and ResolveSymbolType does not store a new size once the kind is set. The
  // size is therefore reset and measured again from the full list.
  type->Size = 0;
  type->Size = SizeOfSymbol(type, K::_tkRecord);
  // A field pointing back at the record took the size of the members read before it.
  for (TSymbol* reference : FSelfReferences) reference->Size = type->Size;
}

TSymbol* TPascalCompiler::NewTypeSymbol(std::string_view name) {
  TSymbol* type = NewOwnedSymbol();
  type->Name = name;
  type->SetKind(TSymbolKind::_skType);
  type->DeclLine = CurrentLine();
  type->DeclColumn = CurrentColumn();
  type->DeclFile = FCurrentFileName;
  CopyRoutinePositions(type);
  type->IsPublic = !FImplementationReached;
  // The assembler name depends on the scope: a type T is "_T" at global level and "Main_T" inside
  // a routine Main, which keeps equal names in different routines apart.
  if (FGlobalLevel || !FCurrentRoutine) {
    type->ScopeClass = TScopeClass::_scpGlobal;
    type->AsmName = Joined("_", name);
  } else {
    type->ScopeClass = TScopeClass::_scpLocal;
    type->AsmName = FCurrentRoutine->Name + "_" + std::string(name);
    type->Owner = FCurrentRoutine;
  }
  return type;
}

// Steps onto the field's name, checks it and appends the new field to `members`. Nullptr means
// that an error was reported and nothing was appended.
TSymbol* TPascalCompiler::NewRecordField(TSymbol* record, TSymbolList& members) {
  NextToken();
  const TToken token = FParser->Tokens(1);
  if (!token.IsIdentifier()) {
    Error(1, CurrentPosition(), token.LowerText);
    return nullptr;
  }
  for (const TSymbol* member : members) {
    // SameText ignores case, so `Count` and `COUNT` are the same field.
    if (SameText(member->Name, token.Text)) {
      Error(14, CurrentPosition(), token.Text, member->DeclFile);
      return nullptr;
    }
  }
  TSymbol* field = NewOwnedSymbol();
  field->Name = token.Text;
  field->SetKind(TSymbolKind::_skVariable);
  field->DeclLine = CurrentLine();
  field->DeclColumn = CurrentColumn();
  field->DeclFile = FCurrentFileName;
  CopyRoutinePositions(field);
  field->Owner = record;
  members.push_back(field);
  return field;
}

// Gives the symbol the source range of the current routine as its scope. Outside a routine the
// symbol's positions are left as they are.
void TPascalCompiler::CopyRoutinePositions(TSymbol* symbol) const {
  if (!FCurrentRoutine) return;
  symbol->ScopeStartLine = FCurrentRoutine->ScopeStartLine;
  symbol->ScopeStartColumn = FCurrentRoutine->ScopeStartColumn;
  symbol->ScopeEndLine = FCurrentRoutine->ScopeEndLine;
  symbol->ScopeEndColumn = FCurrentRoutine->ScopeEndColumn;
}

// ---- Type definitions ----

TSymbol* TPascalCompiler::ParseTypeDefinition(TSymbol*& slot, TSymbol* outer) {
  // `slot` receives this level of the type and `outer` is the outermost symbol, null on a top
  // call. Arrays and pointers hang a new link on their slot and call back here with the same
  // `outer`, so `array[0..3] of ^byte` becomes a chain of array, pointer and byte. The result is
  // the innermost type, or nullptr after an error. The depth guard bounds this recursion.
  const TNesting nesting(FTypeDepth);
  if (nesting.TooDeep()) {
    Error(73, NextPosition(), "Types are nested too deeply");
    return nullptr;
  }
  // A by-reference symbol keeps no type parts itself: the definition goes to a new symbol behind
  // it, which acts as its own `outer`. The caller gets that symbol back rather than the innermost
  // type.
  if (slot && slot->ByReference) {
    TSymbol* link = NewOwnedSymbol();
    slot->TypeLink = link;
    TSymbol* linkSlot = link;
    ParseTypeDefinition(linkSlot, link);
    return link;
  }
  NextToken();
  // ParsePointerType raised the flag, so specifier words between "^" and the target's type are
  // read here and count for the target. The flag is dropped before the dispatch, so a later level
  // reads them again only after another "^".
  if (FPointerTargetPending) {
    std::string stopWord;
    ParseMemorySpecifier(FSpecifiers, AllSpecifiers, stopWord, 0);
    FPointerTargetPending = false;
  }
  const std::string word = FParser->Tokens(1).LowerText;
  TSymbol* result = nullptr;
  if (word == "string")
    result = ParseStringType(slot, outer);
  else if (word == "array")
    result = ParseArrayType(slot, outer);
  else if (word == "^")
    result = ParsePointerType(slot, outer);
  else if (word == "sbit")
    result = ParseSbitType(slot);
  else
    result = ParseNamedTypeReference(slot, outer);
  if (!result) return nullptr;
  // The inner type is resolved first because the kind and size of `slot` can depend on it.
  ResolveSymbolType(result);
  ResolveSymbolType(slot);
  // The "at" target belongs to the whole declaration, so it is applied at the outermost level. For
  // `^byte` the inner call has a `slot` that differs from `outer` and skips this step.
  if (!outer || outer == slot) ApplyAtTarget(slot, FSpecifiers);
  return result;
}

// A compile-time dimension or bound; nullptr after an error.
TSymbol* TPascalCompiler::ParseDimension(std::string_view what, bool integral) {
  TSymbol* value = ParseExpression(nullptr);
  if (!value) {
    Error(4, CurrentPosition(), what, FParser->Tokens(2).Text);
    return nullptr;
  }
  // The bounds are stored as plain numbers in the array part, so the value has to be known while
  // the declaration is being parsed.
  if (!HasConstValue(value)) {
    Error(4, CurrentPosition(), "constant", "complex expression");
    return nullptr;
  }
  const K kind = ResolveSymbolType(value);
  if (integral && !IsIntegralKind(kind)) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(kind));
    return nullptr;
  }
  return value;
}

TSymbol* TPascalCompiler::ParseStringType(TSymbol*& slot, TSymbol* outer) {
  // The value -1 marks a string without a dimension, which is accepted when FOpenString is set and
  // no "[" follows. It is stored as the upper bound 0..-1.
  int64_t dimension = -1;
  if (!FOpenString || FParser->Tokens(2).Text == "[") {
    NextToken();
    if (Expect("[")) return nullptr;
    if (FParser->Tokens(2).Text == "]") {
      Error(4, CurrentPosition(), "string dimension", "]");
      return nullptr;
    }
    TSymbol* value = ParseDimension("string dimension", false);
    if (!value) return nullptr;
    dimension = value->GetValue();
    if (dimension <= 0) {
      Error(76, CurrentPosition());
      return nullptr;
    }
    // The terminator's byte joins the dimension in the 32-bit bounds of an array part.
    if (dimension >= INT32_MAX) {
      Error(5, CurrentPosition(), IntToStr(dimension));
      // The error is already counted; a dimension of 1 lets the rest of the declaration be parsed
      // with bounds that fit.
      dimension = 1;
    }
    NextToken();
    if (Expect("]")) return nullptr;
  }
  if (!slot) slot = NewOwnedSymbol();
  if (!outer) outer = slot;
  slot->ArrayPart = std::make_unique<TArrayContent>();
  slot->ArrayPart->SetLow(0);
  // The upper bound is the dimension itself, not one less: string[10] gets the bounds 0..10,
  // eleven bytes for ten characters and the terminator.
  slot->ArrayPart->SetHigh(static_cast<int32_t>(dimension));
  slot->TypeLink = NewOwnedSymbol();
  // The element symbol made above is blank. Its unsigned char type goes through the shared
  // specifiers and is applied by way of `outer`, together with the qualifiers collected so far.
  FSpecifiers.Qualifiers.StorageType = TStorageType::_stChar;
  FSpecifiers.Qualifiers.Signedness = TSignedness::_sgUnsigned;
  ApplyTypeQualifiers(outer, FSpecifiers.Qualifiers);
  return FCharType;
}

TSymbol* TPascalCompiler::ParseArrayType(TSymbol*& slot, TSymbol* outer) {
  NextToken();
  if (Expect("[")) return nullptr;
  if (FParser->Tokens(2).Text == "]") {
    Error(4, CurrentPosition(), "array dimension", "]");
    return nullptr;
  }
  TSymbol* first = ParseDimension("array dimension", true);
  if (!first) return nullptr;
  // A single number is a count, so `array[5]` has the bounds 0..4. With ".." both values are
  // bounds, so `array[3..7]` keeps 3 and 7, and negative bounds are allowed. A count of zero or
  // less is refused below.
  int64_t low = 0;
  int64_t high = first->GetValue() - 1;
  TSymbol* last = first;
  if (FParser->Tokens(2).Text == "..") {
    NextToken();
    last = ParseDimension("array dimension", true);
    if (!last) return nullptr;
    low = first->GetValue();
    high = last->GetValue();
  } else if (first->GetValue() <= 0) {
    Error(4, CurrentPosition(), "..", FParser->Tokens(2).Text);
    return nullptr;
  }
  // The bounds and the element count must fit the 32-bit ones of an array part.
  if (high < low || low < INT32_MIN || high >= INT32_MAX || high - low >= INT32_MAX) {
    Error(5, CurrentPosition(), last->Name);
    return nullptr;
  }
  NextToken();
  if (Expect("]")) return nullptr;
  NextToken();
  if (Expect("of")) return nullptr;
  if (!slot) slot = NewOwnedSymbol();
  if (!outer) outer = slot;
  slot->ArrayPart = std::make_unique<TArrayContent>();
  slot->ArrayPart->SetLow(static_cast<int32_t>(low));
  slot->ArrayPart->SetHigh(static_cast<int32_t>(high));
  TSymbol* link = NewOwnedSymbol();
  slot->TypeLink = link;
  TSymbol* result = ParseTypeDefinition(link, outer);
  if (!result) return nullptr;
  TSymbol* array = FindArrayType(slot);
  TSymbol* element = array ? array->TypeLink : nullptr;
  // Elements that are bits or routine types are refused. An array of char gets one more element at
  // the top, so `array[10] of char` goes from 0..9 to 0..10, the same bounds as string[10]. This
  // has to happen before ParseTypeDefinition resolves the slot and fixes its size.
  const K elementKind = ResolveSymbolType(element);
  if (elementKind == K::_tkFunction && element->Kind == TSymbolKind::_skType)
    Error(66, CurrentPosition(), "functions");
  else if (IsBitKind(elementKind))
    Error(66, CurrentPosition(), "bits");
  else if (elementKind == K::_tkChar)
    array->ArrayPart->SetHigh(array->ArrayPart->High() + 1);
  // The count is widened before the multiplication: 100000 elements of 50000 bytes make
  // 5000000000, which would overflow 32 bits and could slip past the limit.
  if (element &&
      static_cast<int64_t>(array->ArrayPart->Count()) * SizeOfSymbol(element, elementKind) > INT32_MAX) {
    Error(69, CurrentPosition(), slot->Name);
    return nullptr;
  }
  return result;
}

TSymbol* TPascalCompiler::ParsePointerType(TSymbol*& slot, TSymbol* outer) {
  FPointerTargetPending = true;
  if (!slot) slot = NewOwnedSymbol();
  if (!outer) outer = slot;
  // For a constant declared as a pointer, the constness moves to what it points at. The pointer
  // itself becomes a variable without const or memory space, and FPointerToConst tells
  // ParseNamedTypeReference to mark the target instead.
  if (slot->Kind == TSymbolKind::_skConstant) {
    slot->SetKind(TSymbolKind::_skVariable);
    FPointerToConst = true;
    FSpecifiers.Qualifiers.Qualifier = TTypeQualifier::_tqNone;
    FSpecifiers.Qualifiers.MemorySpace = TMemorySpace::_msNone;
  }
  // The specifiers read so far describe the pointer, so they are stored on it and cleared before
  // the target is parsed. The storage class survives because it holds for the whole declaration.
  SetQualifiers(slot, FSpecifiers.Qualifiers);
  const TStorageClass storageClass = FSpecifiers.Qualifiers.StorageClass;
  FSpecifiers.Clear();
  FSpecifiers.Qualifiers.StorageClass = storageClass;
  slot->IsPointer = true;
  TSymbol* link = NewOwnedSymbol();
  slot->TypeLink = link;
  const int32_t errors = ErrorCount;
  TSymbol* target = ParseTypeDefinition(link, outer);
  if (!target) {
    // Reports the missing target type only if the inner call failed without an error of its own,
    // which avoids two messages for one mistake.
    if (ErrorCount == errors) Error(37, CurrentPosition(), CurrentTokenText());
    return nullptr;
  }
  if (IsBitKind(target->TypeKind)) Error(65, CurrentPosition(), "Pointer reference", "bit");
  return target;
}

// Carries memory space, qualifiers and placement over from a named type or an "at" target; the
// "at" callers pass `force`. The qualifier is read as two flag bits, so a value of 3 applies both.
void TPascalCompiler::MergeAtTarget(TSymbol* target, TQualifierRecord& record, bool force) {
  MergeMemorySpace(target->MemorySpace, record, force);
  const auto qualifier = static_cast<int32_t>(target->Qualifier);
  if (qualifier & 1) ApplyQualifier(1, record);
  if (qualifier & 2) ApplyQualifier(2, record);
  NoteAtPlacement(target->Placement);
}

TSymbol* TPascalCompiler::ParseSbitType(TSymbol*& slot) {
  if (!slot) slot = NewOwnedSymbol();
  slot->StorageType = TStorageType::_stSbit;
  // Without "at" the sbit is a single bit that belongs to no other symbol. With "at" its position
  // comes from the target, and the returned symbol is the slot itself because no further type
  // follows.
  if (FParser->Tokens(2).LowerText != "at") {
    slot->MemberOffset = 0;
    slot->Owner = nullptr;
    FSpecifiers.BitWidth = 1;
    return slot;
  }
  TSymbol* target = ParseAtClause(true);
  if (!target) return nullptr;
  FSpecifiers.AtTarget = target;
  // The merge works on the slot's own qualifiers and writes them straight back, since this path
  // does not go through ApplyTypeQualifiers.
  TQualifierRecord own = QualifiersOf(slot);
  MergeAtTarget(target, own, true);
  SetQualifiers(slot, own);
  return slot;
}

TSymbol* TPascalCompiler::ParseNamedTypeReference(TSymbol*& slot, TSymbol* outer) {
  TQualifierRecord& specifiers = FSpecifiers.Qualifiers;
  // This completes what ParsePointerType began for a constant: the target becomes const, or const
  // volatile if it was volatile, and lies in code memory. The flag is used up here.
  if (FPointerToConst) {
    specifiers.Qualifier = specifiers.Qualifier == TTypeQualifier::_tqVolatile
                               ? TTypeQualifier::_tqConstVolatile
                               : TTypeQualifier::_tqConst;
    specifiers.MemorySpace = TMemorySpace::_msCode;
    FPointerToConst = false;
  }
  const std::string written = FParser->Tokens(1).Text;
  TSymbol* type = FindWrittenName(written, TNameUse::Type);
  if (!type) {
    Error(37, CurrentPosition(), written);
    return nullptr;
  }
  const bool selfReference = FInTypeSection && SameText(type->Name, FTypeBeingDeclared);
  // A type may mention itself only if the outermost symbol already has a type definition around
  // the name. The test asks `outer` because in `^TNode` the pointer mark sits there while the
  // inner slot is still bare.
  if (selfReference && !FindTypeDefinition(outer ? outer : slot)) {
    Error(45, CurrentPosition());
    return nullptr;
  }
  if (!slot) slot = NewOwnedSymbol();
  if (!outer) outer = slot;
  // ParseRecordType goes through these slots at the end and gives them the finished size.
  if (selfReference) FSelfReferences.push_back(slot);
  if (type->Kind == TSymbolKind::_skType) {
    slot->StorageType = TStorageType::_stNamedType;
    // Only a type declaration skips a plain alias. A variable keeps its link to the name as
    // written, and that name is what SameType compares for named types.
    slot->TypeLink = slot->Kind == TSymbolKind::_skType ? SkipPlainAlias(type) : type;
    MergeAtTarget(type, specifiers, false);
  } else {
    specifiers.StorageType = type->StorageType;
    specifiers.Signedness = type->Signedness;
    FSpecifiers.BitNumber = type->BitNumber;
    FSpecifiers.BitWidth = type->BitWidth;
  }
  if (FParser->Tokens(2).LowerText == "at") {
    TSymbol* target = ParseAtClause(false);
    if (target) {
      MergeAtTarget(target, specifiers, true);
      FSpecifiers.AtTarget = target;
    }
  }
  // The qualifiers are applied from `outer`, not from `slot`, so the whole chain built by the
  // enclosing array and pointer levels is covered.
  ApplyTypeQualifiers(outer, specifiers);
  return type;
}

// ---- "at" clauses ----

TSymbol* TPascalCompiler::ParseAtClause(bool withBit) {
  NextToken();
  if (Expect("at")) return nullptr;
  if (FInsideRoutine) {
    Error(73, CurrentPosition(), "'at' not allowed in local declarations");
    return nullptr;
  }
  // Recording is off just while the target is read. The former value is put back here, after the
  // call, because ParseAtTarget has many early returns.
  const bool recording = FModuleLevelRecording;
  FModuleLevelRecording = false;
  TSymbol* target = ParseAtTarget(withBit);
  FModuleLevelRecording = recording;
  return target;
}

TSymbol* TPascalCompiler::ParseAtTarget(bool withBit) {
  NextToken();
  const TToken token = FParser->Tokens(1);
  const std::string name = token.Text;
  TSymbol* target = FindWrittenName(name, TNameUse::AtTarget);
  if (!target) {
    // An unknown identifier and a token that is no identifier at all get different error numbers.
    Error(token.IsIdentifier() ? 3 : 1, CurrentPosition(), name);
    return nullptr;
  }
  if (target->IsConst() || target->ScopeClass != TScopeClass::_scpGlobal) {
    Error(4, CurrentPosition(), "global variable", name);
    return nullptr;
  }
  if (!withBit) return target;
  // An sbit already names one bit, so its number and width are taken over and no ".bit" is
  // expected after it.
  if (target->TypeKind == K::_tkSbit) {
    FSpecifiers.BitNumber = target->BitNumber;
    FSpecifiers.BitWidth = target->BitWidth;
    return target;
  }
  NextToken();
  if (Expect(".")) return nullptr;
  const std::string bitText = FParser->Tokens(2).Text;
  NextToken();
  if (bitText.empty()) {
    Error(4, CurrentPosition(), "constant", "?");
    return nullptr;
  }
  // The start value and the conversion default are 8, just outside 0..7, so a failed conversion
  // ends in the range error below.
  int64_t bit = 8;
  if (IsDecimalText(bitText)) {
    bit = StrToInt64Def(bitText, 8);
  } else {
    // Anything that is not a short decimal number has to be the name of an integral constant, as
    // in `Port.Led` with Led = 3.
    TSymbol* constant = FindWrittenName(bitText, TNameUse::AtBit);
    if (!constant || !HasConstValue(constant)) {
      Error(4, CurrentPosition(), "integral constant", bitText);
      return nullptr;
    }
    if (!IsIntegralKind(ResolveSymbolType(constant))) {
      Error(4, CurrentPosition(), "simple type constant", bitText);
      return nullptr;
    }
    bit = constant->GetValue();
  }
  // A bit number counts within one byte: 7 is accepted and 8 is an error. The shared specifiers
  // are written after this check, and ApplyAtTarget copies them to the symbol.
  if (bit < 0 || bit > 7) {
    Error(5, CurrentPosition(), bitText);
    return nullptr;
  }
  FSpecifiers.BitWidth = 1;
  FSpecifiers.BitNumber = static_cast<int32_t>(bit);
  return target;
}

void TPascalCompiler::ApplyAtTarget(TSymbol* symbol, const TSpecifiers& specifiers) {
  // For a by-reference symbol the placement goes to the symbol behind it, where
  // ParseTypeDefinition put the type.
  if (symbol && symbol->ByReference) symbol = symbol->TypeLink;
  if (!symbol) return;
  if (IsBitKind(symbol->TypeKind) || symbol->StorageType == TStorageType::_stSbit ||
      symbol->StorageType == TStorageType::_stBit) {
    symbol->BitNumber = specifiers.BitNumber;
    symbol->BitWidth = specifiers.BitWidth;
  }
  TSymbol* target = specifiers.AtTarget;
  if (!target) return;
  const K kind = ResolveSymbolType(symbol);
  if (target->TypeKind == K::_tkSbit && kind != K::_tkSbit)
    Error(73, CurrentPosition(), TypeKindName(kind) + " can not be placed at rsSbit");
  // While the target has no address yet, that is, a negative one, the symbol stays tied to it
  // through Owner and MemberOffset. Once the address is known the sum is final: a target at 32 and
  // an offset of 2 give 34, and offset and owner are cleared so that neither is counted twice.
  symbol->Owner = target;
  if (target->Address >= 0) {
    symbol->Address = target->Address + symbol->MemberOffset;
    symbol->MemberOffset = 0;
    symbol->Owner = nullptr;
  }
}

void TPascalCompiler::MakeBitVariable(TSymbol*& slot) {
  if (!slot) slot = NewTempSymbol();
  // With the kind set first, ResolveSymbolType returns at its opening check and leaves the size at
  // 0: a bit variable takes no whole byte.
  slot->SetTypeKind(K::_tkBit);
  slot->Size = 0;
  slot->ScopeClass = TScopeClass::_scpBitVariable;
  ResolveSymbolType(slot);
}

// ---- Type utilities ----

TSymbolTypeKind TPascalCompiler::ResolveSymbolType(TSymbol* symbol) {
  if (!symbol) return K::_tkNone;
  // A kind once found is kept, so later changes to the storage type or the links do not alter it.
  // A symbol that came out as _tkNone is worked out again on the next call.
  if (symbol->TypeKind != K::_tkNone) {
    if (symbol->Size > 80) SizeOfSymbol(symbol, symbol->TypeKind);
    return symbol->TypeKind;
  }
  symbol->Size = 0;
  const bool isUnsigned = symbol->Signedness == TSignedness::_sgUnsigned;
  switch (symbol->StorageType) {
    case TStorageType::_stString:
      symbol->SetTypeKind(K::_tkString);
      // The size of a string literal is the length of its AsmName, where the text is held.
      symbol->Size = static_cast<int32_t>(symbol->AsmName.size());
      return K::_tkString;
    case TStorageType::_stBitfield:
      symbol->SetTypeKind(K::_tkBitfield);
      symbol->Size = symbol->Value > 8 ? 2 : 1;
      return K::_tkBitfield;
    case TStorageType::_stField: {
      const int64_t v = symbol->Value;
      // Value packs two numbers, one in the hundreds and one in the rest. 305 gives 5 + 3 = 8 and
      // fits a byte, 306 gives 9 and needs a word, and 803 is a byte again because its hundreds
      // part is 8.
      const bool small = (v % 100) + (v / 100) <= 8 || v / 100 >= 8;
      symbol->SetTypeKind(small ? K::_tkByte : K::_tkWord);
      symbol->Size = small ? 1 : 2;
      return symbol->TypeKind;
    }
    default:
      break;
  }
  // The symbol's own parts are tested before its link, since arrays and pointers also have a
  // TypeLink, which leads to the element or target. Without this order an array of byte would
  // resolve to byte.
  K kind = K::_tkNone;
  if (symbol->ArrayPart)
    kind = K::_tkArray;
  else if (symbol->FuncPart)
    kind = K::_tkFunction;
  else if (symbol->IsPointer)
    kind = K::_tkPointer;
  else if (symbol->StorageType == TStorageType::_stNamedType || symbol->TypeLink)
    kind = ResolveSymbolType(symbol->TypeLink);
  else
    kind = StorageTypeKind(symbol->StorageType, isUnsigned);
  // The kind is stored before the size is measured, so a nested resolve of the same symbol stops
  // at the opening check instead of recursing.
  symbol->SetTypeKind(kind);
  symbol->Size = SizeOfSymbol(symbol, kind);
  return kind;
}

// Signedness decides for short, word and dword storage: an unsigned short is a byte and a signed
// word is an integer. The other cases ignore it.
TSymbolTypeKind TPascalCompiler::StorageTypeKind(TStorageType storage, bool isUnsigned) {
  switch (storage) {
    case TStorageType::_stVoid:
      return K::_tkVoid;
    case TStorageType::_stChar:
      return K::_tkChar;
    case TStorageType::_stByte:
      return K::_tkByte;
    case TStorageType::_stShort:
      return isUnsigned ? K::_tkByte : K::_tkShort;
    case TStorageType::_stWord:
      return isUnsigned ? K::_tkWord : K::_tkInteger;
    case TStorageType::_stDword:
      return isUnsigned ? K::_tkDword : K::_tkLongint;
    case TStorageType::_stReal:
      return K::_tkReal;
    case TStorageType::_stDouble:
      return K::_tkDouble;
    case TStorageType::_stBoolean:
      return K::_tkBoolean;
    case TStorageType::_stRecord:
      return K::_tkRecord;
    case TStorageType::_stUnion:
      return K::_tkUnion;
    case TStorageType::_stBit:
      return K::_tkBit;
    case TStorageType::_stSbit:
      return K::_tkSbit;
    default:
      return static_cast<uint8_t>(storage) == 18 ? K::_tkChar : K::_tkNone;
  }
}

int32_t TPascalCompiler::GetScalarCount(TSymbol* symbol) {
  if (!symbol) return 0;
  const K kind = ResolveSymbolType(symbol);
  if (kind == K::_tkArray) {
    TSymbol* array = FindArrayType(symbol);
    if (!array) return 1;
    // Counts multiply through arrays and add up over members: an array of 3 records with 2
    // integers each gives 6. A pointer counts as 1 and is not followed, so a record that points to
    // itself does not recurse.
    return array->ArrayPart->Count() * GetScalarCount(array->TypeLink);
  }
  if (kind == K::_tkRecord || kind == K::_tkUnion) {
    const TSymbolList* members = GetMemberList(symbol);
    if (!members) return 1;
    int32_t count = 0;
    for (TSymbol* member : *members) count += GetScalarCount(member);
    return count;
  }
  return 1;
}

bool TPascalCompiler::SameType(TSymbol* a, TSymbol* b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  // The kinds are compared as they stand and nothing here resolves them, so both symbols should
  // have been resolved before the call.
  if (a->ByReference != b->ByReference || a->TypeKind != b->TypeKind) return false;
  // Two named types are equal by name alone, ignoring case, whatever their structure. If one side
  // has no name the comparison goes on by structure.
  if (a->StorageType == TStorageType::_stNamedType && b->StorageType == TStorageType::_stNamedType &&
      a->TypeLink && b->TypeLink)
    return SameText(a->TypeLink->Name, b->TypeLink->Name);
  switch (a->TypeKind) {
    case K::_tkPointer: {
      TSymbol* da = FindTypeDefinition(a);
      TSymbol* db = FindTypeDefinition(b);
      if (da == db) return true;
      if (!da || !db) return false;
      return SameType(da->TypeLink, db->TypeLink);
    }
    case K::_tkArray: {
      TSymbol* aa = FindArrayType(a);
      TSymbol* ab = FindArrayType(b);
      if (!aa || !ab) return aa == ab;
      // Both bounds must agree, so 0..3 and 1..4 differ although each has four elements.
      return aa->ArrayPart->Low() == ab->ArrayPart->Low() && aa->ArrayPart->High() == ab->ArrayPart->High() &&
             SameType(aa->TypeLink, ab->TypeLink);
    }
    case K::_tkRecord:
    case K::_tkUnion: {
      TSymbol* ra = FindMemberListType(a);
      TSymbol* rb = FindMemberListType(b);
      if (!ra || !rb) return ra == rb;
      const TSymbolList& ma = *ra->Members;
      const TSymbolList& mb = *rb->Members;
      if (ma.size() != mb.size()) return false;
      for (size_t i = 0; i < ma.size(); ++i) {
        // Members that lead back to their own records are taken as equal. Following them, as in
        // two records with a `Next` pointer, would compare the same records again without end.
        if (PointsBackTo(ma[i], ra) && PointsBackTo(mb[i], rb)) continue;
        if (!SameType(ma[i], mb[i])) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

// Returns 0 for the same shape and 1 for a different one. Shape means total size and number of
// members; member types and names are not compared, so two records of equal size with two fields
// each match.
int32_t TPascalCompiler::CompareRecordShapes(TSymbol* a, TSymbol* b) {
  ResolveSymbolType(a);
  ResolveSymbolType(b);
  if (!a || !b) return a == b ? 0 : 1;
  if (a->Size != b->Size) return 1;
  const TSymbolList* ma = MemberListOf(a);
  const TSymbolList* mb = MemberListOf(b);
  const size_t na = ma ? ma->size() : 0;
  const size_t nb = mb ? mb->size() : 0;
  return na != nb ? 1 : 0;
}

// The first member list along the type links, not looking behind a pointer.
const TSymbolList* TPascalCompiler::MemberListOf(TSymbol* symbol) {
  for (TSymbol* s = symbol; s; s = s->TypeLink) {
    if (s->Members) return s->Members.get();
    if (s->IsPointer) return nullptr;
  }
  return nullptr;
}

// Returns 0 when the elements match and a larger number for a deeper mismatch. Different element
// kinds give 1, records of different shape 30, and byte against word one array level further down
// 50 * 1 = 50. The bounds of the arrays play no part.
int32_t TPascalCompiler::CompareArrayElements(TSymbol* a, TSymbol* b) {
  ResolveSymbolType(a);
  ResolveSymbolType(b);
  TSymbol* arrayA = FindArrayType(a);
  TSymbol* arrayB = FindArrayType(b);
  TSymbol* ea = arrayA ? arrayA->TypeLink : nullptr;
  TSymbol* eb = arrayB ? arrayB->TypeLink : nullptr;
  const K ka = ResolveSymbolType(ea);
  const K kb = ResolveSymbolType(eb);
  if (ka != kb) return 1;
  switch (ka) {
    case K::_tkPointer:
      return ComparePointerSpaces(ea, eb);
    case K::_tkArray:
      return 50 * CompareArrayElements(ea, eb);
    case K::_tkRecord:
    case K::_tkUnion:
      return 30 * CompareRecordShapes(ea, eb);
    case K::_tkFunction:
      return SamePrototype(FindFunctionType(ea), FindFunctionType(eb)) ? 0 : 20;
    default:
      return 0;
  }
}

TSymbol* TPascalCompiler::ConvertConstant(TSymbol* value, TSymbol* dest) {
  if (!value || !dest) return value;
  const bool realDest = dest->IsRealType();
  const bool realValue = value->IsRealType();
  if (realDest && !realValue) return NewRealConstant(static_cast<long double>(value->GetValue()));
  if (!realDest && realValue) {
    // The fraction is cut towards zero, so -2.7 becomes -2. The low 32 bits are then read as a
    // signed number: 3000000000.0 gives -1294967296. Infinities, NaN and values beyond the 64-bit
    // limit give 0.
    const double truncated = std::trunc(value->GetRealValue());
    // Out-of-range reals wrap through 64 bits instead of being undefined.
    const int64_t wide =
        std::isfinite(truncated) && std::fabs(truncated) < 9.2e18 ? static_cast<int64_t>(truncated) : 0;
    return NewIntegerConstant(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide))));
  }
  return value;
}

// ---- Constant factories ----

TSymbol* TPascalCompiler::NewZeroConstant() {
  return NewIntegerConstant(0);
}

TSymbol* TPascalCompiler::NewConstantFromText(std::string_view text) {
  int64_t value = 0;
  // A number wins over a character: "7" gives 7, while "A" gives its code 65. Longer text that is
  // no number gives 0.
  if (TryStrToInt64(text, value)) return NewIntegerConstant(value);
  return NewIntegerConstant(text.size() == 1 ? static_cast<uint8_t>(text[0]) : 0);
}

TSymbol* TPascalCompiler::NewIntegerConstant(int64_t value) {
  // Equal values share one symbol, so a change made to a returned literal shows up wherever that
  // value is used.
  if (auto found = FIntegerLiterals.find(value); found != FIntegerLiterals.end()) return found->second;
  TSymbol* literal = NewOwnedSymbol();
  literal->SetKind(TSymbolKind::_skLiteralConstant);
  literal->Assignable = false;
  literal->Name = IntToStr(value);
  literal->AsmName = literal->Name;
  literal->Value = value;
  // The accepted range joins the signed and unsigned 32-bit ranges, from the lowest signed value
  // to the highest unsigned one.
  if (value > 4294967295LL || value < -2147483648LL) {
    Error(5, CurrentPosition(), literal->Name);
  } else {
    struct TRangeStorage {
      int64_t Low;
      TStorageType Storage;
      TSignedness Sign;
    };
    // The lower limits fall from row to row and the first one that fits wins, so the order
    // matters. 300 becomes an unsigned word, 200 a byte, -1 a signed short and -200 a signed word;
    // the last row takes whatever is left.
    static constexpr TRangeStorage ranges[] = {
        {.Low = 65536, .Storage = TStorageType::_stDword, .Sign = TSignedness::_sgUnsigned},
        {.Low = 256, .Storage = TStorageType::_stWord, .Sign = TSignedness::_sgUnsigned},
        {.Low = 0, .Storage = TStorageType::_stByte, .Sign = TSignedness::_sgUnsigned},
        {.Low = -128, .Storage = TStorageType::_stShort, .Sign = TSignedness::_sgSigned},
        {.Low = -32768, .Storage = TStorageType::_stWord, .Sign = TSignedness::_sgSigned},
        {.Low = INT64_MIN, .Storage = TStorageType::_stDword, .Sign = TSignedness::_sgSigned},
    };
    for (const TRangeStorage& range : ranges) {
      if (value >= range.Low) {
        literal->StorageType = range.Storage;
        literal->Signedness = range.Sign;
        break;
      }
    }
  }
  // Storage type and signedness have to be set by now, because the kind found here is kept.
  ResolveSymbolType(literal);
  FIntegerLiterals.insert_or_assign(value, literal);
  return literal;
}

}  // namespace vel
