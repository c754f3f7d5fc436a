// The terminal window's sending: typed text, one code, repeats, typing as it goes and files;
// logging and the spin edits' checks.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <charconv>
#include <filesystem>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/tools/TerminalForm.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"

namespace vel::ide {

namespace {

constexpr std::size_t FileChunk = 1024;
constexpr const char* FileFilter = "Text files (*.txt)|*.txt|Log files (*.log)|*.log|All files (*.*)|*.*";

// The spin edit's value clamped into its range, when it changed since it was last accepted.
void ClampSpinEdit(QSpinBox& edit, int minimum, int maximum, int& accepted) {
  if (edit.value() == accepted) return;
  accepted = std::clamp(edit.value(), minimum, maximum);
  if (edit.value() != accepted) edit.setValue(accepted);
}

}  // namespace

void TfrmTerminal::Send(std::string_view text) {
  ReadOptions();
  if (const std::string error = FTerminal.SendText(text); !error.empty()) HandleError(error);
}

void TfrmTerminal::SendBtnClick() {
  SendBtn->setEnabled(false);
  Send(FromQ(SendEdit->text()));
  SendBtn->setEnabled(true);
}

// A text that is not a number is a typing slip: it is reported and the port stays open.
void TfrmTerminal::AsciiSendButtonClick() {
  const std::string text = FromQ(AsciiEdit->text());
  if (text.empty()) return;
  int code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error != std::errc() || end != text.data() + text.size() || code < 0 || code > 255) {
    AddMessage("Error: '" + text + "' is not a valid character code");
    return;
  }
  Send(std::string(1, static_cast<char>(code)));
}

void TfrmTerminal::SendEditChange() {
  const std::string text = FromQ(SendEdit->text());
  if (SendAsTypingCB->isChecked() && FPort->IsOpen())
    if (const std::string added = TypingDelta(FLastSendText, text); !added.empty()) Send(added);
  FLastSendText = text;
}

void TfrmTerminal::TimerRepeatTimer() {
  TimerRepeat->stop();
  if (RepeatSendingCheckBox->isChecked() && FPort->IsOpen()) Send(FromQ(SendEdit->text()));
  if (RepeatSendingCheckBox->isChecked() && FPort->IsOpen()) TimerRepeat->start();
}

void TfrmTerminal::RepeatSendingCheckBoxClick() {
  const bool repeat = RepeatSendingCheckBox->isChecked();
  if (repeat) TimerRepeat->setInterval(RepeatAdvSpinEdit->value());
  RepeatAdvSpinEdit->setEnabled(!repeat);
  if (repeat && FPort->IsOpen())
    TimerRepeat->start();
  else
    TimerRepeat->stop();
}

bool TfrmTerminal::CheckSendFileName() {
  const std::string name = FromQ(SendFileEdit->text());
  std::error_code error;
  const bool ready = !name.empty() && std::filesystem::is_regular_file(name, error);
  if (!FFileSending) SendFromFileBtn->setEnabled(ready);
  return ready;
}

// The file's lines go out with the send options as one stream, 1024 bytes a write; the user may
// stop between writes.
void TfrmTerminal::SendFromFileBtnClick() {
  if (FFileSending) {
    FFileSending = false;
    return;
  }
  if (!CheckSendFileName() || !FPort->IsOpen()) return;
  TStringList lines;
  if (!lines.LoadFromFile(FromQ(SendFileEdit->text()))) {
    HandleError("Cannot read " + FromQ(SendFileEdit->text()));
    return;
  }
  FFileSending = true;
  SendFromFileBtn->setText("Stop Sending");
  SendFileEdit->setEnabled(false);
  ReadOptions();
  std::string stream;
  for (int i = 0; i < lines.Count(); ++i) FTerminal.SendText(lines[i], &stream);
  std::string error;
  // A port closed meanwhile (Disconnect, the page hidden) ends the sending quietly.
  for (std::size_t at = 0; at < stream.size() && FFileSending && FPort->IsOpen() && error.empty();
       at += FileChunk) {
    error = FPort->Write(std::string_view(stream).substr(at, FileChunk));
    QApplication::processEvents();
  }
  RestoreSendFileButton();
  if (!error.empty()) HandleError(error);
}

void TfrmTerminal::RestoreSendFileButton() {
  FFileSending = false;
  SendFromFileBtn->setText("Start Sending");
  SendFileEdit->setEnabled(true);
  CheckSendFileName();
}

bool TfrmTerminal::CheckLogFileNameNow() {
  const bool valid = CheckLogFileName(FromQ(LogFileEdit->text()));
  if (!FTerminal.Log().Active()) LogToFileBtn->setEnabled(valid);
  return valid;
}

// A file that cannot be opened leaves logging off; the log says why.
void TfrmTerminal::LogToFileBtnClick() {
  if (FTerminal.Log().Active()) {
    FTerminal.Log().Stop();
    LoggingStopped();
    return;
  }
  if (!CheckLogFileNameNow()) return;
  if (!FTerminal.Log().Start(FromQ(LogFileEdit->text()), AppendToLogCheckbox->isChecked())) return;
  LogToFileBtn->setText("Stop Logging");
  AppendToLogCheckbox->setEnabled(false);
  LogFileEdit->setEnabled(false);
}

void TfrmTerminal::LoggingStopped() {
  LogToFileBtn->setText("Start Logging");
  AppendToLogCheckbox->setEnabled(true);
  LogFileEdit->setEnabled(true);
  CheckLogFileNameNow();
}

void TfrmTerminal::TimerEditsTimer() {
  if (FAsciiChanged) {
    FAsciiChanged = false;
    ClampSpinEdit(*AsciiEdit, 0, 255, FLastAscii);
  }
  if (FRepeatChanged) {
    FRepeatChanged = false;
    ClampSpinEdit(*RepeatAdvSpinEdit, 1, 60000, FLastRepeat);
  }
}

void TfrmTerminal::BrowseFile(QLineEdit& edit, bool save) {
  const std::string name = FromQ(edit.text());
  const TFileDialogSetup setup{.Filter = FileFilter,
                               .FilterIndex = 1,
                               .InitialFolder = name.empty() ? std::string() : ExtractFilePath(name),
                               .FileName = ExtractFileName(name),
                               .DefaultExtension = {},
                               .Title = {}};
  const std::optional<TFileDialogResult> chosen =
      save ? Dialogs().PromptSaveFile(setup) : Dialogs().PromptOpenFiles(setup);
  if (chosen && !chosen->FileNames.empty()) edit.setText(ToQ(chosen->FileNames.front()));
}

}  // namespace vel::ide
