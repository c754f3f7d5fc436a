// TfrmVistelMain: the designer inside the environment's designer panel: its tool bars, its
// actions, the pop-up menu of the display view, and the docks in which the other designer
// controllers' forms are placed when they ask to be shown.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/commands/Observable.h"

class QAction;
class QComboBox;
class QDockWidget;
class QMenu;
class QSlider;
class QTimer;
class QToolBar;

namespace vel::designer {

class TfrmVistelMain final : public QMainWindow, public IObserver {
 public:
  // `settingsFolder` holds "docking.ini" (empty: the program's folder).
  TfrmVistelMain(QWidget* designerPanel, std::string layoutsFolder, std::string settingsFolder);
  ~TfrmVistelMain() override;

  void Refresh(const TCommand& command) override;

  // Shows or hides the floating docks; the environment calls them as it shows or hides the designer.
  void ShowDockedForms();
  void HideDockedForms();
  // Set by the environment's main window when it is about to close; the edit actions then rest.
  void SetClosing(bool closing) { FClosing = closing; }
  bool Closing() const { return FClosing; }
  // Hosts outside the designer panel for the settings, the designer options and the new-board
  // wizard.
  void SetHosts(QWidget* optionsDesignerTab, QWidget* editProjectDesignerPage, QWidget* editProjectDialog);

  // The action of that name, compared without regard to case; nullptr when there is none.
  QAction* Action(std::string_view name) const;
  const std::vector<QAction*>& Actions() const { return FActions; }
  // Runs the update of every action (also done on a short timer while the form is visible).
  void UpdateActions();
  // The focus is in the display view (or, with the flag, in the inspector).
  bool DesignerHasFocus(bool inspectorCounts) const;

  QToolBar* EditToolBar() const { return FEditToolBar; }
  QToolBar* ToolbarScreen() const { return FToolbarScreen; }
  QToolBar* ToolbarZoom() const { return FToolbarZoom; }
  QToolBar* ToolBarAlign() const { return FToolBarAlign; }
  QSlider* ZoomSlider() const { return FZoomSlider; }
  QComboBox* DgrZoomSelector() const { return FZoomSelector; }
  QMenu* DiagramPopupMenu() const { return FPopupMenu; }
  // "Display", "Inspector", "Tools", "Layers" and "Compare File List".
  QDockWidget* aqDisplay() const { return FDisplay; }
  QDockWidget* aqInspector() const { return FInspector; }
  QDockWidget* aqTools() const { return FTools; }
  QDockWidget* aqLayers() const { return FLayers; }
  QDockWidget* CompareFileList() const { return FCompare; }
  const std::string& LayoutsFolder() const { return FLayoutsFolder; }
  // The environment's colour style, as the last "update contrls style and colors" gave it.
  int32_t ToolBarStyle() const { return FToolBarStyle; }

  // The zoom slider's change with its position, the zoom selector's choice with its percent.
  std::function<void(int32_t)> OnZoomSliderChange;
  std::function<void(int32_t)> OnZoomSelected;

  // Stores the tool bars' layout in "docking.ini"; also done when the form goes.
  void StoreLayout() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateActions();
  void CreateToolBars();
  void CreateDocks();
  void CreatePopupMenu();
  void LoadLayout();
  void DockInto(QWidget* form, QDockWidget* dock);
  void DockIntoHost(QWidget* form, QWidget* host);
  void BindPopupMenu(QWidget* form);
  void ShowCompareList(QWidget* form);
  void KeyDown(int32_t key);
  std::string DockingIni() const;

  std::string FLayoutsFolder;
  std::string FSettingsFolder;
  bool FClosing = false;
  int32_t FToolBarStyle = 0;
  bool FDefaultLayoutPending = false;  // no stored layout: the docks get sizes when first shown
  std::vector<QAction*> FActions;      // children
  QToolBar* FEditToolBar = nullptr;
  QToolBar* FToolbarScreen = nullptr;
  QToolBar* FToolbarZoom = nullptr;
  QToolBar* FToolBarAlign = nullptr;
  QSlider* FZoomSlider = nullptr;
  QComboBox* FZoomSelector = nullptr;
  QMenu* FPopupMenu = nullptr;
  QDockWidget* FDisplay = nullptr;
  QDockWidget* FInspector = nullptr;
  QDockWidget* FTools = nullptr;
  QDockWidget* FLayers = nullptr;
  QDockWidget* FCompare = nullptr;
  QTimer* FUpdateTimer = nullptr;
  QPointer<QWidget> FOptionsDesignerTab, FEditProjectDesignerPage, FEditProjectDialog;
  // The forms placed in the docks and hosts; handed back (unparented) when this form goes, since
  // their controllers own them.
  std::vector<QPointer<QWidget>> FDockedForms;
  std::vector<QPointer<QDockWidget>> FHiddenFloating;  // hidden by HideDockedForms
};

// The designer main form of the run; nullptr before the first main controller made it.
TfrmVistelMain* VistelMainForm();

}  // namespace vel::designer
