/*
 * Shows a picture with a colour blended over it, in a block the user cannot resize. The
 * constructor fixes the size and hides the handles, Assign takes over a legacy widget's values,
 * and Paint draws from the stored picture, BlendColor and Transparency. ClassInfo builds the
 * published property list once, from block, picture and own properties.
 */
#include "designer/widgets/DgrEveScreenSaver.h"

#include <vector>

#include "designer/widgets/BlockProps.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {

using enum TObjectProperty;

TDgrEveScreenSaver::TDgrEveScreenSaver() {
  Shape = TBlockShape::bsNoShape;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  Restrictions.Include(TRestriction::crNoResize);
  Restrictions.Include(TRestriction::crKeepRatio);
  // The loop includes bhRotation itself, so the rotation handle is hidden too.
  for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
    HiddenHandles.Include(static_cast<TBlockHandle>(h));
  SetBounds(Left(), Top(), 89, 89);
  // Position and size are left out of this set, though ClassInfo publishes them.
  ObjectProperties =
      ObjectPropertiesOf({_opName, _opOpacity, _opBlendColor, _opPicturePath, _opTag, _opEnabled});
}

void TDgrEveScreenSaver::Assign(const IQnLegacyWidget& source) {
  // Checked before anything is written, so a wrong source leaves the widget unchanged.
  if (source.LegacyClassName() != "TDgrEveScreenSaverOld")
    throw TAssignError("Cannot assign a " + source.LegacyClassName() + " to a TDgrEveScreenSaver");
  const TLegacyWidgetValues v = source.LegacyValues();
  SetName(v.Name);
  SetBounds(v.Left, v.Top, v.Width, v.Height);
  Tag = v.Tag;
  Color = v.Color;
  Transparent = v.Transparent;
  Transparency = v.Transparency;
  BlendColor = v.Image.BlendColor;
  AssignPicture(v);
  // Set after AssignPicture, so the legacy sizes win over any that call may store.
  PictureWidth = v.Image.PictureWidth;
  PictureHeight = v.Image.PictureHeight;
  Enabled = v.Eve.Enabled;
  Hint = v.Hint;
  SetLayer(v.Layer);
  SetLayerName(v.LayerName);
  Changed();
}

void TDgrEveScreenSaver::Paint(TCanvas& canvas) {
  canvas.Save();
  canvas.Picture(BoundsRect(), Picture);
  // Must follow the picture, since it is painted over it.
  PaintBlendOverlay(canvas, BoundsRect(), BlendColor, Transparency);
  canvas.Restore();
}

const TClassInfo& TDgrEveScreenSaver::ClassInfo() const {
  using TS = TDgrEveScreenSaver;
  static const TClassInfo info("TDgrEveScreenSaver", nullptr, [] {
    std::vector<TPropInfo> props{FieldProp("Tag", &TS::Tag, std::optional<int32_t>(0))};
    for (const char* name : {"Left", "Top", "Width", "Height", "Color", "SelColor", "Pen", "MinWidth",
                             "MinHeight", "Layer", "LayerName", "Hint"})
      props.push_back(BlockProp(name));
    // Fetched once and picked from by name, because Enabled and BlendColor stand between two
    // groups of picture properties. A name without a match adds nothing.
    const std::vector<TPropInfo> picture = PictureProps<TS>();
    const auto add = [&](std::string_view name) {
      for (const TPropInfo& p : picture)
        if (p.Name == name) props.push_back(p);
    };
    add("Picture");
    add("PictureName");
    add("PictureRatio");
    props.push_back(FieldProp("Enabled", &TS::Enabled));
    props.push_back(FieldProp("BlendColor", &TS::BlendColor, std::optional<TColor>(), TColorConv{}));
    for (const char* name :
         {"PicturePath", "PictureWidth", "PictureHeight", "OriginalWidth", "OriginalHeight"})
      add(name);
    props.push_back(BlockProp("Transparent"));
    props.push_back(BlockProp("Transparency"));
    return props;
  }());
  return info;
}

}  // namespace vel::designer
