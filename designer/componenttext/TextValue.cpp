/*
 * Builds text values of each kind and compares them. Each factory sets the kind and the one field
 * that belongs to it; the other fields, line and column included, keep their defaults.
 */
#include "designer/componenttext/TextValue.h"

#include <utility>

namespace vel::designer {

// Kind is not set because a new value already starts as Integer; changing that default would break
// this.
TTextValue TTextValue::Integer(int64_t value) {
  TTextValue v;
  v.Int = value;
  return v;
}

TTextValue TTextValue::Float(double value) {
  TTextValue v;
  v.Kind = TValueKind::Real;
  v.Real = value;
  return v;
}

TTextValue TTextValue::String(std::string value) {
  TTextValue v;
  v.Kind = TValueKind::String;
  v.Text = std::move(value);
  return v;
}

TTextValue TTextValue::Ident(std::string name) {
  TTextValue v;
  v.Kind = TValueKind::Ident;
  v.Text = std::move(name);
  return v;
}

TTextValue TTextValue::Set(std::vector<std::string> members) {
  TTextValue v;
  v.Kind = TValueKind::Set;
  v.Members = std::move(members);
  return v;
}

TTextValue TTextValue::List(std::vector<TTextValue> items) {
  TTextValue v;
  v.Kind = TValueKind::List;
  v.Items = std::move(items);
  return v;
}

TTextValue TTextValue::Collection(std::vector<std::vector<TTextProperty>> elements) {
  TTextValue v;
  v.Kind = TValueKind::Collection;
  v.Elements = std::move(elements);
  return v;
}

TTextValue TTextValue::Binary(std::string bytes) {
  TTextValue v;
  v.Kind = TValueKind::Binary;
  v.Text = std::move(bytes);
  return v;
}

bool TTextValue::operator==(const TTextValue& other) const {
  // Integer 1 and Real 1.0 differ, and so do the string 'a' and the identifier a, although both
  // keep a in Text.
  if (Kind != other.Kind) return false;
  switch (Kind) {
    case TValueKind::Integer:
      return Int == other.Int;
    case TValueKind::Real:
      // By the rules of double, 0.0 equals -0.0 and a NaN differs even from itself.
      return Real == other.Real;
    case TValueKind::String:
    case TValueKind::Ident:
    case TValueKind::Binary:
      return Text == other.Text;
    case TValueKind::Set:
      // Order counts: [a, b] differs from [b, a].
      return Members == other.Members;
    case TValueKind::List:
      return Items == other.Items;
    case TValueKind::Collection:
      // Comes back to this operator through the values of the properties.
      return Elements == other.Elements;
  }
  return false;
}

}  // namespace vel::designer
