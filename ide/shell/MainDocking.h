// The main window's tool windows as docking pages, each known by a fixed key (its object name),
// and the layouts: named arrangements of the pages kept in "Layouts/<name>.dat" beside the
// program, chosen in the layout box of the layout tool bar.
#pragma once

#include <QObject>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QDockWidget;
class QToolBar;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmMain;

// One docking page: caption, key, component name (selects the floating size) and image index.
struct TToolPage {
  std::string_view Caption;
  std::string_view Key;
  std::string_view Name;
  int Image = -1;
};

// The pages in the order they are created; the code explorer's page comes first.
extern const std::array<TToolPage, 26> ToolPages;
inline constexpr std::string_view DefaultLayoutName = "Default";

// The size a page's floating window takes, by the page's name.
struct TFloatingSize {
  std::string_view Name;
  int Width = 0, Height = 0;
  bool Sizeable = false;
  int MinWidth = 0, MinHeight = 0;  // of the page, for the sizeable kinds
};
const TFloatingSize* FindFloatingSize(std::string_view pageName);

// A layout name that is safe to build a file name from: not empty, no "/", "\" or "..".
bool IsValidLayoutName(std::string_view name);

class TMainDocking final : public QObject {
 public:
  explicit TMainDocking(TfrmMain& main);
  ~TMainDocking() override;
  TMainDocking(const TMainDocking&) = delete;
  TMainDocking& operator=(const TMainDocking&) = delete;

  // Gives every tool window its page key and caption and creates the pages whose windows do not
  // exist yet (empty); run once, after the windows.
  void CreateToolWindows();
  // The tool windows at the bottom share the messages window's place as tabs, at its width.
  void TabBottomWindowsWithMessages();
  QDockWidget* Page(std::string_view caption) const;  // nullptr when no page has the caption
  QDockWidget* PageByKey(std::string_view key) const;

  // The code explorer page's buttons: the selected symbol shown in the text, and the whole
  // tree collapsed when any top-level node is expanded, else expanded.
  void LocateInCode();
  void FullCollapseExpand();

  QComboBox* LayoutBox() const { return FLayoutBox; }
  QToolBar* LayoutToolBar() const { return FLayoutBar; }
  std::vector<std::string> LayoutNames() const;
  std::string LayoutFile(std::string_view name) const;

  // At first showing: the layout names, the last layout (else "Default") applied, the window
  // state of "ShowCmd" and the tool-bar positions.
  void LoadLayouts();
  void actSaveLayoutExecute();
  void actSetLayoutExecute();
  void actRemoveLayoutExecute();
  // At close: the current layout saved unless it is "Default", "LastLayout" and the tool bars.
  // Answers the files that could not be written; they keep their old contents.
  std::vector<std::string> FormClose();
  // "docking.ini": [DockPanel1] holds the tool bars of the first row, [DockPanel2] the others.
  // False when the file could not be written.
  bool SaveToolBarPositions() const;
  void LoadToolBarPositions();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AdoptPage(QDockWidget* dock, const TToolPage& page);
  void ApplyFloatingSize(QDockWidget& dock, bool floating);
  void CreateLayoutActions();
  void CreateCodeExplorerButtons(QDockWidget& page);
  bool SaveLayoutFile(const std::string& path) const;
  bool LoadLayoutFile(const std::string& path);
  std::string SettingsFile() const;

  TfrmMain& FMain;
  std::vector<QDockWidget*> FPages;  // children of the main window, in table order
  QToolBar* FLayoutBar = nullptr;    // child of the main window
  QComboBox* FLayoutBox = nullptr;   // child of the tool bar
};

}  // namespace vel::ide
