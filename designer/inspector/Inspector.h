// TfrmInspector: the designer's property and event inspector: a "Components" half for the
// widgets selected on the active screen and a "Screens" half bound to the active screen.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/commands/Observable.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/properties/ObjectProperties.h"

class QComboBox;
class QGroupBox;
class QTabWidget;

namespace vel::designer {

class TDiagramControl;
class TQnScreen;
struct TSetObject;

class TfrmInspector final : public QWidget, public IObserver {
 public:
  explicit TfrmInspector(QWidget* parent = nullptr);
  ~TfrmInspector() override;

  // Every command of the inspector model arrives here.
  void Refresh(const TCommand& command) override;

  // The display model's list of handler names; shared, not copied (nullptr: none).
  void SetHandlerNames(const std::vector<std::string>* names) { FHandlerNames = names; }
  const std::vector<std::string>* HandlerNames() const { return FHandlerNames; }
  bool HasHandler(const std::string& name) const;
  // 1: the value was rewritten into an identifier; 2: "NewEvent!" or "NewScreenEvent!" on a
  // row unchanged since it was selected; 0 otherwise.
  int CheckHandlerName(TInspectorRow& row, const std::string& value);
  // Every "Action" row of both event inspectors offers the handler names.
  void RefillActionLists();

  void BuildComponentRows(const TSetObject& selection);
  void BuildScreenRows(TQnScreen& screen);
  // What an edited row changes in the rows beside it: the alignment rows follow the vertical
  // text, the press colour row follows its enabled row.
  void ApplyRowSideEffects(TInspectorRow& row);
  // The keys widget returns to the size it keeps for itself; the size rows show it.
  void UpdateWidthItem(TDiagramControl& control);
  // Applies the number row's signedness and clamps its value.
  void ApplyNumberSignedness(bool isSigned);

  static std::string RowCaption(std::string_view name);
  static std::string RowPropertyPath(std::string_view name, const TInspectorRow* parent);
  static bool IsColorRow(const TInspectorRow& row) { return row.Kind() == TRowKind::Color; }

  // Set while rows are rebuilt; edits reported meanwhile are ignored.
  bool Building() const { return FBuilding; }
  // Holds the building flag while it lives.
  class TBuildScope {
   public:
    explicit TBuildScope(TfrmInspector& view) : FView(view) { FView.FBuilding = true; }
    ~TBuildScope() { FView.FBuilding = false; }
    TBuildScope(const TBuildScope&) = delete;
    TBuildScope& operator=(const TBuildScope&) = delete;

   private:
    TfrmInspector& FView;
  };
  // The volume a new sound starts with.
  std::string DefaultVolume;

  TPropertyGrid* ObjInspector() const { return FObjInspector; }
  TPropertyGrid* EventsInspector() const { return FEventsInspector; }
  TPropertyGrid* ScreenInspector() const { return FScreenInspector; }
  TPropertyGrid* ScrEventsInspector() const { return FScrEventsInspector; }
  QComboBox* ComponentsCB() const { return FComponentsCB; }
  QComboBox* ScreensCB() const { return FScreensCB; }
  QTabWidget* ComponentsPager() const { return FComponentsPager; }
  QTabWidget* ScreenPager() const { return FScreenPager; }
  int StylerStyle() const { return FStyle; }

  // The controller's callbacks; a nil one is ignored.
  void SetOnComponentsCBSelect(std::function<void(int)> handler);
  void SetOnScreensCBChange(std::function<void(int)> handler);

 private:
  struct TBuildFont {
    bool SystemFont = false;
    std::string Name;
    TInspectorRow* TypeRow = nullptr;
  };

  TInspectorRow* BuildRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent, TRowKind kind,
                          const std::string& value);
  TInspectorRow& Category(TPropertyGrid& grid, std::string_view caption);
  void BuildPropertyRow(TObjectProperty p, const std::string& value, const TSetObject& selection);
  TInspectorRow* SpinRow(std::string_view name, TInspectorRow* parent, const std::string& value, double min,
                         double max, bool allowFloat = false, bool allowSigned = false);
  TInspectorRow* ComboRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                          const std::string& value, std::vector<std::string> list, TComboStyle style,
                          TComboDisplay display = TComboDisplay::dmDefault,
                          std::function<void(TInspectorRow&)> closeUp = {});
  TInspectorRow* ColorRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                          const std::string& value);
  TInspectorRow* CheckRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                          const std::string& value);
  void FontNameChanged(TInspectorRow& row);
  void FontTypeChanged(TInspectorRow& row);
  void ApplyCharacterRange(const TSetObject& selection);

  TInspectorRow* EventRow(TPropertyGrid& grid, std::string_view name, const std::string& handler);
  void BuildSoundRows(TInspectorRow& sound);
  void SetSoundValue(TObjectProperty p, const std::string& value);

  void RefreshMoved(const TSetObject& selection);
  void RefreshResized(const TSetObject& selection);
  void RefreshRotated(const TSetObject& selection);
  void SetRowValue(TPropertyGrid& grid, std::string_view caption, const std::string& value,
                   const TInspectorRow* parent = nullptr);
  void ActionDoubleClicked(TInspectorRow& row);
  void RemoveEvent(const std::string& handler);
  void ShowScreenEvents();
  void ClearInspector(TPropertyGrid& grid);

  TPropertyGrid* FObjInspector;
  TPropertyGrid* FEventsInspector;
  TPropertyGrid* FScreenInspector;
  TPropertyGrid* FScrEventsInspector;
  QGroupBox* FComponentsGroupBox;
  QGroupBox* FScreenGroupBox;
  QComboBox* FComponentsCB;
  std::string FSelectedName;  // the one control selected on the screen; empty when none
  QComboBox* FScreensCB;
  QTabWidget* FComponentsPager;
  QTabWidget* FScreenPager;
  int FStyle = 0;

  bool FBuilding = false;
  TBuildFont FFont;
  std::string FDefaultTone, FDefaultPitch;
  const std::vector<std::string>* FHandlerNames = nullptr;  // not owned
  std::string FSelectedEventValue;
};

}  // namespace vel::designer
