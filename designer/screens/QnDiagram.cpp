/*
 * Extends the diagram canvas with the settings of one screen and lists them in a property table.
 * Values come from the constructor, through the table, or from AssignImported, which copies an
 * older canvas's base properties and then lays a record of texts over them. LastSelControl carries
 * the selection across loading: SelectionChanged records a name and Loaded selects that object
 * again. The free functions handle layer names, layer selection and class registration.
 */
#include "designer/screens/QnDiagram.h"

#include <optional>

#include "designer/componenttext/ClassRegistry.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/core/DiagramUtils.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

TPropInfo Text(const char* name, std::string TQnDiagram::*field, const char* def = "") {
  return FieldProp(name, field, Def<std::string>(def));
}

// Copies the value properties, sub-objects and collections of the class's table.
void CopyProperties(TStreamable& from, TStreamable& to, const TClassInfo& info) {
  // The caller picks the table, so a base-class table limits the copy to what both objects have.
  // Nested objects and items go by the source's own table, so the target's must be of a matching
  // class.
  for (const TPropInfo* p : info.Properties()) {
    switch (p->Type) {
      case TPropType::Value:
        p->Set(to, p->Get(from));
        break;
      case TPropType::Object: {
        TStreamable& sub = *p->Object(from);
        CopyProperties(sub, *p->Object(to), sub.ClassInfo());
        break;
      }
      case TPropType::Collection:
        p->ClearItems(to);
        for (TStreamable* item : p->Items(from)) CopyProperties(*item, p->AddItem(to), item->ClassInfo());
        break;
    }
  }
}

// Words are tried before numbers, and a non-zero number counts as true: "2" gives true, "0" false
// and "maybe" the fallback.
bool BoolText(std::string_view text, bool fallback) {
  if (SameText(text, "True")) return true;
  if (SameText(text, "False")) return false;
  int32_t number = 0;
  return TryStrToInt(text, number) ? number != 0 : fallback;
}

}  // namespace

TQnDiagram::TQnDiagram(TDiagramOwner* owner, QWidget* parent) : TatDiagram(owner, parent) {
  Color = 0x5C5C5C;
  // The member initializer says false while the table in StaticInfo has true as the default; this
  // line brings them into line. Color likewise repeats the table's 0x5C5C5C.
  Active = true;
  HandlesStyle = THandlesStyle::hsVisio;
  ShowLinkPoints = false;
  ShowCrossIndicators = false;
  ShowHints = true;
  PageSettings.Orientation = TPageOrientation::poLandscape;
  SnapGrid.Style = TGridStyle::gsLines;
  SettingsChanged();
  ClearUndoStack();
}

void TQnDiagram::SetShowRuler(bool show) {
  TopRuler.Visible = show;
  LeftRuler.Visible = show;
  SettingsChanged();
}

int32_t TQnDiagram::Orientation() const {
  return PageSettings.Orientation == TPageOrientation::poPortrait ? 0 : 1;
}

void TQnDiagram::SetOrientation(int32_t orientation) {
  // Only 0 means portrait; any other number, such as 2 or -1, gives landscape and reads back as 1.
  PageSettings.Orientation = orientation == 0 ? TPageOrientation::poPortrait : TPageOrientation::poLandscape;
  SettingsChanged();
}

void TQnDiagram::SelectionChanged() {
  // When nothing is selected the earlier name stays, so clearing the selection does not lose it.
  if (TDiagramControl* first = Selecteds(0)) LastSelControl = first->GetName();
  TatDiagram::SelectionChanged();
}

void TQnDiagram::Loaded() {
  TatDiagram::Loaded();
  // SelectionChanged writes LastSelControl, so the loaded name is held in a copy while selecting
  // and put back afterwards. A name no object has selects nothing but is kept.
  const std::string last = LastSelControl;
  if (TDiagramControl* selected = FindObject(last)) Select(selected);
  LastSelControl = last;
}

void TQnDiagram::AssignImported(TatDiagram* source, const TImportVistelScreenStruct* screen) {
  if (source == nullptr || screen == nullptr) return;
  const TImportVistelScreenStruct& s = *screen;
  if (auto* old = dynamic_cast<TQnDiagram*>(source)) LastSelControl = old->LastSelControl;
  // The source need only be a TatDiagram, so just that class's table is used; LastSelControl is in
  // TQnDiagram's table and needed its own step above. The name is set afterwards so that this copy
  // cannot replace it.
  CopyProperties(*source, *this, TatDiagram::StaticInfo());
  SetName(s.ScreenName);
  if (!s.CurrentLayer.empty()) CurrLayer = StrToIntDef(s.CurrentLayer, CurrLayer);
  if (!s.StartScreen.empty()) StartScreen = BoolText(s.StartScreen, StartScreen);
  if (!s.StaticScreen.empty()) Static_ = BoolText(s.StaticScreen, Static_);
  if (!s.ScreenColor.empty()) Color = ColorFromTextOrWhite(s.ScreenColor);
  // The record's numbers run opposite to Orientation(): "1" is portrait here. The paper sides are
  // read from the source, so the first assignment cannot spoil the second: a 480 by 272 source
  // gives 272 by 480. Texts other than "1" and "0" leave the orientation as copied.
  if (s.ScreenOrientation == "1") {
    SetOrientation(0);
    PageSettings.PaperWidth = source->PageSettings.PaperHeight;
    PageSettings.PaperHeight = source->PageSettings.PaperWidth;
    SettingsChanged();
    PushUndoStack("Orientation");
  } else if (s.ScreenOrientation == "0") {
    SetOrientation(1);
  }
  // From here to SoundPress the texts are taken even when empty, so an empty tone replaces the
  // "XYLOPHONE" default. The swipe and zoom handlers have no field in the record and keep their
  // values.
  OnUp = s.ScreenOnUp;
  OnDown = s.ScreenOnDown;
  OnPress = s.ScreenOnPress;
  OnTagChange = s.ScreenOnTagChange;
  ToneUp = s.ScreenToneUp;
  ToneDown = s.ScreenToneDown;
  TonePress = s.ScreenTonePress;
  ToneTagChange = s.ScreenToneTagChange;
  PitchUp = s.ScreenPitchUp;
  PitchDown = s.ScreenPitchDown;
  PitchTagChange = s.ScreenPitchTagChange;
  PitchPress = s.ScreenPitchPress;
  SoundUp = s.ScreenSoundUp;
  SoundDown = s.ScreenSoundDown;
  SoundTagChange = s.ScreenSoundTagChange;
  SoundPress = s.ScreenSoundPress;
  const std::pair<const std::string*, int32_t*> volumes[] = {{&s.ScreenVolumeUp, &VolumeUp},
                                                             {&s.ScreenVolumeDown, &VolumeDown},
                                                             {&s.ScreenVolumeTagChange, &VolumeTagChange},
                                                             {&s.ScreenVolumePress, &VolumePress}};
  for (auto [text, volume] : volumes)
    if (!text->empty()) *volume = StrToIntDef(*text, *volume);
  if (!s.Active.empty()) Active = BoolText(s.Active, Active);
  if (!s.SniffObjectEvents.empty()) SniffObjectEvents = BoolText(s.SniffObjectEvents, SniffObjectEvents);
  SettingsChanged();
}

const TClassInfo& TQnDiagram::StaticInfo() {
  using D = TQnDiagram;
  // Constructed before info and so destroyed after it, which lets the table refer to the converter
  // for its whole life.
  static const TColorConv colour;
  static const TClassInfo info(
      "TQnDiagram", &TatDiagram::StaticInfo(),
      {Text("LastSelControl", &D::LastSelControl),
       FieldProp("Color", &D::Color, Def<TColor>(0x5C5C5C), colour),
       FieldProp("Static_", &D::Static_, Def(false)),
       FieldProp("StartScreen", &D::StartScreen, Def(false)),
       FieldProp("CurrLayer", &D::CurrLayer, Def<int32_t>(0)),
       FieldProp("Active", &D::Active, Def(true)),
       FieldProp("SniffObjectEvents", &D::SniffObjectEvents, Def(false)),
       Text("OnUp", &D::OnUp),
       Text("OnDown", &D::OnDown),
       Text("OnPress", &D::OnPress),
       Text("OnTagChange", &D::OnTagChange),
       Text("OnSwipeUp", &D::OnSwipeUp),
       Text("OnSwipeDown", &D::OnSwipeDown),
       Text("OnSwipeLeft", &D::OnSwipeLeft),
       Text("OnSwipeRight", &D::OnSwipeRight),
       Text("OnZoomIn", &D::OnZoomIn),
       Text("OnZoomOut", &D::OnZoomOut),
       Text("ToneUp", &D::ToneUp, "XYLOPHONE"),
       Text("ToneDown", &D::ToneDown, "XYLOPHONE"),
       Text("TonePress", &D::TonePress, "XYLOPHONE"),
       Text("ToneTagChange", &D::ToneTagChange, "XYLOPHONE"),
       Text("PitchUp", &D::PitchUp, "A5"),
       Text("PitchDown", &D::PitchDown, "A5"),
       Text("PitchTagChange", &D::PitchTagChange, "A5"),
       Text("PitchPress", &D::PitchPress, "A5"),
       FieldProp("VolumeUp", &D::VolumeUp, Def<int32_t>(100)),
       FieldProp("VolumeDown", &D::VolumeDown, Def<int32_t>(100)),
       FieldProp("VolumeTagChange", &D::VolumeTagChange, Def<int32_t>(100)),
       FieldProp("VolumePress", &D::VolumePress, Def<int32_t>(100)),
       Text("SoundUp", &D::SoundUp, "None"),
       Text("SoundDown", &D::SoundDown, "None"),
       Text("SoundTagChange", &D::SoundTagChange, "None"),
       Text("SoundPress", &D::SoundPress, "None"),
       AccessorProp<D, bool>(
           "ShowRuler", [](const D& d) { return d.ShowRuler(); },
           [](D& d, bool show) { d.SetShowRuler(show); }, true),
       FieldProp("DControlNames", &D::DControlNames, Def(std::vector<std::string>{})),
       FieldProp("StaticResourceSize", &D::StaticResourceSize, Def<int32_t>(0)),
       AccessorProp<D, int32_t>(
           "Orientation", [](const D& d) { return d.Orientation(); },
           [](D& d, int32_t o) { d.SetOrientation(o); }, 1)});
  return info;
}

TDiagramControl* SelectedObjectAt(const TatDiagram& diagram, int32_t index, TSelectionKind kind) {
  return diagram.Selecteds(index, kind);
}

std::string NewLayerName(const TatDiagram& diagram) {
  // With three layers, one of them named "Layer3", the search starts at 3, finds that taken and
  // returns "Layer4". It ends because a finite number of layers can block only so many names.
  for (int32_t n = diagram.LayerCount();; ++n) {
    std::string name = "Layer" + std::to_string(n);
    if (!LayerNameExists(diagram, name)) return name;
  }
}

bool LayerNameExists(const TatDiagram& diagram, std::string_view name) {
  return diagram.IndexOfLayer(name) >= 0;
}

void SelectLayerObjects(TatDiagram& diagram, int32_t layer) {
  diagram.UnselectAll();
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (diagram.Object(i)->Layer() == layer) diagram.Select(diagram.Object(i), true);
}

void RegisterScreenClasses() {
  // The base diagram classes go in first. Each TQnScreen constructor calls this function, so it
  // runs many times in one program.
  RegisterDiagramClasses();
  ComponentClasses().Register({"TQnDiagram", [] { return std::make_unique<TQnDiagram>(); }, "", ""});
}

}  // namespace vel::designer
