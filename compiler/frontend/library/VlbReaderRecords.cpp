// Record readers of the library reader: variables, routines, type chains, record bodies, calls.
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

// Decodes the flat record sequence, in which a symbol's type follows directly behind its own
// record. Each reader starts at FPos and calls the others for nested types, so variables, types,
// extras and function parameters recurse into each other, with FDepth as the limit on type chains.
// A record that does not fit raises MismatchCount and reading goes on; only a routine alias that
// cannot be resolved ends the load. A reader that takes one record too few or too many puts all
// that follow out of step.
int32_t AlignmentOf(uint8_t stored) {
  // The stored byte cannot be negative, so 255 stands for -1.
  return stored == 255 ? -1 : stored;
}

// These kinds have a TypeExtra record behind the symbol's own one. ReadVariable and ReadType both
// rely on this answer to know whether to expect it.
bool HasTypeExtra(TSymbolTypeKind k) {
  return k == TSymbolTypeKind::_tkPointer || k == TSymbolTypeKind::_tkArray ||
         k == TSymbolTypeKind::_tkRecord || k == TSymbolTypeKind::_tkUnion;
}

// Made on first use, so parameters, locals and calls can be attached to externs and function types
// as well as to routines.
TFuncContent& FuncPartOf(TSymbol& s) {
  if (!s.FuncPart) s.FuncPart = std::make_unique<TFuncContent>();
  return *s.FuncPart;
}

}  // namespace

// Sets just what the record itself tells and uses no reader state; owner, scope, type chain and
// value are left to ReadVariable.
void ReadVariableFields(TSymbol& s, const TSymbolVLBStruct& r, const std::string& declFile) {
  const uint32_t flags = r.Flags;
  s.Name = r.Name;
  s.AsmName = r.Name2;
  s.DeclFile = declFile;
  // Either sign makes the symbol a constant, but only the flag also gives it the const qualifier
  // below.
  const bool constant = r.RecordKind == TVlbSymKind::TypedConst || (flags & VlbFlag::Constant) != 0;
  s.SetKind(constant ? TSymbolKind::_skConstant : TSymbolKind::_skVariable);
  s.TypeKind = KindOfTypeCode(r.TypeCode);
  UpdateStorageType(s);
  s.Alignment = AlignmentOf(r.Alignment);
  s.MemorySpace = SpaceOf(r.MemorySpace);
  s.DeclLine = r.Line;
  s.DeclColumn = r.Column;
  s.Size = r.Size;
  s.Address = r.Value;
  if (flags & VlbFlag::Volatile) s.SetVolatile(true);
  s.ByReference = (flags & VlbFlag::ByReference) != 0;
  s.IsPublic = (flags & VlbFlag::IsPublic) != 0;
  s.ResultUsed = (flags & VlbFlag::ResultUsed) != 0;
  if (flags & VlbFlag::Constant) s.Qualifier = TTypeQualifier::_tqConst;
}

// Widens the 32 stored bits to 64: 0xFFFFFFFE is -2 for a signed type and 4294967294 for an
// unsigned one. Only bit 31 is tested, so a smaller signed value has to be stored already widened
// to 32 bits.
int64_t ConstantValueOf(const TSymbol& constant, const TConstValVLBStruct& value) {
  const auto low = static_cast<uint32_t>(value.GetInt());
  const bool negative = IsSignedType(&constant) && (low & 0x80000000u);
  return static_cast<int64_t>(static_cast<uint64_t>(negative ? 0xFFFFFFFFu : 0u) << 32 | low);
}

bool TVlbReader::DeferVariable() {
  const int records = TVlbLateLibrary::PlainRecords(*FModel, FPos, Symbols.size(), Externs.size());
  // The count covers the variable's whole group of records; 0 means it has to be read in full now.
  if (records == 0) return false;
  FLate->Defer(Symbols.size(), FPos);
  // The null holds the place, so the symbols after it keep their numbers. Defer was given this
  // same position, which is why it comes before the push.
  Symbols.push_back(nullptr);
  FPos += records;
  return true;
}

// Reads the variable's record, then its bit or type records, then the details record of a
// constant, in the order they are stored. With a function type given, the variable becomes a
// parameter of that type and gets no number.
TSymbol* TVlbReader::ReadVariable(TSymbol* functionType) {
  const TSymbolVLBStruct& r = *RecordAt(FPos++);
  TSymbol* s = NewSymbol();
  ReadVariableFields(*s, r, SourceNameAt(r.A));

  const bool externLink = (r.Flags & VlbFlag::ExternLink) != 0;
  if (r.Link < 0) {
    // Extern numbers are stored inverted: link -1 is extern 0, -2 is extern 1. Without the
    // ExternLink flag a negative link is no extern; for a parameter it is the key of a function
    // type, looked up below.
    const auto index = static_cast<std::size_t>(~r.Link);
    if (externLink && index < Externs.size())
      s->Owner = Externs[index];
    else if (externLink)
      ++MismatchCount;
  } else if (static_cast<std::size_t>(r.Link) < Symbols.size()) {
    s->Owner = SymbolAt(r.Link);
  } else {
    ++MismatchCount;
  }
  const bool isStatic = (r.Flags & VlbFlag::Static) != 0;
  // Parameters of function types are not numbered.
  bool numbered = true;
  switch (r.Flags & (VlbFlag::Global | VlbFlag::Parameter | VlbFlag::Local)) {
    case VlbFlag::Global:
      s->ScopeClass = TScopeClass::_scpGlobal;
      if (isStatic) s->StorageClass = TStorageClass::_scStatic;
      break;
    case VlbFlag::Parameter: {
      s->StorageClass = TStorageClass::_scAuto;
      s->ScopeClass = TScopeClass::_scpParameter;
      // Such a parameter belongs to a function type. Giving it a number would shift all later
      // symbols against the links in the file.
      numbered = !(r.Link < 0 && !externLink);
      if (functionType) {
        s->Owner = functionType;
      } else if (!s->Owner && r.Link < 0) {
        // Searches from the newest symbol back to the first one of this load, so the function type
        // read last wins when keys repeat.
        for (std::size_t i = FOwner.size(); i-- > FFirstCreated;) {
          if (TSymbol* created = FOwner[i].get(); created != s && created->LibIndex == r.Link) {
            s->Owner = created;
            break;
          }
        }
      }
      if (s->Owner)
        FuncPartOf(*s->Owner).Params->push_back(s);
      else
        ++MismatchCount;
      break;
    }
    case VlbFlag::Local:
      s->ScopeClass = TScopeClass::_scpLocal;
      s->StorageClass = isStatic ? TStorageClass::_scStatic : TStorageClass::_scAuto;
      if (s->Owner)
        FuncPartOf(*s->Owner).Locals->push_back(s);
      else
        ++MismatchCount;
      break;
    default:
      break;
  }

  // A plain bit has its Bit record only in debug files; an sbit has one in both kinds of file.
  const bool bitKind =
      s->TypeKind == TSymbolTypeKind::_tkSbit || (FDebugMode && s->TypeKind == TSymbolTypeKind::_tkBit);
  if (Version(1) && bitKind) {
    if (const TSymbolVLBStruct* bit = RecordAt(FPos); bit && bit->RecordKind == TVlbSymKind::Bit) {
      s->BitNumber = bit->TypeCode;
      s->BitWidth = 1;
      ++FPos;
    } else {
      ++MismatchCount;
    }
  } else if (Version(2) && s->ByReference) {
    // From version 2 on, a by-reference variable is followed by the complete type it refers to, so
    // a type record is read here and not an extra.
    s->TypeLink = ReadType();
  } else if (HasTypeExtra(s->TypeKind)) {
    ReadTypeExtra(*s);
  }

  if (!FDebugMode && s->Kind == TSymbolKind::_skConstant) {
    if (const TSymbolVLBStruct* details = RecordAt(FPos);
        details && details->RecordKind == TVlbSymKind::RoutineDetails) {
      ++FPos;
      // The details record kind serves constants too; its Value is the index of the first
      // constant-value record.
      const int32_t first = details->Value;
      s->WorkValue1 = first;  // the linker builds the constant's value image from here
      if (!FModel->ConstVals.empty()) {
        // Simple kinds need one record and get their value at once. Arrays, records and pointers
        // wait for ReadInitialData, as their data may name symbols not read yet.
        if (IsNumericOrCharKind(s->TypeKind)) {
          if (first >= 0 && static_cast<std::size_t>(first) < FModel->ConstVals.size()) {
            s->Value = ConstantValueOf(*s, *FModel->ConstVals[first]);
          } else {
            ++MismatchCount;
          }
        } else if (s->IsPublic) {
          FPendingConsts.push_back({s, first});
        }
      }
    } else {
      ++MismatchCount;
    }
  }
  if (s->TypeKind == TSymbolTypeKind::_tkUnion || s->TypeKind == TSymbolTypeKind::_tkEllipsis)
    ++MismatchCount;
  // The position reached here is the number that later links use. Reading the type chain adds no
  // numbered symbols, so the order still matches the file.
  if (numbered && !functionType) Symbols.push_back(s);
  return s;
}

// Reads the routine's record, its details and its result type. It returns false only for an alias
// that cannot be resolved; other misfits are counted.
bool TVlbReader::ReadRoutine() {
  const TSymbolVLBStruct& r = *RecordAt(FPos++);
  TSymbol* s = NewSymbol();
  TFuncContent& part = FuncPartOf(*s);
  s->SetKind(TSymbolKind::_skFunction);
  s->Name = r.Name;
  s->AsmName = r.Name2;
  s->TypeKind = KindOfTypeCode(r.TypeCode);
  if (Version(6)) s->Alignment = AlignmentOf(r.Alignment);
  if (FDebugMode) s->Size = r.Size;
  s->MemorySpace = SpaceOf(r.MemorySpace);
  s->DeclFile = SourceNameAt(r.A);
  s->DeclLine = r.Line;
  s->DeclColumn = r.Column;
  s->Address = r.Value;
  if (r.Link >= 0) {
    // An alias that points past the symbols read so far cannot be resolved: the load fails.
    if (static_cast<std::size_t>(r.Link) >= Symbols.size()) {
      FAbort = true;
      return false;
    }
    s->Owner = SymbolAt(r.Link);
  } else if (r.Link < -1) {
    // The link has three uses: 0 and up is the aliased symbol, -1 is none, and anything lower
    // holds the interrupt level, so -2 is level 0 and -3 is level 1.
    part.InterruptLevel = -(r.Link + 2);
  }
  if (r.Flags & VlbFlag::Static) s->StorageClass = TStorageClass::_scStatic;
  s->IsPublic = (r.Flags & VlbFlag::IsPublic) != 0;
  // Added before the details and the result are read, so the routine has its number whatever
  // follows.
  Symbols.push_back(s);

  if (const TSymbolVLBStruct* d = RecordAt(FPos); d && d->RecordKind == TVlbSymKind::RoutineDetails) {
    ++FPos;
    part.UsesTablePointer = (d->Flags & 1) != 0;
    // The flags pack several values: in 0x1B bit 0 is set, bits 1 to 3 give a mask of 5, and bit 4
    // is set.
    part.FsrMask = static_cast<int32_t>((d->Flags >> 1) & 7);
    part.UsesProduct = (d->Flags & 0x10) != 0;
    s->Value = d->Link;
    // The same field holds the register mask from version 2 on and the effective size before that.
    if (Version(2))
      part.RxMask = static_cast<uint32_t>(d->Value);
    else
      s->EffectiveSize = d->Value;
    // The address is split over two 16-bit halves: A = 8 and Line = 1 give 65544. Both at 0xFFFF
    // mean none. The 64-bit product keeps high addresses from overflowing.
    if (Version(4))
      part.VectorAddress = d->A == 0xFFFF && d->Line == 0xFFFF ? -1 : d->A + int64_t{d->Line} * 65536;
    part.ContextSave = Version(5) ? d->TypeCode : 0;
  } else {
    ++MismatchCount;
  }
  if (const TSymbolVLBStruct* result = RecordAt(FPos)) {
    // ReadType keeps neither of these two numbers for an ordinary result type, so they are copied
    // to the routine first.
    s->WorkValue1 = result->Value;
    s->WorkValue2 = result->Link;
    s->TypeLink = ReadType();
  } else {
    ++MismatchCount;
  }
  return true;
}

// Returns null without moving FPos when the record is no type or the chain is too deep. Past that
// check there is no early return, so the depth count is always taken back.
TSymbol* TVlbReader::ReadType() {
  const TSymbolVLBStruct* r = RecordAt(FPos);
  if (!r || (r->RecordKind != TVlbSymKind::Type && r->RecordKind != TVlbSymKind::NamedType) ||
      FDepth >= MaxTypeDepth) {
    ++MismatchCount;
    return nullptr;
  }
  ++FPos;
  ++FDepth;
  TSymbol* s = NewSymbol();
  s->TypeKind = KindOfTypeCode(r->TypeCode);
  UpdateStorageType(*s);
  s->Alignment = AlignmentOf(r->Alignment);
  s->MemorySpace = SpaceOf(r->MemorySpace);
  s->Size = r->Size;
  s->Name = r->Name;
  s->AsmName = r->Name2;
  // A type record has no source index, as A is the parameter count there; -1 falls outside the
  // list and takes the fallback name.
  s->DeclFile = SourceNameAt(-1);
  s->DeclLine = r->Line;
  s->DeclColumn = r->Column;
  if (r->Flags & VlbFlag::Volatile) s->SetVolatile(true);
  if (r->Flags & VlbFlag::Constant) {
    s->Qualifier = TTypeQualifier::_tqConst;
    s->SetKind(TSymbolKind::_skConstant);
  }
  s->IsPublic = (r->Flags & VlbFlag::IsPublic) != 0;
  if (r->RecordKind == TVlbSymKind::NamedType) {
    // Comes after the constant case on purpose: a const named type ends up as a type that still
    // has its const qualifier.
    s->SetKind(TSymbolKind::_skType);
    NamedTypes.AddObject(s->Name, s);
  }
  if (s->TypeKind == TSymbolTypeKind::_tkFunction) {
    // The key by which parameter records outside this chain find their function type in
    // ReadVariable.
    s->LibIndex = r->Value;
    ReadFunctionParts(*s, r->A);
  } else if (HasTypeExtra(s->TypeKind)) {
    ReadTypeExtra(*s);
  } else if ((s->TypeKind == TSymbolTypeKind::_tkSbit && Version(1)) ||
             (s->TypeKind == TSymbolTypeKind::_tkBit && FDebugMode)) {
    // Unlike in ReadVariable, a missing Bit record is not counted as a misfit here.
    if (AtKind(FPos, TVlbSymKind::Bit)) {
      s->BitNumber = RecordAt(FPos++)->TypeCode;
      s->BitWidth = 1;
    }
  }
  --FDepth;
  return s;
}

// The result type comes first, then paramCount parameters, each with its own type chain. The first
// record that is no parameter ends the list.
void TVlbReader::ReadFunctionParts(TSymbol& function, int32_t paramCount) {
  FuncPartOf(function);
  function.TypeLink = ReadType();
  for (int32_t i = 0; i < paramCount; ++i) {
    if (!AtKind(FPos, TVlbSymKind::Variable) && !AtKind(FPos, TVlbSymKind::TypedConst)) {
      ++MismatchCount;
      return;
    }
    const int at = FPos;
    ReadVariable(&function);
    // A function type may be read ahead as part of a record body, after which FPos goes back.
    // Without the mark the walk would meet the parameter again and read it as a variable of its
    // own. The position is saved beforehand because ReadVariable moves FPos.
    FConsumed[at] = 1;
  }
}

void TVlbReader::ReadTypeExtra(TSymbol& symbol) {
  const TSymbolVLBStruct* r = RecordAt(FPos);
  if (!r || r->RecordKind != TVlbSymKind::TypeExtra || FDepth >= MaxTypeDepth) {
    ++MismatchCount;
    return;
  }
  ++FPos;
  ++FDepth;
  switch (symbol.TypeKind) {
    case TSymbolTypeKind::_tkPointer:
      symbol.IsPointer = true;
      // For a pointer to a function the extra record itself describes the function, with the key
      // in Value and the parameter count in A, so no type record stands between them.
      if (KindOfTypeCode(r->TypeCode) == TSymbolTypeKind::_tkFunction) {
        TSymbol* function = NewSymbol();
        function->TypeKind = TSymbolTypeKind::_tkFunction;
        function->LibIndex = r->Value;
        symbol.TypeLink = function;
        ReadFunctionParts(*function, r->A);
      } else {
        symbol.TypeLink = ReadType();
      }
      break;
    case TSymbolTypeKind::_tkArray:
      symbol.ArrayPart = std::make_unique<TArrayContent>();
      symbol.ArrayPart->SetLow(r->Value);
      symbol.ArrayPart->SetHigh(r->Link);
      symbol.TypeLink = ReadType();
      break;
    default:  // record or union
      if (TSymbol* record = RecordTypeByKey(r->Value)) {
        symbol.TypeLink = record;
        // A body does not say whether it is a record or a union, and RecordTypeByKey makes each
        // one a record. The symbol that uses it knows, so its kind is copied to the shared body.
        record->TypeKind = symbol.TypeKind;
        record->StorageType = symbol.StorageType;
      }
      break;
  }
  --FDepth;
}

// Gives one shared symbol per key, wherever its body stands in the file. Failures are not
// remembered, so each later request counts as another misfit.
TSymbol* TVlbReader::RecordTypeByKey(int32_t key) {
  if (const auto cached = FRecordTypes.find(key); cached != FRecordTypes.end()) return cached->second;
  const int count = static_cast<int>(FModel->Symbols.size());
  auto isBody = [&](int i) {
    return FModel->Symbols[i]->RecordKind == TVlbSymKind::RecordBody && FModel->Symbols[i]->Value == key;
  };
  int body = -1;
  // Looks from the current position to the end and only then from the start: at position 40, with
  // bodies of this key at 10 and 60, the one at 60 is taken.
  for (int i = std::max(FPos, 0); i < count && body < 0; ++i)
    if (isBody(i)) body = i;
  for (int i = 0; i < std::min(FPos, count) && body < 0; ++i)
    if (isBody(i)) body = i;
  if (body < 0 || FDepth >= MaxTypeDepth) {
    ++MismatchCount;
    return nullptr;
  }
  TSymbol* record = NewSymbol();
  record->TypeKind = TSymbolTypeKind::_tkRecord;
  record->StorageType = TStorageType::_stRecord;
  record->Members = std::make_shared<TSymbolList>();
  // Entered before the members are read: a member that points back to its own record then finds
  // this symbol, where it would otherwise recurse until the depth limit.
  FRecordTypes[key] = record;

  const int saved = FPos;
  // The body is read out of turn; the old position is put back at the end, so the caller goes on
  // in its own chain.
  FPos = body + 1;
  ++FDepth;
  for (int m = 0; m < FModel->Symbols[body]->A; ++m) {
    while (FPos < count && !AtKind(FPos, TVlbSymKind::MemberSeparator)) ++FPos;
    if (FPos >= count) {
      ++MismatchCount;
      break;
    }
    ++FPos;
    const int at = FPos;
    TSymbol* member = ReadType();
    // The separator has already been passed, so the next round looks for the following member, and
    // one unreadable member does not lose the rest.
    if (!member) continue;
    record->Members->push_back(member);
    record->Size += member->Size;
    if (member->TypeKind != TSymbolTypeKind::_tkBitfield) continue;
    member->Members = std::make_shared<TSymbolList>();
    // The number of bits is in the member's own type record, which ReadType has passed; that is
    // why its position was saved.
    for (int b = 0; b < FModel->Symbols[at]->A; ++b) {
      const TSymbolVLBStruct* r = RecordAt(FPos);
      if (!r || r->RecordKind != TVlbSymKind::Bit) {
        ++MismatchCount;
        break;
      }
      ++FPos;
      TSymbol* bit = NewSymbol();
      bit->BitNumber = r->TypeCode;
      // In the bits of a record the alignment field holds the width, whereas single bit variables
      // always get width 1.
      bit->BitWidth = r->Alignment;
      bit->Size = r->Size;
      bit->Name = r->Name;
      bit->AsmName = r->Name2;
      bit->StorageType = TStorageType::_stField;
      member->Members->push_back(bit);
    }
  }
  --FDepth;
  FPos = saved;
  return record;
}

// Adds one call to its caller, found by Value with the same inverted numbering for externs. It
// does not move FPos.
void TVlbReader::ReadCallRecord() {
  const TSymbolVLBStruct& r = *RecordAt(FPos);
  TSymbol* routine = nullptr;
  if (r.Value >= 0 && static_cast<std::size_t>(r.Value) < Symbols.size())
    routine = SymbolAt(r.Value);
  else if (r.Value < 0 && static_cast<std::size_t>(~r.Value) < Externs.size())
    routine = Externs[~r.Value];
  if (!routine) {
    ++MismatchCount;
    return;
  }
  TFuncContent& part = FuncPartOf(*routine);
  // A caller's records come together: its first makes room for all.
  if (part.Calls->empty()) part.Calls->reserve(CallRunAt(FPos));
  // The called routine may come later in the file, so only its number is kept and the symbol stays
  // null.
  part.Calls->push_back({.Symbol = nullptr, .Index = r.Link});
  if (r.A != 0) {
    // Grown only when a size is present: two calls without one and a third with 4 give 0, 0, 4.
    // Calls after that may leave this list shorter than Calls.
    part.CallArgSizes->resize(part.Calls->size());
    part.CallArgSizes->back() = r.A;
  }
}

// Needs a valid position. The count only sizes the reservation, so a run broken by another record
// kind costs no more than a later growth.
std::size_t TVlbReader::CallRunAt(int pos) const {
  const TSymbolVLBStruct& first = *RecordAt(pos);
  int end = pos + 1;
  while (AtKind(end, first.RecordKind) && RecordAt(end)->Value == first.Value) ++end;
  return static_cast<std::size_t>(end - pos);
}

}  // namespace vel
