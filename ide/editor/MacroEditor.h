// TfrmMacroEditor: the docked list of the recorded macros, the files "*.mac" in the folder
// "Macros" beside the program, named without extension; a name edited in place renames the file.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

class TfrmMacroEditor final : public QWidget {
 public:
  explicit TfrmMacroEditor(QWidget* parent = nullptr);

  // With its trailing "/"; set before the list is loaded.
  std::string ProgramFolder;
  void LoadMacroList();
  QTreeWidget* View() const { return FView; }
  // The Delete key while no name is being edited: the main window's "Delete Macro".
  std::function<void()> OnDeleteMacro;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string MacroFolder() const { return ProgramFolder + "Macros/"; }
  // A name the file system takes inside the folder and no other macro has.
  bool IsFreeName(const std::string& name, const QTreeWidgetItem* item) const;
  void Renamed(QTreeWidgetItem* item);

  QTreeWidget* FView = nullptr;
  bool FLoading = false;
};

}  // namespace vel::ide
