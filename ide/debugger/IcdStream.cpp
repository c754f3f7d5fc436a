/*
 * Packs and unpacks message fields in a byte vector, low byte first whatever the host's order.
 * Writes append at the end; reads move FPosition forward, so fields must be read in the order they
 * were written. Running out of bytes yields zeros or an empty text without a fault, while a bad
 * text length sets FFault, which later reads leave set.
 */
#include "ide/debugger/IcdStream.h"

namespace vel::icd {

void TIcdStream::Assign(const uint8_t* bytes, std::size_t count) {
  FBytes.assign(bytes, bytes + count);
  FPosition = 0;
  FFault = false;
}

void TIcdStream::WriteInt32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) FBytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void TIcdStream::WriteInt16(int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  FBytes.push_back(static_cast<uint8_t>(bits));
  FBytes.push_back(static_cast<uint8_t>(bits >> 8));
}

void TIcdStream::WriteByte(uint8_t value) {
  FBytes.push_back(value);
}

void TIcdStream::WriteText(const std::string& text) {
  WriteInt32(static_cast<int32_t>(text.size()));
  FBytes.insert(FBytes.end(), text.begin(), text.end());
}

uint32_t TIcdStream::ReadUnsigned(int width) {
  if (Remaining() < static_cast<std::size_t>(width)) {
    // A field cut short uses up the rest, so the reads after it give 0 too instead of picking up
    // stray bytes.
    FPosition = FBytes.size();
    return 0;
  }
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(FBytes[FPosition++]) << (8 * i);
  return value;
}

int32_t TIcdStream::ReadInt32() {
  return static_cast<int32_t>(ReadUnsigned(4));
}

uint16_t TIcdStream::ReadUInt16() {
  return static_cast<uint16_t>(ReadUnsigned(2));
}

uint8_t TIcdStream::ReadByte() {
  return static_cast<uint8_t>(ReadUnsigned(1));
}

std::string TIcdStream::ReadText() {
  if (Remaining() < 4) {
    FPosition = FBytes.size();
    return {};
  }
  const int32_t length = ReadInt32();
  // Negative is tested first, since the cast would turn -1 into a huge size.
  if (length < 0 || static_cast<std::size_t>(length) > Remaining()) {
    FFault = true;
    return {};
  }
  std::string text(FBytes.begin() + static_cast<std::ptrdiff_t>(FPosition),
                   FBytes.begin() + static_cast<std::ptrdiff_t>(FPosition) + length);
  FPosition += static_cast<std::size_t>(length);
  return text;
}

}  // namespace vel::icd
