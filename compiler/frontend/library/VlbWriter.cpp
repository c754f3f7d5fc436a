// Symbol records with their type chains, externs, call, origin and name records.
#include "compiler/frontend/library/VlbWriter.h"

#include <algorithm>

#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"

namespace vel {

namespace {

// Stored type codes are one below the enumerator's value: 5 becomes 4, and 0 would wrap to 255.
// The codes written by hand for void subtract one in the same way.
uint8_t TypeCodeOf(const TSymbol& s) {
  return static_cast<uint8_t>(static_cast<uint8_t>(s.TypeKind) - 1);
}

bool IsTypeKind(const TSymbol& s, TSymbolTypeKind kind) {
  return s.TypeKind == kind;
}

// Sbit and bit are left out of this test because the callers treat them apart, plain bits counting
// only in debug mode.
bool HasTypeExtra(const TSymbol& s) {
  using K = TSymbolTypeKind;
  return s.TypeKind == K::_tkPointer || s.TypeKind == K::_tkArray || s.TypeKind == K::_tkRecord ||
         s.TypeKind == K::_tkUnion;
}

// Sets the symbol fields every record kind shares.
TSymbolVLBStruct& BaseRecord(TSymbolVLBStruct& r, const TSymbol& s, TVlbSymKind kind) {
  r.RecordKind = kind;
  r.TypeCode = TypeCodeOf(s);
  r.Alignment = static_cast<uint8_t>(s.Alignment);
  r.MemorySpace = static_cast<uint8_t>(s.MemorySpace);
  r.Size = static_cast<uint16_t>(s.Size);
  r.Name = s.Name;
  r.Name2 = s.AsmName;
  return r;
}

// The parameters of a function type are those of the type along its links that holds them, as
// WriteType writes them after the result type.
int32_t ParamCount(TSymbol& s) {
  // A symbol with no function type along its links, or one whose function type has no FuncPart,
  // counts as having no parameters.
  const TSymbol* function = FindFunctionType(&s);
  return function && function->FuncPart ? static_cast<int32_t>(function->FuncPart->Params->size()) : 0;
}

}  // namespace

void TVlbWriter::Add(TSymbolVLBStruct rec) {
  NewRecord() = std::move(rec);
}

// The list holds pointers to records, so the returned reference stays good when later records make
// the list grow.
TSymbolVLBStruct& TVlbWriter::NewRecord() {
  return *Target().emplace_back(std::make_unique<TSymbolVLBStruct>());
}

std::string TVlbWriter::OwnSourceName() const {
  return ChangeFileExt(ExtractFileName(Model->Name), ".vrsc");
}

// Searches the list from the start with SameFileName and appends a name that is not there. An
// empty name stands for OwnSourceName, which is only looked up: when it is absent the result is 0
// and nothing is added.
int TVlbWriter::FindSourceIndex(std::string_view name) {
  TStringList& sources = SourceNames();
  const bool own = name.empty();
  const std::string wanted = own ? OwnSourceName() : std::string(name);
  int index = 0;
  while (index < sources.Count() && !SameFileName(sources[index], wanted)) ++index;
  if (own) return index < sources.Count() ? index : 0;
  if (index == sources.Count()) index = sources.Add(wanted);
  // The count is taken after the possible append. A name added later by other code changes the
  // count, so the memo no longer matches and the search runs again.
  FSourceMemo = {&sources, sources.Count(), wanted, index};
  return index;
}

// Keys start at 1 and follow the order of first request: the first list gets 1, the next 2, and
// the first again 1, because emplace leaves an existing entry alone. The list's address is the
// identity, so two equal lists at different addresses get different keys.
int32_t TVlbWriter::RecordKey(const TSymbolList* members) {
  const auto [it, added] = FRecordKeys.emplace(members, static_cast<int32_t>(FRecordKeys.size() + 1));
  return it->second;
}

void TVlbWriter::BuildSymbolRecords(const TSymbolList& types, const TSymbolList& globals,
                                    const TSymbolList& routines) {
  FPending.clear();
  // WriteRecordType goes through this copy to correct record positions, so it must be set before
  // the first type is written.
  FRoutines = routines;
  FSymbolCount = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    // Types are numbered by their place in the list, apart from the running count shared by data
    // and routines. WriteType replaces this number for function types.
    types[i]->LibIndex = static_cast<int32_t>(i);
    WriteType(types[i], true);
  }
  for (TSymbol* global : globals) {
    // Externs get no record here and use up no number, so the numbers of the other globals stay
    // without gaps.
    if (global->StorageClass == TStorageClass::_scExtern) continue;
    global->LibIndex = FSymbolCount;
    WriteData(*global, TVlbScope::Global);
  }
  for (TSymbol* routine : routines) {
    // The number must be set before the call, since WriteRoutine derives the parameters' numbers
    // from it and links parameters and locals to it.
    routine->LibIndex = FSymbolCount;
    WriteRoutine(*routine);
  }
  // This has to come last: a constant may hold the address of a symbol that was numbered after the
  // constant was written.
  ResolveAddressConstants();
}

// Writes the symbol's record, then its bit or type records, then its initial value. The result is
// false when nothing was written, in which case the symbol count has not moved either.
bool TVlbWriter::WriteData(TSymbol& s, TVlbScope scope) {
  if (s.Kind == TSymbolKind::_skLiteralConstant) return false;
  if (scope == TVlbScope::Local && s.TypeKind == TSymbolTypeKind::_tkNone) return false;
  const bool constant = IsConstant(&s);
  TSymbolVLBStruct& r = BaseRecord(NewRecord(), s, constant ? TVlbSymKind::TypedConst : TVlbSymKind::Variable);
  // WriteType gives a function type a negative LibIndex, so a parameter with such an owner belongs
  // to a type, not to a routine. Its record names the library's own source in place of the
  // declaring file.
  const bool ownerUnnumbered = s.Owner && s.Owner->LibIndex < 0;
  r.A = scope == TVlbScope::Parameter && ownerUnnumbered ? FOwnSourceIndex
                                                         : static_cast<uint16_t>(GetSourceIndex(s.DeclFile));
  r.Line = static_cast<uint16_t>(s.DeclLine);
  r.Column = static_cast<uint16_t>(s.DeclColumn);
  r.Value = s.Address;
  r.Link = s.Owner ? s.Owner->LibIndex : -1;
  uint32_t flags = 0;
  // A variable owner without a number leaves a negative Link. This flag sets that case apart from
  // having no owner, and it also keeps such a parameter in the numbering below.
  if (s.Owner && s.Owner->Kind == TSymbolKind::_skVariable && s.Owner->LibIndex < 0)
    flags |= VlbFlag::ExternLink;
  if (s.Volatile) flags |= VlbFlag::Volatile;
  if (s.IsPublic) flags |= VlbFlag::IsPublic;
  if (s.ByReference) flags |= VlbFlag::ByReference;
  if (s.StorageClass == TStorageClass::_scExtern) flags |= VlbFlag::Extern;
  if (constant) flags |= VlbFlag::Constant;
  if (s.ResultUsed) flags |= VlbFlag::ResultUsed;
  const bool isStatic = s.StorageClass == TStorageClass::_scStatic;
  switch (scope) {
    case TVlbScope::Global:
      flags |= VlbFlag::Global | (isStatic ? VlbFlag::Static : 0);
      break;
    case TVlbScope::Parameter:
      flags |= VlbFlag::Parameter;
      break;
    case TVlbScope::Local:
      flags |= VlbFlag::Local | (isStatic ? VlbFlag::Static : 0);
      break;
  }
  r.Flags = flags;
  // Parameters of function types are left out of the symbol numbering.
  const bool numbered = !(scope == TVlbScope::Parameter && r.Link < 0 && !(flags & VlbFlag::ExternLink));
  // Records collected for a record body are not numbered. For a parameter of a function type, Link
  // is the type's negative LibIndex and ExternLink is clear, so the count stays put as well.
  if (numbered && !FTarget) ++FSymbolCount;

  if (IsTypeKind(s, TSymbolTypeKind::_tkSbit) || (FDebugMode && IsTypeKind(s, TSymbolTypeKind::_tkBit))) {
    WriteBitRecord(s);
  } else if (s.ByReference) {
    // A by-reference symbol is followed by the full description of the type it refers to,
    // beginning with a type record. The other branches add only the extra part, since the symbol's
    // own record already carries the type code.
    WriteType(s.TypeLink, false);
  } else if (HasTypeExtra(s)) {
    WriteTypeExtra(s);
  }
  if (!FDebugMode && constant) {
    TSymbolVLBStruct details;
    details.RecordKind = TVlbSymKind::RoutineDetails;
    // The index of the first constant value is the current list size, so it must be read before
    // WriteConstValue appends. With 12 values already stored, the record holds 12.
    details.Value = static_cast<int32_t>(Model->ConstVals.size());
    Add(std::move(details));
    WriteConstValue(s);
  }
  return true;
}

void TVlbWriter::WriteBitRecord(const TSymbol& s) {
  TSymbolVLBStruct& bit = NewRecord();
  bit.RecordKind = TVlbSymKind::Bit;
  // In a bit record the type code field carries the bit number.
  bit.TypeCode = static_cast<uint8_t>(s.BitNumber);
}

// An FsrMask of 5 with table pointer and product registers in use gives 10 | 1 | 0x10 = 0x1B. The
// mask must stay below 8, or its shifted bits would run into the product flag.
uint32_t RoutineDetailFlags(const TFuncContent& part) {
  return static_cast<uint32_t>(part.FsrMask) * 2 | (part.UsesTablePointer ? 1u : 0u) |
         (part.UsesProduct ? 0x10u : 0u);
}

// Record order is fixed: routine, details, result type, then parameters and locals. The caller
// must have set LibIndex, and the routine counts itself before its parameters and locals.
int TVlbWriter::WriteRoutine(TSymbol& routine) {
  TSymbolVLBStruct r;
  BaseRecord(r, routine, TVlbSymKind::Routine);
  r.A = static_cast<uint16_t>(GetSourceIndex(routine.DeclFile));
  r.Line = static_cast<uint16_t>(routine.DeclLine);
  r.Column = static_cast<uint16_t>(routine.DeclColumn);
  if (!FDebugMode) r.Size = 0;
  r.Value = routine.Address;
  r.Link = routine.Owner ? routine.Owner->LibIndex : -1;
  const TFuncContent* part = routine.FuncPart.get();
  // An interrupt level takes the place of the owner link, shifted below -1 so that it can't be
  // mistaken for "no owner": level 0 gives -2 and level 1 gives -3.
  if (part && part->InterruptLevel != -1) r.Link = -part->InterruptLevel - 2;
  if (routine.StorageClass == TStorageClass::_scStatic) r.Flags |= VlbFlag::Static;
  if (routine.IsPublic) r.Flags |= VlbFlag::IsPublic;
  Add(std::move(r));
  ++FSymbolCount;

  TSymbolVLBStruct d;
  d.RecordKind = TVlbSymKind::RoutineDetails;
  d.Link = static_cast<int32_t>(routine.Value);
  // A and Line together hold a 32-bit vector address, and all ones in both means there is none. An
  // address of 0x10008 is split into A = 0x0008 and Line = 0x0001.
  d.A = 0xFFFF;
  d.Line = 0xFFFF;
  if (part) {
    d.Flags = RoutineDetailFlags(*part);
    d.TypeCode = static_cast<uint8_t>(part->ContextSave);
    d.Value = static_cast<int32_t>(part->RxMask);
    if (part->VectorAddress != -1) {
      d.A = static_cast<uint16_t>(part->VectorAddress);
      d.Line = static_cast<uint16_t>(part->VectorAddress >> 16);
    }
  }
  Add(std::move(d));
  // The code generator patches the result type's first record with the code range.
  routine.WorkValue1 = RecordCount();
  // Both positions must be set before the result type is written. If that type brings in a new
  // record body, WriteRecordType moves the body to the front and adds its length to both.
  routine.WorkValue2 = RecordCount();
  WriteType(routine.TypeLink, false);
  // In debug mode, parameters and locals are entries of their own in the list SortByDependency
  // walks, so they are not written from here.
  if (FDebugMode || !part) return 0;

  int written = 0;
  const int32_t index = routine.LibIndex;
  for (std::size_t i = 0; i < part->Params->size(); ++i) {
    TSymbol* param = (*part->Params)[i];
    param->Owner = &routine;
    // Parameters take the numbers right after the routine: for routine 10 they are 11, 12 and 13.
    // This matches the running count, which already stands one past the routine.
    param->LibIndex = index + 1 + static_cast<int32_t>(i);
    if (WriteData(*param, TVlbScope::Parameter)) ++written;
  }
  for (TSymbol* local : *part->Locals) {
    if (local->StorageClass == TStorageClass::_scExtern) continue;
    local->Owner = &routine;
    // Locals take the running count instead of a computed number because some are passed over. One
    // that WriteData turns down leaves the count alone, and the next local gets the same number.
    local->LibIndex = FSymbolCount;
    if (WriteData(*local, TVlbScope::Local)) ++written;
  }
  return written;
}

void TVlbWriter::WriteType(TSymbol* type, bool named) {
  if (!type) {
    // A chain must have a record: an absent type is written as void.
    TSymbolVLBStruct r;
    r.RecordKind = TVlbSymKind::Type;
    r.TypeCode = static_cast<uint8_t>(static_cast<uint8_t>(TSymbolTypeKind::_tkVoid) - 1);
    Add(std::move(r));
    return;
  }
  if (type->TypeKind == TSymbolTypeKind::_tkFunction) {
    // The complement turns a record position into a number that is never 0 or above: position 5
    // gives -6. WriteData recognises the parameters of a function type by this sign.
    type->LibIndex = ~RecordCount();
    // An unnamed function type has no record of its own. Its result type and parameters follow
    // directly, after the pointer record that led here, for example.
    if (named) {
      TSymbolVLBStruct r;
      BaseRecord(r, *type, TVlbSymKind::NamedType);
      r.Flags = VlbFlag::IsPublic;
      r.Line = static_cast<uint16_t>(type->DeclLine);
      r.Column = static_cast<uint16_t>(type->DeclColumn);
      r.A = static_cast<uint16_t>(ParamCount(*type));
      r.Value = type->LibIndex;
      Add(std::move(r));
    }
    WriteType(type->TypeLink, false);
    if (type->FuncPart) {
      for (TSymbol* param : *type->FuncPart->Params) {
        // The owner must be set first, as WriteData copies the owner's LibIndex into the
        // parameter's link.
        param->Owner = type;
        WriteData(*param, TVlbScope::Parameter);
      }
    }
    return;
  }
  TSymbolVLBStruct r;
  BaseRecord(r, *type, named ? TVlbSymKind::NamedType : TVlbSymKind::Type);
  if (named) {
    r.Line = static_cast<uint16_t>(type->DeclLine);
    r.Column = static_cast<uint16_t>(type->DeclColumn);
  }
  if (type->Volatile) r.Flags |= VlbFlag::Volatile;
  if (IsConstant(type) || type->Qualifier == TTypeQualifier::_tqConst ||
      type->Qualifier == TTypeQualifier::_tqConstVolatile)
    r.Flags |= VlbFlag::Constant;
  if (type->IsPublic) r.Flags |= VlbFlag::IsPublic;
  // For a bitfield, A holds the number of its bit members; WriteRecordType writes the members
  // themselves.
  if (type->TypeKind == TSymbolTypeKind::_tkBitfield && type->Members)
    r.A = static_cast<uint16_t>(type->Members->size());
  Add(std::move(r));
  if (HasTypeExtra(*type) || IsTypeKind(*type, TSymbolTypeKind::_tkSbit) ||
      (FDebugMode && IsTypeKind(*type, TSymbolTypeKind::_tkBit)))
    WriteTypeExtra(*type);
}

// Adds what a type code alone can't tell and goes on to the target or element type. Pointers and
// arrays recurse through WriteType until a kind without extra records, or a missing type written
// as void, ends the chain.
void TVlbWriter::WriteTypeExtra(TSymbol& s) {
  using K = TSymbolTypeKind;
  TSymbolVLBStruct r;
  r.RecordKind = TVlbSymKind::TypeExtra;
  switch (s.TypeKind) {
    case K::_tkPointer: {
      // The symbol may reach its pointer type through several links, so the walk goes to the first
      // one marked IsPointer. The target is whatever lies one link beyond it.
      TSymbol* pointer = &s;
      while (pointer && !pointer->IsPointer) pointer = pointer->TypeLink;
      TSymbol* target = pointer ? pointer->TypeLink : nullptr;
      r.TypeCode = target ? TypeCodeOf(*target) : static_cast<uint8_t>(static_cast<uint8_t>(K::_tkVoid) - 1);
      if (target && target->TypeKind == K::_tkFunction) {
        // The record's own position, complemented, marks a pointer to a function: at position 7
        // the value is -8. It has to be computed before the record is added.
        r.Value = ~RecordCount();
        r.A = static_cast<uint16_t>(ParamCount(*target));
      }
      Add(std::move(r));
      WriteType(target, false);
      return;
    }
    case K::_tkArray: {
      TSymbol* array = FindArrayType(&s);
      if (array) {
        // Value and Link hold the lower and upper index bounds. An array of arrays writes one such
        // record for each dimension, as the element type is written in turn.
        r.Value = array->ArrayPart->Low();
        r.Link = array->ArrayPart->High();
      }
      Add(std::move(r));
      WriteType(array ? array->TypeLink : nullptr, false);
      return;
    }
    case K::_tkRecord:
    case K::_tkUnion: {
      TSymbolList* members = GetMemberList(&s);
      // Only the key is stored at the point of use. The body is written once and found by the same
      // key, however many symbols have this type.
      r.Value = RecordKey(members);
      Add(std::move(r));
      WriteRecordType(members);
      return;
    }
    case K::_tkSbit:
    case K::_tkBit:
      WriteBitRecord(s);
      return;
    default:
      return;
  }
}

// Collects a record's body in a list of its own and then moves it to the front of the enclosing
// target. A body nested in another is put before the outer body's head, so it comes first in the
// result.
void TVlbWriter::WriteRecordType(TSymbolList* members) {
  if (std::find(FWrittenRecords.begin(), FWrittenRecords.end(), members) != FWrittenRecords.end()) return;
  // The list is marked before its members are written. A record with a pointer to its own type
  // would otherwise recurse without end.
  FWrittenRecords.push_back(members);
  TRecordList<TSymbolVLBStruct> body;
  TRecordList<TSymbolVLBStruct>* outer = FTarget;
  // While this is set, Add and RecordCount work on the local body. The outer target must be put
  // back before returning, because the body dies with this call.
  FTarget = &body;
  ++FNesting;
  TSymbolVLBStruct head;
  head.RecordKind = TVlbSymKind::RecordBody;
  head.A = static_cast<uint16_t>(members ? members->size() : 0);
  head.Value = RecordKey(members);
  Add(std::move(head));
  if (members) {
    for (TSymbol* member : *members) {
      TSymbolVLBStruct separator;
      separator.RecordKind = TVlbSymKind::MemberSeparator;
      Add(std::move(separator));
      WriteType(member, false);
      if (member->TypeKind == TSymbolTypeKind::_tkBitfield && member->Members) {
        for (TSymbol* bit : *member->Members) {
          TSymbolVLBStruct b;
          BaseRecord(b, *bit, TVlbSymKind::Bit);
          // These two lines replace what BaseRecord stored: the type code becomes the bit number
          // and the alignment becomes the width in bits.
          b.TypeCode = static_cast<uint8_t>(bit->BitNumber);
          b.Alignment = static_cast<uint8_t>(bit->BitWidth);
          Add(std::move(b));
        }
      }
    }
  }
  --FNesting;
  FTarget = outer;
  const int32_t moved = static_cast<int32_t>(body.size());
  // Only the outermost body goes into the symbol list itself, and its size already includes the
  // nested ones. A routine whose result type stood at 40 is at 46 after a body of 6 records is put
  // in front.
  if (FNesting == 0 && !FDebugMode) {
    // The code generator finds a routine's result type by its record position.
    for (TSymbol* routine : FRoutines) {
      // Routines are written in list order, so the first one with both positions still 0 and those
      // after it have not been reached. This relies on both values being 0 before the build.
      if (routine->WorkValue1 == 0 && routine->WorkValue2 == 0) break;
      routine->WorkValue1 += moved;
      routine->WorkValue2 += moved;
    }
  }
  auto& target = Target();
  target.insert(target.begin(), std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
}

void TVlbWriter::WriteExterns(const TSymbolList& externs) {
  // WriteData and AddExtern also read this field, which is 0 until this call sets it.
  FOwnSourceIndex = static_cast<uint16_t>(GetSourceIndex(""));
  for (const TSymbol* e : externs) AddExtern(*e);
}

void TVlbWriter::AddExtern(const TSymbol& symbol) {
  Model->AddExtern({.TypeCode = TypeCodeOf(symbol),
                    .Reserved = 0,
                    .Size = static_cast<uint16_t>(symbol.Size),
                    .SourceIndex = FOwnSourceIndex,
                    .Name = symbol.Name,
                    .Name2 = symbol.AsmName});
}

// Caller and callee are stored by LibIndex, so the symbols must have been numbered before this
// runs.
void TVlbWriter::WriteCallRecords(const TSymbolList& routines, const TSymbolList& externs,
                                  const TSymbolList& addressTaken) {
  auto callRecords = [this](const TSymbol& caller, TVlbSymKind kind, std::size_t first) {
    const auto& calls = *caller.FuncPart->Calls;
    const auto& sizes = *caller.FuncPart->CallArgSizes;
    for (std::size_t i = first; i < calls.size(); ++i) {
      TSymbolVLBStruct r;
      r.RecordKind = kind;
      r.Value = caller.LibIndex;
      // A call without a symbol falls back on the index kept in the entry.
      r.Link = calls[i].Symbol ? calls[i].Symbol->LibIndex : calls[i].Index;
      // The size list may be shorter than the call list; calls beyond its end get an argument size
      // of 0.
      r.A = i < sizes.size() ? static_cast<uint16_t>(sizes[i]) : 0;
      Add(std::move(r));
    }
  };
  for (const TSymbol* routine : routines)
    if (routine->FuncPart) callRecords(*routine, TVlbSymKind::Call, 0);
  for (const TSymbol* e : externs) {
    if (e->TypeKind != TSymbolTypeKind::_tkFunction || !e->FuncPart) continue;
    // Entries before FirstCallEntry are left out: with 5 calls and a first entry of 3, entries 3
    // and 4 are written. A negative value means starting at 0.
    callRecords(*e, TVlbSymKind::ExternCall,
                static_cast<std::size_t>(std::max(0, e->FuncPart->FirstCallEntry)));
  }
  for (const TSymbol* routine : addressTaken) {
    TSymbolVLBStruct r;
    r.RecordKind = TVlbSymKind::AddressTaken;
    r.Link = routine->LibIndex;
    Add(std::move(r));
  }
}

void TVlbWriter::WriteRoutineOrigins(const TStringList& origins) {
  for (int i = 0; i < origins.Count(); ++i) {
    TSymbolVLBStruct r;
    r.RecordKind = TVlbSymKind::Origin;
    r.Name = origins[i];
    r.Value = static_cast<int32_t>(ObjectToInt(origins.Objects(i)));
    Add(std::move(r));
  }
}

// Run this after the last GetSourceIndex call that may add a name, since later names would get no
// record. Source records keep list order, so the nth one matches source index n. Every symbol
// record moves back, and WorkValue1 and WorkValue2 are not adjusted here.
void TVlbWriter::InsertNameRecords() {
  TRecordList<TSymbolVLBStruct> names;
  auto addNames = [&names](const TStringList& list, TVlbSymKind kind) {
    for (int i = 0; i < list.Count(); ++i) {
      auto r = std::make_unique<TSymbolVLBStruct>();
      r->RecordKind = kind;
      r->Name = list[i];
      names.push_back(std::move(r));
    }
  };
  addNames(SourceNames(), TVlbSymKind::SourceName);
  addNames(LibraryNames, TVlbSymKind::LibraryName);
  auto& symbols = Model->Symbols;
  symbols.insert(symbols.begin(), std::make_move_iterator(names.begin()),
                 std::make_move_iterator(names.end()));
}

void TVlbWriter::SortByDependency(TSymbolList& symbols) {
  // Clears debug mode on every way out, including an exception, so a later build with the same
  // writer isn't affected.
  struct TDebugScope {
    bool& Flag;
    explicit TDebugScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TDebugScope() { Flag = false; }
  } debugScope(FDebugMode);

  // Aliases and owners (other than routines) come before the symbols that name them; a cycle of
  // owners stops moving after the alias walk limit.
  int moves = 0;
  for (std::size_t i = 0; i < symbols.size();) {
    TSymbol* owner = symbols[i]->Owner;
    if (owner && owner->Kind != TSymbolKind::_skFunction && moves < AliasWalkLimit) {
      // Only the part after i is searched; an owner already in front needs no move. Erasing behind
      // i also leaves position i valid for the insert.
      const auto at = std::find(symbols.begin() + static_cast<std::ptrdiff_t>(i) + 1, symbols.end(), owner);
      if (at != symbols.end()) {
        symbols.erase(at);
        symbols.insert(symbols.begin() + static_cast<std::ptrdiff_t>(i), owner);
        ++moves;
        // The same position is looked at again, now holding the owner, so that its own owner can
        // move ahead of it. If a is owned by b and b by c, the list a, b, c becomes b, a, c and
        // then c, b, a.
        continue;
      }
    }
    moves = 0;
    ++i;
  }

  FSymbolCount = 0;
  // Mostly a record a symbol, and one more for a bit.
  Model->Symbols.reserve(Model->Symbols.size() + 2 * symbols.size());
  for (TSymbol* s : symbols) {
    switch (s->Kind) {
      case TSymbolKind::_skVariable:
      case TSymbolKind::_skConstant: {
        // A symbol with neither an owner nor an address is left out and takes no number.
        if (!s->Owner && s->Address == -1) break;
        const bool inRoutine =
            s->ScopeClass == TScopeClass::_scpLocal || s->ScopeClass == TScopeClass::_scpParameter;
        // Parameters and locals are dropped along with their routine: the address and size test is
        // the one that leaves out the routine itself below.
        if (inRoutine && s->Owner && s->Owner->LibIndex >= 0 &&
            (s->Owner->Address == -1 || s->Owner->Size == 0))
          break;
        const TVlbScope scope = s->ScopeClass == TScopeClass::_scpLocal       ? TVlbScope::Local
                                : s->ScopeClass == TScopeClass::_scpParameter ? TVlbScope::Parameter
                                                                              : TVlbScope::Global;
        s->LibIndex = FSymbolCount;
        WriteData(*s, scope);
        break;
      }
      case TSymbolKind::_skFunction:
        if (s->Address == -1 || s->Size == 0) break;
        s->LibIndex = FSymbolCount;
        WriteRoutine(*s);
        break;
      case TSymbolKind::_skType:
        // In this mode a public type gets a named record, and other types get a plain one without
        // line and column.
        WriteType(s, s->IsPublic);
        break;
      default:
        break;
    }
  }
}

}  // namespace vel
