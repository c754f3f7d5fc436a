// TfrmWatchCode: the target's program memory as the in-circuit session read it, eight words a
// row with the characters of their bytes, the words the last read changed in red; the scope of
// the next read and its progress.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;

namespace vel {
class TCodeImage;
}

namespace vel::ide {

class TCodeGridModel;

class TfrmWatchCode final : public QWidget {
 public:
  // The button triggers the main window's "Read Code".
  TfrmWatchCode(TCodeImage& image, QAction& readAction, QWidget* parent = nullptr);

  // Rows and cells from the image.
  void RefreshGrid();
  // The scope boxes, six hexadecimal digits each.
  void ShowScope(int64_t low, int64_t high);
  // The status bar's text; busy shows it on yellow.
  void SetStatus(bool busy, const QString& text);
  void SetProgress(int32_t percent);

  QLineEdit* LowEdit = nullptr;
  QLineEdit* HighEdit = nullptr;
  QProgressBar* Progress = nullptr;
  QTableView* Grid = nullptr;
  QLabel* StatusBar = nullptr;

 private:
  TCodeGridModel* FModel = nullptr;
};

}  // namespace vel::ide
