// The designer's user preferences: merging of regenerated code, its messages, and the default
// fonts of new text widgets, in section "Settings" of the program's "settings.ini".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"
#include "designer/properties/PropertyTypes.h"
#include "platform/IniFile.h"

namespace vel::designer {

class TSettingsModel final : public TObservable {
 public:
  // Reads the file when it exists; without it every getter gives its default.
  explicit TSettingsModel(std::string fileName);

  const std::string& FileName() const { return FFileName; }

  int32_t GetActiveNode() const;
  bool GetCodeMergeEnabled() const;
  bool GetMergeResources() const;
  bool GetShowAutoMergeMsg() const;
  bool GetShowMergeManuallyMsg() const;
  int32_t GetMergeManuallyAnswer() const;
  bool GetShowCodeGeneratedMsg() const;
  bool GetShowHintOnUselected() const;
  std::string GetFontName() const;
  int32_t GetFontSize() const;
  TColor GetFontColor() const;
  TFontStyles GetFontStyle() const;
  int32_t GetFontStartChar() const;
  int32_t GetFontEndChar() const;
  std::string GetSystemFontName() const;
  int32_t GetSystemFontSize() const;
  TColor GetSystemFontColor() const;
  int32_t GetSystemFontStartChar() const;
  int32_t GetSystemFontEndChar() const;

  void SetActiveNode(int32_t value);
  void SetCodeMergeEnabled(bool value);
  void SetMergeResources(bool value);
  void SetShowAutoMergeMsg(bool value);
  void SetShowMergeManuallyMsg(bool value);
  void SetMergeManuallyAnswer(int32_t value);
  void SetShowCodeGeneratedMsg(bool value);
  void SetShowHintOnUselected(bool value);
  void SetFontName(std::string_view value);
  void SetFontSize(int32_t value);
  void SetFontColor(TColor value);
  void SetFontStyle(TFontStyles value);
  void SetFontStartChar(int32_t value);
  void SetFontEndChar(int32_t value);
  void SetSystemFontName(std::string_view value);
  void SetSystemFontSize(int32_t value);
  void SetSystemFontColor(TColor value);
  void SetSystemFontStartChar(int32_t value);
  void SetSystemFontEndChar(int32_t value);

  // Writes the values set since the last update into the file as it stands on disk now, so what
  // other windows wrote there meanwhile stays; creates the file when it is missing. False when
  // the file cannot be read or written; the values then stay pending.
  bool UpdateFile();

  // Passes the command to the observers when it is one of the two adjust commands.
  void NotifyAdjust(const TCommand& command) const;
  // Notifies the observers with a command of that name and the (borrowed) object, for the
  // names the settings form reacts to; other names are ignored.
  void NotifySetting(std::string_view name, TObjParam object) const;

 private:
  bool ReadBool(std::string_view key, bool fallback) const;
  int32_t ReadInteger(std::string_view key, int32_t fallback) const;
  std::string ReadString(std::string_view key) const;
  void Write(std::string_view key, std::string value);
  void WriteBool(std::string_view key, bool value);
  void WriteInteger(std::string_view key, int32_t value);

  std::string FFileName;
  TIniFile FIni;  // the file as read, with the pending values
  // Key and value text of each value set since the last update, in the order first set.
  std::vector<std::pair<std::string, std::string>> FPending;
};

}  // namespace vel::designer
