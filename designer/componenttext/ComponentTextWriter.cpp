/*
 * Turns a tree of objects, properties and values into component text by appending to one string
 * held by TWriter. Object writes a header, the properties and then the children by recursion,
 * while Value picks the written form by the kind of value. Value leaves its last line open and the
 * caller closes it, so a new kind of value must not add a line end of its own. The free helpers
 * quote, cut and format without touching that shared output.
 */
#include "designer/componenttext/ComponentTextWriter.h"

#include <array>
#include <charconv>
#include <string_view>

namespace vel::designer {
namespace {

constexpr std::string_view LineEnd = "\r\n";
// Counts bytes of the value before quoting, so a written line is longer than this once quotes are
// doubled or codes appear.
constexpr std::size_t StringChunk = 64;
constexpr std::size_t BinaryLine = 32;

std::string Indent(int level) {
  return std::string(static_cast<std::size_t>(level) * 2, ' ');
}

// Printable bytes in quotes (a quote doubled), control characters as #nn.
std::string QuoteChunk(std::string_view text) {
  // Quotes open only at a printable byte, so without this an empty string would be written as
  // nothing.
  if (text.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (char c : text) {
    // A signed char would make bytes from 128 up negative and send them to the #nn branch; as
    // unsigned they stay inside the quotes unchanged.
    const auto code = static_cast<unsigned char>(c);
    if (code < ' ') {
      // The quote closes before a code and opens again after it: a, line feed, 5 becomes
      // 'a'#10'5', so the digit cannot run into the code.
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(code);
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    out += c;
    if (c == '\'') out += '\'';
  }
  if (quoted) out += '\'';
  return out;
}

// Cuts before quoting, so a doubled quote or a code is never split between lines; 130 bytes give
// pieces of 64, 64 and 2.
std::vector<std::string> StringLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.size(); i += StringChunk)
    lines.push_back(QuoteChunk(text.substr(i, StringChunk)));
  if (lines.empty()) lines.push_back("''");
  return lines;
}

std::string RealText(double value) {
  std::array<char, 32> buffer{};
  // The shortest exact form of a double takes at most 24 characters, so the buffer is large enough
  // and the error needs no check.
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), end);
  // Without a point or an exponent the number would read back as an integer: 3 becomes 3.0, while
  // 2.5 and 1e+20 stay. The n keeps inf and nan from getting the suffix.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

class TWriter {
 public:
  std::string Out;

  void Object(const TTextObject& object, int level) {
    Out += Indent(level) + "object ";
    Out += object.Name.empty() ? object.ClassName : object.Name + ": " + object.ClassName;
    Out += LineEnd;
    Properties(object.Properties, level + 1);
    for (const TTextObject& child : object.Children) Object(child, level + 1);
    Out += Indent(level) + "end";
    Out += LineEnd;
  }

  void Properties(const std::vector<TTextProperty>& properties, int level) {
    for (const TTextProperty& p : properties) {
      // A string of 64 bytes still follows the name; one of 65 starts on the next line and takes
      // two.
      if (p.Value.Kind == TValueKind::String && p.Value.Text.size() > StringChunk) {
        Out += Indent(level) + p.Name + " =";
        Out += LineEnd;
        Strings(StringLines(p.Value.Text), level + 1);
      } else {
        Out += Indent(level) + p.Name + " = ";
        Value(p.Value, level);
      }
      Out += LineEnd;
    }
  }

  // Lines of one string joined by " +"; the last one is left open.
  void Strings(const std::vector<std::string>& lines, int level) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Out += Indent(level) + lines[i];
      if (i + 1 < lines.size()) {
        Out += " +";
        Out += LineEnd;
      }
    }
  }

  // Continues the current line; values of several lines indent one level below `level`.
  void Value(const TTextValue& v, int level) {
    switch (v.Kind) {
      case TValueKind::Integer:
        Out += std::to_string(v.Int);
        return;
      case TValueKind::Real:
        Out += RealText(v.Real);
        return;
      case TValueKind::String:
        Out += QuoteChunk(v.Text);
        return;
      case TValueKind::Ident:
        Out += v.Text;
        return;
      case TValueKind::Set:
        SetValue(v);
        return;
      case TValueKind::List:
        List(v, level);
        return;
      case TValueKind::Collection:
        Collection(v, level);
        return;
      case TValueKind::Binary:
        Binary(v, level);
        return;
    }
  }

  void SetValue(const TTextValue& v) {
    Out += '[';
    for (std::size_t i = 0; i < v.Members.size(); ++i) Out += (i ? ", " : "") + v.Members[i];
    Out += ']';
  }

  void List(const TTextValue& v, int level) {
    Out += '(';
    for (const TTextValue& item : v.Items) {
      Out += LineEnd;
      if (item.Kind == TValueKind::String) {
        // The " +" ties the pieces of a long item together; without it an item of 100 bytes would
        // read as two.
        Strings(StringLines(item.Text), level + 1);
      } else {
        Out += Indent(level + 1);
        Value(item, level + 1);
      }
    }
    Out += ')';
  }

  void Collection(const TTextValue& v, int level) {
    Out += '<';
    for (const std::vector<TTextProperty>& element : v.Elements) {
      Out += LineEnd;
      Out += Indent(level + 1) + "item";
      Out += LineEnd;
      // Ends with a line end of its own, so "end" starts a fresh line.
      Properties(element, level + 2);
      Out += Indent(level + 1) + "end";
    }
    Out += '>';
  }

  void Binary(const TTextValue& v, int level) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    Out += '{';
    for (std::size_t i = 0; i < v.Text.size(); ++i) {
      // Breaks before bytes 0, 32, 64 and so on, so an empty value stays {} on the current line.
      if (i % BinaryLine == 0) {
        Out += LineEnd;
        Out += Indent(level + 1);
      }
      const auto byte = static_cast<unsigned char>(v.Text[i]);
      Out += Hex[byte >> 4];
      Out += Hex[byte & 15];
    }
    Out += '}';
  }
};

}  // namespace

std::string WriteComponentText(const TTextObject& object) {
  TWriter writer;
  writer.Object(object, 0);
  return writer.Out;
}

std::string WriteComponentValue(const TTextValue& value) {
  TWriter writer;
  writer.Value(value, 0);
  return writer.Out;
}

}  // namespace vel::designer
