/*
 * Provides a block that appears on the canvas as a fixed picture of 30 by 30. The constructor
 * turns off shape, outline, resizing and handles, and Paint draws just the image into the bounds.
 * ClassInfo publishes a property list of its own instead of building on the block's.
 */
#include "designer/widgets/DgrAudio.h"

#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {

TDgrAudio::TDgrAudio() {
  Shape = TBlockShape::bsNoShape;
  Restrictions = TRestrictions{TRestriction::crNoResize, TRestriction::crKeepRatio};
  Shadow.VOffset = 1;
  Transparent = false;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  // Changes the size only; the position is passed through.
  SetBounds(Left(), Top(), 30, 30);
  // Read from the Qt resources; if the image cannot be loaded, Picture is a null image.
  Picture = QImage(":/AUDIO_IMG.png");
  // Counts through the handles up to and including bhRotation, so a handle declared after it would
  // stay visible.
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
    HiddenHandles.Include(static_cast<TBlockHandle>(i));
}

void TDgrAudio::Paint(TCanvas& canvas) {
  canvas.Picture(BoundsRect(), Picture);
}

// The static table is built at the first call and shared by all instances.
const TClassInfo& TDgrAudio::ClassInfo() const {
  using TA = TDgrAudio;
  using TBlock = TCustomDiagramBlock;
  const auto real = [](std::string name, double (TBlock::*get)() const, void (TBlock::*set)(double)) {
    return AccessorProp<TBlock, double>(
        std::move(name), [get](const TBlock& b) { return (b.*get)(); },
        [set](TBlock& b, double v) { (b.*set)(v); });
  };
  // The parent is null, so an inherited property is published only if it is listed here. Shadow,
  // for one, is set in the constructor but is not in the list.
  static const TClassInfo info(
      "TDgrAudio", nullptr,
      {FieldProp("Tag", &TA::Tag, std::optional<int32_t>(0)), real("Left", &TBlock::Left, &TBlock::SetLeft),
       real("Top", &TBlock::Top, &TBlock::SetTop), real("Width", &TBlock::Width, &TBlock::SetWidth),
       real("Height", &TBlock::Height, &TBlock::SetHeight), FieldProp("BufferSize", &TA::BufferSize),
       FieldProp("Color", &TBlock::Color, std::optional<TColor>(), TColorConv{}),
       FieldProp("SelColor", &TBlock::SelColor, std::optional<TColor>(), TColorConv{}),
       ObjectProp("Pen", &TBlock::Pen),
       FieldProp("Restrictions", &TDiagramControl::Restrictions, std::optional<TRestrictions>(),
                 TSetConv<TRestriction>{RestrictionNames}),
       FieldProp("MinWidth", &TBlock::MinWidth), FieldProp("MinHeight", &TBlock::MinHeight),
       FieldProp("Visible", &TA::Visible),
       AccessorProp<TA, int32_t>(
           "Layer", [](const TA& a) { return a.Layer(); }, [](TA& a, int32_t v) { a.SetLayer(v); }),
       AccessorProp<TA, std::string>(
           "LayerName", [](const TA& a) { return a.LayerName(); },
           [](TA& a, std::string v) { a.SetLayerName(v); }),
       FieldProp("Hint", &TDiagramControl::Hint)});
  return info;
}

}  // namespace vel::designer
