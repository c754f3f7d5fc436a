// Small utilities for files, texts, numbers and colours that every IDE window uses. Texts are
// 8-bit strings; none of these functions keeps state.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel::ide {

// Last-write time of the file as a date-time value (days since 1899-12-30, fraction of a day),
// in UTC; 0 when the file cannot be read.
double GetFileLastWriteTime(std::string_view fileName);

// The low `digits` binary digits of value, in groups of four counted from the right:
// 0x12 with 8 digits gives "0001 0010"; 5 with 10 digits gives "00 0000 0101".
std::string IntToBinGrouped(uint64_t value, int digits);
// Decimal text padded with "0" in front to at least `width` characters (a sign counts).
std::string IntToStrZeroPad(int64_t number, int width);
std::string RemoveSpaces(std::string_view text);

// Adds to `out` the lines after the first line that contains `startText`, up to (without) the
// next line that contains `endText` or to the end.
void CopyLinesBetweenMarkers(const TStringList& lines, std::string_view startText, std::string_view endText,
                             TStringList& out);
// Adds to `out` the lines strictly between the first line equal to `startLine` and the first
// line equal to `endLine` (the list's own comparison); false when either is missing.
bool CopyLinesBetween(const TStringList& lines, std::string_view startLine, std::string_view endLine,
                      TStringList& out);

// An absolute folder path: it begins with "/" and no character after it is a control character
// or one of " * : < > ?.
bool IsValidFolderPath(std::string_view text);
// Drops every stretch from a "<" to the next ">"; a "<" with no ">" after it keeps the rest.
std::string StripTags(std::string_view text);
// ".jpg", ".jpeg", ".bmp", ".png" and ".gif", without regard to case.
bool IsImageFileExt(std::string_view extension);

// Colours are class-library colour values, 0x00BBGGRR.
void GetThemeColors(uint32_t& dark, uint32_t& light);
// "RRGGBB" in upper case: 0x0217ED gives "ED1702".
std::string ColorToHtmlHex(uint32_t colour);

struct EFileOpenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// False when one of the first 1000 bytes has its high bit set; an empty file is text.
// Raises EFileOpenError when the file cannot be opened.
bool IsAsciiTextFile(std::string_view fileName);

std::string GetProductTitle();
// "major.minor.release" from the version information embedded in a program file: the text
// "VS_VERSION_INFO:" followed by four decimal numbers separated by "."; empty when the file has
// none. A bare name is looked up along PATH.
std::string GetFileVersionText(std::string_view fileName);
// All four numbers of that version, "major.minor.release.build"; empty when the file has none.
std::string GetFileVersionString(std::string_view fileName);

// The file's path relative to the base folder, one item per folder and the file name last:
// "b/c.vrsc" below the base gives "b" and "c.vrsc".
TStringList SplitRelativePath(std::string_view fileName, std::string_view baseFolder);
// The file's path relative to the base folder is not empty.
bool HasRelativePath(std::string_view fileName, std::string_view baseFolder);

}  // namespace vel::ide
