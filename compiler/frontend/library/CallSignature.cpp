/*
 * Describes a routine's result and parameters as a byte string and cuts such a string into code
 * records. CallSignature gives two bytes, void and the data space, even when no function type is
 * found. SignatureRecords takes any bytes and returns no record for an empty input.
 */
#include "compiler/frontend/library/CallSignature.h"

#include <algorithm>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

uint8_t TypeCode(TSymbolTypeKind kind) {
  return static_cast<uint8_t>(TypeIndexOf(kind));
}

}  // namespace

std::vector<uint8_t> CallSignature(TSymbol* routine) {
  TSymbol* function = FindFunctionType(routine);
  const TSymbol* result = function ? function->TypeLink : nullptr;
  std::vector<uint8_t> bytes{TypeCode(result ? result->TypeKind : TSymbolTypeKind::_tkVoid)};
  const TFuncContent* part = function ? function->FuncPart.get() : nullptr;
  if (part)
    for (const TSymbol* p : *part->Params) {
      uint8_t code = TypeCode(p->TypeKind);
      // The two marks add up: type code 5 in working-register space and by reference becomes 155.
      // A sum past 255 wraps.
      if (p->MemorySpace == TMemorySpace::_msRx) code = static_cast<uint8_t>(code + 100);
      if (p->ByReference) code = static_cast<uint8_t>(code + 50);
      bytes.push_back(code);
    }
  bytes.push_back(static_cast<uint8_t>(part ? part->ParamSpace() : TMemorySpace::_msData));
  return bytes;
}

std::vector<TCodeStruct> SignatureRecords(std::span<const uint8_t> bytes) {
  std::vector<TCodeStruct> records;
  // 20 bytes give two records, of 18 and 2 bytes; Assign fills the rest of the second with zeros.
  for (std::size_t first = 0; first < bytes.size(); first += TCodeStruct::PayloadSize) {
    TCodeStruct record;
    const std::size_t count = std::min(TCodeStruct::PayloadSize, bytes.size() - first);
    record.Assign(bytes.subspan(first, count));
    record.RecordKind = TCodeRecordKind::_crSignature;
    records.push_back(record);
  }
  return records;
}

}  // namespace vel
