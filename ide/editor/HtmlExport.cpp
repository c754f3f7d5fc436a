/*
 * Writes the text of an editor as an HTML page that keeps its colours, bold and italics.
 * ExportToHtml cuts the text into runs of equal style, converts each to UTF-8, escapes it and
 * wraps it in a span built from the lexer's colour and font.
 */
#include "ide/editor/HtmlExport.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <cstdio>

#include "platform/Text.h"

namespace vel::ide {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte: the bytes of multi-byte UTF-8 characters match none of the cases and pass
  // through. Text already escaped is escaped again, "&lt;" becoming "&amp;lt;".
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

std::string SpanStyle(const QsciLexer& lexer, int style) {
  const QColor colour = lexer.color(style);
  // Exactly fits "#", six hex digits and the closing 0.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red(), colour.green(), colour.blue());
  std::string css = std::string("color:") + text;
  const QFont font = lexer.font(style);
  if (font.bold()) css += ";font-weight:bold";
  if (font.italic()) css += ";font-style:italic";
  return css;
}

}  // namespace

std::string ExportToHtml(const QsciScintilla& editor, std::string_view title) {
  // Encoded as the editor stores it, so that an index into `bytes` is also the document position
  // SCI_GETSTYLEAT expects.
  const QByteArray raw = editor.isUtf8() ? editor.text().toUtf8() : editor.text().toLatin1();
  const std::string_view bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
  const auto asUtf8 = [&editor](std::string_view run) {
    return editor.isUtf8() ? std::string(run) : Latin1ToUtf8(run);
  };
  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     EscapeHtml(asUtf8(title)) +
                     "</title>\n</head>\n<body>\n<pre style=\"font-family:'Courier New',monospace\">";
  const QsciLexer* lexer = editor.lexer();
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto styleAt = [&editor](std::size_t position) {
      return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position));
    };
    const int style = styleAt(start);
    std::size_t end = start + 1;
    while (end < bytes.size() && styleAt(end) == style) ++end;
    const std::string text = EscapeHtml(asUtf8(bytes.substr(start, end - start)));
    // Without a lexer there are no colours to look up, and the text goes out plain.
    if (lexer != nullptr)
      html += "<span style=\"" + SpanStyle(*lexer, style) + "\">" + text + "</span>";
    else
      html += text;
    start = end;
  }
  html += "</pre>\n</body>\n</html>\n";
  return html;
}

}  // namespace vel::ide
