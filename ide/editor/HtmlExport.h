// The export of an editor's text as an HTML document, coloured by the editor's highlighter.
#pragma once

#include <string>
#include <string_view>

class QsciScintilla;

namespace vel::ide {

// "&", "<", ">" and the double-quote character as entities.
std::string EscapeHtml(std::string_view text);

// A whole HTML document with the title: the text in a <pre> block, each run of one highlighter
// style in a <span> with its colour, bold and italic (no background colours).
std::string ExportToHtml(const QsciScintilla& editor, std::string_view title);

}  // namespace vel::ide
