// Deferred plain global variables: the checks that let a record wait and the making of its symbol.
#include "compiler/frontend/library/VlbLateLibrary.h"

#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

// PlainRecords tests the record with this, while Make tests the Kind of the symbol filled from it.
// The two must agree, or Make would misread the record that follows.
bool IsConstant(const TSymbolVLBStruct& r) {
  return r.RecordKind == TVlbSymKind::TypedConst || (r.Flags & VlbFlag::Constant);
}

// A model of version 0 has no bit record after an sbit, so there the sbit takes one record instead
// of two.
bool HasSbitRecord(const TVLBFile& model, const TSymbolVLBStruct& r) {
  return model.LoadedVersion >= 1 && KindOfTypeCode(r.TypeCode) == TSymbolTypeKind::_tkSbit;
}

}  // namespace

// Returns a reference, so the empty fallback has to be static. An index past the last unit gives
// that empty string.
const std::string& SourceNameIn(const TStringList& unitNames, int index) {
  static const std::string none;
  if (index < 0) return unitNames.Count() > 0 ? unitNames[0] : none;
  return index < unitNames.Count() ? unitNames[index] : none;
}

TVlbLateLibrary::TVlbLateLibrary(std::shared_ptr<TVLBFile> model, bool unallocate, TSymbolOwnerList& owner)
    : FModel(std::move(model)), FUnallocate(unallocate), FOwner(owner) {
  // Uses FModel because the parameter has been moved from by now.
  FRecords.reserve(FModel->Symbols.size());  // at most one symbol a record
}

int TVlbLateLibrary::PlainRecords(const TVLBFile& model, std::size_t pos, std::size_t symbols,
                                  std::size_t externs) {
  const TSymbolVLBStruct& r = *model.Symbols[pos];
  constexpr uint32_t scope = VlbFlag::Global | VlbFlag::Parameter | VlbFlag::Local;
  // The scope bits must be Global alone: a record marked both Global and Local is refused.
  if ((r.Flags & scope) != VlbFlag::Global || (r.Flags & VlbFlag::ByReference)) return 0;
  // A negative link counts only with the ExternLink flag, where -1 names extern 0 and so needs at
  // least one extern. Without the flag it means no owner and passes.
  if (r.Link >= 0 ? static_cast<std::size_t>(r.Link) >= symbols
                  : (r.Flags & VlbFlag::ExternLink) && static_cast<std::size_t>(~r.Link) >= externs)
    return 0;
  const TSymbolTypeKind kind = KindOfTypeCode(r.TypeCode);
  switch (kind) {
    case TSymbolTypeKind::_tkPointer:
    case TSymbolTypeKind::_tkArray:
    case TSymbolTypeKind::_tkRecord:
    case TSymbolTypeKind::_tkUnion:
    case TSymbolTypeKind::_tkEllipsis:
      return 0;
    default:
      break;
  }
  const TSymbolVLBStruct* next = pos + 1 < model.Symbols.size() ? model.Symbols[pos + 1].get() : nullptr;
  if (IsConstant(r)) {
    if (!IsNumericOrCharKind(kind) || !next || next->RecordKind != TVlbSymKind::RoutineDetails) return 0;
    // The details record holds a position in ConstVals: with 10 values, 9 passes and 10 is
    // refused. When the model has no values, any position passes, as Make then looks none up.
    const bool inRange = next->Value >= 0 && static_cast<std::size_t>(next->Value) < model.ConstVals.size();
    return model.ConstVals.empty() || inRange ? 2 : 0;
  }
  if (!HasSbitRecord(model, r)) return 1;
  return next && next->RecordKind == TVlbSymKind::Bit ? 2 : 0;
}

// Must run before SymbolAt, AsmNameAt or AddressAt, which index the lists copied here.
void TVlbLateLibrary::Adopt(const TSymbolList& symbols, const TSymbolList& externs,
                            const TStringList& unitNames) {
  FSymbols = symbols;
  FExterns = externs;
  FUnitNames = unitNames;
}

TSymbol* TVlbLateLibrary::Make(std::size_t index, TSymbolList& symbols, const TSymbolList& externs,
                               const TStringList& unitNames) {
  if (symbols[index]) return symbols[index];
  const TSymbolVLBStruct& r = RecordOf(index);
  FOwner.push_back(std::make_unique<TSymbol>());
  TSymbol* s = FOwner.back().get();
  // The position is filled at once, so a later request returns this symbol. The pointer stays good
  // while making the owner grows FOwner, since that list holds the symbols by pointer.
  symbols[index] = s;
  ReadVariableFields(*s, r, SourceNameIn(unitNames, r.A));
  s->Address = RecordAddress(r);
  // Links are not checked here: PlainRecords has refused those out of range.
  if (r.Link >= 0)
    s->Owner = Make(static_cast<std::size_t>(r.Link), symbols, externs, unitNames);
  else if (r.Flags & VlbFlag::ExternLink)
    s->Owner = externs[static_cast<std::size_t>(~r.Link)];
  s->ScopeClass = TScopeClass::_scpGlobal;
  if (r.Flags & VlbFlag::Static) s->StorageClass = TStorageClass::_scStatic;
  // PlainRecords made sure of the record after a constant or an sbit.
  const auto next = static_cast<std::size_t>(FRecords[index]) + 1;
  if (s->Kind == TSymbolKind::_skConstant) {
    s->WorkValue1 = FModel->Symbols[next]->Value;
    if (!FModel->ConstVals.empty()) s->Value = ConstantValueOf(*s, *FModel->ConstVals[s->WorkValue1]);
  } else if (HasSbitRecord(*FModel, r)) {
    // The bit record keeps the bit number in its type code field.
    s->BitNumber = FModel->Symbols[next]->TypeCode;
    s->BitWidth = 1;
  }
  return s;
}

// An unallocated library's variables outside the Rx space get their addresses when linked.
int32_t TVlbLateLibrary::RecordAddress(const TSymbolVLBStruct& r) const {
  // -1 means no address yet. Constants and Rx variables keep the recorded value.
  if (FUnallocate && !IsConstant(r) && SpaceOf(r.MemorySpace) != TMemorySpace::_msRx) return -1;
  return r.Value;
}

// A made symbol answers for itself, as its address may have changed since; before that, the record
// gives the address Make would set.
int32_t TVlbLateLibrary::AddressAt(std::size_t index) const {
  return FSymbols[index] ? FSymbols[index]->Address : RecordAddress(RecordOf(index));
}

const std::string& TVlbLateLibrary::AsmNameAt(std::size_t index) const {
  return FSymbols[index] ? FSymbols[index]->AsmName : RecordOf(index).Name2;
}

}  // namespace vel
