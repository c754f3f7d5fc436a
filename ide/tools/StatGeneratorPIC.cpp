/*
 * Builds the statistics window once and refills it after each load. SetDBGFile reads the figures
 * into FStatistics, and RefreshPages then passes them to the usage groups, tables, charts, call
 * tree and footers, so the public strings and callbacks have to be set before these calls. The
 * pages are made in the constructor, whose helpers also set the member pointers that the filling
 * methods use. Double clicks on a chart open its data in the separate chart window.
 */
#include "ide/tools/StatGeneratorPIC.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ide/common/MinimizeName.h"
#include "ide/common/QtText.h"
#include "ide/tools/ChartViewPng.h"
#include "ide/tools/PictureFile.h"
#include "ide/tools/RoutineChart.h"
#include "ide/tools/UsageGroup.h"

namespace vel::ide {

namespace {

// Width in pixels allowed for the project name; a name of exactly this width still fits.
constexpr int NameLabelFits = 350;

}  // namespace

// The labels under each page: project name, build time, a rule and the web-site link.
class TPageFooter final : public QWidget {
 public:
  explicit TPageFooter(QWidget* parent) : QWidget(parent) {
    setObjectName("PageFooter");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFont small = font();
    small.setPointSize(8);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    auto* line = new QHBoxLayout;
    ProjectName = new QLabel(this);
    ProjectName->setObjectName("ProjectNameLabel");
    Time = new QLabel(this);
    Time->setObjectName("TimeLabel");
    for (QLabel* label : {ProjectName, Time}) {
      label->setFont(small);
      line->addWidget(label);
    }
    line->addStretch();
    layout->addLayout(line);
    auto* link = new QLabel("<a href=\"https://www.quarnex.example\">www.quarnex.example</a>", this);
    link->setFont(small);
    // Without this a click on the link would only emit a signal and open no browser.
    link->setOpenExternalLinks(true);
    layout->addWidget(link);
  }
  // MinimizeName tries candidate texts through the callback, which measures them in the label's
  // own small font. The words "Project Name: " are added afterwards and do not count towards the
  // limit.
  void Place(const std::string& projectFileName, const std::string& buildTime) {
    const QFontMetrics metrics(ProjectName->font());
    const std::string name = MinimizeName(projectFileName, [&metrics](std::string_view text) {
      return metrics.horizontalAdvance(ToQ(text)) <= NameLabelFits;
    });
    ProjectName->setText(ToQ("Project Name: " + name));
    Time->setText(ToQ("Time: " + buildTime));
  }

  QLabel* ProjectName;  // children
  QLabel* Time;
};

// The chart window gets this window's parent, not this window, so the two stand side by side. It
// is owned by the unique_ptr all the same.
TStatGeneratorPIC::TStatGeneratorPIC(QWidget* parent)
    : QMainWindow(parent, Qt::Window), FChartView(std::make_unique<TChartViewPng>(parent)) {
  setObjectName("StatGeneratorPIC");
  setWindowTitle("Statistics");
  setMinimumSize(800, 600);
  resize(1043, 727);
  menuBar()->addAction("Print Screen", this, [this] { PrintScreen(); });
  // Esc closes the window as it hides every other tool window.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
  FScroll = new QScrollArea(this);
  FScroll->setWidgetResizable(true);
  FPager = new QTabWidget(FScroll);
  FPager->setObjectName("abstractPager");
  // Every tab within reach: long captions are shortened rather than scrolled away.
  FPager->setUsesScrollButtons(false);
  FPager->setElideMode(Qt::ElideRight);
  FScroll->setWidget(FPager);
  setCentralWidget(FScroll);

  // The order of these calls is the order of the tabs. Each Create method also sets the member
  // pointer handed to it, or its own, which the handlers below and RefreshPages rely on.
  AddPage("RAM Memory Usage", CreateUsagePage(FRamGroup, "DATA", true));
  AddPage("Variables", CreateSymbolPage(TSymbolTable::Variables, FVariableTree, FVariablesCaption));
  AddPage("SFR Locations", CreateSfrPage());
  // The caption has two spaces before the last word, and Page finds a tab only by its exact text.
  AddPage("ROM Memory  Usage", CreateUsagePage(FRomGroup, "ROM Usage", false));
  AddPage("ROM Memory Constants", CreateConstantsPage());
  AddPage("Functions", CreateSymbolPage(TSymbolTable::Functions, FFunctionTree, FFunctionsCaption));
  AddPage("Functions Sorted By Name Chart", CreateChartPage(FNameChart, TChartKind::Bars));
  AddPage("Functions Sorted By Size Chart", CreateChartPage(FSizeChart, TChartKind::Bars));
  AddPage("Functions Sorted By Address Chart", CreateChartPage(FAddressChart, TChartKind::Gantt));
  AddPage("Functions Tree", CreateCallTreePage());
  QWidget* summary = new QWidget;
  auto* summaryLayout = new QVBoxLayout(summary);
  FSummaryData = new TUsageGroup("DATA", true, summary);
  FSummaryRom = new TUsageGroup("ROM Usage", false, summary);
  summaryLayout->addWidget(FSummaryData);
  summaryLayout->addWidget(FSummaryRom);
  AddPage("Summary", summary);

  // The entries are fetched at the double click and not stored in the handler, so the chart window
  // gets the figures loaded at that moment.
  FNameChart->OnDoubleClick = [this] {
    FChartView->ShowBars("Functions sorted by name", "Funtions Sorted By Name", FStatistics.NameChart());
    FChartView->show();
  };
  FSizeChart->OnDoubleClick = [this] {
    FChartView->ShowBars("Functions sorted by size", "Funtions Sorted By size", FStatistics.SizeChart());
    FChartView->show();
  };
  FAddressChart->OnDoubleClick = [this] {
    FChartView->ShowGantt(FStatistics.AddressChart());
    FChartView->show();
  };
}

// The pages' rows read the statistics, which go before the base class deletes its widgets.
TStatGeneratorPIC::~TStatGeneratorPIC() {
  // The central widget is the scroll area, so the pager and its pages go with it while the members
  // are still alive.
  delete centralWidget();
}

// Wraps the content in a page with the footer pushed to the bottom by the stretch. The footer is
// also kept in FFooters, so that PlaceFooters can reach it; its labels stay empty until then.
QWidget* TStatGeneratorPIC::AddPage(const QString& caption, QWidget* content) {
  auto* page = new QWidget;
  page->setObjectName(caption);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(content, 0, Qt::AlignTop);
  layout->addStretch();
  FFooters.push_back(new TPageFooter(page));
  layout->addWidget(FFooters.back());
  FPager->addTab(page, caption);
  return page;
}

QWidget* TStatGeneratorPIC::Page(const QString& caption) const {
  for (int i = 0; i < FPager->count(); ++i)
    if (FPager->tabText(i) == caption) return FPager->widget(i);
  return nullptr;
}

// The group is returned through the reference, which is the member that FillUsage and
// UpdateHeapLabels use later.
QWidget* TStatGeneratorPIC::CreateUsagePage(TUsageGroup*& group, const QString& title, bool heapRow) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  group = new TUsageGroup(title, heapRow, page);
  layout->addWidget(group);
  return page;
}

QWidget* TStatGeneratorPIC::CreateChartPage(TRoutineChart*& chart, TChartKind kind) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("* Double click on diagram to open it in a new window", page));
  chart = new TRoutineChart(kind, page);
  layout->addWidget(chart);
  return page;
}

// Only loads. The pages are filled by a separate call of RefreshPages, and McuDefinitionFile must
// already be set.
int TStatGeneratorPIC::SetDBGFile(const std::string& dbgFile) {
  return FStatistics.LoadDbgFile(dbgFile, McuDefinitionFile);
}

// Expects a loaded debug file, because the call tree's file name is derived from its path. The
// chart window is given the labels, the folder and the callback again on each refresh, as they may
// have changed with the project.
bool TStatGeneratorPIC::RefreshPages() {
  FillUsage();
  FillSymbolTree(TSymbolTable::Variables);
  FillSfrTrees();
  FillConstantsTree();
  FillSymbolTree(TSymbolTable::Functions);
  FillCharts();
  LoadCallerTable();
  PlaceFooters();
  FChartView->SetLabels(ProjectFileName, BuildTime);
  FChartView->PrintFolder = PrintFolder;
  FChartView->OpenFolder = OpenFolder;
  return true;
}

void TStatGeneratorPIC::FillUsage() {
  const TMemoryBlock ram = FStatistics.Ram();
  const TMemoryBlock rom = FStatistics.Rom();
  // The page's own group and its counterpart on the summary page get the same block, so the two
  // always agree.
  for (TUsageGroup* group : {FRamGroup, FSummaryData}) group->Fill(ram, FStatistics.Family);
  for (TUsageGroup* group : {FRomGroup, FSummaryRom}) group->Fill(rom, FStatistics.Family);
}

void TStatGeneratorPIC::UpdateHeapLabels() {
  // An empty std::function would throw when called, so without a callback the heap row is simply
  // hidden.
  const bool heap = HeapOption && HeapOption();
  FRamGroup->SetHeapRowVisible(heap);
  FSummaryData->SetHeapRowVisible(heap);
}

void TStatGeneratorPIC::PlaceFooters() {
  for (TPageFooter* footer : FFooters) footer->Place(ProjectFileName, BuildTime);
}

// The heap option is read again at each showing. The window is centred only the first time, so a
// position chosen by the user survives closing and reopening.
void TStatGeneratorPIC::showEvent(QShowEvent* event) {
  UpdateHeapLabels();
  if (!FPlaced && parentWidget() != nullptr) {
    FPlaced = true;
    // Subtracts half the window's own size from the parent's centre. At 1043 by 727 the own centre
    // is (521, 363), so a parent centre of (900, 500) puts the corner at (379, 137).
    move(parentWidget()->geometry().center() - rect().center());
  }
  QMainWindow::showEvent(event);
}

std::string TStatGeneratorPIC::PrintScreen() {
  QWidget* page = FPager->currentWidget();
  if (page == nullptr) return {};
  FPrinted = true;
  // Grabbing the page widget renders all of it, including parts scrolled out of view. The tab's
  // caption is passed along for the picture.
  return SavePicture(page->grab(), PrintFolder, FromQ(FPager->tabText(FPager->currentIndex())), OpenFolder);
}

}  // namespace vel::ide
