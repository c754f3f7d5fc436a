/*
 * Reads and writes dump files of an EEPROM image. A loader works in two passes: the lines from
 * ReadEepromLines are first parsed into a list that leaves the image alone, and only then is that
 * list written through PutBytes. A malformed field therefore returns false while the image still
 * holds its old data. An abort chosen by the user during a text load is different, since what was
 * gathered up to that point is still written. A load replaces FileFlags with the form just read,
 * while a save adds its own form, and only once the file has been written.
 */
#include "ide/tools/EepromFiles.h"

#include <sys/stat.h>

#include "ide/tools/EepromPrompts.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// Checks every character first, so the conversion below needs no error path; empty text is refused
// too. There is no length limit here: more than eight digits would shift the top ones out, so
// callers pass short fields.
std::optional<uint32_t> HexField(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
    return std::nullopt;
  uint32_t value = 0;
  // Each digit moves the value up four bits. OR with 0x20 turns 'A' to 'F' into lower case, so
  // "1F" gives 1, then 1 * 16 + 15 = 31.
  for (char c : text) value = value << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  return value;
}

// One parsed line of the current form.
struct TEedLine {
  // The widths match the line's fields: four hexadecimal digits fill 16 bits exactly and two fill
  // 8, so the casts in ParseEedLine lose nothing.
  uint16_t Address = 0, Size = 0;
  uint8_t Type = 0;
  std::vector<uint8_t> Data;
};

// Nothing, after the warning, for a malformed line.
std::optional<TEedLine> ParseEedLine(std::string_view text, int number, const std::string& file,
                                     IEepromPrompts& prompts) {
  const std::string line = IntToStr(number);
  // Warns and yields the empty result in one expression, so each check below can end the parse
  // with a single return.
  const auto fail = [&](std::string_view what) -> std::optional<TEedLine> {
    prompts.Warn(MalformedFileText(file, line, what));
    return std::nullopt;
  };
  if (TrimmedView(text).empty()) return fail("the line is blank");
  // Must come before the fields are cut out: substr throws when its start lies beyond the end of
  // the text. A line of exactly ten characters has no data and passes only with size 0.
  if (text.size() < 10) return fail("the line is shorter than its address, size and type");
  const std::optional<uint32_t> address = HexField(text.substr(0, 4));
  const std::optional<uint32_t> size = HexField(text.substr(4, 4));
  const std::optional<uint32_t> type = HexField(text.substr(8, 2));
  if (!address) return fail("the address '" + std::string(text.substr(0, 4)) + "' is not hexadecimal");
  if (!size) return fail("the size '" + std::string(text.substr(4, 4)) + "' is not hexadecimal");
  if (!type) return fail("the type '" + std::string(text.substr(8, 2)) + "' is not hexadecimal");
  // The data start at the eleventh character, after 4 + 4 + 2 digits. In "0010000281A1B2" the
  // address is 0x10, the size 2, the type byte 0x81, and the 2 * 2 = 4 data digits are "A1B2".
  const std::string data = StrExtract(text, 11, false, static_cast<int>(2 * *size));
  if (data.empty() && *size > 0) return fail("the data are shorter than its " + IntToStr(*size) + " bytes");
  std::optional<std::vector<uint8_t>> bytes = HexPairs(data);
  if (!bytes) return fail("the data '" + data + "' are not hexadecimal");
  return TEedLine{static_cast<uint16_t>(*address), static_cast<uint16_t>(*size), static_cast<uint8_t>(*type),
                  std::move(*bytes)};
}

// A byte field of a text or legacy file: one or two hexadecimal digits.
std::optional<uint8_t> ByteField(std::string_view field) {
  if (field.size() > 2) return std::nullopt;
  const std::optional<uint32_t> value = HexField(field);
  return value ? std::optional<uint8_t>(static_cast<uint8_t>(*value)) : std::nullopt;
}

// A byte waiting to be written. The text and legacy loaders collect these, so that a bad field
// further down can still drop them all.
struct TCellWrite {
  int Address = 0;
  uint8_t Value = 0;
};

// Writes in the order of the file. The bytes belong to no input, hence nullptr where LoadEedFile
// passes the input it has just added.
void Apply(TEepromEditImage& image, const std::vector<TCellWrite>& writes) {
  for (const TCellWrite& w : writes)
    image.PutBytes(w.Address, std::span<const uint8_t>(&w.Value, 1), nullptr);
}

}  // namespace

// The text promises unchanged data, so a caller may use it only before its first write to the
// image.
std::string MalformedFileText(const std::string& file, std::string_view line, std::string_view what) {
  return "File '" + ExtractFileName(file) + "' cannot be loaded: line " + std::string(line) + ": " +
         std::string(what) + ".\nThe EEPROM data were not changed.";
}

bool ReadEepromLines(const std::string& file, std::vector<std::string>& lines, IEepromPrompts& prompts) {
  const std::string name = ExtractFileName(file);
  struct stat status {};
  // Anything but a regular file, such as a folder, is refused here, before an attempt to read it.
  if (!StatPath(file, status) || !S_ISREG(status.st_mode)) {
    prompts.Warn("File '" + name + "' cannot be read.");
    return false;
  }
  // Checked on the reported size, so an oversized file is turned away without being read into
  // memory.
  if (static_cast<std::size_t>(status.st_size) > MaxEepromFileSize) {
    prompts.Warn("File '" + name + "' is too large for EEPROM data.\nThe EEPROM data were not changed.");
    return false;
  }
  std::string bytes;
  if (!ReadFileBytes(ResolvePathCase(file), bytes)) {
    prompts.Warn("File '" + name + "' cannot be read.");
    return false;
  }
  lines.clear();
  std::size_t start = 0;
  // A line end closes a line and does not open another: "A\r\n" gives one line, "A\r\n\r\n" gives
  // two, the second empty.
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    // CR LF is skipped as one end. When a lone CR is the last byte, compare sees just that one
    // character, finds no match, and the step is 1.
    start = end + (bytes.compare(end, 2, LineEnd) == 0 ? 2 : 1);
  }
  // Only a file of zero bytes gets here; a single line end already counts as one empty line.
  if (lines.empty()) {
    prompts.Warn("File '" + name + "' is empty.\nThe EEPROM data were not changed.");
    return false;
  }
  return true;
}

bool WriteEepromFile(const std::string& file, std::string_view text, IEepromPrompts& prompts) {
  if (WriteDocumentBytes(file, text)) return true;
  prompts.Warn("File '" + ExtractFileName(file) + "' cannot be written.\nThe EEPROM data were not saved.");
  return false;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    i = line.find_first_not_of("\t ", i);
    if (i == std::string_view::npos) break;
    // For the last field find_first_of returns npos, which min turns into the end of the line.
    const std::size_t end = std::min(line.find_first_of("\t ", i), line.size());
    fields.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

// Bit 7 of the type byte carries the highlight, which LoadEedFile splits off again with 0x80 and
// 0x7F. A highlighted input of type 1 is written as "81".
std::string FormatEedLine(const TEepromEditImage& image, const TEepromInput& input) {
  return IntToHex(input.Address, 4) + IntToHex(input.Size, 4) +
         HexByte(static_cast<uint8_t>(input.InputType | (input.Highlighted ? 0x80 : 0))) +
         image.CellTexts(input.Address, input.Size);
}

bool LoadEedFileDispatcher(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts) {
  std::vector<std::string> lines;
  if (!ReadEepromLines(file, lines, prompts)) return false;
  const std::vector<std::string> first = SplitFields(lines.front());
  // A blank first line has no fields, so front() must not be reached; such a file goes to
  // LoadEedFile, which reports the line as blank.
  if (!first.empty() && SameText(first.front(), "0x00"))
    return LoadLegacyEedFile(image, lines, file, prompts);
  return LoadEedFile(image, lines, file, prompts);
}

bool LoadEedFile(TEepromEditImage& image, const std::vector<std::string>& lines, const std::string& file,
                 IEepromPrompts& prompts) {
  // A file's last line may end like the others.
  const std::size_t count = lines.size() > 1 && lines.back().empty() ? lines.size() - 1 : lines.size();
  std::vector<TEedLine> parsed;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<TEedLine> line = ParseEedLine(lines[i], static_cast<int>(i + 1), file, prompts);
    if (!line) return false;
    parsed.push_back(std::move(*line));
  }
  // From here on the image changes, so every line must have been parsed by now.
  image.ClearInputs();
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const TEedLine& line = parsed[i];
    // The sum is computed as int and cannot wrap at 16 bits. An input may end exactly at the
    // image's size: 0xF0 + 0x10 fits 256 bytes, 0xF1 + 0x10 does not. Only the offending line is
    // skipped; the rest still load.
    if (line.Address + line.Size > image.Size()) {
      prompts.Warn("Input No." + IntToStr(static_cast<int64_t>(i + 1)) + " in file '" +
                   ExtractFileName(file) + "' goes out of grid boundaries. It will be ignored.");
      continue;
    }
    TEepromInput& input = image.AddInput(line.Address, line.Size, (line.Type & 0x80) != 0, line.Type & 0x7F);
    image.PutBytes(line.Address, line.Data, &input);
  }
  image.FileFlags = ffEed;
  return true;
}

bool LoadLegacyEedFile(TEepromEditImage& image, const std::vector<std::string>& lines,
                       const std::string& file, IEepromPrompts& prompts) {
  std::vector<TCellWrite> writes;
  // Lines beyond the image's last row are neither checked nor reported.
  for (std::size_t k = 0; k < lines.size() && static_cast<int>(k) < image.Rows(); ++k) {
    const std::vector<std::string> fields = SplitFields(lines[k]);
    // Starts at 1 because field 0 is the row's label. The label is not used for the address: the
    // line's position alone decides the row.
    for (std::size_t j = 1; j < fields.size() && j <= TEepromEditImage::RowLength; ++j) {
      const std::optional<uint8_t> value = ByteField(fields[j]);
      if (!value) {
        prompts.Warn(MalformedFileText(file, IntToStr(static_cast<int64_t>(k + 1)),
                                       "the byte '" + fields[j] + "' is not hexadecimal"));
        return false;
      }
      // Line index 2 and field 5 give 2 * 16 + 5 - 1 = 36, address 0x24.
      writes.push_back({static_cast<int>(k) * TEepromEditImage::RowLength + static_cast<int>(j) - 1, *value});
    }
  }
  Apply(image, writes);
  image.FileFlags = ffText;
  return true;
}

bool LoadTxtFile(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts) {
  std::vector<std::string> lines;
  if (!ReadEepromLines(file, lines, prompts)) return false;
  const std::string name = ExtractFileName(file);
  std::vector<TCellWrite> writes;
  bool aborted = false;
  for (std::size_t index = 0; index < lines.size() && !aborted; ++index) {
    const int i = static_cast<int>(index + 1);
    if (i > image.Rows()) {
      if (index + 1 == lines.size() && lines[index].empty()) break;  // the last line's own end
      prompts.Warn("Inputs following and including row " + IntToStr(i) + " in file '" + name +
                   "' go out of grid boundaries. These inputs will be ignored.");
      break;
    }
    // A blank line has no fields: it writes nothing but still takes up its row.
    const std::vector<std::string> fields = SplitFields(lines[index]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const int j = static_cast<int>(f + 1);
      if (j > TEepromEditImage::RowLength) {
        prompts.Warn("Row " + IntToStr(i) + " in file '" + name + "' has more than" + "16" +
                     " inputs. These inputs will be ignored.");
        break;
      }
      if (fields[f].size() != 2) {
        const IEepromPrompts::TAnswer answer = prompts.AskAbortIgnore(
            "Input at (row=" + IntToStr(i) + ";col=" + IntToStr(j) + ") in file '" + name +
            "' has more/less than two characters.\nIgnore this input and continue file loading or abort "
            "further "
            "file loading?");
        // An ignored field keeps its column, so the fields after it do not move left and its byte
        // is not written.
        if (answer == IEepromPrompts::aIgnore) continue;
        // An abort ends both loops, yet the writes collected so far are still applied below and
        // the load returns true. With an answer that is neither ignore nor abort, only the rest of
        // this row is dropped.
        aborted = answer == IEepromPrompts::aAbort;
        break;
      }
      const std::optional<uint8_t> value = ByteField(fields[f]);
      // The field has exactly two characters here, so this catches wrong digits only. Unlike an
      // abort, it discards the whole load.
      if (!value) {
        prompts.Warn(MalformedFileText(file, IntToStr(i), "the byte '" + fields[f] + "' is not hexadecimal"));
        return false;
      }
      writes.push_back({(i - 1) * TEepromEditImage::RowLength + j - 1, *value});
    }
  }
  Apply(image, writes);
  image.FileFlags = ffText;
  return true;
}

bool SaveToEedFile(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts) {
  if (image.Inputs().empty()) {
    prompts.Inform("Nothing to save.\nThere are no valid eed inputs.");
    return false;
  }
  std::string text;
  // Bytes outside the inputs do not reach the file; UncoveredBytes tells how many would be lost.
  for (const auto& input : image.Inputs()) text += FormatEedLine(image, *input) + std::string(LineEnd);
  if (!WriteEepromFile(file, text, prompts)) return false;
  image.FileFlags |= ffEed;
  return true;
}

bool SaveToTxtFile(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts) {
  std::string text;
  // Writes every byte, covered by an input or not, as two digits with tabs only between them,
  // which is the shape LoadTxtFile accepts without a question.
  for (int row = 0; row < image.Rows(); ++row) {
    for (int c = 0; c < TEepromEditImage::RowLength; ++c) {
      if (c > 0) text += '\t';
      text += HexByte(image.Byte(row * TEepromEditImage::RowLength + c));
    }
    text += LineEnd;
  }
  if (!WriteEepromFile(file, text, prompts)) return false;
  image.FileFlags |= ffText;
  return true;
}

TUncoveredBytes UncoveredBytes(const TEepromEditImage& image) {
  TUncoveredBytes result;
  for (int a = 0; a < image.Size(); ++a) {
    if (image.InputAt(a) != nullptr || image.Byte(a) == 0xFF) continue;
    // First is set only when the count leaves zero, so it stays the lowest address. Uncovered data
    // at 5 and 9 give Count 2 and First 5; with none, First stays -1.
    if (result.Count++ == 0) result.First = a;
  }
  return result;
}

}  // namespace vel::ide
