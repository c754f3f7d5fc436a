// Call trees: one thread per entry routine with the call depth of every routine, the call-stack
// check, recursion, calls through routine pointers, and the loading of the called code.
#include <algorithm>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Deeper than this, a call chain can only come from recursion.
constexpr int32_t DepthLimit = 100;

bool NamesSymbol(TOperandKind kind) {
  switch (kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okConstSymbol:
    case TOperandKind::_okAddrLow:
    case TOperandKind::_okAddrHigh:
    case TOperandKind::_okAddrUpper:
      return true;
    default:
      return false;
  }
}

// Both parameters have the same type kinds, pointers followed on both sides to what they reach.
bool SameKindChain(const TSymbol* a, const TSymbol* b) {
  for (int steps = 0; a && b && steps < AliasWalkLimit; ++steps) {
    if (a->TypeKind != b->TypeKind) return false;
    if (a->TypeKind != TSymbolTypeKind::_tkPointer) return true;
    a = a->TypeLink;
    b = b->TypeLink;
  }
  return (a == nullptr) == (b == nullptr);
}

bool SameParameterKinds(TSymbol* a, TSymbol* b) {
  const TSymbol* fa = FindFunctionType(a);
  const TSymbol* fb = FindFunctionType(b);
  if (!fa || !fb || !fa->FuncPart || !fb->FuncPart) return false;
  const TSymbolList& pa = *fa->FuncPart->Params;
  const TSymbolList& pb = *fb->FuncPart->Params;
  if (pa.size() != pb.size()) return false;
  for (std::size_t i = 0; i < pa.size(); ++i)
    if (!SameKindChain(pa[i], pb[i])) return false;
  return true;
}

// The routine pointers a variable or constant holds: itself, or the fields and elements of its
// records and arrays, nested. Pointers to data hold none.
void CollectHeldRoutinePointers(TSymbol* symbol, TSymbolList& pointers, int depth = 0) {
  if (!symbol || depth > DepthLimit) return;
  switch (symbol->TypeKind) {
    case TSymbolTypeKind::_tkPointer:
      if (const TSymbol* definition = FindTypeDefinition(symbol);
          definition && IsFunctionTyped(definition->TypeLink))
        pointers.push_back(symbol);
      return;
    case TSymbolTypeKind::_tkArray:
      if (TSymbol* array = FindArrayType(symbol))
        CollectHeldRoutinePointers(array->TypeLink, pointers, depth + 1);
      return;
    case TSymbolTypeKind::_tkRecord:
    case TSymbolTypeKind::_tkUnion:
      if (const TSymbolList* members = GetMemberList(symbol))
        for (TSymbol* member : *members) CollectHeldRoutinePointers(member, pointers, depth + 1);
      return;
    default:
      return;
  }
}

}  // namespace

int32_t TP16P18Linker::CollectThreads() {
  TSymbolList& entries = FReader->EntryRoutines;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TSymbol* a, const TSymbol* b) { return InterruptLevel(a) < InterruptLevel(b); });
  int32_t sum = 0;
  const TSymbol* deepest = nullptr;
  const int32_t errorsBefore = FErrorCount;
  for (TSymbol* entry : entries) {
    FCallTree.clear();
    CollectCallTree(entry);
    if (entry == entries.front()) AddInitCopyRoutine(*entry);
    int32_t greatest = 0;
    for (TSymbol* routine : FCallTree) {
      if (CallDepth(*routine) <= greatest) continue;
      greatest = CallDepth(*routine);
      deepest = routine;
    }
    sum += greatest;
    FThreads.push_back(std::move(FCallTree));
    FCallTree.clear();
  }
  // Each interrupt can arrive while the threads below it are at their deepest. After a recursion
  // the depths mean nothing.
  const auto needed = static_cast<int32_t>(sum + static_cast<int32_t>(entries.size()) - 1);
  if (FErrorCount == errorsBefore && FMcu->GetCallStackDepth() < needed)
    Error(TLinkMessage::CallStackTooSmall, deepest ? deepest->DeclLine : 0, deepest ? deepest->DeclFile : "");
  if (FErrorCount != 0) return 1;
  return LoadRoutineCode();
}

bool TP16P18Linker::IsEntryRoutine(const TSymbol* routine) const {
  const TSymbolList& entries = FReader->EntryRoutines;
  return std::find(entries.begin(), entries.end(), routine) != entries.end();
}

bool TP16P18Linker::CollectCallTree(TSymbol* routine) {
  if (IsExtern(routine)) {
    Error(TLinkMessage::UnresolvedExtern, routine->DeclLine, routine->DeclFile, routine->Name);
    return true;
  }
  if (!routine->FuncPart) {
    Error(TLinkMessage::Internal, routine->DeclLine, routine->DeclFile, routine->Name);
    return true;
  }
  if (IsEntryRoutine(routine) && !FCallTree.empty()) {
    Error(TLinkMessage::Recursion, routine->DeclLine, routine->DeclFile, routine->Name);
    return false;
  }
  FCallTree.push_back(routine);
  ApplyOrg(routine);
  WalkCallees(routine);
  // Extern entries of this routine made in other units carry calls of their own.
  for (TSymbol* entry : FFargRoutines) {
    if (!SameName(entry->AsmName, routine->AsmName)) continue;
    CallDepth(*entry) = CallDepth(*routine);
    WalkCallees(entry);
  }
  return false;
}

void TP16P18Linker::WalkCallees(TSymbol* caller) {
  const std::vector<TCallItem> calls = *caller->FuncPart->Calls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Selected again only after a callee's walk selected another library.
    if (FSelectedLibrary != caller->DeclFile) SelectLibrary(caller->DeclFile);
    AddCallee(calls[i].Index, caller, i);
  }
}

void TP16P18Linker::AddCallee(int32_t calleeIndex, TSymbol* caller, std::size_t position) {
  // An unresolved extern callee is reported once, by CollectCallTree.
  TSymbol* callee = OperandSymbol(calleeIndex, false);
  if (!callee) {
    Error(TLinkMessage::Internal, caller->DeclLine, caller->DeclFile, "call list of " + caller->Name);
    return;
  }
  // The list also names the data the caller uses; of that, only routine pointers are called:
  // those it is, and those its fields and elements are when the caller calls through a pointer
  // at all (a routine that only passes a record's address on calls none of its fields).
  TSymbolList pointers;
  if (!IsExtern(callee) && callee->Kind != TSymbolKind::_skFunction) {
    if (callee->Kind == TSymbolKind::_skVariable) AddOnce(FVariables, callee);
    if (callee->Kind == TSymbolKind::_skConstant) AddOnce(FConstants, callee);
    if (callee->TypeKind != TSymbolTypeKind::_tkPointer && !CallsIndirectly(caller)) return;
    CollectHeldRoutinePointers(callee, pointers);
    if (pointers.empty() && callee->TypeKind != TSymbolTypeKind::_tkPointer) return;
  }
  int32_t cost = 1;
  TSymbolList callees;
  if (callee->TypeKind == TSymbolTypeKind::_tkPointer && pointers.empty()) pointers.push_back(callee);
  if (!pointers.empty()) {
    if (Family() != 0) cost = 2;
    for (TSymbol* pointer : pointers) CollectIndirectTargets(pointer, callees);
  } else {
    callees.push_back(callee);
  }
  const std::vector<int32_t>& sizes = *caller->FuncPart->CallArgSizes;
  // A routine whose address the caller only takes is linked but not called: it keeps the depth
  // it has in the tree, and reaching it again is no recursion.
  const bool addressOnly = position < sizes.size() && sizes[position] == AddressOnlyCallMark;
  for (TSymbol* target : callees) {
    if (addressOnly && std::find(FCallTree.begin(), FCallTree.end(), target) != FCallTree.end()) continue;
    if (!addressOnly && position < sizes.size() && sizes[position] > 0 && target->FuncPart &&
        !target->FuncPart->Params->empty()) {
      TSymbol* last = target->FuncPart->Params->back();
      last->Size = std::max(last->Size, sizes[position]);
    }
    const int32_t depth = CallDepth(*caller) + cost;
    const auto found = std::find(FCallTree.begin(), FCallTree.end(), target);
    if (found == FCallTree.end()) {
      if (CallDepth(*target) > depth) EarlierCallDepth(*target) = CallDepth(*target);
      CallDepth(*target) = depth;
      CollectCallTree(target);
    } else if (CallDepth(*target) < depth) {
      CallDepth(*target) = depth;
      if (depth > DepthLimit) {
        Error(TLinkMessage::Recursion, target->DeclLine, target->DeclFile, target->Name);
        return;
      }
      FCallTree.erase(found);
      CollectCallTree(target);
    }
  }
}

bool TP16P18Linker::CallsIndirectly(TSymbol* caller) {
  for (const TCallItem& call : *caller->FuncPart->Calls) {
    const TSymbol* callee = OperandSymbol(call.Index, false);
    if (callee && callee->Kind == TSymbolKind::_skFunction && SameName(callee->AsmName, IndirectCallAsmName))
      return true;
  }
  return false;
}

void TP16P18Linker::CollectIndirectTargets(TSymbol* pointer, TSymbolList& targets) {
  if (IsExtern(pointer)) return;
  TSymbol* definition = FindTypeDefinition(pointer);
  TSymbol* routineType = definition ? definition->TypeLink : nullptr;
  if (!routineType) return;
  const std::vector<uint8_t> signature = GetSignature(routineType);
  for (TSymbol* routine : FAddressTaken) {
    if (GetSignature(routine) != signature || !SameParameterKinds(routineType, routine)) continue;
    AddOnce(targets, routine);
    if (Family() != 0) AddOnce(FIndirectTargets, routine);
    FHasIndirectTargets = true;
  }
}

// Result type, one byte per parameter (+100 in rx, +50 by reference), parameter memory space.
std::vector<uint8_t> TP16P18Linker::GetSignature(TSymbol* routine) const {
  std::vector<uint8_t> bytes;
  if (!routine || IsExtern(routine)) return bytes;
  const TSymbol* function = FindFunctionType(routine);
  if (!function || !function->FuncPart) return bytes;
  const TSymbolTypeKind result = function->TypeLink ? function->TypeLink->TypeKind : TSymbolTypeKind::_tkVoid;
  bytes.push_back(static_cast<uint8_t>(TypeIndexOf(result)));
  for (const TSymbol* param : *function->FuncPart->Params) {
    int value = TypeIndexOf(param->TypeKind);
    if (param->MemorySpace == TMemorySpace::_msRx) value += 100;
    if (param->ByReference) value += 50;
    bytes.push_back(static_cast<uint8_t>(value));
  }
  bytes.push_back(static_cast<uint8_t>(function->FuncPart->ParamSpace()));
  return bytes;
}

void TP16P18Linker::ApplyOrg(TSymbol* routine) {
  if (routine->StorageClass == TStorageClass::_scStatic) return;
  const int at = FReader->Origins.IndexOf(routine->Name);
  if (at < 0) return;
  const auto address = static_cast<int32_t>(ObjectToInt(FReader->Origins.Objects(at)));
  if (routine->Address < 0)
    routine->Address = address;
  else if (routine->Address != address)
    Error(TLinkMessage::Pair, 1, "", "attempt to change org for function " + routine->Name);
}

// ---- code ----

int32_t TP16P18Linker::LoadRoutineCode() {
  for (std::size_t t = 0; t < FThreads.size(); ++t) {
    TSymbolList sorted = FThreads[t];
    std::stable_sort(sorted.begin(), sorted.end(), [](const TSymbol* a, const TSymbol* b) {
      return CompareText(a->DeclFile, b->DeclFile) < 0;
    });
    const bool high = t == 1 && InterruptLevel(FThreads[t].front()) == 1;
    for (const TSymbol* routine : sorted) AddThreadClassFlags(*routine, t, high);
    // The routines of one source file are loaded from one read of its library.
    for (std::size_t i = 0; i < sorted.size();) {
      const std::string source = sorted[i]->DeclFile;
      std::size_t end = i;
      while (end < sorted.size() && SameFileName(sorted[end]->DeclFile, source)) ++end;
      const bool pending = std::any_of(sorted.begin() + static_cast<std::ptrdiff_t>(i),
                                       sorted.begin() + static_cast<std::ptrdiff_t>(end),
                                       [](const TSymbol* r) { return r->FuncPart->Code->empty(); });
      if (pending && LoadCodeOfSource(source)) {
        for (std::size_t k = i; k < end; ++k) {
          if (!sorted[k]->FuncPart->Code->empty()) continue;
          CollectReferences(CodeFirst(*sorted[k]));
          CopyRoutineCode(sorted[k]);
        }
      }
      i = end;
    }
  }
  return 0;
}

// Reads a library's code and string table and selects its segments.
bool TP16P18Linker::LoadCodeOfSource(const std::string& source) {
  const std::string library = ChangeFileExt(ExtractFileName(source), ".vlb");
  const std::string path = LibraryPath(source);
  FStrings.AddLibrary(library);
  if (path.empty() || FReader->LoadFile(path, TVlbLoadMode::Code) != 0) {
    Error(TLinkMessage::FileNotFound, 0, "", path.empty() ? library : path);
    return false;
  }
  SelectLibrary(source);
  CollectReferences(-2);
  return true;
}

// The FSR bits of every family; the table pointer and product registers matter on PIC18 only.
void TP16P18Linker::AddThreadClassFlags(const TSymbol& routine, std::size_t thread, bool high) {
  const TFuncContent& part = *routine.FuncPart;
  const bool pic18 = Family() == 2;
  int32_t* mask = &FUsedMaskMain;
  bool* table = &FMainUsesTable;
  bool* product = &FMainUsesProd;
  if ((thread == 1 && high) || thread == 2) {
    mask = &FUsedMaskHigh;
    table = &FHighUsesTable;
    product = &FHighUsesProd;
  } else if (thread == 1) {
    mask = &FUsedMaskLow;
    table = &FLowUsesTable;
    product = &FLowUsesProd;
  } else if (thread != 0) {
    return;
  }
  *mask |= part.FsrMask;
  if (!pic18) return;
  *table = *table || part.UsesTablePointer;
  *product = *product || part.UsesProduct;
}

void TP16P18Linker::CollectReferences(int32_t start) {
  const auto& codes = FReader->Model().Codes;
  for (int64_t k = int64_t{start} + 2; k >= 0 && k < static_cast<int64_t>(codes.size()); ++k) {
    const TCodeStruct& record = *codes[static_cast<std::size_t>(k)];
    const bool variable = record.RecordKind == TCodeRecordKind::_crRefVariable;
    if (!variable && record.RecordKind != TCodeRecordKind::_crRefOther) break;
    if (TSymbol* symbol = OperandSymbol(record.Value1, true))
      AddOnce(variable ? FVariables : FConstants, symbol);
  }
}

// Copies the records from the routine's begin record to its end record into its code list; a
// call's signature is checked against its target's and dropped after a call to a fixed address.
void TP16P18Linker::CopyRoutineCode(TSymbol* routine) {
  const auto& codes = FReader->Model().Codes;
  const int32_t first = CodeFirst(*routine);
  const int32_t last = CodeLast(*routine);
  if (first < 0 || last < first || last >= static_cast<int32_t>(codes.size())) {
    Error(TLinkMessage::Internal, routine->DeclLine, routine->DeclFile, "code range of " + routine->Name);
    return;
  }
  std::vector<TCodeStruct*>& list = *routine->FuncPart->Code;
  const auto count = static_cast<std::size_t>(last - first + 1);
  list.reserve(list.size() + count);
  auto copies = std::make_unique<TCodeStruct[]>(count);
  std::size_t copied = 0;
  for (int32_t k = first; k <= last; ++k) {
    const TCodeStruct& record = *codes[static_cast<std::size_t>(k)];
    if (record.RecordKind == TCodeRecordKind::_crSignature && k > first) {
      const TCodeStruct& call = *codes[static_cast<std::size_t>(k - 1)];
      if (call.RecordKind != TCodeRecordKind::_crSignature) {
        const TOperandKind kind = call.Kind1();
        if (kind == TOperandKind::_okAbsolute || kind == TOperandKind::_okLiteral) continue;
        TSymbol* target = NamesSymbol(kind) ? OperandSymbol(call.Value1, true) : nullptr;
        if (target && SignatureMismatch(target, static_cast<std::size_t>(k), *routine))
          Error(TLinkMessage::SignatureMismatch, call.Line, routine->DeclFile, target->Name);
      }
    }
    copies[copied] = record;
    list.push_back(&copies[copied++]);
  }
  FCopiedCodes.push_back(std::move(copies));
}

// The header record holds the byte count; the data records after it hold 18 bytes each.
bool TP16P18Linker::SignatureMismatch(TSymbol* callee, std::size_t header, const TSymbol& caller) {
  std::vector<uint8_t> expected = GetSignature(callee);
  const auto& codes = FReader->Model().Codes;
  const auto count = static_cast<std::size_t>(std::max(0, codes[header]->Value2));
  std::vector<uint8_t> given;
  for (std::size_t k = header + 1;
       given.size() < count && k < codes.size() && codes[k]->RecordKind == TCodeRecordKind::_crSignature;
       ++k) {
    const auto payload = codes[k]->Payload();
    for (uint8_t byte : payload)
      if (given.size() < count) given.push_back(byte);
  }
  if (given.size() != expected.size()) return true;
  if (SameText(ExtractFileExt(caller.DeclFile), ".c") && expected.size() > 2) {
    const auto pointer = static_cast<uint8_t>(TypeIndexOf(TSymbolTypeKind::_tkPointer));
    for (std::size_t i = 1; i + 1 < expected.size(); ++i) {
      if (expected[i] >= 50 && expected[i] <= 99) expected[i] = pointer;
      if (expected[i] >= 150 && expected[i] <= 199) expected[i] = static_cast<uint8_t>(pointer + 100);
    }
  }
  return given != expected;
}

}  // namespace vel
