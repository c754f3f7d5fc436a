// TEditorOptionsDlg: the modal "Editor Options" dialog over a copy of a text control's options:
// gutter, right edge, font, tabs, carets and behaviour. OK leaves the edited copy in Options().
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "ide/common/EditorControlOptions.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

namespace vel::ide {

class TEditorOptionsDlg final : public QDialog {
 public:
  explicit TEditorOptionsDlg(const TEditorControlOptions& options, QWidget* parent = nullptr);

  // The options as the controls hold them.
  TEditorControlOptions Options() const;

  // Gutter.
  QCheckBox* chkGutterVisible = nullptr;
  QCheckBox* chkLineNumbers = nullptr;
  // Right edge, font, tabs.
  QSpinBox* seRightEdge = nullptr;
  QFontComboBox* cbFont = nullptr;
  QSpinBox* seFontSize = nullptr;
  QSpinBox* seTabWidth = nullptr;
  // Carets.
  QComboBox* cbInsertCaret = nullptr;
  QComboBox* cbOverwriteCaret = nullptr;
  QCheckBox* chkInsertMode = nullptr;
  // Behaviour.
  QCheckBox* chkAutoIndent = nullptr;
  QCheckBox* chkTabsToSpaces = nullptr;
  QCheckBox* chkSmartTabDelete = nullptr;
  QCheckBox* chkScrollPastEol = nullptr;
  QCheckBox* chkScrollPastEof = nullptr;
  QCheckBox* chkShowSpecialChars = nullptr;
  QCheckBox* chkWordWrap = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  // A font missing here shows as a stand-in; unless another is chosen, the name stays.
  std::string FFontName;
  QString FShownFamily;
};

}  // namespace vel::ide
