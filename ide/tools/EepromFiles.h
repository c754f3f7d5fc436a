// The EEPROM image's dump files: ".eed" in its current form (one line per input) and its legacy
// form (one line per row), and tab-delimited text. Every file is read and checked whole before
// the image changes; a malformed one is named with its line and field and changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ide/tools/EepromImage.h"

namespace vel::ide {

class IEepromPrompts;

// The largest file any of the readers takes.
inline constexpr std::size_t MaxEepromFileSize = 16 * 1024 * 1024;

// The file's lines (CR LF, LF or CR ended); false, after a warning, when it cannot be read, is
// empty or too large.
bool ReadEepromLines(const std::string& file, std::vector<std::string>& lines, IEepromPrompts& prompts);
// The warning for a malformed file: file name, line (as the caller counts it) and what is wrong.
std::string MalformedFileText(const std::string& file, std::string_view line, std::string_view what);
// Writes through a temporary file; false, after a warning naming the file, when that fails.
bool WriteEepromFile(const std::string& file, std::string_view text, IEepromPrompts& prompts);

// One ".eed" line: address, size, type byte with bit 7 for highlighted, then the bytes.
std::string FormatEedLine(const TEepromEditImage& image, const TEepromInput& input);
// The legacy form when the first field of the first line is "0x00", else the current form.
bool LoadEedFileDispatcher(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts);
bool LoadEedFile(TEepromEditImage& image, const std::vector<std::string>& lines, const std::string& file,
                 IEepromPrompts& prompts);
bool LoadLegacyEedFile(TEepromEditImage& image, const std::vector<std::string>& lines,
                       const std::string& file, IEepromPrompts& prompts);
bool LoadTxtFile(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts);

// Without inputs nothing is written and the image stays unsaved (after the information).
bool SaveToEedFile(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts);
bool SaveToTxtFile(TEepromEditImage& image, const std::string& file, IEepromPrompts& prompts);

// The bytes an ".eed" file loses: those no input covers that hold anything but the erased 0xFF.
struct TUncoveredBytes {
  int Count = 0;
  int First = -1;
};
TUncoveredBytes UncoveredBytes(const TEepromEditImage& image);

// Fields of a line: split at tabs and blanks, runs counting as one, leading ones skipped.
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace vel::ide
