// The main window's options: the options window, created with the main window and shown by
// "Options" (Alt+F12), and what it holds applied to the editors, the project manager, the
// build, the start-up and the auto-save timer.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "ide/projects/AutoCompleteFile.h"

namespace vel::ide {

class TfrmEditor;
class TfrmMain;
class TfrmOptions;
struct TOptionsSettings;

class TMainOptions final : public QObject {
 public:
  // Creates the window over the settings beside the program and the "Options" command.
  explicit TMainOptions(TfrmMain& main);
  ~TMainOptions() override;
  TMainOptions(const TMainOptions&) = delete;
  TMainOptions& operator=(const TMainOptions&) = delete;

  TfrmOptions& Window() const { return *FWindow; }
  // Shows the window modally on the page given (-1: the page it shows); OK applies the options.
  void ShowOptions(int page = -1);
  // The options to every open editor and to the main window's state that follows them.
  void ApplyEditorOptions();
  // The options to an editor just created.
  void ConfigureNewEditor(TfrmEditor& editor);
  // A new visual style: the gutters of the editors and their folding.
  void ApplyStyleToEditors();
  // The caret line's colour of an XML editor, whatever the scheme.
  static constexpr int32_t XmlActiveLineColor = 0xC0DCC0;
  // The caret line's colour of an editor without a highlighter.
  static constexpr int32_t PlainActiveLineColor = 0x00FFFF;
  // The auto-complete templates, read whole from "AutoComplete.ini" whenever options are applied.
  std::vector<TCodeTemplate> AutoCompleteTemplates;

 private:
  void ConnectDesignerSettings();
  void ApplySchemeColours(TfrmEditor& editor, const TOptionsSettings& settings) const;
  void ApplyGutterAndFolding(TfrmEditor& editor) const;
  void ReadTemplates();

  TfrmMain& FMain;
  std::unique_ptr<TfrmOptions> FWindow;  // a window of its own over the main window
};

}  // namespace vel::ide
