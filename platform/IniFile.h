// INI file held in memory: reads and writes back byte for byte what it read, section and key
// order kept; duplicate keys and sections are kept too, the first one wins on read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {

class TIniFile {
 public:
  TIniFile() = default;
  // Loads the file when it exists; a missing file gives an empty model.
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string fileName) { FFileName = std::move(fileName); }

  bool Load();  // false when the file exists but cannot be read
  void LoadFromText(std::string_view text);
  // The text as read, with the changes made since; new lines take the text's first line end
  // style (CR LF for an empty model).
  std::string SaveToText() const;
  // Writes atomically (temporary file, rename). False on failure; the old file is then untouched.
  bool UpdateFile() const;

  // Section names and keys compare without regard to case, trimmed of blanks; values are
  // trimmed. A line without "=" is a key with an empty value; comments start with ";".
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // Decimal or "$" hex (any integer text the number parser takes); fallback when not a number.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // "0" is false, any other integer true; also the words True/False, Yes/No (without regard
  // to case); fallback otherwise.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  // "." decimal separator.
  long double ReadFloat(std::string_view section, std::string_view key, long double fallback) const;

  // An existing key gets its line replaced in place; a new key follows the last non-blank line
  // of its section; a new section goes at the end, after a blank line. Line breaks in the value
  // become blanks.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
  void WriteFloat(std::string_view section, std::string_view key, long double value);

  void EraseSection(std::string_view section);                          // every section of that name
  void DeleteKey(std::string_view section, std::string_view key);       // with its duplicates
  void ReadSection(std::string_view section, TStringList& keys) const;  // key names in order, once each
  void ReadSections(TStringList& sections) const;                       // section names in order, once each
  void ReadSectionValues(std::string_view section, TStringList& lines) const;  // "key=value" lines
  struct TNumberedValue {
    int32_t Number = 0;
    std::string Value;
  };
  // The keys prefix + k (k in decimal, 0 <= k < the section's Count key) that the section holds,
  // in the order of k; a Count larger than the keys present costs nothing.
  std::vector<TNumberedValue> ReadNumberedValues(std::string_view section, std::string_view prefix) const;
  // The same for 0 <= k < end, whatever the section's Count.
  std::vector<TNumberedValue> ReadNumberedValues(std::string_view section, std::string_view prefix,
                                                 int64_t end) const;
  // The values of prefix + k for 0 <= k < end by position, up to the last key present. A key
  // missing before it reads as empty, yet a gap adds no more empty entries than there are keys:
  // a damaged number costs nothing.
  std::vector<std::string> ReadNumberedList(std::string_view section, std::string_view prefix, int64_t end) const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

 private:
  struct TLine {
    std::string Raw;      // the line as read, without its line end
    std::string LineEnd;  // "\r\n", "\n", "\r" or empty for a last line without one
    std::string Key;      // trimmed; empty for blank lines and comments
    std::string Value;    // trimmed text after the first "="
    bool IsEntry = false;
  };
  struct TSection {
    std::string Name;  // trimmed text between the brackets
    TLine Header;
    std::vector<TLine> Lines;
  };
  TSection* FindSection(std::string_view name);
  const TSection* FindSection(std::string_view name) const;
  const TLine* FindKey(const TSection& s, std::string_view key) const;
  // The entry lines of a section that are the first of their key, in order.
  static std::vector<const TLine*> FirstEntries(const TSection& s);
  TLine MakeLine(std::string raw) const;
  TLine* LastLine();

  std::string FFileName;
  std::vector<TLine> FPreamble;  // lines before the first section
  std::vector<TSection> FSections;
  std::string FLineEnd = "\r\n";  // the first line end found in the text, used for new lines
};

}  // namespace vel
