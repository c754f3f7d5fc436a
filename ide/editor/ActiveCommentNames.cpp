/*
 * Turns raw text into active comment names: it cuts a name out of a source line, reduces typed
 * text to characters fit for an XML element name, and tests for characters barred from file names.
 */
#include "ide/editor/ActiveCommentNames.h"

#include "ide/common/Utils.h"

namespace vel::ide {

std::string ActiveCommentName(std::string_view caretLine) {
  const std::string hint = RemoveSpaces(caretLine);
  if (hint.find("//") == std::string::npos && hint.find("ac:") == std::string::npos) return hint;
  const std::size_t marker = hint.find("ac:");
  if (marker != std::string::npos) return hint.substr(marker + 3);
  // Here the text has "//" but no "ac:": "//motor" gives "motor", and "//" alone an empty name.
  return hint.size() > 2 ? hint.substr(2) : std::string();
}

std::string MakeValidName(std::string_view name) {
  std::string valid;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
      valid += c;
    else if (c == ' ')
      valid += '_';
  }
  if (valid.empty()) return "_";
  // An XML element name cannot begin with a digit: "2nd" becomes "_2nd".
  if (valid[0] >= '0' && valid[0] <= '9') valid.insert(valid.begin(), '_');
  return valid;
}

bool HasForbiddenFileNameCharacter(std::string_view name) {
  return name.find_first_of("\\/:*?\"<>|") != std::string_view::npos;
}

}  // namespace vel::ide
