/*
 * Helpers for file times, number and colour formatting, line and tag extraction, path checks and
 * program versions. Most stand alone; the longest chain reads a version: ReadFileVersion locates
 * the program through FindOnPath, scans it block by block for the marker and lets VersionNumbers
 * parse what follows. The two relative-path functions both build on ExtractRelativePath, with a
 * delimiter ensured at the end of the base folder.
 */
#include "ide/common/Utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double UnixEpochDays = 25569.0;  // 1970-01-01 as a date-time value
constexpr std::string_view VersionMarker = "VS_VERSION_INFO:";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

double GetFileLastWriteTime(std::string_view fileName) {
  struct stat info {};
  if (stat(ResolvePathCase(fileName).c_str(), &info) != 0) return 0;
  const double seconds =
      static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
  // Seconds become a fraction of a day: 43200 seconds after the epoch gives 25569.5.
  return UnixEpochDays + seconds / SecondsPerDay;
}

std::string IntToBinGrouped(uint64_t value, int digits) {
  std::string result;
  for (int i = digits - 1; i >= 0; --i) {
    // Shifting a 64-bit value by 64 or more is undefined, so positions from 64 up are written as
    // "0".
    result += (i < 64 && ((value >> i) & 1U) != 0) ? '1' : '0';
    // With 8 digits the one space follows bit 4; bit 0 is excluded so that no space trails.
    if (i > 0 && i % 4 == 0) result += ' ';
  }
  return result;
}

std::string IntToStrZeroPad(int64_t number, int width) {
  std::string text = std::to_string(number);
  // Compared as int, so a zero or negative width pads nothing instead of becoming a huge unsigned
  // length.
  if (static_cast<int>(text.size()) < width)
    text = Joined(std::string(static_cast<std::size_t>(width) - text.size(), '0'), text);
  return text;
}

std::string RemoveSpaces(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

void CopyLinesBetweenMarkers(const TStringList& lines, std::string_view startText, std::string_view endText,
                             TStringList& out) {
  int i = 0;
  while (i < lines.Count() && lines[i].find(startText) == std::string::npos) ++i;
  // Steps past the start line first, so an end text on that same line does not count. When no
  // start line was found, i is already Count() and nothing is added.
  for (++i; i < lines.Count() && lines[i].find(endText) == std::string::npos; ++i) out.Add(lines[i]);
}

bool CopyLinesBetween(const TStringList& lines, std::string_view startLine, std::string_view endLine,
                      TStringList& out) {
  const int start = lines.IndexOf(startLine);
  // Both searches begin at the top of the list. If endLine stands before startLine, nothing is
  // added and the result is still true.
  const int end = lines.IndexOf(endLine);
  if (start < 0 || end < 0) return false;
  for (int i = start + 1; i < end; ++i) out.Add(lines[i]);
  return true;
}

bool IsValidFolderPath(std::string_view text) {
  const std::string path = Trim(text);
  if (path.empty() || path[0] != '/') return false;
  for (std::size_t i = 1; i < path.size(); ++i) {
    // As unsigned, bytes above 127 are not negative and so do not pass for control characters.
    const auto c = static_cast<unsigned char>(path[i]);
    if (c < 32 || std::string_view("\"*:<>?").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  }
  return true;
}

std::string StripTags(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    // With no "<" left, close is npos too, so the one test below covers both a missing "<" and an
    // unclosed one. "a<b>c" adds "a", resumes after the ">" and then adds "c".
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) {
      result += text.substr(i);
      break;
    }
    result += text.substr(i, open - i);
    i = close + 1;
  }
  return result;
}

bool IsImageFileExt(std::string_view extension) {
  constexpr std::array<std::string_view, 5> images{".jpg", ".jpeg", ".bmp", ".png", ".gif"};
  for (std::string_view ext : images)
    if (SameText(ext, extension)) return true;
  return false;
}

void GetThemeColors(uint32_t& dark, uint32_t& light) {
  dark = 0x050DC1;
  light = 0x0217ED;
}

std::string ColorToHtmlHex(uint32_t colour) {
  // Each masked byte prints as exactly two digits, so six characters and the terminator fit. Red
  // is the lowest byte and comes first.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFFU, (colour >> 8) & 0xFFU,
                (colour >> 16) & 0xFFU);
  return text;
}

bool IsAsciiTextFile(std::string_view fileName) {
  std::ifstream in(ResolvePathCase(fileName), std::ios::binary);
  if (!in) throw EFileOpenError("Cannot open file \"" + std::string(fileName) + "\"");
  char c = 0;
  for (int i = 0; i < 1000 && in.get(c); ++i)
    if ((static_cast<unsigned char>(c) & 0x80U) != 0) return false;
  return true;
}

std::string GetProductTitle() {
  return "Velloran";
}

namespace {

std::string FindOnPath(std::string_view name) {
  // A name with a folder in it is taken as it stands, without a search.
  if (name.find('/') != std::string_view::npos) return std::string(name);
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string candidate = IncludeTrailingPathDelimiter(folders.substr(0, colon)) + std::string(name);
    if (FileExists(candidate)) return candidate;
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  // Not found: the bare name is returned, and opening it then looks in the current directory.
  return std::string(name);
}

// The first `kept` of the four numbers of "1.2.3.4", joined by "."; empty unless four decimal
// numbers stand there.
std::string VersionNumbers(std::string_view record, int kept) {
  std::string result;
  int numbers = 0;
  std::size_t i = 0;
  while (numbers < 4) {
    const std::size_t start = i;
    while (i < record.size() && IsDigit(record[i])) ++i;
    if (i == start) return "";
    if (numbers < kept) (result += (numbers > 0 ? "." : "")) += record.substr(start, i - start);
    ++numbers;
    // Demands a "." after each of the first three numbers and steps over it; whatever follows the
    // fourth is ignored.
    if (numbers < 4 && (i >= record.size() || record[i++] != '.')) return "";
  }
  return result;
}

// The version record of the program file, its first `kept` numbers.
std::string ReadFileVersion(std::string_view fileName, int kept) {
  std::ifstream in(ResolvePathCase(FindOnPath(fileName)), std::ios::binary);
  constexpr std::size_t Block = 1U << 20;
  constexpr std::size_t Keep = 64;  // a record cut by a block's end is read again with the next
  std::string window;
  std::vector<char> block(Block);
  // A file that did not open skips the loop, and the result is empty.
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(Block));
    // The last read usually comes up short and sets the fail state, but gcount() still counts its
    // bytes, so they are searched before the loop ends.
    window.append(block.data(), static_cast<std::size_t>(in.gcount()));
    // The marker's own text stands in every program that reads versions: skip what does not parse.
    for (std::size_t at = window.find(VersionMarker); at != std::string::npos;
         at = window.find(VersionMarker, at + 1)) {
      std::string version =
          VersionNumbers(std::string_view(window).substr(at + VersionMarker.size(), Keep), kept);
      if (!version.empty()) return version;
    }
    // Only the tail is carried over, so memory stays near one block however large the program is.
    if (window.size() > Keep) window.erase(0, window.size() - Keep);
  }
  return "";
}

}  // namespace

std::string GetFileVersionText(std::string_view fileName) {
  return ReadFileVersion(fileName, 3);
}

std::string GetFileVersionString(std::string_view fileName) {
  return ReadFileVersion(fileName, 4);
}

TStringList SplitRelativePath(std::string_view fileName, std::string_view baseFolder) {
  TStringList items;
  const std::string path = ExtractRelativePath(IncludeTrailingPathDelimiter(baseFolder), fileName);
  for (std::size_t start = 0; start < path.size();) {
    // Without a further slash the item runs to the end. For "b/c.vrsc" the items are "b" and
    // "c.vrsc", and start becomes 9, past the size of 8, which ends the loop. An empty path gives
    // an empty list.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    items.Add(path.substr(start, slash - start));
    start = slash + 1;
  }
  return items;
}

bool HasRelativePath(std::string_view fileName, std::string_view baseFolder) {
  return !ExtractRelativePath(IncludeTrailingPathDelimiter(baseFolder), fileName).empty();
}

}  // namespace vel::ide
