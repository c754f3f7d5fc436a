// The small tool windows in their pages: the ASCII chart (Tools > Ascii Chart), the seven-segment
// editor (Tools > Seven Segment Editor) and the quick converter (View > Quick Converter, Ctrl+Q,
// not while the designer is in front). Each is created once; its action shows or hides the page
// and is checked while it shows; Esc in the window hides the page, which keeps the window and its
// state. The seven-segment editor keeps its choice in settings.ini and takes the style's colours.
#pragma once

#include <QObject>
#include <string_view>

class QDockWidget;
class QWidget;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmMain;
class Tfrm7SegDisplay;
struct TIdeStyle;

class TMainToolWindows final : public QObject {
 public:
  // After the tool pages, before the menus.
  explicit TMainToolWindows(TfrmMain& main);
  ~TMainToolWindows() override;
  TMainToolWindows(const TMainToolWindows&) = delete;
  TMainToolWindows& operator=(const TMainToolWindows&) = delete;

  void SaveSettings(TIniFile& settings) const;
  // The style's tool-bar colours for the seven-segment digit.
  void ApplyStyle(const TIdeStyle& style);

 private:
  // The form in the page of that caption and the action that toggles it; disabled while the
  // designer is in front when `offInDesigner`.
  QDockWidget* AddWindow(std::string_view caption, QWidget* form, std::string_view id,
                         std::string_view actionCaption, bool offInDesigner);

  TfrmMain& FMain;
  Tfrm7SegDisplay* FSevenSegments = nullptr;  // child of its page
};

}  // namespace vel::ide
