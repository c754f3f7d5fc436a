/*
 * Locates a device's programmed image and parses Intel HEX text into a map from address to byte.
 * ReadHexImage takes the text line by line, has RecordBytes decode and check each record, and adds
 * a data record's 16-bit offset to the upper address last set. Parsing stops at the end record or
 * the first malformed one.
 */
#include "standins/quarnex/TargetFlash.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::standin {

namespace {

// The record's bytes; empty when the line is no well-formed record.
std::vector<uint8_t> RecordBytes(std::string_view line) {
  std::vector<uint8_t> bytes;
  // The shortest record is 11 characters: the colon and five bytes for count, address, type and
  // checksum. A good length is odd, so line[i + 1] below stays in range.
  if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0) return {};
  int sum = 0;
  for (std::size_t i = 1; i < line.size(); i += 2) {
    const int high = HexDigit(line[i]);
    const int low = HexDigit(line[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    sum += bytes.back();
  }
  // In ":00000001FF" the count 0 fits the five bytes, and 0x01 + 0xFF = 0x100 has a zero low byte.
  if (bytes.size() != static_cast<std::size_t>(bytes[0]) + 5 || (sum & 0xFF) != 0) return {};
  return bytes;
}

}  // namespace

std::string TargetFlashFile(std::string_view device) {
  std::string name = UpperCase(device);
  if (name.starts_with("PIC")) name.erase(0, 3);
  if (name.starts_with("P")) name.erase(0, 1);
  std::string folder;
  if (const char* chosen = std::getenv("VEL_ICD_TARGET_FLASH"); chosen != nullptr && *chosen != 0) {
    folder = chosen;
  } else {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    folder = (runtime != nullptr && *runtime != 0 ? std::filesystem::path(runtime)
                                                  : std::filesystem::temp_directory_path()) /
             "quarnex-standin-target";
  }
  return (std::filesystem::path(folder) / ("P" + name + ".hex")).string();
}

// On failure image keeps the records read so far, so use it only when the result is true.
bool ReadHexImage(std::string_view text, std::map<int64_t, uint8_t>& image, std::string& error) {
  image.clear();
  int64_t upper = 0;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::vector<uint8_t> record = RecordBytes(line);
    if (record.empty()) {
      error = "line " + std::to_string(number) + " is no Intel HEX record";
      return false;
    }
    const int64_t offset = record[1] * 256 + record[2];
    switch (record[3]) {
      case 0:
        for (std::size_t i = 0; i < record[0]; ++i) image[upper + offset + static_cast<int64_t>(i)] = record[4 + i];
        break;
      case 1:
        return true;
      case 4:
        // Bytes 0x00 and 0xF0 give 0xF00000, which is added to later data offsets until another
        // such record.
        if (record[0] == 2) upper = static_cast<int64_t>(record[4] * 256 + record[5]) << 16;
        break;
      default:
        break;
    }
  }
  error = "the HEX file has no end record";
  return false;
}

}  // namespace vel::standin
