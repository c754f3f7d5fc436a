/*
 * Helpers over pugixml for the element layout of board files. Reading is tolerant of absence,
 * since a missing node acts as an empty one, while StrToInt and StrToBool throw EConvertError on
 * text they cannot convert. A code block is nested three deep, block, language element and lines,
 * and the block functions build on the language functions, which build on the plain child
 * functions.
 */
#include "designer/hardware/BoardXml.h"

#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

pugi::xml_node Child(pugi::xml_node element, std::string_view name) {
  // pugixml expects a zero-terminated name, which a string_view does not promise, hence the
  // temporary string.
  return element.child(std::string(name).c_str());
}

}  // namespace

std::string GetChildText(pugi::xml_node element, std::string_view name) {
  return Child(element, name).text().get();
}

pugi::xml_node AddTextChild(pugi::xml_node element, std::string_view name, std::string_view text) {
  // The node is a handle, so appending through this by-value parameter changes the caller's
  // document.
  pugi::xml_node child = element.append_child(std::string(name).c_str());
  if (!text.empty()) child.text().set(std::string(text).c_str());
  return child;
}

void ReadChildTexts(pugi::xml_node element, TStringList& list) {
  list.Clear();
  // Element names are ignored, and an empty element adds an empty line, so blank lines of code
  // keep their place.
  for (pugi::xml_node child : element.children())
    if (child.type() == pugi::node_element) list.Add(child.text().get());
}

void ReadChildPairs(pugi::xml_node element, TStringList& list, bool withoutDirection) {
  list.Clear();
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string name = child.name();
    // Pos counts from 1, so 0 means not found; "CS_Direction" becomes "CS_DIRECTION" and is
    // skipped.
    if (withoutDirection && Pos("_DIRECTION", UpperCase(name)) > 0) continue;
    list.Add(name + "=" + child.text().get());
  }
}

bool FindChildPairs(pugi::xml_node element, std::string_view name, TStringList& list, bool withoutDirection) {
  const pugi::xml_node child = Child(element, name);
  if (!child) return false;
  ReadChildPairs(child, list, withoutDirection);
  return true;
}

void ReadLanguageLines(pugi::xml_node element, TStringList& list) {
  list.Clear();
  if (const pugi::xml_node language = Child(element, LanguageElement)) ReadChildTexts(language, list);
}

void WriteLanguageLines(pugi::xml_node element, const TStringList& lines) {
  pugi::xml_node language = AddTextChild(element, LanguageElement, "");
  for (int i = 0; i < lines.Count(); ++i) AddTextChild(language, "LINE", lines[i]);
}

void ReadCodeBlock(pugi::xml_node element, std::string_view name, TStringList& list) {
  // A block that is present but has no language element empties the list, unlike a missing block.
  if (const pugi::xml_node block = Child(element, name)) ReadLanguageLines(block, list);
}

void WriteCodeBlock(pugi::xml_node element, std::string_view name, const TStringList& lines) {
  WriteLanguageLines(AddTextChild(element, name, ""), lines);
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

int32_t ChildInteger(pugi::xml_node element, std::string_view name) {
  const pugi::xml_node child = Child(element, name);
  return child ? StrToInt(child.text().get()) : 0;
}

bool StrToBool(std::string_view text) {
  bool value = false;
  if (!TryStrToBool(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid boolean value");
  return value;
}

bool TryStrToBool(std::string_view text, bool& value) {
  if (SameText(text, "True") || SameText(text, "False")) {
    value = SameText(text, "True");
    return true;
  }
  int64_t number = 0;
  // On failure the caller's value is left untouched.
  if (!TryStrToInt64(text, number)) return false;
  // Any number but 0 is true, so "2" and "-1" both are. The 64-bit range also keeps 4294967296
  // true, whose lower 32 bits are all zero.
  value = number != 0;
  return true;
}

}  // namespace vel::designer
