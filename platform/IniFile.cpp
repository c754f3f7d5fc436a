/*
 * Holds an INI text in memory as lines, those before the first header in FPreamble and the rest
 * under their section, and reads and edits entries there. A line keeps its raw text and line end
 * beside the parsed key and value, so SaveToText gives back untouched lines byte for byte.
 * Look-ups go through FindSection and FindKey, which ignore case and take the first match, and the
 * typed readers and writers build on ReadString and WriteString. Edits reach the disk when
 * UpdateFile is called.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <unordered_set>

#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlankLine(std::string_view raw) {
  return Trim(raw).empty();
}

// A line break inside a key or value would split the entry: it becomes a blank.
std::string OneLine(std::string_view s) {
  std::string r(s);
  std::replace(r.begin(), r.end(), '\r', ' ');
  std::replace(r.begin(), r.end(), '\n', ' ');
  return r;
}

// The section name of a header line ("[name]"), or false when the line is no header.
bool HeaderName(std::string_view raw, std::string& name) {
  // The byte order mark would otherwise hide a "[" at the start of the text.
  std::string t = Trim(raw.substr(0, 3) == ByteOrderMark ? raw.substr(3) : raw);
  if (t.empty() || t[0] != '[') return false;
  // The last "]" closes the name, so "[a]b]" is named "a]b", and text behind it is ignored.
  const std::size_t close = t.rfind(']');
  if (close == std::string::npos) return false;
  name = Trim(std::string_view(t).substr(1, close - 1));
  return true;
}

}  // namespace

// The result of Load is dropped: an unreadable file leaves an empty object, just as a missing one
// does.
TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
  Load();
}

// Parses a line for its key and value but does not recognise headers; callers clear the entry
// fields of those. FLineEnd must be set before, as new lines take it.
TIniFile::TLine TIniFile::MakeLine(std::string raw) const {
  TLine line;
  std::string_view body(raw);
  if (body.substr(0, 3) == ByteOrderMark) body.remove_prefix(3);
  const std::string t = Trim(body);
  if (!t.empty() && t[0] != ';') {
    // The first "=" splits, so "a=b=c" is key "a" with value "b=c". Without one the whole line is
    // a key with an empty value.
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) {
      line.Key = t;
    } else {
      line.Key = Trim(std::string_view(t).substr(0, eq));
      line.Value = Trim(std::string_view(t).substr(eq + 1));
    }
    // A line such as "=x" has no key: it stays in the text but look-ups pass over it.
    line.IsEntry = !line.Key.empty();
    if (!line.IsEntry) line.Value.clear();
  }
  line.Raw = std::move(raw);
  line.LineEnd = FLineEnd;
  return line;
}

bool TIniFile::Load() {
  if (FFileName.empty()) {
    LoadFromText({});
    return true;
  }
  const std::string path = ResolvePathCase(FFileName);
  if (!FileExists(path)) {
    LoadFromText({});
    // A missing file counts as loaded and empty; a folder at that path is a failure.
    return !DirectoryExists(path);
  }
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    LoadFromText({});
    return false;
  }
  LoadFromText(bytes);
  return true;
}

void TIniFile::LoadFromText(std::string_view text) {
  FPreamble.clear();
  FSections.clear();
  // Used when the text has no line break at all; otherwise the first break sets the style for
  // lines added later.
  std::string_view lineEnd = "\r\n";
  const std::size_t firstBreak = text.find_first_of("\r\n");
  if (firstBreak != std::string_view::npos) {
    if (text[firstBreak] == '\n') {
      lineEnd = "\n";
    } else {
      lineEnd = firstBreak + 1 < text.size() && text[firstBreak + 1] == '\n' ? "\r\n" : "\r";
    }
  }
  // Built apart and moved in: GCC 12 sees a false overlap in assigning literals of other lengths.
  FLineEnd = std::string(lineEnd);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    const std::size_t end = i;
    // Takes "\r\n" as one break and a lone "\r" or "\n" as one too. A last line without a break
    // gets an empty LineEnd.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    TLine line = MakeLine(std::string(text.substr(start, end - start)));
    line.LineEnd = std::string(text.substr(end, i - end));
    std::string name;
    if (HeaderName(line.Raw, name)) {
      // MakeLine takes "[a=b]" for an entry with key "[a", so the fields are cleared to keep
      // headers out of key look-ups.
      line.IsEntry = false;
      line.Key.clear();
      line.Value.clear();
      FSections.push_back(TSection{.Name = std::move(name), .Header = std::move(line), .Lines = {}});
    } else if (FSections.empty()) {
      FPreamble.push_back(std::move(line));
    } else {
      FSections.back().Lines.push_back(std::move(line));
    }
  }
}

std::string TIniFile::SaveToText() const {
  // Gathered first, so that the loop below can tell whether another line follows.
  std::vector<const TLine*> lines;
  for (const TLine& l : FPreamble) lines.push_back(&l);
  for (const TSection& s : FSections) {
    lines.push_back(&s.Header);
    for (const TLine& l : s.Lines) lines.push_back(&l);
  }
  std::string r;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    r += lines[i]->Raw;
    // A line that lost its place as the last one needs a line end.
    r += lines[i]->LineEnd.empty() && i + 1 < lines.size() ? FLineEnd : lines[i]->LineEnd;
  }
  return r;
}

bool TIniFile::UpdateFile() const {
  if (FFileName.empty()) return false;
  // Resolving the case first writes to the existing file when its name differs only in case.
  return WriteFileBytes(ResolvePathCase(FFileName), SaveToText());
}

// The pointer leads into FSections, so adding or erasing a section makes it invalid.
TIniFile::TSection* TIniFile::FindSection(std::string_view name) {
  const std::string n = Trim(name);
  for (TSection& s : FSections) {
    if (SameText(s.Name, n)) return &s;
  }
  return nullptr;
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
  const std::string n = Trim(name);
  for (const TSection& s : FSections) {
    if (SameText(s.Name, n)) return &s;
  }
  return nullptr;
}

const TIniFile::TLine* TIniFile::FindKey(const TSection& s, std::string_view key) const {
  const std::string k = Trim(key);
  for (const TLine& l : s.Lines) {
    if (l.IsEntry && SameText(l.Key, k)) return &l;
  }
  return nullptr;
}

// Entries in file order without repeated keys. The first of equal keys stays, the one FindKey
// would return, so lists and single look-ups agree. The pointers last until the section's lines
// change.
std::vector<const TIniFile::TLine*> TIniFile::FirstEntries(const TSection& s) {
  std::vector<const TLine*> lines;
  std::unordered_set<std::string> seen;
  for (const TLine& l : s.Lines) {
    if (l.IsEntry && seen.insert(UpperCase(l.Key)).second) lines.push_back(&l);
  }
  return lines;
}

// The last line in text order; a section without lines answers with its header, and an empty text
// with null.
TIniFile::TLine* TIniFile::LastLine() {
  if (!FSections.empty()) {
    TSection& s = FSections.back();
    return s.Lines.empty() ? &s.Header : &s.Lines.back();
  }
  return FPreamble.empty() ? nullptr : &FPreamble.back();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const TSection* s = FindSection(section);
  const TLine* l = s ? FindKey(*s, key) : nullptr;
  // A key that is present with an empty value gives "", not the fallback.
  return l ? l->Value : std::string(fallback);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
  return StrToIntDef(ReadString(section, key, ""), fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  const std::string v = ReadString(section, key, "");
  int64_t n = 0;
  // Numbers come first: "0" is false and any other number, such as "2" or "-1", is true. Text that
  // is neither a number nor one of the four words gives the fallback.
  if (TryStrToInt64(v, n)) return n != 0;
  if (SameText(v, "True") || SameText(v, "Yes")) return true;
  if (SameText(v, "False") || SameText(v, "No")) return false;
  return fallback;
}

long double TIniFile::ReadFloat(std::string_view section, std::string_view key, long double fallback) const {
  return StrToFloatDef(ReadString(section, key, ""), fallback);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string k = Trim(OneLine(key));
  const std::string v = OneLine(value);
  // Returns before a section is looked up, so an empty key does not leave a new, empty section
  // behind.
  if (k.empty()) return;
  TSection* s = FindSection(section);
  if (!s) {
    const TLine* last = LastLine();
    // Sets the new section off with a blank line, unless the text is empty or already ends in one.
    if (last && !IsBlankLine(last->Raw)) {
      (FSections.empty() ? FPreamble : FSections.back().Lines).push_back(MakeLine(""));
    }
    const std::string name = Trim(OneLine(section));
    FSections.push_back(TSection{.Name = name, .Header = MakeLine("[" + name + "]"), .Lines = {}});
    // A section name with "=" in it would have made the header an entry, as in LoadFromText.
    FSections.back().Header.IsEntry = false;
    FSections.back().Header.Key.clear();
    FSections.back().Header.Value.clear();
    // Taken after push_back, which may move the sections.
    s = &FSections.back();
  }
  for (TLine& l : s->Lines) {
    if (l.IsEntry && SameText(l.Key, k)) {
      // The key keeps the spelling it has in the file. Later duplicates stay as they are, since
      // reading returns this first one.
      l.Raw = l.Key + "=" + v;
      l.Value = Trim(v);
      return;
    }
  }
  // Steps back over blank lines at the end of the section, so the new entry joins the others and
  // the gap before the next header remains: after "a=1" and one blank line, at goes from 2 to 1.
  std::size_t at = s->Lines.size();
  while (at > 0 && IsBlankLine(s->Lines[at - 1].Raw)) --at;
  s->Lines.insert(s->Lines.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(k + "=" + v));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// FloatToStr writes 15 significant digits, so further ones are lost when the value is read back.
void TIniFile::WriteFloat(std::string_view section, std::string_view key, long double value) {
  WriteString(section, key, FloatToStr(value));
}

void TIniFile::EraseSection(std::string_view section) {
  const std::string name = Trim(section);
  // Removes every section of that name, since a second one left behind would turn up in the next
  // look-up.
  std::erase_if(FSections, [&](const TSection& s) { return SameText(s.Name, name); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  TSection* s = FindSection(section);
  if (!s) return;
  const std::string k = Trim(key);
  // Repeated keys go together, or the next duplicate would take the place of the deleted one. This
  // covers the first section of that name.
  std::erase_if(s->Lines, [&](const TLine& l) { return l.IsEntry && SameText(l.Key, k); });
}

void TIniFile::ReadSection(std::string_view section, TStringList& keys) const {
  keys.Clear();
  const TSection* s = FindSection(section);
  if (!s) return;
  for (const TLine* l : FirstEntries(*s)) keys.Add(l->Key);
}

void TIniFile::ReadSections(TStringList& sections) const {
  sections.Clear();
  for (const TSection& s : FSections) {
    // True for the first section of a name, so repeated names are listed once.
    if (FindSection(s.Name) == &s) sections.Add(s.Name);
  }
}

void TIniFile::ReadSectionValues(std::string_view section, TStringList& lines) const {
  lines.Clear();
  const TSection* s = FindSection(section);
  if (!s) return;
  // Rebuilt from the trimmed parts, so blanks around "=" in the file do not show.
  for (const TLine* l : FirstEntries(*s)) lines.Add(l->Key + "=" + l->Value);
}

std::vector<TIniFile::TNumberedValue> TIniFile::ReadNumberedValues(std::string_view section,
                                                                   std::string_view prefix) const {
  // Without a "Count" entry the end is 0 and the result is empty.
  return ReadNumberedValues(section, prefix, ReadInteger(section, "Count", 0));
}

std::vector<TIniFile::TNumberedValue> TIniFile::ReadNumberedValues(std::string_view section, std::string_view prefix,
                                                                   int64_t end) const {
  std::vector<TNumberedValue> values;
  const TSection* s = FindSection(section);
  if (!s) return values;
  // Walks the entries rather than counting up to end, so a huge "Count" costs no extra time.
  for (const TLine* line : FirstEntries(*s)) {
    const TLine& l = *line;
    if (!StartsText(prefix, l.Key)) continue;
    const std::string_view digits = std::string_view(l.Key).substr(prefix.size());
    int32_t k = 0;
    // Accepts a number in its plain spelling: with prefix "File" and end 3, "File2" is taken,
    // while "File02", "File+2" and "File3" are not. Together with FirstEntries this makes the
    // numbers distinct, and none is negative.
    if (digits.empty() || digits[0] < '0' || digits[0] > '9' || !TryStrToInt(digits, k) || k >= end ||
        IntToStr(k) != digits)
      continue;
    values.push_back({.Number = k, .Value = l.Value});
  }
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.Number < b.Number; });
  return values;
}

std::vector<std::string> TIniFile::ReadNumberedList(std::string_view section, std::string_view prefix,
                                                    int64_t end) const {
  std::vector<TNumberedValue> values = ReadNumberedValues(section, prefix, end);
  std::vector<std::string> list;
  for (TNumberedValue& value : values) {
    // Gaps become empty strings, but a position is not pushed past the count of values, so one
    // large number cannot blow up the list. Numbers 0, 2 and 1000000 land at 0, 2 and 3, with ""
    // at 1. Taking at least list.size() keeps the order and stops one value from overwriting
    // another.
    const std::size_t position =
        std::max(list.size(), std::min(static_cast<std::size_t>(value.Number), values.size()));
    list.resize(position + 1);
    list.back() = std::move(value.Value);
  }
  return list;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

// True for a key with an empty value too, which ReadString with an empty fallback cannot tell from
// a missing one.
bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const TSection* s = FindSection(section);
  return s && FindKey(*s, key);
}

}  // namespace vel
