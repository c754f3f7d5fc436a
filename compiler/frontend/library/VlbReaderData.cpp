// Initial data of typed constants, rebuilt from constant-value records as literal leaves.
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

// Rebuilds the initial values of the constants that ReadVariable queued, as a flat list of literal
// leaves per constant. ReadLeaves goes down the type, through array elements and record members,
// and ReadLeaf takes each leaf's bytes from the constant-value records. One cursor runs through
// the whole constant, so each leaf goes on where the last one stopped. This has to wait until the
// walk is over, because a value may refer by number to a symbol that comes later in the file.
void TVlbReader::ReadInitialData() {
  if (MismatchCount > 0) return;
  for (const TPendingConst& pending : FPendingConsts) {
    TSymbol& constant = *pending.Constant;
    // Set before the index is tested, so a constant without records gets an empty list and not a
    // null one.
    constant.InitValues = std::make_unique<TSymbolList>();
    if (pending.FirstRecord < 0) continue;
    TDataCursor cursor{.Record = static_cast<std::size_t>(pending.FirstRecord), .Byte = 0};
    ReadLeaves(constant, &constant, cursor, 0);
  }
}

// False once the records run out or the constant has more leaves or parts than its records can fill.
bool TVlbReader::ReadLeaves(TSymbol& constant, TSymbol* type, TDataCursor& cursor, int depth) {
  if (!type || depth > MaxTypeDepth || cursor.Record >= FModel->ConstVals.size()) return false;
  // A data record holds four bytes, so it fills at most four one-byte leaves. With 10 records the
  // walk stops once there are more than 104 leaves.
  if (constant.InitValues->size() > 4 * FModel->ConstVals.size() + 64) return false;
  // Parts without any leaf use up no records and add nothing to the list, so the two limits above
  // would not stop a huge array of them; the visit count does.
  if (++cursor.Visits > 65536 + 64 * FModel->ConstVals.size()) return false;
  switch (type->TypeKind) {
    case TSymbolTypeKind::_tkArray:
      if (!type->ArrayPart) return ReadLeaves(constant, type->TypeLink, cursor, depth + 1);
      // Both bounds belong to the array: 0 to 3 gives four elements, and a high bound below the
      // low one gives none. The 64-bit counter can pass a bound of 2147483647, so the loop ends.
      for (int64_t i = type->ArrayPart->Low(); i <= type->ArrayPart->High(); ++i)
        if (!ReadLeaves(constant, type->TypeLink, cursor, depth + 1)) return false;
      return true;
    case TSymbolTypeKind::_tkRecord:
    case TSymbolTypeKind::_tkUnion:
      // A symbol of a record type has no members itself; its link leads to the shared body that
      // has them.
      if (!type->Members) return ReadLeaves(constant, type->TypeLink, cursor, depth + 1);
      for (TSymbol* member : *type->Members)
        if (!ReadLeaves(constant, member, cursor, depth + 1)) return false;
      return true;
    default:
      // A bit-field member comes here too and becomes one leaf of its full size. If the records
      // run out inside a leaf, the next call of ReadLeaves notices.
      ReadLeaf(constant, *type, cursor);
      return true;
  }
}

void TVlbReader::ReadLeaf(TSymbol& constant, const TSymbol& type, TDataCursor& cursor) {
  const auto& records = FModel->ConstVals;
  std::vector<uint8_t> bytes;
  const auto size = static_cast<std::size_t>(std::max(type.Size, 0));
  while (bytes.size() < size && cursor.Record < records.size()) {
    const TConstValVLBStruct& r = *records[cursor.Record];
    const auto kind = static_cast<TConstValKind>(r.Kind);
    if (kind == TConstValKind::Data) {
      // Byte outlives the leaf: a two-byte leaf takes P[0] and P[1], and the next one goes on with
      // P[2] and P[3] before the record is left.
      bytes.push_back(r.P[cursor.Byte++]);
      if (cursor.Byte == 4) {
        cursor.Byte = 0;
        ++cursor.Record;
      }
    } else if (kind == TConstValKind::PartialData) {
      // The last byte is the count, so at most three carry data: 12 34 00 02 in hex yields 12 and
      // 34. A count of 0 yields nothing and just moves on.
      const int filled = std::min<int>(r.P[3], 3);
      if (cursor.Byte < filled) bytes.push_back(r.P[cursor.Byte++]);
      if (cursor.Byte >= filled) {
        cursor.Byte = 0;
        ++cursor.Record;
      }
    } else if (kind == TConstValKind::AddressOf || kind == TConstValKind::CopyOf) {
      if (cursor.Record + 1 >= records.size()) break;
      const TConstValVLBStruct& second = *records[cursor.Record + 1];
      // Both forms take two records: the first names the symbol, the second gives the offset and,
      // in Kind, the byte count.
      cursor.Record += 2;
      cursor.Byte = 0;
      const int32_t index = r.GetInt();
      if (kind == TConstValKind::AddressOf) {
        // An address has no bytes to collect, so the leaf keeps the target symbol and the offset.
        // A negative index means an extern: -1 is the first, -2 the second.
        TSymbol* item = NewSymbol();
        item->SetKind(TSymbolKind::_skLiteralConstant);
        item->TypeKind = TSymbolTypeKind::_tkPointer;
        item->IsPointer = true;
        item->Size = second.Kind;
        item->MemberOffset = second.GetInt();
        if (index >= 0 && static_cast<std::size_t>(index) < Symbols.size())
          item->TypeLink = SymbolAt(index);
        else if (index < 0 && static_cast<std::size_t>(~index) < Externs.size())
          item->TypeLink = Externs[~index];
        constant.InitValues->push_back(item);
        return;
      }
      // Bytes outside the source constant's 8-byte value are 0.
      const TSymbol* source =
          index >= 0 && static_cast<std::size_t>(index) < Symbols.size() ? SymbolAt(index) : nullptr;
      const int64_t offset = second.GetInt();
      for (int i = 0; i < second.Kind; ++i) {
        const int64_t at = offset + i;
        const bool inside = source && at >= 0 && at < 8;
        // With a source value of 0x1234, offset 1 and two bytes, this adds 0x12 and then 0. The
        // limit of 8 also keeps the shift below 64 bits.
        bytes.push_back(inside ? static_cast<uint8_t>(static_cast<uint64_t>(source->Value) >> (8 * at)) : 0);
      }
    } else {
      break;
    }
  }
  TSymbol* leaf = NewSymbol();
  leaf->SetKind(TSymbolKind::_skLiteralConstant);
  // A pointer given as plain bytes is just a number, so its leaf gets the unsigned type of the
  // same size.
  leaf->TypeKind = type.TypeKind == TSymbolTypeKind::_tkPointer ? UnsignedTypeForSize(static_cast<int>(size))
                                                                : type.TypeKind;
  UpdateStorageType(*leaf);
  leaf->Size = static_cast<int32_t>(size);
  uint64_t value = 0;
  // The lowest byte comes first: 34 12 in hex becomes 0x1234.
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  // Widens a negative value from the bytes read: a signed one-byte FE becomes -2. With all 8 bytes
  // present nothing is left to fill, and the shift would be too wide.
  if (!bytes.empty() && bytes.size() < 8 && IsSignedType(&type) && (bytes.back() & 0x80))
    value |= ~uint64_t{0} << (8 * bytes.size());
  leaf->Value = static_cast<int64_t>(value);
  constant.InitValues->push_back(leaf);
}

}  // namespace vel
