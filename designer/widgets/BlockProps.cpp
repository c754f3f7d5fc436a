/*
 * Holds one table of the diagram block's properties and hands out single entries by name, so that
 * a widget can publish a block property without writing its accessors again. The table is built at
 * the first request and then only read. Its entries work on TCustomDiagramBlock.
 */
#include "designer/widgets/BlockProps.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "designer/canvas/DiagramBlock.h"

namespace vel::designer {
namespace {

using TBlock = TCustomDiagramBlock;

// The lambdas keep the member pointers by value, so the entry stays valid after this call and
// writes go through the setter, not straight to a field.
TPropInfo RealProp(std::string name, double (TBlock::*get)() const, void (TBlock::*set)(double)) {
  return AccessorProp<TBlock, double>(
      std::move(name), [get](const TBlock& b) { return (b.*get)(); },
      [set](TBlock& b, double v) { (b.*set)(v); });
}

const std::vector<TPropInfo>& BlockProps() {
  static const std::vector<TPropInfo> props{
      RealProp("Left", &TBlock::Left, &TBlock::SetLeft),
      RealProp("Top", &TBlock::Top, &TBlock::SetTop),
      RealProp("Width", &TBlock::Width, &TBlock::SetWidth),
      RealProp("Height", &TBlock::Height, &TBlock::SetHeight),
      FieldProp("Color", &TBlock::Color, std::optional<TColor>(), TColorConv{}),
      FieldProp("SelColor", &TBlock::SelColor, std::optional<TColor>(), TColorConv{}),
      FieldProp("Transparent", &TBlock::Transparent),
      ObjectProp("Shadow", &TBlock::Shadow),
      FieldProp("Transparency", &TBlock::Transparency, std::optional<int32_t>(), PercentRange),
      ObjectProp("Pen", &TBlock::Pen),
      FieldProp("MinWidth", &TBlock::MinWidth),
      FieldProp("MinHeight", &TBlock::MinHeight),
      AccessorProp<TBlock, int32_t>(
          "Layer", [](const TBlock& b) { return b.Layer(); }, [](TBlock& b, int32_t v) { b.SetLayer(v); }),
      AccessorProp<TBlock, std::string>(
          "LayerName", [](const TBlock& b) { return b.LayerName(); },
          [](TBlock& b, std::string v) { b.SetLayerName(v); }),
      FieldProp("Hint", &TBlock::Hint),
  };
  return props;
}

}  // namespace

// The comparison is exact, so "color" throws where "Color" is found. The caller gets its own copy
// of the entry.
TPropInfo BlockProp(std::string_view name) {
  for (const TPropInfo& p : BlockProps())
    if (p.Name == name) return p;
  throw std::logic_error("Unknown block property " + std::string(name));
}

}  // namespace vel::designer
