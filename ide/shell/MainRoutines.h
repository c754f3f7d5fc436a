// The main window's routine aids on the active editor: the procedures list ("Routine List"),
// filled after each analysis, and "Add local variable declaration" (Shift+Ctrl+V), which declares
// the identifier at the caret in the routine around it.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDockWidget;
class QWidget;

namespace vel {
class TSymbol;
}

namespace vel::ide {

class TfrmDeclVarDlg;
class TfrmEditor;
class TfrmMain;
class TfrmProceduresList;
class TMainFiles;

class TMainRoutines final : public QObject {
 public:
  TMainRoutines(TfrmMain& main, TMainFiles& files);
  ~TMainRoutines() override;
  TMainRoutines(const TMainRoutines&) = delete;
  TMainRoutines& operator=(const TMainRoutines&) = delete;

  TfrmProceduresList& ProceduresList() const { return *FList; }
  TfrmDeclVarDlg& DeclVarDlg() const { return *FDialog; }
  // Moves the procedures list into `container` (its page of the main window's docks), filling it.
  void PlaceProceduresList(QWidget& container);
  QDockWidget* RoutineListDock() const { return FDock; }

  void FillProceduresList(const std::vector<std::pair<std::string, TSymbol*>>& routines);
  // The names under the active editor's "Types".
  std::vector<std::string> GetTypeNames() const;
  void actAddVariableDeclarationExecute();

 private:
  struct TPlacement {
    int32_t Line = 0;    // from 1
    int32_t Column = 1;  // from 1
    std::string Text;
  };
  // The type proposed from the caret line; `dialog` tells whether the user must still confirm.
  std::string GuessType(const std::string& line, const std::string& word, bool& dialog) const;
  std::optional<TPlacement> PlaceDeclaration(const TfrmEditor& editor, const std::string& name,
                                             const std::string& type, const std::string& dialogText) const;
  void InsertDeclaration(TfrmEditor& editor, const TPlacement& placement);
  TfrmEditor* ActiveEditor() const;

  TfrmMain& FMain;
  TMainFiles& FFiles;
  QDockWidget* FDock = nullptr;         // child of the main window
  TfrmProceduresList* FList = nullptr;  // child of its container
  TfrmDeclVarDlg* FDialog = nullptr;    // child of the main window
  std::function<void(TfrmEditor& editor)> FPreviousClosing;
};

}  // namespace vel::ide
