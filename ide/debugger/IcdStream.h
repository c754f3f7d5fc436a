// The message stream of the in-circuit-debugger channel: little-endian numbers and texts of an
// int32 length and their bytes, no padding. Reads past the end give 0 or an empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel::icd {

class TIcdStream {
 public:
  void Clear() {
    FBytes.clear();
    FPosition = 0;
    FFault = false;
  }
  // Replaces the contents by the bytes, positioned at 0.
  void Assign(const uint8_t* bytes, std::size_t count);
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  std::size_t Remaining() const { return FPosition < FBytes.size() ? FBytes.size() - FPosition : 0; }

  void WriteInt32(int32_t value);
  void WriteInt16(int16_t value);
  void WriteByte(uint8_t value);
  void WriteText(const std::string& text);

  int32_t ReadInt32();
  uint16_t ReadUInt16();
  uint8_t ReadByte();
  // A length that is negative or beyond the bytes left gives an empty text and marks the
  // stream faulty.
  std::string ReadText();
  // A text or a count read so far did not fit what the stream holds.
  bool Faulty() const { return FFault; }
  void MarkFaulty() { FFault = true; }

 private:
  uint32_t ReadUnsigned(int width);

  std::vector<uint8_t> FBytes;
  std::size_t FPosition = 0;
  bool FFault = false;
};

}  // namespace vel::icd
