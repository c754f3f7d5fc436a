/*
 * Mediates between the settings model and the settings form. Edits reach it as callbacks of the
 * form and leave as commands; commands are passed on to the model, to which the form is attached.
 * Loading copies the model's values into the form, and saving checks the character range, copies
 * the values back and writes the file.
 */
#include "designer/core/SettingsController.h"

#include <QObject>

#include "designer/commands/CommandNames.h"
#include "designer/core/SettingsForm.h"
#include "designer/core/SettingsModel.h"
#include "ide/common/Dialogs.h"
#include "platform/Numbers.h"

namespace vel::designer {

TSettingsController::TSettingsController(std::string settingsFile)
    : FModel(std::make_unique<TSettingsModel>(std::move(settingsFile))), FForm(new TfrmSettings) {
  BindForm();
  FModel->Attach(FForm.data());
}

TSettingsController::~TSettingsController() {
  // The QPointer is null when a docking window has already deleted the form, and deleting null
  // does nothing, so the form is freed once either way.
  delete FForm.data();
}

bool TSettingsController::IsValidCharRange(int32_t start, int32_t end) {
  // The range needs at least two characters: 32..126 passes, 65..65 is refused.
  return start < end && start >= 0 && start <= 254 && end >= 1 && end <= 255;
}

void TSettingsController::BindForm() {
  // The callbacks hold a plain pointer to this controller, which stays valid because the
  // destructor deletes the form.
  FForm->OnSettingChanged = [this](QObject* control) { SendObjectCommand(cmdSettingHasChanged, control); };
  FForm->OnSystemFontChanged = [this](QObject* selector) {
    // Each carries the selector (not owned) and the stored value to select.
    ExecuteCommand(std::make_unique<TCommand>(std::string(cmdAdjustSystemSizeCombo),
                                              FModel->GetSystemFontSize(), selector));
    // The stored start character travels here, not a list index; the form works out the entry from
    // it.
    ExecuteCommand(std::make_unique<TCommand>(std::string(cmdAdjustSystemCharsetCombo),
                                              FModel->GetSystemFontStartChar(), selector));
  };
}

void TSettingsController::BeforeCommand(TCommand& command) {
  FModel->NotifyAdjust(command);
}

void TSettingsController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  if (name == cmdRequireVistelSettingsForm) {
    SendObjectCommand(cmdShowVistelSettingsForm, static_cast<QObject*>(FForm.data()));
  } else if (name == cmdSettingHasChanged || name == cmdStartCharInvalid) {
    FModel->NotifySetting(name, object);
  } else if (name == cmdLoadSettingsFromINI) {
    LoadSettings();
  } else if (name == cmdSaveSettingsToINI) {
    // A range the user left as stored (a fresh settings file holds 0..0) is saved as it is.
    const TSettingsFormValues values = FForm->Values();
    // Both ends have to match. With 0..0 stored, changing to 5..0 brings the check back and is
    // refused, while 0..5 passes it.
    const bool rangeKept =
        values.FontStartChar == FModel->GetFontStartChar() && values.FontEndChar == FModel->GetFontEndChar();
    // On refusal nothing is saved, not even the settings of the other pages.
    if (rangeKept || IsValidCharRange(values.FontStartChar, values.FontEndChar))
      SaveSettings();
    else
      SendCommand(cmdStartCharInvalid);
  }
}

void TSettingsController::LoadSettings() {
  const TSettingsModel& m = *FModel;
  TSettingsFormValues values;
  values.ActiveNode = m.GetActiveNode();
  values.ShowHintOnUselected = m.GetShowHintOnUselected();
  values.CodeMergeEnabled = m.GetCodeMergeEnabled();
  values.ShowAutoMergeMsg = m.GetShowAutoMergeMsg();
  values.ShowMergeManuallyMsg = m.GetShowMergeManuallyMsg();
  values.MergeResources = m.GetMergeResources();
  values.ShowCodeGeneratedMsg = m.GetShowCodeGeneratedMsg();
  values.FontName = m.GetFontName();
  // Sizes travel as text because the form keeps them in combo boxes; on saving, text that is not a
  // number becomes 0.
  values.FontSize = IntToStr(m.GetFontSize());
  values.FontColor = m.GetFontColor();
  values.FontStyle = m.GetFontStyle();
  values.FontStartChar = m.GetFontStartChar();
  values.FontEndChar = m.GetFontEndChar();
  values.SystemFontName = m.GetSystemFontName();
  values.SystemFontSize = IntToStr(m.GetSystemFontSize());
  values.SystemFontColor = m.GetSystemFontColor();
  // The end character is not handed over: the form picks the character set by its start alone, and
  // saving derives both ends from the set.
  values.SystemFontStartChar = m.GetSystemFontStartChar();
  FForm->ShowValues(values);
}

void TSettingsController::SaveSettings() {
  const TSettingsFormValues values = FForm->Values();
  TSettingsModel& m = *FModel;
  m.SetActiveNode(values.ActiveNode);
  m.SetShowHintOnUselected(values.ShowHintOnUselected);
  m.SetCodeMergeEnabled(values.CodeMergeEnabled);
  m.SetShowAutoMergeMsg(values.ShowAutoMergeMsg);
  m.SetShowMergeManuallyMsg(values.ShowMergeManuallyMsg);
  m.SetMergeResources(values.MergeResources);
  m.SetShowCodeGeneratedMsg(values.ShowCodeGeneratedMsg);
  m.SetFontName(values.FontName);
  m.SetFontSize(StrToIntDef(values.FontSize, 0));
  m.SetFontColor(values.FontColor);
  m.SetFontStartChar(values.FontStartChar);
  m.SetFontEndChar(values.FontEndChar);
  m.SetFontStyle(values.FontStyle);
  m.SetSystemFontName(values.SystemFontName);
  m.SetSystemFontSize(StrToIntDef(values.SystemFontSize, 0));
  m.SetSystemFontColor(values.SystemFontColor);
  // SystemCharset is a list index: 0 stores 0..127 and 1 stores 128..255. With nothing selected it
  // is -1, and the stored range stays.
  if (values.SystemCharset == 0 || values.SystemCharset == 1) {
    m.SetSystemFontStartChar(values.SystemCharset == 0 ? 0 : 128);
    m.SetSystemFontEndChar(values.SystemCharset == 0 ? 127 : 255);
  }
  // The model already holds the new values here, and a failed write is reported without restoring
  // the old ones.
  if (!m.UpdateFile())
    ide::Dialogs().ShowError("File not accessible for writing.",
                             "\"" + m.FileName() + "\" is not accessible for writing",
                             "Check the file name and path.");
}

}  // namespace vel::designer
