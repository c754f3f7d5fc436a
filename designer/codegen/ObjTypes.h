// TObjTypes: the kinds of designer objects the generators group by, with the names each kind
// carries into the generated code and the predicates over kinds, objects and sets of kinds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/EnumSet.h"

namespace vel::designer {

class TDiagramControl;
class TQnScreen;
class IQnBoundsProperty;
class IQnImageProperties;
class IQnImageTransformProperty;

enum class TObjTypes : uint8_t {
  _otUnknown = 0,
  _otButton = 1,
  _otStaticButton = 2,
  _otButton_Round = 3,
  _otStaticButton_Round = 4,
  _otLabel = 5,
  _otStaticLabel = 6,
  _otImage = 7,
  _otStaticImage = 8,
  _otCircle = 9,
  _otStaticCircle = 10,
  _otCircleButton = 11,
  _otStaticCircleButton = 12,
  _otBox = 13,
  _otStaticBox = 14,
  _otBox_Round = 15,
  _otStaticBox_Round = 16,
  _otLine = 17,
  _otStaticLine = 18,
  _otPolygon = 19,
  _otStaticPolygon = 20,
  _otCheckBox = 21,
  _otRadioButton = 22,
  _otProgressBar = 23,
  _otAudio = 24,
  _otEveClock = 25,
  _otEveGauge = 26,
  _otEveDial = 27,
  _otEveKeys = 28,
  _otStaticEveKeys = 29,
  _otEveProgressBar = 30,
  _otEveScrollBar = 31,
  _otEveToggle = 32,
  _otEveSlider = 33,
  _otEveSpinner = 34,
  _otEveScreenSaver = 35,
  _otEveSketch = 36,
  _otEveButton = 37,
  _otStaticEveButton = 38,
  _otEveGradient = 39,
  _otStaticEveGradient = 40,
  _otEveText = 41,
  _otStaticEveText = 42,
  _otEveNumber = 43,
  _otStaticEveNumber = 44,
};
inline constexpr int32_t ObjTypeCount = 45;
using TObjTypesSet = TEnumSet<TObjTypes>;

// Classification of objects.
TObjTypes GetObjType(const TDiagramControl& control);
bool IsStaticObject(const TDiagramControl& control);
// The widget class name of the kind, bit 7 ignored; empty for _otUnknown and values above 44.
std::string_view ObjTypeToClass(uint8_t type);

// Names; empty for _otUnknown.
std::string_view ObjTypeToTypeName(TObjTypes type);
std::string_view ObjTypeToShortName(TObjTypes type);
std::string_view ObjTypeToListName(TObjTypes type);
std::string ObjTypeToConstName(TObjTypes type);  // "VISTEL_OT_" + the short name in upper case
int32_t MaxObjTypeNameLength(TObjTypesSet set);
int32_t MaxObjShortNameLength(TObjTypesSet set);
int32_t MaxObjListNameLength(TObjTypesSet set);
std::string PadRight(std::string_view text, int32_t width);
inline std::string PadRight22(std::string_view text) {
  return PadRight(text, 22);
}

// Predicates over kinds.
bool IsStaticObjType(TObjTypes type);
bool InStaticObjTypeSet(TObjTypes type);
bool IsCircularObjType(TObjTypes type);
bool ObjTypeHasEvents(TObjTypes type);
// The kinds the generated program declares and draws, each with an Order number and counted in
// its screen's ObjectsCount: not _otUnknown (group blocks), polygons or audio.
bool IsDrawnObjType(TObjTypes type);

// Predicates over sets.
bool HasEventObjTypes(TObjTypesSet set);
bool UsesCaptionObjects(TObjTypesSet set);
bool UsesRunningCoprocessorObjects(TObjTypesSet set);
bool UsesPressColorObjTypes(TObjTypesSet set);
// The members whose widget has caption text, and the picture-bearing image, screen saver and sketch.
TObjTypesSet GetResourceObjTypes(TObjTypesSet used);

// Field presence in the FT8xx records.
bool HasOrderField(const TDiagramControl& object);
bool HasSizeFields(const TDiagramControl& object);
bool HasPositionFields(const TDiagramControl& object);

// Objects and screens. For an object, kind 0 up, 1 down, 2 click, 3 press; for a screen 0 up,
// 1 down, 3 press, 4 tag change, 5..10 swipes left, up, right, down and zooms in, out.
bool HasEventHandler(TDiagramControl& object, int32_t kind);
bool HasEventHandler(const TQnScreen& screen, int32_t kind);
// The first enabled spinner, screen saver or sketch of the screen; "0" when none.
std::string GetScreenAnimationObjectName(const TQnScreen* screen);
bool UsesInsetTextArea(TDiagramControl& object);
bool IsVerticalText(TDiagramControl& object);
// True when the object has bounds and picture properties; the transform is nullptr without one.
bool GetImageObjectInterfaces(TDiagramControl& object, IQnBoundsProperty*& bounds, IQnImageProperties*& image,
                              IQnImageTransformProperty*& transform);

}  // namespace vel::designer
