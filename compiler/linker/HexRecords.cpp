/*
 * Builds, parses and rearranges Intel HEX lines. Record formats data and extended address lines,
 * and RecordBytes turns a line back into bytes for both readers. THexWriter buffers bytes until a
 * record is full or a 64 KB block ends; the upper address last written lives in a variable of its
 * creator, so writers given the same variable continue from each other. ConvertToLongHex instead
 * loads the data into one flat image and cuts it anew.
 */
#include "compiler/linker/HexRecords.h"

#include <algorithm>
#include <string_view>

namespace vel {

namespace {

std::string Record(uint8_t type, uint16_t address, std::span<const uint8_t> bytes) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  // The fill character leaves the colon in place; the digits overwrite the rest.
  std::string line(11 + 2 * bytes.size(), ':');
  char* out = line.data() + 1;
  uint8_t sum = 0;
  const auto put = [&](uint8_t byte) {
    *out++ = Digits[byte >> 4];
    *out++ = Digits[byte & 0xF];
    sum = static_cast<uint8_t>(sum + byte);
  };
  put(static_cast<uint8_t>(bytes.size()));
  put(static_cast<uint8_t>(address >> 8));
  put(static_cast<uint8_t>(address & 0xFF));
  put(type);
  for (uint8_t byte : bytes) put(byte);
  // The argument is computed before put changes the sum, so all bytes together add up to 0 modulo
  // 256: 02 00 00 04 00 01 gives 7, hence the checksum F9.
  put(static_cast<uint8_t>(-sum));
  return line;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a record after its colon; empty for a malformed line.
std::vector<uint8_t> RecordBytes(const std::string& line) {
  std::vector<uint8_t> bytes;
  // A colon and five bytes make 11 characters, and whole bytes keep the length odd.
  if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0) return bytes;
  for (std::size_t i = 1; i + 1 < line.size(); i += 2) {
    const int high = HexValue(line[i]);
    const int low = HexValue(line[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

}  // namespace

std::optional<THexRecord> ParseHexRecord(const std::string& line) {
  const std::vector<uint8_t> bytes = RecordBytes(line);
  // The five bytes beyond the data are the count, two address bytes, the type and the checksum.
  if (bytes.size() < 5 || bytes.size() != std::size_t{bytes[0]} + 5) return std::nullopt;
  uint8_t sum = 0;
  for (uint8_t byte : bytes) sum = static_cast<uint8_t>(sum + byte);
  if (sum != 0) return std::nullopt;
  return THexRecord{.Type = bytes[3],
                    .Address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]),
                    .Data = std::vector<uint8_t>(bytes.begin() + 4, bytes.end() - 1)};
}

std::string HexDataRecord(uint32_t address, std::span<const uint8_t> bytes) {
  return Record(0, static_cast<uint16_t>(address & 0xFFFF), bytes);
}

std::string HexExtendedAddressRecord(uint32_t upper) {
  const std::array<uint8_t, 2> data{static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper & 0xFF)};
  return Record(4, 0, data);
}

void THexWriter::SelectUpper(uint32_t address) {
  const auto upper = static_cast<int32_t>(address >> 16);
  if (upper == FUpper) return;
  FUpper = upper;
  FLines.Add(HexExtendedAddressRecord(static_cast<uint32_t>(upper)));
}

void THexWriter::Begin(uint32_t address) {
  // Buffered bytes go out first: an address record written ahead of them would move them into the
  // new block.
  Flush();
  FNext = address;
  SelectUpper(address);
}

// Takes at once the bytes up to the end of the record or of the 64 KB block.
void THexWriter::Put(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    if (FCount == 0) {
      FLineStart = FNext;
      SelectUpper(FLineStart);
    }
    // With an empty buffer at 0xFFFA the record takes only 6 bytes; the next one starts at 0x10000
    // behind a new address record.
    const std::size_t room = std::min<std::size_t>(16 - FCount, 0x10000 - (FNext & 0xFFFF));
    const std::size_t taken = std::min(room, bytes.size());
    for (std::size_t k = 0; k < taken; ++k) FBuffer[FCount++] = bytes[k];
    FNext += static_cast<uint32_t>(taken);
    bytes = bytes.subspan(taken);
    if (FCount == 16 || (FNext & 0xFFFF) == 0) Flush();
  }
}

void THexWriter::Flush() {
  if (FCount == 0) return;
  FLines.Add(HexDataRecord(FLineStart, std::span<const uint8_t>(FBuffer.data(), FCount)));
  FCount = 0;
}

TStringList ConvertToLongHex(const TStringList& lines, bool wordErased) {
  std::vector<uint8_t> image;
  std::vector<bool> written;
  uint32_t upper = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::vector<uint8_t> bytes = RecordBytes(lines[i]);
    if (bytes.size() < 5) continue;
    const std::size_t count = bytes[0];
    if (bytes.size() < count + 5) continue;
    // The upper half stays in force for the data records up to the next type 4 record.
    if (bytes[3] == 4 && count == 2) upper = static_cast<uint32_t>(bytes[4] << 8 | bytes[5]);
    if (bytes[3] != 0) continue;
    const std::size_t address = std::size_t{upper} << 16 | static_cast<std::size_t>(bytes[1] << 8 | bytes[2]);
    if (image.size() < address + count) image.resize(address + count, 0);
    for (std::size_t k = 0; k < count; ++k) {
      image[address + k] = bytes[4 + k];
      if (written.size() < image.size()) written.resize(image.size(), false);
      // Tells a stored zero from a gap; where records overlap, the later one wins.
      written[address + k] = true;
    }
  }
  const auto erased = [&](std::size_t address) -> uint8_t {
    return wordErased && (address & 1) ? 0x3F : 0xFF;
  };
  TStringList result;
  // Block 0 is the starting state, so the first address record appears only when the image reaches
  // 0x10000.
  int32_t current = 0;
  for (std::size_t start = 0; start < image.size(); start += 16) {
    std::array<uint8_t, 16> data{};
    for (std::size_t k = 0; k < 16; ++k) {
      const std::size_t a = start + k;
      // The last record is filled up too: an 18-byte image gives two records, the second ending in
      // 14 erased bytes.
      data[k] = a < image.size() && written[a] ? image[a] : erased(a);
    }
    const auto recordUpper = static_cast<int32_t>(start >> 16);
    if (recordUpper != current) {
      result.Add(HexExtendedAddressRecord(static_cast<uint32_t>(recordUpper)));
      current = recordUpper;
    }
    result.Add(HexDataRecord(static_cast<uint32_t>(start), data));
  }
  return result;
}

}  // namespace vel
