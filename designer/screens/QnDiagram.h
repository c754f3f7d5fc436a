// TQnDiagram: the canvas of one screen, with the screen-level settings the code generators
// need: name, start-screen and static flags, current layer, colour, orientation, the touch
// events' handler names, and the sound, tone, pitch and volume of each event.
#pragma once

#include <string>
#include <vector>

#include "designer/canvas/Diagram.h"

namespace vel::designer {

// The settings of one screen of an old designer file, all texts.
struct TImportVistelScreenStruct {
  std::string ScreenName, CurrentLayer, StartScreen, StaticScreen, ScreenColor, ScreenOrientation, Active,
      SniffObjectEvents;
  std::string ScreenOnUp, ScreenOnDown, ScreenOnPress, ScreenOnTagChange;
  std::string ScreenToneUp, ScreenToneDown, ScreenTonePress, ScreenToneTagChange;
  std::string ScreenPitchUp, ScreenPitchDown, ScreenPitchTagChange, ScreenPitchPress;
  std::string ScreenSoundUp, ScreenSoundDown, ScreenSoundTagChange, ScreenSoundPress;
  std::string ScreenVolumeUp, ScreenVolumeDown, ScreenVolumeTagChange, ScreenVolumePress;
};

class TQnDiagram : public TatDiagram {
 public:
  // Applies the settings of a new screen's canvas; the name is given by whoever creates it.
  explicit TQnDiagram(TDiagramOwner* owner = nullptr, QWidget* parent = nullptr);

  std::string LastSelControl;
  bool Static_ = false;
  bool StartScreen = false;
  int32_t CurrLayer = 0;
  bool Active = false;
  bool SniffObjectEvents = false;
  std::string OnUp, OnDown, OnPress, OnTagChange, OnSwipeUp, OnSwipeDown, OnSwipeLeft, OnSwipeRight, OnZoomIn,
      OnZoomOut;
  std::string ToneUp = "XYLOPHONE", ToneDown = "XYLOPHONE", TonePress = "XYLOPHONE",
              ToneTagChange = "XYLOPHONE";
  std::string PitchUp = "A5", PitchDown = "A5", PitchTagChange = "A5", PitchPress = "A5";
  int32_t VolumeUp = 100, VolumeDown = 100, VolumeTagChange = 100, VolumePress = 100;
  std::string SoundUp = "None", SoundDown = "None", SoundTagChange = "None", SoundPress = "None";
  // Names of the screen's objects in the order the display controller keeps them.
  std::vector<std::string> DControlNames;
  int32_t StaticResourceSize = 0;

  // True only while both rulers are shown; setting shows or hides both.
  bool ShowRuler() const { return TopRuler.Visible && LeftRuler.Visible; }
  void SetShowRuler(bool show);
  // 0 portrait, 1 landscape: the page's orientation.
  int32_t Orientation() const;
  void SetOrientation(int32_t orientation);

  // Builds this screen from one of an old designer file: the source's canvas settings, then
  // the record's texts. Nothing happens when either is missing.
  void AssignImported(TatDiagram* source, const TImportVistelScreenStruct* screen);

  void Loaded() override;
  const TClassInfo& ClassInfo() const override { return StaticInfo(); }
  static const TClassInfo& StaticInfo();

 protected:
  void SelectionChanged() override;
};

// The selected object at index + n, n counting the selected objects of the kind (1: outside
// groups; 2: group blocks; 3: whose group is not selected); nullptr for a negative index.
TDiagramControl* SelectedObjectAt(const TatDiagram& diagram, int32_t index, TSelectionKind kind);
// "Layer" and the first number from the layer count up that no layer is named.
std::string NewLayerName(const TatDiagram& diagram);
bool LayerNameExists(const TatDiagram& diagram, std::string_view name);
// Selects every selectable object of the layer and unselects all others.
void SelectLayerObjects(TatDiagram& diagram, int32_t layer);

// Registers TQnDiagram with the component classes.
void RegisterScreenClasses();

}  // namespace vel::designer
