// A colour scheme file applied to an editor's highlighter: each section named after one of the
// highlighter's styles gives that style's Foreground and Background colours and its Style bits
// (1 bold, 2 italic, 4 underline, 8 strike-out). Keys and sections absent leave the style as it is.
#pragma once

#include <string>

class QsciLexer;

namespace vel::ide {

// False, with nothing changed, when the file cannot be read. The "Space" section's background
// also becomes the paper behind the text.
bool LoadHighlighterScheme(QsciLexer& lexer, const std::string& fileName);

}  // namespace vel::ide
