// What the diagram library's blocks published in old designer files beyond what the widgets
// read: kept as the file gives it, so that every such file reads.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "designer/componenttext/PropertyTable.h"
#include "platform/EnumSet.h"

namespace vel::designer {

// The library's restrictions of a block.
enum class TLegacyRestriction : uint8_t {
  crNoMove,
  crNoResize,
  crNoRotation,
  crNoSelect,
  crNoDelete,
  crNoEdit,
  crNoLink,
  crNoConnect,
  crKeepRatio,
};
using TLegacyRestrictions = TEnumSet<TLegacyRestriction>;
TSetConv<TLegacyRestriction> LegacyRestrictionConv();

// Values by property name, each kept as written.
using TKeptValues = std::map<std::string, TTextValue, std::less<>>;

// A sub-object of the library (Brush, Bitmap, Picture, ...) whose values are only kept.
class TKeptObject final : public TStreamable {
 public:
  explicit TKeptObject(const TClassInfo& info) : FInfo(info) {}
  TKeptValues Values;
  const TClassInfo& ClassInfo() const override { return FInfo; }

 private:
  const TClassInfo& FInfo;
};

// The kinds of kept sub-objects: a brush (Color, Style) and a graphic (Data).
const TClassInfo& KeptBrushInfo();
const TClassInfo& KeptGraphicInfo();

// A property of class C kept in its map under its name.
template <class C>
TPropInfo KeptProp(std::string name, TKeptValues C::*values) {
  TPropInfo p;
  p.Name = name;
  p.ValueType = TValueType::vtString;
  p.Get = [values, name](TStreamable& o) {
    const TKeptValues& kept = static_cast<C&>(o).*values;
    const auto found = kept.find(name);
    return found == kept.end() ? TTextValue() : found->second;
  };
  p.Set = [values, name](TStreamable& o, const TTextValue& v) { (static_cast<C&>(o).*values)[name] = v; };
  return p;
}

}  // namespace vel::designer
