/*
 * Turns the template file into a list of templates and back. Read passes the file's bytes to
 * Parse, and Write saves what Format returns; both directions put each text through StoredText, so
 * the empty lines between templates do not become part of a text.
 */
#include "ide/projects/AutoCompleteFile.h"

#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// At least two characters, so a lone "[" is ordinary text and ParseHeader can cut off both
// brackets.
bool IsTemplateHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// "[keyword | description]": the keyword before the first "|", the description after it.
TCodeTemplate ParseHeader(std::string_view line) {
  const std::string_view inner = line.substr(1, line.size() - 2);
  // Only the first bar divides: "[a | b | c]" gives the keyword "a" and the description "b | c".
  const std::size_t bar = inner.find('|');
  if (bar == std::string_view::npos) return {Trim(inner), "", ""};
  return {Trim(inner.substr(0, bar)), Trim(inner.substr(bar + 1)), ""};
}

}  // namespace

std::string TAutoCompleteFile::StoredText(std::string_view text) {
  // Text made only of blanks ends up as a single line break.
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(0, end)) + "\r\n";
}

std::vector<TCodeTemplate> TAutoCompleteFile::Parse(std::string_view fileText) {
  TStringList lines;
  lines.SetText(fileText);
  std::vector<TCodeTemplate> templates;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    // Lines before the first header belong to no template and are dropped.
    if (IsTemplateHeader(line))
      templates.push_back(ParseHeader(line));
    else if (!templates.empty())
      templates.back().Text += line + "\r\n";
  }
  for (TCodeTemplate& t : templates) t.Text = StoredText(t.Text);
  return templates;
}

std::string TAutoCompleteFile::Format(const std::vector<TCodeTemplate>& templates) {
  std::string text;
  for (const TCodeTemplate& t : templates)
    text += "[" + t.Keyword + " | " + t.Description + "]\r\n" + StoredText(t.Text) + "\r\n\r\n";
  return text;
}

std::vector<TCodeTemplate> TAutoCompleteFile::Read() const {
  std::string bytes;
  if (!FileExists(FFileName) || !ReadFileBytes(ResolvePathCase(FFileName), bytes)) return {};
  return Parse(bytes);
}

bool TAutoCompleteFile::Write(const std::vector<TCodeTemplate>& templates) const {
  // An existing file is written under the name it has on disk, so a difference in case does not
  // create a second file.
  return WriteFileBytes(FileExists(FFileName) ? ResolvePathCase(FFileName) : FFileName, Format(templates));
}

}  // namespace vel::ide
