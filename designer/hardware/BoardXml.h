// Reading and writing the elements of board files and controller catalogues: one element per
// value holding its text, and code blocks with one element per output language.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vel {
class TStringList;
}

namespace vel::designer {

// The language element of a code block: this system's Pascal dialect.
inline constexpr std::string_view LanguageElement = "VELLORAN";

// The text of the child element with that name; empty when there is none.
std::string GetChildText(pugi::xml_node element, std::string_view name);
// Appends a child element with the name and the text (no text node for an empty text).
pugi::xml_node AddTextChild(pugi::xml_node element, std::string_view name, std::string_view text);
// The list becomes the texts of all child elements, in order.
void ReadChildTexts(pugi::xml_node element, TStringList& list);
// The list becomes "name=text" for every child element; `withoutDirection` leaves out the
// children whose upper-cased name contains "_DIRECTION".
void ReadChildPairs(pugi::xml_node element, TStringList& list, bool withoutDirection);
// ReadChildPairs of the child with that name, when there is one; false (list unchanged) when not.
bool FindChildPairs(pugi::xml_node element, std::string_view name, TStringList& list, bool withoutDirection);
// The list becomes the texts of the children of the element's language element (empty without
// one).
void ReadLanguageLines(pugi::xml_node element, TStringList& list);
// Appends the language element with one "LINE" child per line.
void WriteLanguageLines(pugi::xml_node element, const TStringList& lines);
// Reads the code block `name` into the list; a missing block leaves the list as it was.
void ReadCodeBlock(pugi::xml_node element, std::string_view name, TStringList& list);
// Appends the code block `name` holding the lines.
void WriteCodeBlock(pugi::xml_node element, std::string_view name, const TStringList& lines);

// A text that should be a number or a boolean and is not.
struct EConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The text as an integer; EConvertError when it is none.
int32_t StrToInt(std::string_view text);
// The child's text as an integer, 0 when there is no such child; EConvertError when the child's
// text is no integer.
int32_t ChildInteger(pugi::xml_node element, std::string_view name);

// The class library's text-to-boolean conversion: "True" or "False" in any letter case, or an
// integer (0 is false). False when the text is none of these.
bool TryStrToBool(std::string_view text, bool& value);
// TryStrToBool or EConvertError.
bool StrToBool(std::string_view text);
inline std::string_view BoolToStr(bool value) {
  return value ? "True" : "False";
}

}  // namespace vel::designer
