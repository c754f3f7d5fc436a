// The main window's own keys in section [frmMain] of settings.ini (read at first showing,
// written at close), its placement, and the visual style of the IDE chosen in the style box.
#pragma once

#include <QObject>
#include <cstdint>

class QComboBox;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmMain;

// The stored window state: 1 normal, 3 maximised; 2, 6 and 7 are minimised states, which are
// stored as 1 so that the program never starts minimised.
inline constexpr int32_t swNormal = 1;
inline constexpr int32_t swMaximized = 3;

class TMainSettings final : public QObject {
 public:
  static constexpr const char* Section = "frmMain";

  // What the keys hold; the defaults stand for keys that are absent.
  struct TKeys {
    int32_t StyleIndex = 0;  // ComboBox1_ItemIndex
    int32_t EditBookmarkLeft = 0;
    int32_t EditBookmarkTop = 0;
    int32_t CodeAssistantWidth = 200;
    int32_t CodeAssistantHeight = 10;  // lines shown
    int32_t JumpToInterruptsTop = 0;
    int32_t JumpToInterruptsLeft = 0;
    int32_t JumpToInterruptsWidth = 100;
    int32_t JumpToInterruptsHeight = 100;
  };

  explicit TMainSettings(TfrmMain& main);
  TMainSettings(const TMainSettings&) = delete;
  TMainSettings& operator=(const TMainSettings&) = delete;

  TKeys Keys;
  // The style box: "Blue" .. "Light Silver" at indices 0 to 8.
  QComboBox* ComboBox1() const { return FComboBox1; }
  // The box's index; the style used without a selection.
  int Style() const;

  // The keys and the window's position, size and state; the style is applied.
  void RestorePlacement(const TIniFile& ini);
  // Writes the keys and the placement ("Last Project" is the project manager's).
  void SavePlacement(TIniFile& ini) const;
  // Applies the style of the box to every window and to the open editors.
  void ComboBox1Change();
  // "update contrls style and colors" with the style, when the designer is in use.
  void SendStyleToDesigner() const;

 private:
  void RestoreWindowState(const TIniFile& ini);

  TfrmMain& FMain;
  QComboBox* FComboBox1 = nullptr;  // child of the main window, not shown
};

}  // namespace vel::ide
