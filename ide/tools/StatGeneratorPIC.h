// "Statistics": the figures of the last build on eleven pages (memory use, variables, SFR
// locations, constants, routines, their charts and the call tree), and "View Chart" beside it.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/tools/BuildStatistics.h"
#include "ide/tools/CallTree.h"
#include "ide/tools/RoutineChart.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

class TChartViewPng;
class TPageFooter;
class TUsageGroup;

// The boxes of the call-tree page, top to bottom.
enum TRoutineBox : int {
  rbUnit,
  rbRoutineName,
  rbRealRoutineName,
  rbSize,
  rbReturnType,
  rbStartDecimal,
  rbStartHex,
  rbEndDecimal,
  rbEndHex,
  rbCurrentDepth,
  rbMaxStackDepth,
  rbCallFrequency,
  RoutineBoxCount
};

class TStatGeneratorPIC final : public QMainWindow {
 public:
  explicit TStatGeneratorPIC(QWidget* parent);
  ~TStatGeneratorPIC() override;

  // Set by the main window before SetDBGFile.
  std::string McuDefinitionFile;
  std::string ProjectFileName;
  std::string PrintFolder;  // the project folder followed by "Images/"
  std::string BuildTime;
  // The active project's "Heap" option.
  std::function<bool()> HeapOption;
  std::function<void(const std::string& folder)> OpenFolder;

  // Loads the debug file; the load's result (0 = loaded). Without a load nothing changes.
  int SetDBGFile(const std::string& dbgFile);
  // Every page filled again from the loaded figures.
  bool RefreshPages();
  void UpdateHeapLabels();
  // "Print Screen": the active page's picture; the file name, or empty when it was not saved.
  std::string PrintScreen();
  bool Printed() const { return FPrinted; }

  const TBuildStatistics& Statistics() const { return FStatistics; }
  const TCallTree& CallTree() const { return FCallTree; }
  TChartViewPng& ChartView() { return *FChartView; }
  QTabWidget* Pager() const { return FPager; }
  // The page whose tab reads `caption`; nullptr when none does.
  QWidget* Page(const QString& caption) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* AddPage(const QString& caption, QWidget* content);
  QWidget* CreateUsagePage(TUsageGroup*& group, const QString& title, bool heapRow);
  QWidget* CreateSymbolPage(TSymbolTable table, QTreeWidget*& tree, QLabel*& caption);
  QWidget* CreateSfrPage();
  QWidget* CreateConstantsPage();
  QWidget* CreateChartPage(TRoutineChart*& chart, TChartKind kind);
  QWidget* CreateCallTreePage();
  void FillUsage();
  void FillSymbolTree(TSymbolTable table);
  void FillSfrTrees();
  void FillConstantsTree();
  void FillCharts();
  void LoadCallerTable();
  void AddCallees(QTreeWidgetItem& item);
  void ExpandAll();
  void NodeClicked();
  void ShowRoutineError();
  void SortTable(TSymbolTable table, int column);
  void PlaceFooters();

  TBuildStatistics FStatistics;
  TCallTree FCallTree;
  bool FPrinted = false;
  bool FPlaced = false;  // centred on the main window at the first showing
  std::unique_ptr<TChartViewPng> FChartView;
  QScrollArea* FScroll = nullptr;  // children
  QTabWidget* FPager = nullptr;
  TUsageGroup* FRamGroup = nullptr;
  TUsageGroup* FRomGroup = nullptr;
  TUsageGroup* FSummaryData = nullptr;
  TUsageGroup* FSummaryRom = nullptr;
  QTreeWidget* FVariableTree = nullptr;
  QLabel* FVariablesCaption = nullptr;
  QTreeWidget* FFunctionTree = nullptr;
  QLabel* FFunctionsCaption = nullptr;
  std::array<QTreeWidget*, 3> FSfrTrees{};
  QTreeWidget* FConstTree = nullptr;
  TRoutineChart* FNameChart = nullptr;
  TRoutineChart* FSizeChart = nullptr;
  TRoutineChart* FAddressChart = nullptr;
  QTreeWidget* FCallTreeView = nullptr;
  std::array<QLineEdit*, RoutineBoxCount> FBoxes{};
  std::vector<TPageFooter*> FFooters;  // children of the pages
};

}  // namespace vel::ide
