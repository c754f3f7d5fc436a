// Initial data of typed constants as constant-value records.
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

// Fills data records four bytes at a time; the open record is the last one added.
class TDataRecords {
 public:
  explicit TDataRecords(TVLBFile& model) : FModel(model) {}

  // A new record is opened only when a byte arrives for it, so data ending on a multiple of four
  // leaves no empty record behind.
  void AddByte(uint8_t b) {
    if (FFill == 0) FOpen = FModel.AddConstVal({.Kind = static_cast<uint8_t>(TConstValKind::Data), .P = {}});
    FModel.ConstVals[FOpen]->P[FFill++] = b;
    if (FFill == 4) FFill = 0;
  }
  // A partly filled record becomes a short one holding its byte count in p4.
  void Close() {
    // An open record has at most three bytes, which leaves the last one free for the count. Two
    // bytes 7 and 9 become 7, 9, 0, 2.
    if (FFill != 0) {
      TConstValVLBStruct& open = *FModel.ConstVals[FOpen];
      open.Kind = static_cast<uint8_t>(TConstValKind::PartialData);
      open.P[3] = static_cast<uint8_t>(FFill);
    }
    FFill = 0;
  }

 private:
  TVLBFile& FModel;
  int FOpen = 0;
  int FFill = 0;  // bytes in the open record; 0 when none is open
};

}  // namespace

// An initializer list wins over the single value. A constant with neither a list nor a scalar kind
// adds no record.
void TVlbWriter::WriteConstValue(TSymbol& constant) {
  if (constant.InitValues) {
    WriteConstData(constant);
  } else if (IsScalarValueKind(constant.TypeKind)) {
    TConstValVLBStruct r{.Kind = static_cast<uint8_t>(TConstValKind::Data), .P = {}};
    r.SetInt(static_cast<int32_t>(constant.Value));
    Model->AddConstVal(r);
  }
}

void TVlbWriter::WriteConstData(TSymbol& constant) {
  TDataRecords data(*Model);
  for (TSymbol* item : *constant.InitValues) {
    const bool pointer = item->TypeKind == TSymbolTypeKind::_tkPointer;
    // The pointer test comes first, so an extern item of pointer kind is stored as an address and
    // not as a copy.
    const bool copy = !pointer && item->StorageClass == TStorageClass::_scExtern;
    if (item->TypeKind == TSymbolTypeKind::_tkNone) {
      for (int32_t i = 0; i < item->Size; ++i) data.AddByte(0);
    } else if (pointer || copy) {
      // Closing first keeps the byte stream in order: bytes that follow the pair start a new
      // record.
      data.Close();
      const std::size_t first = static_cast<std::size_t>(Model->AddConstVal(
          {.Kind = static_cast<uint8_t>(copy ? TConstValKind::CopyOf : TConstValKind::AddressOf), .P = {}}));
      const std::size_t second = static_cast<std::size_t>(Model->AddConstVal({}));
      // Both records are placeholders for now. Indexes are kept because the target's LibIndex may
      // not be assigned until later.
      FPending.push_back({.Item = item, .First = first, .Second = second, .Copy = copy});
    } else if (!IsConstant(item)) {
      data.Close();
    } else {
      const auto value = static_cast<uint64_t>(item->Value);
      // Bytes go out lowest first: 0x1234 with size 2 gives 0x34, 0x12. Past the eighth byte zeros
      // are written, as a shift by 64 or more is undefined.
      for (int32_t i = 0; i < item->Size; ++i)
        data.AddByte(i < 8 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
    }
  }
}

void TVlbWriter::ResolveAddressConstants() {
  for (const TPendingItem& p : FPending) {
    TConstValVLBStruct& first = *Model->ConstVals[p.First];
    TConstValVLBStruct& second = *Model->ConstVals[p.Second];
    // The second record has no kind of its own; that field carries the item's size.
    second.Kind = static_cast<uint8_t>(p.Item->Size);
    if (p.Copy) {
      const TSymbol* source = p.Item->Owner ? ResolveAliasTarget(p.Item->Owner) : p.Item;
      first.SetInt(source ? source->LibIndex : -1);
      second.SetInt(p.Item->MemberOffset);
    } else {
      const TSymbol* target = p.Item->TypeLink;
      const TSymbol* resolved = ResolveAliasTarget(p.Item->TypeLink);
      first.SetInt(resolved ? resolved->LibIndex : -1);
      // The index comes from the end of the alias chain, but the offset comes from the symbol
      // directly linked. A missing target gives index -1 and offset 0.
      second.SetInt(target ? target->MemberOffset : 0);
    }
  }
  FPending.clear();
}

}  // namespace vel
