// Name lookup over the routine, module, used-unit and library scopes, with the references a
// lookup records.
#include <algorithm>
#include <string_view>
#include <utility>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/project/Processor.h"
#include "platform/Text.h"

namespace vel {

namespace {

// The lists store untyped objects. The result may be null, as for a forward that has been
// implemented.
TSymbol* ObjectOf(const TStringList& list, int index) {
  return static_cast<TSymbol*>(list.Objects(index));
}

// Searches from the last entry to the first so that the latest declaration wins.
TSymbol* FindByName(const TStringList& list, std::string_view name, const TSymbol* excluded = nullptr) {
  for (int i = list.Count() - 1; i >= 0; --i) {
    TSymbol* symbol = ObjectOf(list, i);
    // Entries without a symbol are passed over, and so is the excluded one.
    if (symbol && symbol != excluded && SameText(symbol->Name, name)) return symbol;
  }
  return nullptr;
}

// The latest entry of the name; an excluded symbol passes the search on to earlier entries.
TSymbol* FindHashed(const TMyHashedStringList& list, std::string_view name,
                    const TSymbol* excluded = nullptr) {
  const int index = list.IndexOf(name);
  TSymbol* found = index >= 0 ? ObjectOf(list, index) : nullptr;
  // The slower search from the end runs only when the hashed hit is the excluded symbol itself.
  return found && found == excluded ? FindByName(list, name, excluded) : found;
}

// Assembler names are not the key of these lists, so each entry has to be compared.
TSymbol* FindByAsmName(const TStringList& list, std::string_view asmName) {
  for (int i = list.Count() - 1; i >= 0; --i) {
    TSymbol* symbol = ObjectOf(list, i);
    if (symbol && SameText(symbol->AsmName, asmName)) return symbol;
  }
  return nullptr;
}

// The library data names make a deferred entry's symbol only when it is found.
TSymbol* FindDataName(TVlbDataNames& list, std::string_view name) {
  const int index = list.IndexOf(name);
  return index >= 0 ? list.Symbol(index) : nullptr;
}

TSymbol* FindDataByAsmName(TVlbDataNames& list, std::string_view asmName) {
  // Names are compared through the list, so only an entry whose name matches has its symbol made.
  // A match without a symbol lets the search go on.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (SameText(list.AsmName(i), asmName))
      if (TSymbol* symbol = list.Symbol(i)) return symbol;
  return nullptr;
}

// Later declarations win here too, as the list is read from its end.
TSymbol* FindInList(const TSymbolList& list, std::string_view name, const TSymbol* excluded) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (*it != excluded && SameText((*it)->Name, name)) return *it;
  return nullptr;
}

TSymbol* FindInListByAsmName(const TSymbolList& list, std::string_view asmName) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (SameText((*it)->AsmName, asmName)) return *it;
  return nullptr;
}

// RegisterReference records constants of these kinds only.
bool IsAggregate(TSymbolTypeKind kind) {
  return kind == TSymbolTypeKind::_tkArray || kind == TSymbolTypeKind::_tkRecord ||
         kind == TSymbolTypeKind::_tkUnion;
}

// Tells functions from procedures: a routine without a result type counts as having none.
bool HasResult(const TSymbol* routine) {
  return routine->TypeLink && routine->TypeLink->TypeKind != TSymbolTypeKind::_tkVoid;
}

}  // namespace

// The names in the table win over declared types of the same name. Other names go to
// FindTypeByName.
TSymbol* TPascalCompiler::FindBuiltinType(std::string_view name) {
  // The table holds member pointers, so it can be shared by compilers while each one reads its own
  // type symbols. "real" and "double" lead to the same type.
  static constexpr std::pair<std::string_view, TSymbol * TPascalCompiler::*> BuiltinTypes[] = {
      {"bit", &TPascalCompiler::FBitType},         {"byte", &TPascalCompiler::FByteType},
      {"short", &TPascalCompiler::FShortType},     {"char", &TPascalCompiler::FCharType},
      {"boolean", &TPascalCompiler::FBooleanType}, {"word", &TPascalCompiler::FWordType},
      {"integer", &TPascalCompiler::FIntegerType}, {"dword", &TPascalCompiler::FDwordType},
      {"real", &TPascalCompiler::FRealType},       {"double", &TPascalCompiler::FRealType},
      {"longint", &TPascalCompiler::FLongintType}};
  for (const auto& [typeName, type] : BuiltinTypes) {
    if (!SameText(name, typeName)) continue;
    TSymbol* found = this->*type;
    ResolveSymbolType(found);
    return found;
  }
  return FindTypeByName(name);
}

// Searches from the inside out: types of the current routine, of this module, of the used units,
// then of the processor library. The first hit hides the outer ones. It is marked as referenced
// even during a quiet lookup.
TSymbol* TPascalCompiler::FindTypeByName(std::string_view name) {
  TSymbol* found = nullptr;
  if (FCurrentRoutine && FCurrentRoutine->FuncPart) {
    const TSymbolList& types = *FCurrentRoutine->FuncPart->LocalTypes;
    // Reads from the end and stops at the first match, so the latest local type wins.
    for (auto it = types.rbegin(); it != types.rend() && !found; ++it)
      if ((*it)->Kind == TSymbolKind::_skType && SameText((*it)->Name, name)) found = *it;
  }
  if (!found) found = FindHashed(FTypes, name);
  if (!found) found = FindHashed(FUnitTypes, name);
  if (!found && FProcessor) found = FindHashed(FProcessor->TypeNames, name);
  if (!found) return nullptr;
  ResolveSymbolType(found);
  found->Referenced = true;
  return found;
}

// Searches locals, parameters, module globals, then data from outside the module. With
// FQuietLookup set, a hit beyond the routine is neither recorded nor marked as referenced. The
// excluded symbol lets a declaration look for another one of its own name.
TSymbol* TPascalCompiler::FindLocalSymbol(std::string_view name, TSymbol* excluded) {
  TSymbol* found = nullptr;
  if (FCurrentRoutine && FCurrentRoutine->FuncPart) {
    std::string_view wanted = name;
    // Inside function Foo the name Foo stands for its result, so the locals are searched for
    // "result". The outer scopes below are still searched for the written name.
    if (SameText(name, FCurrentRoutine->Name) && HasResult(FCurrentRoutine)) wanted = "result";
    found = FindInList(*FCurrentRoutine->FuncPart->Locals, wanted, excluded);
    if (found) RegisterReference(found);
    if (!found) found = FindInList(*FCurrentRoutine->FuncPart->Params, wanted, excluded);
  }
  if (!found) {
    found = FindHashed(FGlobals, name, excluded);
    if (found && !FQuietLookup) RegisterReference(found);
  }
  if (!found) {
    found = FindHashed(FUnitData, name, excluded);
    if (!found) found = FindHashed(FExternalGlobals, name, excluded);
    if (!found) found = FindLibraryVariable(name);
    // The library search takes no excluded symbol, so its hit is filtered here.
    if (found == excluded) found = nullptr;
    if (found && !FQuietLookup) {
      RegisterReference(found);
      // Data from outside the module also needs an entry among the externals, besides the
      // reference.
      RegisterExternal(found);
    }
  }
  if (found && !FQuietLookup) {
    ResolveSymbolType(found);
    found->Referenced = true;
  }
  return found;
}

// Routine lists are not searched for either use.
TSymbol* TPascalCompiler::FindWrittenName(std::string_view name, TNameUse use) {
  return use == TNameUse::Type ? FindBuiltinType(name) : FindLocalSymbol(name, nullptr);
}

// Follows the scope order of FindLocalSymbol but compares assembler names. It takes no notice of
// FQuietLookup, and it marks the hit with FoundByAsmName instead of Referenced.
TSymbol* TPascalCompiler::FindSymbolByRealName(std::string_view asmName) {
  TSymbol* found = nullptr;
  if (FCurrentRoutine && FCurrentRoutine->FuncPart) {
    found = FindInListByAsmName(*FCurrentRoutine->FuncPart->Locals, asmName);
    if (!found) found = FindInListByAsmName(*FCurrentRoutine->FuncPart->Params, asmName);
  }
  if (!found) {
    found = FindByAsmName(FGlobals, asmName);
    if (found) RegisterReference(found);
  }
  if (!found) {
    found = FindByAsmName(FUnitData, asmName);
    if (!found) found = FindByAsmName(FExternalGlobals, asmName);
    if (!found && FProcessor) found = FindDataByAsmName(FProcessor->DataNames, asmName);
    if (found) {
      RegisterReference(found);
      RegisterExternal(found);
    }
  }
  if (!found) return nullptr;
  ResolveSymbolType(found);
  found->FoundByAsmName = true;
  return found;
}

// Routines of this module come first and need no external entry. A hit in a later list is
// registered as external, pending forwards included, unless the lookup is quiet. skipForward
// leaves the pending forwards out.
TSymbol* TPascalCompiler::FindGlobalSymbol(std::string_view name, bool skipForward) {
  if (TSymbol* found = FindHashed(FRoutines, name)) return found;
  auto external = [&](TSymbol* found) {
    if (found && !FQuietLookup) RegisterExternal(found);
    return found;
  };
  if (TSymbol* found = external(FindHashed(FExternalRoutines, name))) return found;
  if (!skipForward)
    if (TSymbol* found = external(FindHashed(FPendingForwardRoutines, name))) return found;
  if (TSymbol* found = external(FindHashed(FUnitRoutines, name))) return found;
  return FProcessor ? external(FindHashed(FProcessor->RoutineNames, name)) : nullptr;
}

// Declared by the program or its units: the library routines of the target do not count.
bool TPascalCompiler::IsDeclaredRoutine(std::string_view name) const {
  // The module's own routine is in the list but does not count as a declared one.
  if (const TSymbol* own = FindHashed(FRoutines, name)) return own != FModuleRoutine;
  // Only the name is tested, so an entry whose symbol was cleared still counts.
  for (const TMyHashedStringList* list : {&FExternalRoutines, &FPendingForwardRoutines, &FUnitRoutines})
    if (list->IndexOf(name) >= 0) return true;
  return false;
}

// Lets ParseStatement probe a name: an exception during the search counts as not found.
TSymbol* TPascalCompiler::TryFindGlobalSymbol(std::string_view name) {
  try {
    return FindGlobalSymbol(name, false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

TSymbol* TPascalCompiler::FindRoutineByRealName(std::string_view asmName) {
  if (TSymbol* found = FindRoutineByAsmName(asmName)) return found;
  // Inside a unit "_" + name also reaches a routine of its implementation part, as Pascal code does.
  if (!FUnitMode || asmName.size() < 2 || asmName[0] != '_') return nullptr;
  // In a unit, "_Foo" is tried again as the encoded unit name followed by "_Foo", which is how
  // ParseRoutineHeading names a private routine.
  return FindRoutineByAsmName(EncodeUnitName(FFileNameNoExt) + std::string(asmName));
}

TSymbol* TPascalCompiler::FindRoutineByAsmName(std::string_view asmName) {
  // The module's routines go through an index, as this is the first list tried; the other lists
  // are searched entry by entry.
  if (TSymbol* found = FRoutineAsmNames.Find(FRoutines, asmName)) return found;
  const TStringList* processorRoutines = FProcessor ? &FProcessor->RoutineNames : nullptr;
  for (const TStringList* list : std::initializer_list<const TStringList*>{
           &FExternalRoutines, &FPendingForwardRoutines, &FUnitRoutines, processorRoutines}) {
    // The last list is null when no processor is set.
    if (!list) continue;
    if (TSymbol* found = FindByAsmName(*list, asmName)) {
      if (!FQuietLookup) RegisterExternal(found);
      return found;
    }
  }
  return nullptr;
}

TSymbol* TPascalCompiler::FindInterfaceRoutine(std::string_view name) {
  return FindHashed(FInterfaceRoutines, name);
}

TSymbol* TPascalCompiler::FindLibraryVariable(std::string_view name) {
  return FProcessor ? FindDataName(FProcessor->DataNames, name) : nullptr;
}

// Tries types, then routines, then data, and returns the first hit. The earlier quiet state is put
// back, so a call made during another quiet lookup does not end it.
TSymbol* TPascalCompiler::LookupAnyName(std::string_view name) {
  const bool quiet = FQuietLookup;
  FQuietLookup = true;
  TSymbol* found = FindBuiltinType(name);
  if (!found) found = FindGlobalSymbol(name, false);
  if (!found) found = FindLocalSymbol(name, nullptr);
  FQuietLookup = quiet;
  return found;
}

// Records that the current routine, or the module level, uses a symbol. Only variables and
// aggregate constants are recorded; a constant of a simple type is ignored.
void TPascalCompiler::RegisterReference(TSymbol* symbol) {
  if (!FCurrentRoutine || !symbol) return;
  if (symbol->Kind != TSymbolKind::_skVariable && symbol->Kind != TSymbolKind::_skConstant) return;
  if (symbol->Kind == TSymbolKind::_skConstant && !IsAggregate(symbol->TypeKind)) return;

  const bool global = symbol->ScopeClass == TScopeClass::_scpGlobal;
  // A global that is an alias also uses the symbol behind it. Looking the target up by name
  // records it in turn; a target already referenced or of the same name ends the chain.
  auto followAlias = [&] {
    if (!global) return;
    TSymbol* target = ResolveAliasTarget(symbol);
    if (target && target != symbol && !SameText(target->Name, symbol->Name) && !target->Referenced)
      FindLocalSymbol(target->Name, nullptr);
  };
  // The module routine counts as a body only when it is named "main" and a routine is being
  // parsed; otherwise the reference belongs to the module level.
  const bool inBody =
      FCurrentRoutine != FModuleRoutine || (FCurrentRoutine->Name == "main" && FInsideRoutine);
  if (inBody) {
    TFuncContent* func = FCurrentRoutine->FuncPart.get();
    if (!func) return;
    // A symbol already in the routine's list is not added twice, and its alias is not followed
    // again.
    if (func->CallIndex->Find(*func->Calls, symbol) >= 0) return;
    // Local variables are not recorded, but local aggregate constants are.
    if (global ||
        (symbol->Kind == TSymbolKind::_skConstant && symbol->ScopeClass == TScopeClass::_scpLocal)) {
      FCurrentRoutine->AddReferencedItem(symbol);
      followAlias();
    }
    return;
  }
  if (FModuleLevelRecording &&
      std::find(FModuleUsedSymbols.begin(), FModuleUsedSymbols.end(), symbol) == FModuleUsedSymbols.end()) {
    FModuleUsedSymbols.push_back(symbol);
    followAlias();
  }
}

// Gives a symbol from outside the module a number in FExterns and sets its LibIndex. Declarations
// of the same name and kind share one number.
void TPascalCompiler::RegisterExternal(TSymbol* symbol) {
  if (!symbol) return;
  const auto kind = static_cast<uint8_t>(symbol->TypeKind);
  // Constants of a simple type need no entry unless they are declared extern. The test relies on
  // the order of the enumeration: every kind from _tkByte to _tkDouble is covered.
  if (symbol->IsConst() && kind >= static_cast<uint8_t>(TSymbolTypeKind::_tkByte) &&
      kind <= static_cast<uint8_t>(TSymbolTypeKind::_tkDouble) &&
      symbol->StorageClass != TStorageClass::_scExtern)
    return;
  const bool function = symbol->Kind == TSymbolKind::_skFunction;
  const int present = FExterns.IndexOf(symbol->Name);
  if (present < 0) {
    const int index = FExterns.AddObject(symbol->Name, symbol);
    // The complement keeps zero free to mean "not numbered yet": index 0 is stored as -1 and index
    // 1 as -2.
    symbol->LibIndex = ~index;
    // Parameters get entries of their own under their assembler names, since their plain names
    // would clash between routines.
    if (function && symbol->FuncPart)
      for (TSymbol* param : *symbol->FuncPart->Params)
        param->LibIndex = ~FExterns.AddObject(param->AsmName, param);
  } else if (symbol->LibIndex == 0) {
    // The name is listed, but this symbol has no number: it is another declaration of the same
    // name. It takes over the existing number if the kinds agree, otherwise error 14 names the
    // file of the first.
    TSymbol* other = ObjectOf(FExterns, present);
    if (other && other->TypeKind != symbol->TypeKind) {
      Error(14, CurrentPosition(), symbol->Name, other->DeclFile);
    } else {
      symbol->LibIndex = other ? other->LibIndex : ~present;
      if (function && symbol->FuncPart && other && other->FuncPart) {
        const TSymbolList& mine = *symbol->FuncPart->Params;
        const TSymbolList& theirs = *other->FuncPart->Params;
        // Parameters are paired by position, as far as the shorter list goes.
        for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
          mine[i]->LibIndex = theirs[i]->LibIndex;
      }
    }
  }
  if (!function) symbol->Owner = nullptr;
}

}  // namespace vel
