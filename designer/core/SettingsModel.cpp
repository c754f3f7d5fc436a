/*
 * Gives typed access to one section of an ini file and keeps unsaved changes apart from what was
 * read. Getters look values up in the in-memory FIni with a fallback for a missing key. Setters
 * turn the value into text and end in Write, which puts it both into FIni and into FPending.
 * Nothing reaches the disk until UpdateFile loads the file again, replays FPending over it and
 * adopts the result as the new FIni. The two notify methods only filter commands for the
 * observers; no setter calls them.
 */
#include "designer/core/SettingsModel.h"

#include <array>

#include "designer/commands/CommandNames.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"

namespace vel::designer {

namespace {

constexpr std::string_view Section = "Settings";

// The style set's keys, bit n of the set first.
constexpr std::array<std::pair<TFontStyle, std::string_view>, 4> StyleKeys{{
    {TFontStyle::fsBold, "FontStyleBold"},
    {TFontStyle::fsItalic, "FontStyleItalic"},
    {TFontStyle::fsUnderline, "FontStyleUnderline"},
    {TFontStyle::fsStrikeOut, "FontStyleStrikeout"},
}};

}  // namespace

// The resolved path is kept in FFileName because UpdateFile opens the same file again later. FIni
// gets its name before Load, which takes no path itself.
TSettingsModel::TSettingsModel(std::string fileName) : FFileName(ResolvePathCase(fileName)) {
  FIni.SetFileName(FFileName);
  if (FileExists(FFileName)) FIni.Load();
}

bool TSettingsModel::ReadBool(std::string_view key, bool fallback) const {
  return FIni.ReadBool(Section, key, fallback);
}

int32_t TSettingsModel::ReadInteger(std::string_view key, int32_t fallback) const {
  return FIni.ReadInteger(Section, key, fallback);
}

std::string TSettingsModel::ReadString(std::string_view key) const {
  return FIni.ReadString(Section, key, "");
}

// Stores the text in FIni at once, so a getter sees it before UpdateFile runs. FPending keeps one
// entry per key: setting FontSize to 12 and then to 14 leaves the single pair "FontSize", "14" at
// its first position.
void TSettingsModel::Write(std::string_view key, std::string value) {
  // This must come before the moves below, which leave value without its text.
  FIni.WriteString(Section, key, value);
  for (auto& [pendingKey, pendingValue] : FPending)
    if (pendingKey == key) {
      pendingValue = std::move(value);
      return;
    }
  FPending.emplace_back(key, std::move(value));
}

// Booleans are kept as "1" and "0", so FPending can hold texts alone, whatever the type of the
// setting.
void TSettingsModel::WriteBool(std::string_view key, bool value) {
  Write(key, value ? "1" : "0");
}

void TSettingsModel::WriteInteger(std::string_view key, int32_t value) {
  Write(key, IntToStr(value));
}

int32_t TSettingsModel::GetActiveNode() const {
  return ReadInteger("ActiveNode", 0);
}
bool TSettingsModel::GetCodeMergeEnabled() const {
  return ReadBool("CodeMergeEnabled", true);
}
bool TSettingsModel::GetMergeResources() const {
  return ReadBool("MergeResources", false);
}
bool TSettingsModel::GetShowAutoMergeMsg() const {
  return ReadBool("ShowAutoMergeMsg", true);
}
bool TSettingsModel::GetShowMergeManuallyMsg() const {
  return ReadBool("ShowMergeManuallyMsg", true);
}
int32_t TSettingsModel::GetMergeManuallyAnswer() const {
  return ReadInteger("MergeManuallyAnswer", 6);
}
bool TSettingsModel::GetShowCodeGeneratedMsg() const {
  return ReadBool("ShowCodeGeneratedMsg", true);
}
bool TSettingsModel::GetShowHintOnUselected() const {
  return ReadBool("ShowHintOnUselected", true);
}
// An absent key gives an empty name, just as absent sizes, colours and characters give 0; no error
// is reported to the caller.
std::string TSettingsModel::GetFontName() const {
  return ReadString("FontName");
}
int32_t TSettingsModel::GetFontSize() const {
  return ReadInteger("FontSize", 0);
}
TColor TSettingsModel::GetFontColor() const {
  return ReadInteger("FontColor", 0);
}
int32_t TSettingsModel::GetFontStartChar() const {
  return ReadInteger("FontStartChar", 0);
}
int32_t TSettingsModel::GetFontEndChar() const {
  return ReadInteger("FontEndChar", 0);
}
std::string TSettingsModel::GetSystemFontName() const {
  return ReadString("SystemFontName");
}
int32_t TSettingsModel::GetSystemFontSize() const {
  return ReadInteger("SystemFontSize", 0);
}
TColor TSettingsModel::GetSystemFontColor() const {
  return ReadInteger("SystemFontColor", 0);
}
int32_t TSettingsModel::GetSystemFontStartChar() const {
  return ReadInteger("SystemFontStartChar", 0);
}
int32_t TSettingsModel::GetSystemFontEndChar() const {
  return ReadInteger("SystemFontEndChar", 0);
}

// Builds the set from four separate keys. A missing key counts as not set, so a file with only
// FontStyleItalic=1 gives a set holding just fsItalic.
TFontStyles TSettingsModel::GetFontStyle() const {
  TFontStyles style;
  for (const auto& [bit, key] : StyleKeys)
    if (ReadBool(key, false)) style.Include(bit);
  return style;
}

void TSettingsModel::SetActiveNode(int32_t value) {
  WriteInteger("ActiveNode", value);
}
void TSettingsModel::SetCodeMergeEnabled(bool value) {
  WriteBool("CodeMergeEnabled", value);
}
void TSettingsModel::SetMergeResources(bool value) {
  WriteBool("MergeResources", value);
}
void TSettingsModel::SetShowAutoMergeMsg(bool value) {
  WriteBool("ShowAutoMergeMsg", value);
}
void TSettingsModel::SetShowMergeManuallyMsg(bool value) {
  WriteBool("ShowMergeManuallyMsg", value);
}
void TSettingsModel::SetMergeManuallyAnswer(int32_t value) {
  WriteInteger("MergeManuallyAnswer", value);
}
void TSettingsModel::SetShowCodeGeneratedMsg(bool value) {
  WriteBool("ShowCodeGeneratedMsg", value);
}
void TSettingsModel::SetShowHintOnUselected(bool value) {
  WriteBool("ShowHintOnUselected", value);
}
// The view is copied into a string of its own, since FPending keeps the text after the caller's
// buffer may be gone.
void TSettingsModel::SetFontName(std::string_view value) {
  Write("FontName", std::string(value));
}
void TSettingsModel::SetFontSize(int32_t value) {
  WriteInteger("FontSize", value);
}
void TSettingsModel::SetFontColor(TColor value) {
  WriteInteger("FontColor", value);
}
void TSettingsModel::SetFontStartChar(int32_t value) {
  WriteInteger("FontStartChar", value);
}
void TSettingsModel::SetFontEndChar(int32_t value) {
  WriteInteger("FontEndChar", value);
}
void TSettingsModel::SetSystemFontName(std::string_view value) {
  Write("SystemFontName", std::string(value));
}
void TSettingsModel::SetSystemFontSize(int32_t value) {
  WriteInteger("SystemFontSize", value);
}
void TSettingsModel::SetSystemFontColor(TColor value) {
  WriteInteger("SystemFontColor", value);
}
void TSettingsModel::SetSystemFontStartChar(int32_t value) {
  WriteInteger("SystemFontStartChar", value);
}
void TSettingsModel::SetSystemFontEndChar(int32_t value) {
  WriteInteger("SystemFontEndChar", value);
}

// Writes all four keys, also those of styles not in the set. For a set of just fsBold the other
// three become "0", which replaces a "1" left in the file by an earlier choice.
void TSettingsModel::SetFontStyle(TFontStyles value) {
  for (const auto& [bit, key] : StyleKeys) WriteBool(key, value.Contains(bit));
}

// Works on a separate TIniFile, so both early returns leave FIni and FPending as they were and a
// later call can try again.
bool TSettingsModel::UpdateFile() {
  TIniFile current;
  current.SetFileName(FFileName);
  // A missing file passes with an empty ini and is then created. A file that exists but does not
  // load ends the call here, before a write could replace its content with the pending keys alone.
  if (FileExists(FFileName) && !current.Load()) return false;
  for (const auto& [key, value] : FPending) current.WriteString(Section, key, value);
  if (!current.UpdateFile()) return false;
  // From here on the getters also give what others wrote to the file since it was last read.
  // Clearing FPending must wait until the write has succeeded, or the changes would be lost on a
  // failure.
  FIni = std::move(current);
  FPending.clear();
  return true;
}

void TSettingsModel::NotifyAdjust(const TCommand& command) const {
  if (command.IsCommand(cmdAdjustSystemSizeCombo) || command.IsCommand(cmdAdjustSystemCharsetCombo))
    Notify(command);
}

// Unlike NotifyAdjust, this builds the command itself from the name. The comparison is exact, and
// the return after the first match keeps the observers from being told twice.
void TSettingsModel::NotifySetting(std::string_view name, TObjParam object) const {
  for (std::string_view known : {cmdSettingHasChanged, cmdAdjustSystemSizeCombo, cmdAdjustSystemCharsetCombo,
                                 cmdStartCharInvalid, cmdLoadSettingsFromINI})
    if (name == known) {
      Notify(TCommand(std::string(name), 0, object));
      return;
    }
}

}  // namespace vel::designer
