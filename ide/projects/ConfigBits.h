// TConfigBits: the configuration bits of the device the edit-project dialog describes. It reads
// the configuration words, their fields and settings from the device definition's "CFG" part,
// chooses a default setting per field, computes the words' values from the chosen settings and
// back, and reads and writes the project's configuration words file (".cfg") and configuration
// schemes (".cfgsch"). The dialog shows it: each field has a selector, mirrored here by the
// index it shows. Messages go through the shared dialogs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/projects/ConfigWord.h"

namespace vel::ide {

// Beyond these a definition is refused.
inline constexpr std::size_t MaxConfigWords = 256;
inline constexpr std::size_t MaxConfigFields = 32;
inline constexpr std::size_t MaxConfigSettings = 256;

struct TCfgSetting {
  int32_t RequiredMask = 0;
  int32_t Value = 0;
  std::string Description;  // at most 100 characters: the text the field's selector lists
};

struct TCfgField {
  std::string Key;          // at most 15 characters
  std::string Description;  // at most 100 characters: the caption above the selector
  int32_t Mask = 0;         // the bits of the word it occupies
  int32_t InitValue = 0;    // -1 in the file: the largest setting value
  std::string Flags;        // at most 7 characters; "h" hides the field
  int32_t Min = 0;          // read and kept, not used
  int32_t FuseAddress = 0;  // read and kept, not used
  int32_t FuseMask = 0;     // read and kept, not used
  std::vector<TCfgSetting> Settings;
  bool Shown = true;
  int32_t Selected = -1;  // index of the chosen setting; -1 for none
  // The chosen setting's value; a field without one keeps what it had (its initial value after
  // reading, the word's bits after decoding).
  int32_t CurrentValue = 0;
  int32_t SelectorIndex = -1;  // what the field's selector shows
};

struct TCfgWord {
  std::string Key;  // at most 15 characters; one holding "RESERVED" marks a reserved word
  int32_t Address = 0;
  int32_t UnusedMask = 0;  // read and kept, not used
  std::vector<TCfgField> Fields;
};

// Entry i: the address of word i; entry 256 + i: its value.
using TWordValues = std::array<int32_t, 2 * MaxConfigWords>;

// The build-type (DEBUG, BACKBUG, BKBUG) or vector-mode (MVECEN) field and its settings for
// the two choices; -1 where there is none.
struct TSpecialField {
  int32_t Word = -1;
  int32_t Field = -1;
  int32_t EnabledIndex = -1;
  int32_t EnabledValue = 0;
  int32_t DisabledIndex = -1;
  int32_t DisabledValue = 0;

  bool Exists() const { return Word >= 0; }
};

class TConfigBits {
 public:
  virtual ~TConfigBits() = default;

  // Empties the model, reads the definition, selects the defaults, computes the values and
  // takes them as the defaults; false when the file is missing or refused. The backup stays:
  // a Cancel after a device change restores it.
  bool LoadDevice(const std::string& fileName);
  bool ReadConfigBits(const std::string& fileName);
  void ComputeWordValues(TWordValues& values) const;
  void DecodeWordValues(const TWordValues& values);
  void ReadSelections();
  void ShowSelections();
  bool ValuesChanged() const;
  void RefreshWordList();
  // True when the setting is the field's default.
  virtual bool IsDefaultSetting(std::string_view fieldDescription, std::string_view settingDescription,
                                std::string_view deviceName) const = 0;

  // The dialog's Default: the values taken when the device was loaded, and the build type.
  void SetDefaults();
  // The dialog's build type on the build-type field: "ICD Debug" its enabled setting,
  // "Release" its disabled one.
  void ApplyBuildType();

  // Configuration words files and schemes. SaveConfigFile, LoadConfigFile and the scheme
  // operations give a name without extension ".cfgsch" (LoadConfigFile then reads it as ".cfg").
  bool SaveConfigFile(const std::string& fileName, bool forProject);
  bool SaveConfigValues(const std::string& fileName);
  void LoadConfigFile(const std::string& fileName);
  void LoadConfigValues(const std::string& fileName, bool anyDevice);
  bool SaveSchemeFile(const std::string& fileName);
  void LoadSchemeFile(const std::string& fileName);
  bool ApplySchemeSetting(std::string_view fieldDescription, std::string_view settingDescription);

  // True once a definition was read.
  bool Loaded() const { return FLoaded; }

  std::string DeviceName;  // the definition's file name without extension; the dialog's device box
  std::vector<TCfgWord> Words;
  TWordValues CurrentValues{};
  TWordValues DefaultValues{};  // computed when the device was loaded
  TWordValues BackupValues{};   // taken when the dialog is shown
  // True when the backup holds words at this device's addresses.
  bool BackupFitsDevice() const;
  TSpecialField BuildTypeField;
  TSpecialField VectorModeField;
  std::vector<TConfigWord> ConfigWords;
  std::vector<std::string> RegisterLines;  // the "Configuration Registers" box, aligned

  bool IcdDebug = false;  // the dialog's build type: "ICD Debug", else "Release"
  double ClockMHz = 10;   // the dialog's clock edit

  // Loads the project's device when a words file is saved with no device loaded.
  std::function<void()> LoadProjectDevice;
  // Runs when a words file about to be saved names another device: the main window's "Edit
  // Project..." and the dialog's device change, which reads the file's values for any device
  // when `anyDevice`, else only for a matching one.
  std::function<void(bool anyDevice)> DeviceChange;

 private:
  void SelectDefaults();
  void FindSpecialSettings();

  bool FLoaded = false;
};

// The first setting of the value, else the first whose required mask equals its own value;
// -1 for none.
int32_t MatchingSetting(const TCfgField& field, int32_t value);
// A build-type field: key "DEBUG", "BACKBUG" or "BKBUG"; a vector-mode field: "MVECEN"; both
// without regard to case.
bool IsDebugField(std::string_view key);
bool IsVectorModeField(std::string_view key);
// "my" -> "my.cfgsch"; a name with any extension stays.
std::string SchemeFileName(const std::string& fileName);

}  // namespace vel::ide
