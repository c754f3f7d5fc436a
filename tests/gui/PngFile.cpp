/*
 * Writes 24-bit RGB pixels as a PNG without compressing them. WritePng packs the rows into one
 * buffer, Stored wraps that as a zlib stream, and Chunk frames each part with its length and CRC.
 */
#include "tests/gui/PngFile.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

uint32_t Crc(const std::string& bytes) {
  // Built on the first call and kept; entry n is the CRC-32 remainder of the single byte n, lowest
  // bit first.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFU;
  for (const char byte : bytes) c = table[(c ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

void Big32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Length, type and data, then the CRC of type and data.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string out;
  Big32(out, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  Big32(out, Crc(body));
  return out;
}

// A zlib stream of stored blocks.
std::string Stored(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  do {
    // A block's length field has 16 bits: 70000 bytes become blocks of 65535 and 4465, only the
    // second marked last. Empty input still gets one final block.
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    // The length's complement follows it, both low byte first, unlike the numbers from Big32.
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (const char byte : raw) {
    // Adler-32 covers the raw bytes, not the block headers; without the cast a signed char above
    // 0x7F would spoil the sum.
    a = (a + static_cast<uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  Big32(out, b << 16 | a);
  return out;
}

}  // namespace

bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned long>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return false;
  std::string header;
  Big32(header, static_cast<uint32_t>(width));
  Big32(header, static_cast<uint32_t>(height));
  // The explicit 5 keeps the zero bytes, which would otherwise end the literal.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    // Each row starts with its filter type, 0 for unfiltered bytes.
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = pixels[static_cast<std::size_t>(y) * width + x];
      raw += static_cast<char>((pixel >> 16) & 0xFF);
      raw += static_cast<char>((pixel >> 8) & 0xFF);
      raw += static_cast<char>(pixel & 0xFF);
    }
  }
  std::ofstream out(file, std::ios::binary);
  out << "\x89PNG\r\n\x1a\n" << Chunk("IHDR", header) << Chunk("IDAT", Stored(raw)) << Chunk("IEND", "");
  return static_cast<bool>(out);
}
