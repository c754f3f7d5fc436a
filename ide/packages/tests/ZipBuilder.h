// Zip archives made byte by byte (stored entries), so that a test can give an entry any name,
// type or declared size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vel::ide::testing {

struct TZipEntry {
  // Written as given, without any check, so "../x" is possible.
  std::string Name;
  std::string Data;
  uint32_t Mode = 0100644;   // Unix mode: 0120777 makes a link, 040755 a folder
  uint32_t DeclaredSize = 0;  // the size the headers give when non-zero
};

inline TZipEntry Entry(std::string name, std::string data, uint32_t mode = 0100644, uint32_t declaredSize = 0) {
  return {.Name = std::move(name), .Data = std::move(data), .Mode = mode, .DeclaredSize = declaredSize};
}

// The checksum that zip headers carry, taken a byte at a time through a table built on the first
// call. Empty data gives 0.
inline uint32_t Crc32(const std::string& data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFU;
  for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

// Each entry is written twice in one pass: a local header with the data into the archive, and a
// central header into a second string that is appended after the last entry.
inline std::string MakeZip(const std::vector<TZipEntry>& entries) {
  std::string zip, central;
  // Lowest byte first, as zip requires: 0x04034b50 in four bytes comes out as 50 4b 03 04.
  const auto put = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (const TZipEntry& e : entries) {
    // Taken before the local header is added, because the central header must point to where it
    // starts.
    const uint32_t offset = static_cast<uint32_t>(zip.size());
    const uint32_t crc = Crc32(e.Data);
    // A declared size goes into both size fields of both headers, while the data and its checksum
    // stay real. Zero means the true size.
    const uint32_t size = e.DeclaredSize ? e.DeclaredSize : static_cast<uint32_t>(e.Data.size());
    for (std::string* out : {&zip, &central}) {
      const bool local = out == &zip;
      put(*out, local ? 0x04034b50U : 0x02014b50U, 4);
      if (!local) put(*out, (3U << 8) | 20U, 2);  // made on Unix
      put(*out, 20, 2);                            // version needed
      put(*out, 0, 2);                             // flags
      put(*out, 0, 2);                             // stored
      put(*out, 0, 2);                             // time
      put(*out, 0x21, 2);                          // 1 Jan 1980
      put(*out, crc, 4);
      put(*out, size, 4);
      put(*out, size, 4);
      put(*out, static_cast<uint32_t>(e.Name.size()), 2);
      put(*out, 0, 2);  // extra
      if (!local) {
        put(*out, 0, 2);  // comment
        put(*out, 0, 2);  // disk
        put(*out, 0, 2);  // internal attributes
        // The Unix mode sits in the upper half: 0100644 is 0x81A4 and gives 0x81A40000.
        put(*out, e.Mode << 16, 4);
        put(*out, offset, 4);
      }
      *out += e.Name;
      if (local) *out += e.Data;
    }
  }
  // The central directory starts here. With no entries the archive is just the 22 bytes of the end
  // record.
  const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
  zip += central;
  put(zip, 0x06054b50U, 4);
  put(zip, 0, 2);
  put(zip, 0, 2);
  put(zip, static_cast<uint32_t>(entries.size()), 2);
  put(zip, static_cast<uint32_t>(entries.size()), 2);
  put(zip, static_cast<uint32_t>(central.size()), 4);
  put(zip, centralOffset, 4);
  put(zip, 0, 2);
  return zip;
}

}  // namespace vel::ide::testing
