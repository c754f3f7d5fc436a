/*
 * Turns the EEPROM image into Intel HEX text and places the records of such a file back into it; a
 * THexLayout says where EEPROM address 0 lies in the file and how far the bytes are spread.
 * Loading has two stages: ReadRecords checks the lines up to the end record, and only then does
 * LoadIntelHexFile touch the image, so a malformed file leaves it as it was. Writing and loading
 * must use the same layout, or the bytes land at other addresses. ReadEepromRange takes a device's
 * address bounds from its XML definition.
 */
#include "ide/tools/EepromHex.h"

#include <charconv>
#include <optional>
#include <vector>

#include "ide/tools/EepromFiles.h"
#include "ide/tools/EepromPrompts.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

namespace {

// One checked record; Data is the payload alone, without count, address, type and checksum.
struct TRecord {
  int Type = 0;
  uint32_t Address = 0;
  std::vector<uint8_t> Data;
};

// The checksum is the two's complement of the byte sum, so the bytes of a record add up to 0
// modulo 256. For high = 0x00F0 the sum is 02 + 04 + 00 + F0 = F6, and the record ends in 0A.
std::string ExtendedRecord(uint32_t high) {
  const auto sum = static_cast<uint8_t>(0x02 + 0x04 + (high >> 8) + (high & 0xFF));
  return ":02000004" + IntToHex(high, 4) + HexByte(static_cast<uint8_t>(-sum)) + "\r\n";
}

// Prompts that say nothing: the reader while not interactive.
class TSilentPrompts final : public IEepromPrompts {
 public:
  void Warn(std::string_view) override {}
  void Inform(std::string_view) override {}
  TAnswer AskYesNo(std::string_view) override { return aNo; }
  TAnswer AskYesNoCancel(std::string_view) override { return aCancel; }
  TAnswer AskAbortIgnore(std::string_view) override { return aClosed; }
};

// The records up to the end record; nothing, after the warning, when a line is malformed.
std::optional<std::vector<TRecord>> ReadRecords(const std::vector<std::string>& lines,
                                                const std::string& file, IEepromPrompts& prompts) {
  const std::string name = ExtractFileName(file);
  std::vector<TRecord> records;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string index = IntToStr(static_cast<int64_t>(i));
    const auto fail = [&](std::string_view what) -> std::optional<std::vector<TRecord>> {
      prompts.Warn("Invalid record at line " + index + " in file '" + name + "': " + std::string(what) +
                   ".\nNo data will be loaded.");
      return std::nullopt;
    };
    const std::string_view line = TrimmedView(lines[i]);
    if (line.empty()) return fail("the line is blank");
    if (line.front() != ':') return fail("the line does not begin with ':'");
    const std::optional<std::vector<uint8_t>> bytes = HexPairs(line.substr(1));
    if (!bytes)
      return fail("the line holds characters that are not hexadecimal digits, or an odd number of them");
    // Count, two address bytes, type and checksum are the least a record holds; the indexing below
    // relies on these five.
    if (bytes->size() < 5) return fail("the record is too short");
    if (bytes->front() + 5U != bytes->size()) return fail("the byte count does not match the data");
    uint8_t sum = 0;
    // The stored checksum is part of the sum, so an intact record gives exactly 0.
    for (uint8_t b : *bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0) {
      prompts.Warn("CRC check failed. Invalid CRC at line " + index + " in file '" + name + "'.\n" +
                   "No data will be loaded.");
      return std::nullopt;
    }
    TRecord record{.Type = (*bytes)[3],
                   .Address = static_cast<uint32_t>((*bytes)[1] << 8 | (*bytes)[2]),
                   .Data = std::vector<uint8_t>(bytes->begin() + 4, bytes->end() - 1)};
    // LoadIntelHexFile reads both bytes of this record without a size check of its own.
    if (record.Type == 4 && record.Data.size() != 2) return fail("the extended address is not two bytes");
    // The end record is not kept, and lines after it are not looked at.
    if (record.Type == 1) return records;
    records.push_back(std::move(record));
  }
  prompts.Warn("File '" + name + "' has no end record.\nNo data will be loaded.");
  return std::nullopt;
}

}  // namespace

// "P16F1827" ends in "1827" and passes; "P16F877A" ends in "877A" and does not.
bool HasNumericSuffix(std::string_view device) {
  int32_t value = 0;
  return device.size() >= 5 && TryStrToInt(device.substr(device.size() - 4), value);
}

THexLayout EepromHexLayout(std::string_view device, int64_t minAddr) {
  THexLayout layout{.Base = static_cast<uint32_t>(minAddr), .Spread = 1};
  const std::string upper = UpperCase(device);
  if (upper.starts_with("P16") || upper.starts_with("P12")) {
    layout.Spread = 2;
    // The suffix picks between two bases within the same family: with minAddr 0, "P16F1827" gets
    // 0x1E000 and "P16F877A" gets 0x4200.
    layout.Base += HasNumericSuffix(device) ? 0x1E000 : 0x4200;
  } else if (upper.starts_with("P18")) {
    layout.Base += 0xF00000;
  } else if (upper.starts_with("P30") || upper.starts_with("P24") || upper.starts_with("P33")) {
    layout.Spread = 4;
    // Each address step is two HEX bytes here, so a minAddr of 0x7FF000 becomes 0xFFE000.
    layout.Base *= 2;
  }
  return layout;
}

std::string FormatIntelHex(const TEepromEditImage& image, const THexLayout& layout) {
  uint32_t high = layout.Base >> 16, address = layout.Base & 0xFFFF;
  std::string text = ExtendedRecord(high);
  // HEX bytes of one EEPROM byte: the byte and its zeros.
  const auto hexBytes = [&](int a) -> std::vector<uint8_t> {
    const uint8_t b = image.Byte(a);
    if (layout.Spread == 2) return {b, 0};
    // Two EEPROM bytes b0 and b1 become b0 b1 00 00: the odd one brings the zeros of the double
    // word.
    if (layout.Spread == 4) return a % 2 == 1 ? std::vector<uint8_t>{b, 0, 0} : std::vector<uint8_t>{b};
    return {b};
  };
  std::vector<uint8_t> data;
  // Writes the collected bytes as one data record and moves on by 16 HEX bytes. Only the low 16
  // bits of the address fit in a record, so a carry out of them goes into a new extended address
  // record.
  const auto close = [&] {
    auto sum = static_cast<uint8_t>(data.size() + (address >> 8) + (address & 0xFF));
    text += ":" + HexByte(static_cast<uint8_t>(data.size())) + IntToHex(address, 4) + "00";
    for (uint8_t b : data) {
      text += HexByte(b);
      sum = static_cast<uint8_t>(sum + b);
    }
    text += HexByte(static_cast<uint8_t>(-sum)) + "\r\n";
    data.clear();
    address += 0x10;
    if (address < 0x10000) return;
    address -= 0x10000;
    text += ExtendedRecord(++high);
  };
  for (int a = 0; a < image.Size(); ++a) {
    for (uint8_t b : hexBytes(a)) data.push_back(b);
    // The pieces of 1, 2 or 1 + 3 bytes always meet 16 exactly. As the image sizes are multiples
    // of 16, no bytes remain after the loop.
    if (data.size() == 16) close();
  }
  return text + ":00000001FF\r\n";
}

THexLoad LoadIntelHexFile(TEepromEditImage& image, const std::string& file, const THexLayout& layout,
                          bool interactive, IEepromPrompts& prompts) {
  if (!FileExists(file)) return THexLoad::Missing;
  TSilentPrompts silent;
  IEepromPrompts& shown = interactive ? prompts : static_cast<IEepromPrompts&>(silent);
  std::vector<std::string> lines;
  if (!ReadEepromLines(file, lines, shown)) return THexLoad::Refused;
  const std::optional<std::vector<TRecord>> records = ReadRecords(lines, file, shown);
  if (!records) return THexLoad::Refused;
  // From here on the file is known to be well formed. Only the inputs are cleared; bytes that no
  // record covers keep their values.
  image.ClearInputs();
  std::optional<int64_t> extended;
  bool beyondSaid = false;
  const int64_t half = layout.Spread == 1 ? 1 : 2;
  for (const TRecord& record : *records) {
    if (record.Type == 4) extended = static_cast<int64_t>(record.Data[0] << 8 | record.Data[1]) << 16;
    if (record.Type != 0) continue;
    // Until an extended address record comes, record addresses count from the layout's base, so
    // address 0x0010 gives offset 0x10. After one with 00F0, the same address means 0xF00010.
    const int64_t offset = record.Address + extended.value_or(layout.Base) - layout.Base;
    const int64_t a = offset / half;
    // The sign is tested on the offset, because division rounds toward zero: offset -1 halved
    // would pass as EEPROM address 0.
    if (offset < 0) {
      shown.Warn("Intel HEX file was not generated for this MCU.");
      break;
    }
    if (a >= image.Size()) {
      // Said once per file, however many records lie past the end.
      if (!beyondSaid)
        shown.Warn("There are inputs  in file '" + ExtractFileName(file) +
                   "' which exceed eeprom space size.\n" + "These inputs will be ignored.");
      beyondSaid = true;
      continue;
    }
    // The EEPROM's own bytes: every other byte of a word, two of every four of a double word.
    std::vector<uint8_t> bytes;
    for (std::size_t k = 0; k < record.Data.size(); ++k) {
      // The position within a word counts from the base, not from the record's start, so a record
      // may begin inside a word.
      const int64_t at = offset + static_cast<int64_t>(k);
      if (layout.Spread == 1 || (layout.Spread == 2 && at % 2 == 0) || (layout.Spread == 4 && at % 4 < 2))
        bytes.push_back(record.Data[k]);
    }
    image.PutBytes(static_cast<int>(a), bytes, nullptr);
  }
  // Must come after the last PutBytes, which resets the flags to unsaved.
  image.FileFlags = ffHex;
  return THexLoad::Loaded;
}

namespace {

// The prefix is cut off by hand because std::from_chars does not accept one. Trailing characters,
// an empty text or a value beyond 64 bits give nothing.
std::optional<int64_t> ReadAddress(std::string_view text) {
  text = TrimmedView(text);
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  } else if (text.starts_with("$")) {
    text.remove_prefix(1);
    base = 16;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::pair<int64_t, int64_t>> ReadEepromRange(const std::string& definition) {
  pugi::xml_document document;
  if (!LoadXmlFile(definition, document)) return std::nullopt;
  const pugi::xml_node eeprom = document.document_element().child("EEPROM");
  // A missing element needs no check of its own: pugixml yields an empty text for it, which
  // ReadAddress rejects.
  const std::optional<int64_t> first = ReadAddress(eeprom.child("MIN_ADDR").text().as_string());
  const std::optional<int64_t> last = ReadAddress(eeprom.child("MAX_ADDR").text().as_string());
  if (!first || !last) return std::nullopt;
  return std::pair{*first, *last};
}

}  // namespace vel::ide
