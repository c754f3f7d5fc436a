/*
 * Builds the designer's window as a widget inside the environment's panel: the actions first, then
 * the tool bars, docks and pop-up menu that look those actions up by name, then the stored layout.
 * After that, a timer runs the actions' updates while the form is visible, and Refresh turns
 * incoming commands into docking a form, moving the zoom controls or handling a key. Docked forms
 * are only borrowed from their controllers, so the destructor stores the layout and detaches them
 * before Qt deletes the child widgets. The order in the constructor matters, because Action gives
 * nullptr for an action not made yet and the layout can be restored only onto existing bars and
 * docks.
 */
#include "designer/main/VistelMain.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "designer/canvas/Diagram.h"
#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/GlobalUtil.h"
#include "designer/main/ActionIcons.h"
#include "designer/main/MainActions.h"
#include "ide/common/QtText.h"
#include "platform/IniFile.h"

namespace vel::designer {

namespace {

// The QPointer turns null by itself when the form is destroyed, for example together with its
// parent panel, so VistelMainForm does not return a dangling pointer.
QPointer<TfrmVistelMain>& GlobalForm() {
  static QPointer<TfrmVistelMain> form;
  return form;
}

constexpr int UpdateInterval = 100;  // ms between action updates while shown
constexpr const char* LayoutSection = "VistelDockPanel";
constexpr const char* LayoutKey = "Layout";
constexpr const char* PopupBound = "diagramPopupBound";
// Each choice has to be a number followed by exactly one character, because the selector's handler
// cuts the last character off before it reads the number.
constexpr std::string_view ZoomChoices[] = {"25%", "50%", "75%", "100%", "150%", "200%", "300%", "400%"};
constexpr std::string_view AlignActions[] = {"actAlignLeft",
                                             "actAlignRight",
                                             "actAlignTop",
                                             "actAlignBottom",
                                             "actAlignHorizontalCenters",
                                             "actAlignVertialCenters",
                                             "actMakeSameWidth",
                                             "actMakeSameHeight",
                                             "actMakeSameSize",
                                             "actSpaceEquallyVert",
                                             "actSpaceEquallyHorz",
                                             "actStickHorizontal",
                                             "actStickVertical"};
// The edit actions whose parked shortcut a key in the display view restores.
constexpr std::string_view KeyEditActions[] = {"actDgrSelectAll", "actDgrCopy", "actDgrCut",
                                               "actDgrPaste",     "actDgrUndo", "actDgrRedo"};

// Tries the parameter as a QWidget, then as a QObject narrowed by qobject_cast. A parameter that
// holds neither gives nullptr, which DockInto takes as a request to hide the dock.
QWidget* FormOf(const TObjParam& object) {
  if (auto* widget = object.As<QWidget>()) return widget;
  return qobject_cast<QWidget*>(object.As<QObject>());
}

}  // namespace

TfrmVistelMain* VistelMainForm() {
  return GlobalForm();
}

TfrmVistelMain::TfrmVistelMain(QWidget* designerPanel, std::string layoutsFolder, std::string settingsFolder)
    : QMainWindow(designerPanel),
      FLayoutsFolder(std::move(layoutsFolder)),
      FSettingsFolder(std::move(settingsFolder)) {
  // QMainWindow is a top-level window by default even when it has a parent; Qt::Widget makes it an
  // ordinary child that the panel's layout can place.
  setWindowFlags(Qt::Widget);
  setObjectName("frmVistelMain");
  setDockNestingEnabled(true);
  CreateActions();
  CreateToolBars();
  CreateDocks();
  CreatePopupMenu();
  GlobalForm() = this;
  LoadLayout();
  FUpdateTimer = new QTimer(this);
  FUpdateTimer->setInterval(UpdateInterval);
  connect(FUpdateTimer, &QTimer::timeout, this, [this] {
    // The timer keeps running while the form is hidden and only the updates are skipped, so they
    // resume by themselves within about 100 ms of the form being shown.
    if (isVisible()) UpdateActions();
  });
  FUpdateTimer->start();
  if (designerPanel != nullptr) {
    // A widget can have only one layout, so one the panel already has is reused.
    if (designerPanel->layout() == nullptr) {
      auto* layout = new QVBoxLayout(designerPanel);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    designerPanel->layout()->addWidget(this);
  }
  show();
}

TfrmVistelMain::~TfrmVistelMain() {
  // The bars and docks still exist here, since Qt deletes child widgets in the base class
  // destructor, after this body.
  StoreLayout();
  // The controllers own the docked forms.
  for (const QPointer<QWidget>& form : FDockedForms)
    if (form != nullptr && isAncestorOf(form)) {
      // Taking the form out of its dock keeps Qt from deleting it along with the dock. A form
      // listed twice is handled once, because after setParent(nullptr) it is no longer a
      // descendant.
      form->hide();
      form->setParent(nullptr);
    }
}

void TfrmVistelMain::CreateActions() {
  for (const TMainAction& entry : MainActions()) {
    auto* action = new QAction(ide::ToQ(entry.Caption), this);
    action->setObjectName(ide::ToQ(entry.Name));
    action->setIcon(ActionIcon(entry.Name));
    if (!entry.Shortcut.empty()) action->setShortcut(QKeySequence(ide::ToQ(entry.Shortcut)));
    // Limits a shortcut to the time when the focus is in a widget holding the action or in one of
    // its children. The addAction call below makes this form such a widget; otherwise only the
    // bars and menus would hold the action.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    FActions.push_back(action);
  }
}

// Searches linearly, so "ACTDGRCOPY" finds actDgrCopy. The callers in this file use the result
// without a null check, so each name they pass has to be in MainActions().
QAction* TfrmVistelMain::Action(std::string_view name) const {
  for (QAction* action : FActions)
    if (action->objectName().compare(ide::ToQ(name), Qt::CaseInsensitive) == 0) return action;
  return nullptr;
}

void TfrmVistelMain::CreateToolBars() {
  const auto makeBar = [this](const char* name, const char* caption) {
    auto* bar = new QToolBar(caption, this);
    // saveState and restoreState identify a bar by its object name; after a rename, layouts stored
    // earlier no longer place that bar.
    bar->setObjectName(name);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
  };
  // Edit, zoom and align on the first row, the screens' wide text buttons on the second.
  FEditToolBar = makeBar("EditToolBar", "Edit");
  FToolbarZoom = makeBar("ToolbarZoom", "Zoom");
  FToolBarAlign = makeBar("ToolBarAlign", "Align and Distribute");
  addToolBarBreak();
  FToolbarScreen = makeBar("ToolbarScreen", "Screens");
  FEditToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FToolbarScreen->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // One pass over the table fills the four bars, so the table's order is the order of the buttons
  // within each bar. An apNone action gets no button but can still be found through Action.
  for (const TMainAction& entry : MainActions()) {
    QAction* action = Action(entry.Name);
    switch (entry.Place) {
      case TActionPlace::apEdit:
        FEditToolBar->addAction(action);
        break;
      case TActionPlace::apScreen:
        FToolbarScreen->addAction(action);
        break;
      case TActionPlace::apZoom:
        FToolbarZoom->addAction(action);
        break;
      case TActionPlace::apAlign:
        FToolBarAlign->addAction(action);
        break;
      case TActionPlace::apNone:
        break;
    }
  }
  FZoomSlider = new QSlider(Qt::Horizontal, FToolbarZoom);
  FZoomSlider->setObjectName("ZoomSlider");
  FZoomSlider->setRange(10, 400);
  FZoomSlider->setValue(100);
  FZoomSlider->setFixedWidth(120);
  FToolbarZoom->addWidget(FZoomSlider);
  // Connected after the range and start value are set, so those raise no call. The handler is
  // tested at each change, so it can be assigned after construction.
  connect(FZoomSlider, &QSlider::valueChanged, this, [this](int value) {
    if (OnZoomSliderChange) OnZoomSliderChange(value);
  });
  FZoomSelector = new QComboBox(FToolbarZoom);
  FZoomSelector->setObjectName("DgrZoomSelector");
  // The box shows any zoom the screen is drawn at, also one between its choices (Zoom In adds 10).
  FZoomSelector->setEditable(true);
  // The user cannot type into the box, while setEditText in Refresh can still show a value such as
  // 110%.
  FZoomSelector->lineEdit()->setReadOnly(true);
  FZoomSelector->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view choice : ZoomChoices) FZoomSelector->addItem(ide::ToQ(choice));
  FZoomSelector->setCurrentText("100%");
  FToolbarZoom->addWidget(FZoomSelector);
  // activated comes only from a choice the user makes, so text set by Refresh is not reported
  // back. "150%" loses its last character and is passed on as 150; text that is no number reads as
  // 0 and is dropped.
  connect(FZoomSelector, &QComboBox::activated, this, [this](int index) {
    const int percent = FZoomSelector->itemText(index).chopped(1).toInt();
    if (percent > 0 && OnZoomSelected) OnZoomSelected(percent);
  });
  Action("actViewAlignToolbar")->setCheckable(true);
  connect(Action("actViewAlignToolbar"), &QAction::triggered, this,
          [this] { FToolBarAlign->setVisible(!FToolBarAlign->isVisible()); });
}

void TfrmVistelMain::CreateDocks() {
  const auto makeDock = [this](const char* name, const char* caption, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name);
    // The site stays as the dock's content while forms are placed inside it, so docking a form
    // leaves the dock's name and position alone.
    auto* site = new QWidget(dock);
    site->setObjectName(QString(name) + "Site");
    auto* layout = new QVBoxLayout(site);
    layout->setContentsMargins(0, 0, 0, 0);
    dock->setWidget(site);
    addDockWidget(area, dock);
    return dock;
  };
  // Tools, Display and Inspector side by side, Layers under the inspector.
  FTools = makeDock("aqTools", "Tools", Qt::LeftDockWidgetArea);
  FDisplay = makeDock("aqDisplay", "Display", Qt::LeftDockWidgetArea);
  FInspector = makeDock("aqInspector", "Inspector", Qt::LeftDockWidgetArea);
  FLayers = makeDock("aqLayers", "Layers", Qt::LeftDockWidgetArea);
  // Each call splits the space of its first dock, so the order counts: the row of three has to
  // exist before Layers takes the lower part of the inspector's column.
  splitDockWidget(FTools, FDisplay, Qt::Horizontal);
  splitDockWidget(FDisplay, FInspector, Qt::Horizontal);
  splitDockWidget(FInspector, FLayers, Qt::Vertical);

  // The compare list is made closed and invisible; the compare-list controller shows it.
  FCompare = makeDock("COMPARE_FILE_LIST", "Compare File List", Qt::LeftDockWidgetArea);
  FCompare->hide();
  const std::pair<const char*, QDockWidget*> views[] = {{"actViewDisplay", FDisplay},
                                                        {"actViewInspector", FInspector},
                                                        {"actViewTools", FTools},
                                                        {"actViewLayers", FLayers}};
  for (const auto& view : views) {
    QAction* action = Action(view.first);
    QDockWidget* dock = view.second;
    action->setCheckable(true);
    // triggered is not sent by setChecked, so the handler below can correct the check mark without
    // toggling the dock again. That handler reads isVisible() because the signal's own argument is
    // also false when the dock is merely behind another tab.
    connect(action, &QAction::triggered, dock, [dock] { dock->setVisible(!dock->isVisible()); });
    connect(dock, &QDockWidget::visibilityChanged, action,
            [action, dock] { action->setChecked(dock->isVisible()); });
  }
}

void TfrmVistelMain::CreatePopupMenu() {
  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName("DiagramPopupMenu");
  // The menu holds the same QAction objects as the tool bars, so one update enables or disables an
  // entry in both places.
  for (std::string_view name :
       {"actDgrUndo", "actDgrRedo", "actDgrCut", "actDgrCopy", "actDgrPaste", "actLoadImage",
        "actLoadImageFromRes", "actLoadFontFromRes", "actDeleteSelected", "actDgrSelectAll"})
    FPopupMenu->addAction(Action(name));
  QMenu* align = FPopupMenu->addMenu("Align and Distribute");
  for (std::string_view name : AlignActions) align->addAction(Action(name));
  for (std::string_view name : {"actBringToFront", "actSendToBack", "actGroupSelecteds",
                                "actUngroupSelecteds", "actResourceCollection"})
    FPopupMenu->addAction(Action(name));
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(Action("actVistelSettings"));
}

void TfrmVistelMain::SetHosts(QWidget* optionsDesignerTab, QWidget* editProjectDesignerPage,
                              QWidget* editProjectDialog) {
  // Has to be called before the settings, options or wizard commands arrive, since the host
  // pointers are null until then.
  FOptionsDesignerTab = optionsDesignerTab;
  FEditProjectDesignerPage = editProjectDesignerPage;
  FEditProjectDialog = editProjectDialog;
}

void TfrmVistelMain::UpdateActions() {
  for (QAction* action : FActions) TGlobalUtil::UpdateAction(action);
}

bool TfrmVistelMain::DesignerHasFocus(bool inspectorCounts) const {
  // The focus widget is null while no widget of this application has the keyboard focus, and the
  // designer then does not count as focused.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return false;
  return FDisplay->isAncestorOf(focus) || (inspectorCounts && FInspector->isAncestorOf(focus));
}

void TfrmVistelMain::ShowDockedForms() {
  // Brings back only what HideDockedForms hid, so a floating dock the user had closed stays
  // closed.
  for (const QPointer<QDockWidget>& dock : FHiddenFloating)
    if (dock != nullptr) dock->show();
  FHiddenFloating.clear();
}

void TfrmVistelMain::HideDockedForms() {
  // Docked panes vanish with this form, but floating ones are windows of their own and would stay
  // on the screen. A second call adds nothing, because the docks it hid are no longer visible.
  for (QDockWidget* dock : {FDisplay, FInspector, FTools, FLayers, FCompare})
    if (dock->isFloating() && dock->isVisible()) {
      dock->hide();
      FHiddenFloating.emplace_back(dock);
    }
}

void TfrmVistelMain::DockInto(QWidget* form, QDockWidget* dock) {
  if (form == nullptr) {
    dock->hide();
    return;
  }
  TGlobalUtil::DockForm(form, dock->widget());
  FDockedForms.emplace_back(form);
  dock->show();
}

// Unlike DockInto, this passes a null form on to DockForm and leaves the host's visibility alone;
// only a real form is remembered.
void TfrmVistelMain::DockIntoHost(QWidget* form, QWidget* host) {
  TGlobalUtil::DockForm(form, host);
  if (form != nullptr) FDockedForms.emplace_back(form);
}

void TfrmVistelMain::ShowCompareList(QWidget* form) {
  DockInto(form, FCompare);
  if (form == nullptr) return;
  if (FCompare->isFloating()) {
    FCompare->hide();
    return;
  }
  // As a tab the list shares the display's place instead of taking width from the row.
  tabifyDockWidget(FDisplay, FCompare);
}

void TfrmVistelMain::BindPopupMenu(QWidget* form) {
  // The show command can come again for the same form. The property marks it as bound, since a
  // second connection would make one right click open the menu twice.
  if (form == nullptr || form->property(PopupBound).toBool()) return;
  form->setProperty(PopupBound, true);
  form->setContextMenuPolicy(Qt::CustomContextMenu);
  // With the menu as context object the connection ends when the menu is deleted, so a display
  // form that outlives this window does not call into it.
  connect(form, &QWidget::customContextMenuRequested, FPopupMenu,
          [this, form](const QPoint& at) { FPopupMenu->popup(form->mapToGlobal(at)); });
}

// Only form commands carry a widget, so form is null for the others, whose branches do not use it.
// Names without a branch are ignored.
void TfrmVistelMain::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  QWidget* form = FormOf(command.GetObjParam());
  if (name == cmdShowDisplayForm) {
    DockInto(form, FDisplay);
    BindPopupMenu(form);
  } else if (name == cmdShowInspectorForm) {
    DockInto(form, FInspector);
  } else if (name == cmdShowToolsForm) {
    DockInto(form, FTools);
  } else if (name == cmdShowLayersForm) {
    DockInto(form, FLayers);
  } else if (name == cmdShowVistelOptionsForm) {
    DockIntoHost(form, FEditProjectDesignerPage);
  } else if (name == cmdShowVistelSettingsForm) {
    DockIntoHost(form, FOptionsDesignerTab);
  } else if (name == cmdShowNewBoardWizard) {
    DockIntoHost(form, FEditProjectDialog);
  } else if (name == cmdShowCompareList) {
    ShowCompareList(form);
  } else if (name == cmdSendScreenZoomRatio) {
    if (const auto* diagram = command.GetObjParam().As<TatDiagram>()) {
      FZoomSelector->setEditText(QString::number(diagram->Zoom()) + "%");
      // The diagram already has this zoom, so the slider follows silently; unblocked, it would
      // send the zoom back through OnZoomSliderChange. The slider is clamped to 10..400 while the
      // box shows the real figure: a zoom of 500 reads 500% with the slider at 400.
      const QSignalBlocker blocker(FZoomSlider);
      FZoomSlider->setValue(diagram->Zoom());
    }
  } else if (name == cmdZoomSelectorComboValueSelected) {
    // Signals stay on here, so a chosen 150 moves the slider and goes out through
    // OnZoomSliderChange; if the slider is already at 150, nothing is sent.
    FZoomSlider->setValue(command.GetIntParam());
  } else if (name == cmdDisplayFormKeyDownEvent) {
    KeyDown(command.GetIntParam());
  } else if (name == cmdUpdateControlsStyleAndColors) {
    FToolBarStyle = command.GetIntParam();
  }
}

// Updates the edit actions with a parked shortcut at once instead of leaving them to the next
// timer tick.
void TfrmVistelMain::KeyDown(int32_t key) {
  for (std::string_view name : KeyEditActions) {
    QAction* action = Action(name);
    if (HasParkedShortcut(*action)) TGlobalUtil::UpdateAction(action);
  }
  QAction* remove = Action("actDeleteSelected");
  // Tested before the update, which may change the shortcut's state. When the key is not the
  // parked one, nothing is triggered here and the key is left to the action's own shortcut.
  if (!ParkedShortcutIs(*remove, key)) return;
  TGlobalUtil::UpdateAction(remove);
  // Reads the state the update has just set, so a disabled delete does nothing.
  if (remove->isEnabled()) remove->trigger();
}

std::string TfrmVistelMain::DockingIni() const {
  const std::string folder =
      FSettingsFolder.empty() ? ide::FromQ(QCoreApplication::applicationDirPath()) : FSettingsFolder;
  return folder + "/docking.ini";
}

void TfrmVistelMain::LoadLayout() {
  const TIniFile ini(DockingIni());
  const std::string layout = ini.ReadString(LayoutSection, LayoutKey, "");
  // The window state is binary and is therefore kept as base64 text. A missing entry, or a state
  // restoreState rejects, leaves the docks to get default sizes when the form is first shown.
  if (!layout.empty() && restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout)))) return;
  FDefaultLayoutPending = true;
}

// The first start: the display gets the room the palette and the inspector leave, once the form
// is shown with its size (a hidden form has none to share).
void TfrmVistelMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FDefaultLayoutPending) return;
  // Cleared at once, so a later show does not overwrite sizes the user has set since.
  FDefaultLayoutPending = false;
  QTimer::singleShot(0, this, [this] {
    constexpr int tools = 130, inspector = 300;
    // In a form 1200 wide the display gets 1200 - 130 - 300 = 770; at 500 the remaining 70 is
    // raised to 200. At a height of 900 the inspector gets 600 against 150 for the layers.
    resizeDocks({FTools, FDisplay, FInspector},
                {tools, std::max(200, width() - tools - inspector), inspector}, Qt::Horizontal);
    resizeDocks({FInspector, FLayers}, {std::max(200, height() * 2 / 3), 150}, Qt::Vertical);
  });
}

void TfrmVistelMain::StoreLayout() const {
  TIniFile ini(DockingIni());
  // The state covers the docks as well as the tool bars.
  ini.WriteString(LayoutSection, LayoutKey, saveState().toBase64().toStdString());
  ini.UpdateFile();
}

}  // namespace vel::designer
