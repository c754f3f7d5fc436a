/*
 * Changes a widget in place so that its values and its offered inspector rows suit the target
 * project. AdaptObjectToProjectType finds out by dynamic casts which interfaces the object has and
 * applies just the steps that fit, so objects without them pass through. Brush changes go two
 * ways: values straight into the brush, offered rows into a copy of the property set that is
 * stored back afterwards. ClearObjectEvents is independent of this.
 */
#include "designer/display/ProjectTypeAdapt.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "designer/canvas/DiagramControl.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/WidgetTag.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using P = TObjectProperty;

bool ClassIn(const std::string& name, std::initializer_list<std::string_view> classes) {
  return std::find(classes.begin(), classes.end(), name) != classes.end();
}

// Edits the caller's copy of the property set; the caller must store it back, or the row changes
// are lost while the brush changes remain.
void AdaptBrush(TDiagramControl& o, IQnBrushProperty& brush, TObjectProperties& set) {
  const std::string cls = o.ClassInfo().ClassName();
  for (P p : {P::_opTransparent, P::_opGradientEnabled, P::_opGradientDirection, P::_opGradientStartColor,
              P::_opGradientEndColor})
    set.Exclude(p);
  // The classes listed here do not gain the two second-colour rows; other classes do.
  if (!ClassIn(cls, {"TDgrProgressBar", "TDgrBoxRound", "TDgrCircle", "TDgrCircleButton", "TDgrCheckBox",
                     "TDgrButtonRound", "TDgrRadioButton"})) {
    set.Include(P::_opColorTo);
    set.Include(P::_opPressColorTo);
  }
  brush.SetTransparent(false);
  if (ClassIn(cls, {"TDgrEveGradient", "TDgrButton", "TDgrBox"})) {
    set.Include(P::_opGradient);
    // EVE rows show one colour pair, so an enabled gradient hands its start and end colours to
    // Color and ColorTo. A disabled one is expressed as direction grNone, the value with which the
    // Gradient row means "off".
    if (brush.GetGradientEnabled()) {
      brush.SetColor(brush.GetGradientStartColor());
      brush.SetColorTo(brush.GetGradientEndColor());
    } else {
      brush.SetGradientDirection(TGradientKind::grNone);
    }
  } else {
    brush.SetGradientEnabled(false);
    set.Exclude(P::_opGradient);
  }
  if (!ClassIn(cls, {"TDgrProgressBar", "TDgrEveProgressBar"})) {
    set.Exclude(P::_opTextAlignVertical);
    set.Exclude(P::_opVerticalText);
    set.Exclude(P::_opPressColorEnabled);
    // Relies on the sound, volume, pitch and tone identifiers being consecutive, from _opSoundUp
    // to _opTonePress; an identifier inserted between them would be included as well.
    for (auto p = static_cast<int>(P::_opSoundUp); p <= static_cast<int>(P::_opTonePress); ++p)
      set.Include(static_cast<P>(p));
  }
}

// The EVE image is resized, turned and blended; a JPEG picture, which EVE does not show, gives
// way to the placeholder.
void AdaptImage(TDgrImage& image) {
  image.Restrictions = {};
  image.HiddenHandles = {};
  // Also a run of consecutive identifiers: opacity, angle, both scales, both rotation centre
  // coordinates and blend colour.
  for (auto p = static_cast<int>(P::_opOpacity); p <= static_cast<int>(P::_opBlendColor); ++p)
    image.ObjectProperties.Include(static_cast<P>(p));
  image.ObjectProperties.Include(P::_opTag);
  const std::string path = UpperCase(image.PicturePath);
  // The path was put in upper case, so "photo.jpg" matches; other pictures keep their image and
  // size.
  if (!path.ends_with(".JPG") && !path.ends_with(".JPEG")) return;
  image.Picture = PlaceholderPicture();
  image.PictureName = " no image";
  image.PicturePath = "NO_IMAGE.BMP";
  // Must follow the assignment of the placeholder, whose dimensions the widget takes over.
  image.SetWidth(image.Picture.width());
  image.SetHeight(image.Picture.height());
}

}  // namespace

void AdaptObjectToProjectType(TDiagramControl& o, bool eveProject) {
  if (!eveProject) {
    if (auto* text = dynamic_cast<IQnTextProperty*>(&o); text != nullptr && text->GetSystemFont())
      text->SetSystemFont(false);
    return;
  }
  if (auto* e = dynamic_cast<IQnEventProperties*>(&o)) {
    e->SetSoundUp("None");
    e->SetSoundDown("None");
    e->SetSoundClick("None");
    e->SetSoundPress("None");
  }
  auto* brush = dynamic_cast<IQnBrushProperty*>(&o);
  if (auto* set = dynamic_cast<IQnPropertySet*>(&o);
      set != nullptr && brush != nullptr && o.ClassInfo().ClassName() != "TDgrEveSpinner") {
    TObjectProperties properties = set->GetObjectProperties();
    AdaptBrush(o, *brush, properties);
    set->SetObjectProperties(properties);
  }
  // Only text that is vertical now is changed, so a horizontal text keeps its vertical alignment.
  if (auto* vertical = dynamic_cast<IQnVerticalTextProperty*>(&o);
      vertical != nullptr && vertical->GetVerticalText()) {
    vertical->SetVerticalText(false);
    vertical->SetTextAlignVertical(TTextAlignmentVertical::_tavMiddle);
  }
  if (auto* image = dynamic_cast<TDgrImage*>(&o)) AdaptImage(*image);
  // WidgetTag gives a null pointer for an object without a tag.
  if (int32_t* tag = WidgetTag(o)) *tag = 255;
}

void ClearObjectEvents(TDiagramControl& o) {
  auto* e = dynamic_cast<IQnEventProperties*>(&o);
  if (e == nullptr) return;
  e->SetOnUp({});
  e->SetOnDown({});
  e->SetOnClick({});
  e->SetOnPress({});
  e->SetToneUp({});
  e->SetToneDown({});
  e->SetToneClick({});
  e->SetTonePress({});
  e->SetPitchUp({});
  e->SetPitchDown({});
  e->SetPitchClick({});
  e->SetPitchPress({});
  e->SetSoundUp({});
  e->SetSoundDown({});
  e->SetSoundClick({});
  e->SetSoundPress({});
}

}  // namespace vel::designer
