// Per-class tables of published properties: name, type, getter, setter, declared default, in
// declaration order. The writer writes them in that order and skips a value equal to its
// default; the reader and the inspector resolve dotted property paths through them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "designer/componenttext/Streamable.h"
#include "designer/componenttext/TextValue.h"
#include "platform/EnumSet.h"

namespace vel::designer {

// A value of the wrong kind for a property; the reader adds line and column.
class TPropertyError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TPropType : uint8_t { Value, Object, Collection };

// What a value property holds, for editors of properties.
enum class TValueType : uint8_t {
  vtInteger,
  vtReal,
  vtString,
  vtBoolean,
  vtEnum,
  vtSet,
  vtColor,
  vtStrings,
  vtBinary
};

struct TPropInfo {
  std::string Name;
  TPropType Type = TPropType::Value;
  TValueType ValueType = TValueType::vtInteger;
  std::vector<std::string_view> Names;  // the values of an enumeration or a set
  // Value: reads and writes the value; the setter throws TPropertyError on a bad value.
  std::function<TTextValue(TStreamable&)> Get;
  std::function<void(TStreamable&, const TTextValue&)> Set;
  std::optional<TTextValue> Default;  // none: always written
  bool Stored = true;                 // false: reachable by path, never written
  // Object: the sub-object whose properties are written with this name and a dot in front.
  std::function<TStreamable*(TStreamable&)> Object;
  // Collection: its items in order, a new item appended (throws TPropertyError when the
  // collection is full), all items removed.
  std::function<std::vector<TStreamable*>(TStreamable&)> Items;
  std::function<TStreamable&(TStreamable&)> AddItem;
  std::function<void(TStreamable&)> ClearItems;
};

class TClassInfo {
 public:
  TClassInfo(std::string className, const TClassInfo* parent, std::vector<TPropInfo> properties);

  const std::string& ClassName() const { return FClassName; }
  const TClassInfo* Parent() const { return FParent; }
  // The parent's properties first; one declared again takes its inherited place.
  const std::vector<const TPropInfo*>& Properties() const { return FProperties; }
  // Without regard to case; nullptr when the class has none of that name.
  const TPropInfo* Find(std::string_view name) const;
  bool InheritsFrom(std::string_view className) const;

 private:
  std::string FClassName;
  const TClassInfo* FParent = nullptr;
  std::vector<TPropInfo> FOwn;
  std::vector<const TPropInfo*> FProperties;
};

// Conversion of C++ values to and from text values.
template <class T, class = void>
struct TValueConv;

template <class T>
struct TValueConv<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr TValueType Type = TValueType::vtInteger;
  TTextValue ToValue(T v) const { return TTextValue::Integer(v); }
  T FromValue(const TTextValue& v) const {
    if (v.Kind != TValueKind::Integer) throw TPropertyError("Integer value expected");
    if (v.Int < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (v.Int > 0 && static_cast<uint64_t>(v.Int) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      throw TPropertyError("Value out of range");
    return static_cast<T>(v.Int);
  }
};

// An integer of a design brought into [Min, Max] as it is read: the setters and the painting
// compute with it (100 - Transparency, twice a corner), so no design value may reach the limits.
struct TClampConv {
  static constexpr TValueType Type = TValueType::vtInteger;
  int32_t Min = 0, Max = 0;
  TTextValue ToValue(int32_t v) const { return TTextValue::Integer(v); }
  int32_t FromValue(const TTextValue& v) const {
    if (v.Kind != TValueKind::Integer) throw TPropertyError("Integer value expected");
    return static_cast<int32_t>(std::clamp<int64_t>(v.Int, Min, Max));
  }
};
// A transparency or an opacity in per cent.
inline constexpr TClampConv PercentRange{.Min = 0, .Max = 100};
// A length in pixels: a corner, a bar's breadth.
inline constexpr TClampConv PixelRange{.Min = 0, .Max = 65535};
// A value of a widget's scale (positions and their limits).
inline constexpr TClampConv ScaleRange{.Min = -1000000000, .Max = 1000000000};

template <>
struct TValueConv<double> {
  static constexpr TValueType Type = TValueType::vtReal;
  TTextValue ToValue(double v) const { return TTextValue::Float(v); }
  double FromValue(const TTextValue& v) const;
};

template <>
struct TValueConv<bool> {
  static constexpr TValueType Type = TValueType::vtBoolean;
  TTextValue ToValue(bool v) const { return TTextValue::Ident(v ? "True" : "False"); }
  bool FromValue(const TTextValue& v) const;
};

template <>
struct TValueConv<std::string> {
  static constexpr TValueType Type = TValueType::vtString;
  TTextValue ToValue(const std::string& v) const { return TTextValue::String(v); }
  std::string FromValue(const TTextValue& v) const;
};

template <>
struct TValueConv<std::vector<std::string>> {
  static constexpr TValueType Type = TValueType::vtStrings;
  TTextValue ToValue(const std::vector<std::string>& v) const;
  std::vector<std::string> FromValue(const TTextValue& v) const;
};

// Raw bytes of a binary property.
struct TBytes {
  std::string Data;
  bool operator==(const TBytes&) const = default;
};

template <>
struct TValueConv<TBytes> {
  static constexpr TValueType Type = TValueType::vtBinary;
  TTextValue ToValue(const TBytes& v) const { return TTextValue::Binary(v.Data); }
  TBytes FromValue(const TTextValue& v) const;
};

// Index of the identifier among the names (without regard to case); throws "Unknown <what> X"
// for an unknown one.
std::size_t IndexOfName(const std::vector<std::string_view>& names, const TTextValue& value,
                        std::string_view what);

// An enumeration written by the names of its values (value i is Names[i]).
template <class E>
struct TEnumConv {
  static constexpr TValueType Type = TValueType::vtEnum;
  std::vector<std::string_view> Names;
  TTextValue ToValue(E v) const {
    return TTextValue::Ident(std::string(Names.at(static_cast<std::size_t>(v))));
  }
  E FromValue(const TTextValue& v) const { return static_cast<E>(IndexOfName(Names, v, "value")); }
};

// A set over such an enumeration, members in the order of the values.
template <class E>
struct TSetConv {
  static constexpr TValueType Type = TValueType::vtSet;
  std::vector<std::string_view> Names;
  TTextValue ToValue(TEnumSet<E> v) const {
    std::vector<std::string> members;
    for (std::size_t i = 0; i < Names.size(); ++i)
      if (v.Contains(static_cast<E>(i))) members.emplace_back(Names[i]);
    return TTextValue::Set(std::move(members));
  }
  TEnumSet<E> FromValue(const TTextValue& v) const {
    if (v.Kind != TValueKind::Set) throw TPropertyError("Set value expected");
    TEnumSet<E> set;
    for (const std::string& m : v.Members)
      set.Include(static_cast<E>(IndexOfName(Names, TTextValue::Ident(m), "set member")));
    return set;
  }
};

// Type and value names of a value property from its conversion.
template <class Conv>
void DescribeValue(TPropInfo& p, const Conv& conv) {
  p.ValueType = Conv::Type;
  if constexpr (requires { conv.Names; }) p.Names = conv.Names;
}

// A property's default value, its type taken from the value (Def(TPenStyle::psSolid)).
template <class T>
std::optional<T> Def(T value) {
  return value;
}

// A property over a field of class C.
template <class C, class T, class Conv = TValueConv<T>>
TPropInfo FieldProp(std::string name, T C::*field, std::optional<T> def = std::nullopt, Conv conv = {}) {
  TPropInfo p;
  p.Name = std::move(name);
  DescribeValue(p, conv);
  p.Get = [field, conv](TStreamable& o) { return conv.ToValue(static_cast<C&>(o).*field); };
  p.Set = [field, conv](TStreamable& o, const TTextValue& v) {
    static_cast<C&>(o).*field = conv.FromValue(v);
  };
  if (def) p.Default = conv.ToValue(*def);
  return p;
}

// A property read and written through functions of class C (either may do work).
template <class C, class T, class Conv = TValueConv<std::decay_t<T>>>
TPropInfo AccessorProp(std::string name, std::function<T(const C&)> get, std::function<void(C&, T)> set,
                       std::optional<std::decay_t<T>> def = std::nullopt, Conv conv = {}) {
  TPropInfo p;
  p.Name = std::move(name);
  DescribeValue(p, conv);
  p.Get = [get, conv](TStreamable& o) { return conv.ToValue(get(static_cast<C&>(o))); };
  p.Set = [set, conv](TStreamable& o, const TTextValue& v) { set(static_cast<C&>(o), conv.FromValue(v)); };
  if (def) p.Default = conv.ToValue(*def);
  return p;
}

// A sub-object held by class C, written as "Name.Property".
template <class C, class S>
TPropInfo ObjectProp(std::string name, S C::*field) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::Object;
  p.Object = [field](TStreamable& o) -> TStreamable* { return &(static_cast<C&>(o).*field); };
  return p;
}

// A collection of items owned by class C, written as "Name = < item ... end >"; an empty
// collection is not written.
template <class C, class I>
TPropInfo CollectionProp(std::string name, std::vector<std::unique_ptr<I>> C::*field) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::Collection;
  p.Items = [field](TStreamable& o) {
    std::vector<TStreamable*> items;
    for (const std::unique_ptr<I>& item : static_cast<C&>(o).*field) items.push_back(item.get());
    return items;
  };
  p.AddItem = [field](TStreamable& o) -> TStreamable& {
    return *(static_cast<C&>(o).*field).emplace_back(std::make_unique<I>());
  };
  p.ClearItems = [field](TStreamable& o) { (static_cast<C&>(o).*field).clear(); };
  return p;
}

}  // namespace vel::designer
