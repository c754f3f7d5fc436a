// Names of active comments: the name the caret offer reads from a line, the name filter of the
// active comments editor, and the checks a comment's file name must pass. The name becomes the
// root element of the comment's XML file and its file name.
#pragma once

#include <string>
#include <string_view>

namespace vel::ide {

// The caret line without blanks; with "//" or "ac:" in it the name after the first "ac:" (from
// the third character on when "ac:" is missing), else the whole text.
std::string ActiveCommentName(std::string_view caretLine);

// Keeps "A" to "Z", "a" to "z", "0" to "9", "_" and blanks (as "_"); "_" for nothing, and "_" in
// front of a leading digit.
std::string MakeValidName(std::string_view name);

// A character that a file name must not hold: \ / : * ? " < > |.
bool HasForbiddenFileNameCharacter(std::string_view name);

}  // namespace vel::ide
