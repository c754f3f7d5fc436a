// TSettingsController: owns the designer settings and their form, loads the form from the
// settings and saves it back on the options window's commands.
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "designer/commands/Controller.h"
#include "designer/core/SettingsForm.h"

namespace vel::designer {

class TSettingsModel;

class TSettingsController final : public TController {
 public:
  // The settings live in `settingsFile` ("settings.ini" beside the program).
  explicit TSettingsController(std::string settingsFile);
  ~TSettingsController() override;

  TSettingsModel& Model() const { return *FModel; }
  // The form; the window it is docked into may own it, and then frees it with itself.
  TfrmSettings* Form() const { return FForm; }

  // A valid range of generated characters: 0 <= start < end <= 255.
  static bool IsValidCharRange(int32_t start, int32_t end);

 protected:
  void BeforeCommand(TCommand& command) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;

 private:
  void BindForm();
  void LoadSettings();
  void SaveSettings();

  std::unique_ptr<TSettingsModel> FModel;
  QPointer<TfrmSettings> FForm;
};

}  // namespace vel::designer
