// The question a file dropped on an editor's text asks: open it in a new tab, insert its text
// at the drop point, or append it to the current file.
#pragma once

#include <QDialog>

class QRadioButton;

namespace vel::ide {

// The answers; 0 when the question was cancelled.
inline constexpr int drOpenFile = 200;
inline constexpr int drInsertText = 201;
inline constexpr int drAppendText = 202;

class TDropFileDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TDropFileDialog(QWidget* parent = nullptr);
  // The checked radio button's number.
  int Choice() const;
  QRadioButton* RadioButton(int number) const;

  // Asks modally; 0 for Cancel.
  static int Ask(QWidget* parent);

 private:
  QRadioButton* FOpen = nullptr;    // child
  QRadioButton* FInsert = nullptr;  // child
  QRadioButton* FAppend = nullptr;  // child
};

}  // namespace vel::ide
