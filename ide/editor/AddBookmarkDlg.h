// TfrmAddBookmarkDlg: "Add/Edit bookmark", the line and comment of a bookmark.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLineEdit;
class QSpinBox;

namespace vel::ide {

class TfrmAddBookmarkDlg final : public QDialog {
 public:
  explicit TfrmAddBookmarkDlg(QWidget* parent = nullptr);

  QSpinBox* LineEdit() const { return FLine; }
  QLineEdit* CommentEdit() const { return FComment; }
  // Modal: the line (from 1 to `maximum`) and the comment, taken back on OK; false on Cancel.
  static bool Execute(QWidget* parent, int32_t& line, int32_t maximum, std::string& comment);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QSpinBox* FLine = nullptr;
  QLineEdit* FComment = nullptr;
};

}  // namespace vel::ide
