// The tree of component text: objects with their properties and nested objects, and the values
// a property can hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::designer {

enum class TValueKind : uint8_t { Integer, Real, String, Ident, Set, List, Collection, Binary };

struct TTextProperty;

struct TTextValue {
  TValueKind Kind = TValueKind::Integer;
  int64_t Int = 0;
  double Real = 0;
  std::string Text;                                  // String and Binary bytes, Ident name
  std::vector<std::string> Members;                  // Set
  std::vector<TTextValue> Items;                     // List
  std::vector<std::vector<TTextProperty>> Elements;  // Collection: the properties of each item
  // Where the value starts in the text read, 1-based; 0 for a value built in code.
  int32_t Line = 0;
  int32_t Column = 0;

  static TTextValue Integer(int64_t value);
  static TTextValue Float(double value);
  static TTextValue String(std::string value);
  static TTextValue Ident(std::string name);
  static TTextValue Set(std::vector<std::string> members);
  static TTextValue List(std::vector<TTextValue> items);
  static TTextValue Collection(std::vector<std::vector<TTextProperty>> elements);
  static TTextValue Binary(std::string bytes);

  // Same kind and content; positions are ignored.
  bool operator==(const TTextValue& other) const;
};

struct TTextProperty {
  std::string Name;  // dotted for a property of a sub-object: "Pen.Color"
  TTextValue Value;
  int32_t Line = 0;
  int32_t Column = 0;

  bool operator==(const TTextProperty& other) const { return Name == other.Name && Value == other.Value; }
};

struct TTextObject {
  std::string Name;  // may be empty
  std::string ClassName;
  std::vector<TTextProperty> Properties;
  std::vector<TTextObject> Children;
  int32_t Line = 0;
  int32_t Column = 0;
};

}  // namespace vel::designer
