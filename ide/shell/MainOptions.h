// The main window's options: the options window, created with the main window and shown by
// "Options" (Alt+F12), and what it holds applied to the editors, the project manager, the
// build, the start-up and the auto-save timer.
#pragma once

#include <QObject>
#include <memory>

namespace vel::ide {

class TfrmMain;
class TfrmOptions;

class TMainOptions final : public QObject {
 public:
  // Creates the window over the settings beside the program and the "Options" command.
  explicit TMainOptions(TfrmMain& main);
  ~TMainOptions() override;
  TMainOptions(const TMainOptions&) = delete;
  TMainOptions& operator=(const TMainOptions&) = delete;

  TfrmOptions& Window() const { return *FWindow; }
  // Shows the window modally; OK applies the options.
  void ShowOptions();
  // The options to every open editor and to the main window's state that follows them.
  void ApplyEditorOptions();

 private:
  TfrmMain& FMain;
  std::unique_ptr<TfrmOptions> FWindow;  // a window of its own over the main window
};

}  // namespace vel::ide
