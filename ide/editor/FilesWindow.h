// TfrmFiles: the docked list of the open files, one row per editor with its full file name; a
// double press opens the file's editor.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QTreeWidget;

namespace vel::ide {

class TfrmFiles final : public QWidget {
 public:
  explicit TfrmFiles(QWidget* parent = nullptr);

  void AddFile(const std::string& fileName);
  // The first row of the name (without regard to case).
  void RemoveFile(const std::string& fileName);
  void RenameFile(const std::string& oldName, const std::string& newName);
  QTreeWidget* View() const { return FView; }
  // A double press on a row whose file exists.
  std::function<void(const std::string& fileName)> OnOpenFile;

 private:
  int IndexOf(const std::string& fileName) const;

  QTreeWidget* FView = nullptr;
};

}  // namespace vel::ide
