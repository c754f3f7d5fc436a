/*
 * Answers the generator's questions about widget types, sets of types and single widgets.
 * GetObjType maps a widget's class name to a type through ObjTypeRows; most questions about a type
 * then read a column of its row. Questions about one widget ask its property interfaces by
 * dynamic_cast, so a widget without the interface simply gets a negative answer. The event kinds
 * are plain numbers shared by the widget and screen versions of HasEventHandler.
 */
#include "designer/codegen/ObjTypes.h"

#include <algorithm>
#include <array>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypeTable.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

// The type's value is the row's index, so the table must keep the order of the enumeration. A
// value beyond the table gets row 0 instead of reading past the end.
const TObjTypeRow& Row(TObjTypes type) {
  const auto index = static_cast<std::size_t>(type);
  return ObjTypeRows[index < ObjTypeRows.size() ? index : 0];
}

// The cast drops const so that questions about a const widget can use the interfaces; callers with
// a const widget must only read through the result. It is nullptr when the widget lacks the
// interface.
template <class I>
I* Interface(const TDiagramControl& control) {
  return dynamic_cast<I*>(const_cast<TDiagramControl*>(&control));
}

// Compares the exact class name: a derived class registered under its own name doesn't match.
bool ClassIs(const TDiagramControl& control, std::string_view className) {
  return control.ClassInfo().ClassName() == className;
}

bool AnyOf(TObjTypesSet set, TObjTypesSet members) {
  return !(set * members).Empty();
}

// The member pointer selects the column to measure, so the three public functions share this loop.
// An empty set gives 0.
int32_t MaxLength(TObjTypesSet set, std::string_view TObjTypeRow::*name) {
  std::size_t longest = 0;
  for (const TObjTypeRow& row : ObjTypeRows)
    if (set.Contains(row.Type)) longest = std::max(longest, (row.*name).size());
  return static_cast<int32_t>(longest);
}


}  // namespace

TObjTypes GetObjType(const TDiagramControl& control) {
  const std::string& className = control.ClassInfo().ClassName();
  for (const TObjTypeRow& row : ObjTypeRows) {
    if (row.ClassName.empty() || row.ClassName != className) continue;
    // A static twin must stand directly after its plain type in the table. If the next row has
    // another class, the found row is the answer whatever the widget's Static property says.
    const TObjTypeRow& twin = Row(static_cast<TObjTypes>(static_cast<int>(row.Type) + 1));
    return twin.ClassName == className && IsStaticObject(control) ? twin.Type : row.Type;
  }
  return _otUnknown;
}

// The Static property alone isn't enough: without a static row for the class there is no type to
// give the widget, and the answer is false.
bool IsStaticObject(const TDiagramControl& control) {
  const std::string& className = control.ClassInfo().ClassName();
  const bool hasTwin = std::any_of(ObjTypeRows.begin(), ObjTypeRows.end(), [&](const TObjTypeRow& row) {
    return IsStaticObjType(row.Type) && row.ClassName == className;
  });
  auto* property = Interface<IQnStaticProperty>(control);
  return hasTwin && property != nullptr && property->GetStatic();
}

std::string_view ObjTypeToClass(uint8_t type) {
  // Drops the top bit before the lookup, so 133 names the same class as 5. Values beyond the table
  // give an empty name.
  const int value = type & 0x7F;
  return value < ObjTypeCount ? ObjTypeRows[static_cast<std::size_t>(value)].ClassName : std::string_view();
}

std::string_view ObjTypeToTypeName(TObjTypes type) {
  return Row(type).TypeName;
}

std::string_view ObjTypeToShortName(TObjTypes type) {
  return Row(type).ShortName;
}

std::string_view ObjTypeToListName(TObjTypes type) {
  return Row(type).ListName;
}

// A short name "Btn" would give VISTEL_OT_BTN; a type without a short name has no constant, and
// the result is empty.
std::string ObjTypeToConstName(TObjTypes type) {
  if (Row(type).ShortName.empty()) return {};
  return "VISTEL_OT_" + UpperCase(Row(type).ShortName);
}

int32_t MaxObjTypeNameLength(TObjTypesSet set) {
  return MaxLength(set, &TObjTypeRow::TypeName);
}

int32_t MaxObjShortNameLength(TObjTypesSet set) {
  return MaxLength(set, &TObjTypeRow::ShortName);
}

int32_t MaxObjListNameLength(TObjTypesSet set) {
  return MaxLength(set, &TObjTypeRow::ListName);
}

std::string PadRight(std::string_view text, int32_t width) {
  std::string padded(text);
  // The test matters because resize would cut a longer text; it also keeps a negative width from
  // becoming a huge size.
  if (static_cast<int32_t>(padded.size()) < width) padded.resize(static_cast<std::size_t>(width), ' ');
  return padded;
}


// The word "static" in the row's Name decides, in any case of letters, so the Name of a new static
// type must contain it for GetObjType to find the twin.
bool IsStaticObjType(TObjTypes type) {
  return Contains(LowerCase(Row(type).Name), "static");
}

bool InStaticObjTypeSet(TObjTypes type) {
  return IsStaticObjType(type);
}

bool IsCircularObjType(TObjTypes type) {
  return Row(type).Circular;
}

bool ObjTypeHasEvents(TObjTypes type) {
  return Row(type).Events;
}

bool IsDrawnObjType(TObjTypes type) {
  return type != _otUnknown && type != _otPolygon && type != _otStaticPolygon && type != _otAudio;
}

bool HasEventObjTypes(TObjTypesSet set) {
  return std::any_of(ObjTypeRows.begin(), ObjTypeRows.end(),
                     [set](const TObjTypeRow& row) { return set.Contains(row.Type) && row.Events; });
}

// This list is written by hand, as are those of the next two functions; a new type has to be added
// to each that applies to it.
bool UsesCaptionObjects(TObjTypesSet set) {
  return AnyOf(set, {_otButton, _otStaticButton, _otButton_Round, _otStaticButton_Round, _otCircleButton,
                     _otStaticCircleButton, _otCheckBox, _otRadioButton, _otStaticEveKeys, _otStaticEveButton,
                     _otEveText, _otStaticEveText, _otEveNumber, _otStaticEveNumber});
}

bool UsesRunningCoprocessorObjects(TObjTypesSet set) {
  return AnyOf(set, {_otEveSpinner, _otEveScreenSaver, _otEveSketch});
}

bool UsesPressColorObjTypes(TObjTypesSet set) {
  return AnyOf(set, {_otButton, _otStaticButton, _otButton_Round, _otStaticButton_Round, _otCircle,
                     _otStaticCircle, _otCircleButton, _otStaticCircleButton, _otBox, _otStaticBox,
                     _otBox_Round, _otStaticBox_Round, _otCheckBox, _otRadioButton});
}

TObjTypesSet GetResourceObjTypes(TObjTypesSet used) {
  // These four count as soon as they are used, without asking whether their widgets have text.
  TObjTypesSet result = used * TObjTypesSet{_otImage, _otStaticImage, _otEveScreenSaver, _otEveSketch};
  for (const TObjTypeRow& row : ObjTypeRows) {
    if (!used.Contains(row.Type) || row.ClassName.empty()) continue;
    const TClassEntry* entry = ComponentClasses().Find(row.ClassName);
    if (entry == nullptr) continue;
    // Whether a class has text shows only on an object, so a temporary widget is created for the
    // test and freed at the end of the pass. Types with no class name or an unregistered class are
    // skipped.
    const std::unique_ptr<TStreamable> widget = entry->Create();
    if (dynamic_cast<IQnTextProperty*>(widget.get()) != nullptr) result.Include(row.Type);
  }
  return result;
}

bool HasOrderField(const TDiagramControl& object) {
  return !ClassIs(object, "TDgrEveSpinner");
}

bool HasSizeFields(const TDiagramControl& object) {
  return !ClassIs(object, "TDgrEveSpinner");
}

bool HasPositionFields(const TDiagramControl& object) {
  return !ClassIs(object, "TDgrEveScreenSaver");
}

// Kinds are 0 up, 1 down, 2 click and 3 press. A sound counts as much as a handler: with no
// handler but a sound other than "None", the event is still in use.
bool HasEventHandler(TDiagramControl& object, int32_t kind) {
  auto* events = Interface<IQnEventProperties>(object);
  if (events == nullptr) return false;
  const auto set = [](const std::string& handler, const std::string& sound) {
    return !handler.empty() || sound != "None";
  };
  switch (kind) {
    case 0:
      return set(events->GetOnUp(), events->GetSoundUp());
    case 1:
      return set(events->GetOnDown(), events->GetSoundDown());
    case 2:
      return set(events->GetOnClick(), events->GetSoundClick());
    case 3:
      return set(events->GetOnPress(), events->GetSoundPress());
    default:
      return false;
  }
}

// Uses the widget version's numbers for up, down and press, but has no click, so kind 2 gives
// false. From 5 on, the swipes run left, up, right, down, followed by zoom in and out; these have
// no sound to test, only the handler.
bool HasEventHandler(const TQnScreen& screen, int32_t kind) {
  const TQnDiagram& d = *screen.QnDiagram();
  const auto set = [](const std::string& handler, const std::string& sound) {
    return !handler.empty() || sound != "None";
  };
  switch (kind) {
    case 0:
      return set(d.OnUp, d.SoundUp);
    case 1:
      return set(d.OnDown, d.SoundDown);
    case 3:
      return set(d.OnPress, d.SoundPress);
    case 4:
      return set(d.OnTagChange, d.SoundTagChange);
    case 5:
      return !d.OnSwipeLeft.empty();
    case 6:
      return !d.OnSwipeUp.empty();
    case 7:
      return !d.OnSwipeRight.empty();
    case 8:
      return !d.OnSwipeDown.empty();
    case 9:
      return !d.OnZoomIn.empty();
    case 10:
      return !d.OnZoomOut.empty();
    default:
      return false;
  }
}

// The first object in the diagram's order whose Enabled property is set wins, and later ones are
// ignored. "0" stands for no object, also when there is no screen.
std::string GetScreenAnimationObjectName(const TQnScreen* screen) {
  if (screen == nullptr) return "0";
  const TQnDiagram& diagram = *screen->QnDiagram();
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    auto* enabled = Interface<IQnEnabledProperty>(*diagram.Object(i));
    if (enabled != nullptr && enabled->GetEnabled()) return diagram.Object(i)->GetName();
  }
  return "0";
}

// Both alignments must lie at an edge: left with top qualifies, while centred text in either
// direction doesn't. A widget missing one of the two interfaces gives false.
bool UsesInsetTextArea(TDiagramControl& object) {
  auto* text = Interface<IQnTextProperty>(object);
  auto* vertical = Interface<IQnVerticalTextProperty>(object);
  if (text == nullptr || vertical == nullptr) return false;
  const TTextAlignment align = text->GetTextAlign();
  const TTextAlignmentVertical alignVertical = vertical->GetTextAlignVertical();
  return (align == TTextAlignment::_taLeft || align == TTextAlignment::_taRight) &&
         (alignVertical == TTextAlignmentVertical::_tavTop ||
          alignVertical == TTextAlignmentVertical::_tavBottom);
}

bool IsVerticalText(TDiagramControl& object) {
  auto* text = Interface<IQnTextProperty>(object);
  auto* vertical = Interface<IQnVerticalTextProperty>(object);
  return text != nullptr && vertical != nullptr && vertical->GetVerticalText();
}

// The result covers only bounds and image: transform may be nullptr even on true, so callers must
// test it before use. All three pointers are set on false too.
bool GetImageObjectInterfaces(TDiagramControl& object, IQnBoundsProperty*& bounds, IQnImageProperties*& image,
                              IQnImageTransformProperty*& transform) {
  bounds = Interface<IQnBoundsProperty>(object);
  image = Interface<IQnImageProperties>(object);
  transform = Interface<IQnImageTransformProperty>(object);
  return bounds != nullptr && image != nullptr;
}

}  // namespace vel::designer
