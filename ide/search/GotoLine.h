// TfrmGotoLine ("Go To Line"): one line number from 1 to the editor's line count.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QSpinBox;

namespace vel::ide {

class TfrmGotoLine final : public QDialog {
 public:
  explicit TfrmGotoLine(QWidget* parent = nullptr);
  // The line chosen, nothing when cancelled.
  std::optional<int32_t> Execute(int32_t lineCount, int32_t line);
  QSpinBox* LineEdit() const { return FLine; }

 private:
  QSpinBox* FLine = nullptr;
};

}  // namespace vel::ide
