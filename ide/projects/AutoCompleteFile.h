// "AutoComplete.ini": the code templates as text. Each template is a line
// "[keyword | description]", its text (a "|" marks the caret), and two empty lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

struct TCodeTemplate {
  std::string Keyword;
  std::string Description;
  std::string Text;  // lines joined with CR LF
  bool operator==(const TCodeTemplate&) const = default;
};

class TAutoCompleteFile {
 public:
  static constexpr const char* Name = "AutoComplete.ini";

  explicit TAutoCompleteFile(std::string fileName) : FFileName(std::move(fileName)) {}

  // The templates in file order; none without the file.
  std::vector<TCodeTemplate> Read() const;
  // Templates in order; no templates give an empty file.
  bool Write(const std::vector<TCodeTemplate>& templates) const;

  // The text as stored: trailing blanks and line breaks removed, one line break appended.
  static std::string StoredText(std::string_view text);
  static std::vector<TCodeTemplate> Parse(std::string_view fileText);
  static std::string Format(const std::vector<TCodeTemplate>& templates);

 private:
  std::string FFileName;
};

}  // namespace vel::ide
