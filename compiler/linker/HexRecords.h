// Intel HEX records: data, extended linear address and end records, cut and addressed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vel {

// ":" count, 16-bit address, type 00, data, checksum; upper-case digits.
std::string HexDataRecord(uint32_t address, std::span<const uint8_t> bytes);
// ":02000004" and the upper 16 bits of the address, checksum.
std::string HexExtendedAddressRecord(uint32_t upper);
inline constexpr const char* HexEndRecord = ":00000001FF";

// One record read back: its type, 16-bit address and data.
struct THexRecord {
  uint8_t Type = 0;
  uint16_t Address = 0;
  std::vector<uint8_t> Data;
};
// The record of a line, when it is well formed: hexadecimal digits after the colon, the count
// matching the data and a valid checksum.
std::optional<THexRecord> ParseHexRecord(const std::string& line);

// Writes runs of bytes as data records of up to 16 bytes counted from each run's start. A record
// never crosses a 64 KB boundary; an extended linear address record precedes the first record
// whose upper address differs from the last one written.
class THexWriter {
 public:
  THexWriter(TStringList& lines, int32_t& upperAddress) : FLines(lines), FUpper(upperAddress) {}
  ~THexWriter() { Flush(); }
  THexWriter(const THexWriter&) = delete;
  THexWriter& operator=(const THexWriter&) = delete;

  void Begin(uint32_t address);
  void Put(std::span<const uint8_t> bytes);
  void Flush();

 private:
  void SelectUpper(uint32_t address);

  TStringList& FLines;
  int32_t& FUpper;
  uint32_t FNext = 0;
  uint32_t FLineStart = 0;
  std::array<uint8_t, 16> FBuffer{};  // the bytes of the record being filled
  std::size_t FCount = 0;
};

// The image the records describe rewritten without gaps from address 0 in 16-byte records,
// the gaps holding the erased value (PIC16 families: the word 0x3FFF).
TStringList ConvertToLongHex(const TStringList& lines, bool wordErased);

}  // namespace vel
