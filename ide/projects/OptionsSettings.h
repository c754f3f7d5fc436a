// The options window's keys in section "frmOptions2" of "settings.ini": the settings it writes
// and reads by name, with their defaults, and the control properties kept as
// "<control>_<property>". Booleans are stored as the words "True" and "False".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ide/common/EditorControlOptions.h"

namespace vel {
class TIniFile;
}

namespace vel::ide {

struct TOptionsSettings {
  std::string ColorScheme = "Duskfall";  // cbColorScheme_ItemIndex
  int32_t DebugLayout = 0;               // 0 the debug layout, 1 the current layout
  bool RestoreAllOpenedFiles = false;
  bool SaveBreakpoints = true;
  bool SaveBookmarks = true;
  bool AutoSave = true;
  bool HighlightBeginEnd = true;
  bool HighlightBrackets = true;
  bool CheckSpelling = true;
  bool SpellingCaseSensitiveEnabled = false;
  bool AutoSaveIntervalEnabled = true;
  int32_t AutoSaveInterval = 3;     // minutes, 1 to 60
  int32_t SourceChangePolicy = 1;   // 0 prompt, 1 reload, 2 ignore
  int32_t ProjectChangePolicy = 1;  // 0 prompt, 1 ignore
  int32_t CommentStyle = 0;         // 0 "{..}", 1 "//"
  bool AutoCorrect = true;
  bool CorrectCase = true;
  bool ShowNotification = true;
  // Written, never read back: their controls keep what the stored properties gave them.
  bool ShowStartPage = true;
  bool WildcardAllowed = true;
  bool CodeCompletion = true;
};

class TOptionsSettingsFile {
 public:
  static constexpr const char* Section = "frmOptions2";

  explicit TOptionsSettingsFile(TIniFile& ini) : FIni(ini) {}

  // The keys read on restoring the placement; defaults for those absent.
  TOptionsSettings Read() const;
  // Every explicit key; "Case Sensitive" of spelling as unticked.
  void Write(const TOptionsSettings& settings);
  // The keys that closing the window writes besides the control properties.
  void WritePlacement(const TOptionsSettings& settings);

  // The sample editor's options, kept as properties of "SynEdit1"; values out of range and
  // absent ones take the fallback's.
  TEditorControlOptions ReadEditorOptions(const TEditorControlOptions& fallback) const;
  void WriteEditorOptions(const TEditorControlOptions& options);

  // "<control>_<property>" values.
  bool ReadFlag(std::string_view control, std::string_view property, bool fallback) const;
  void WriteProperty(std::string_view control, std::string_view property, std::string_view value);
  void WriteFlag(std::string_view control, std::string_view property, bool value);

 private:
  bool ReadBoolean(std::string_view key, bool fallback) const;
  void WriteBoolean(std::string_view key, bool value);

  TIniFile& FIni;
};

}  // namespace vel::ide
