/*
 * Shows a bar chart or a Gantt chart in a scrolling window and saves a picture of that window.
 * Both charts are created once in the same layout; ShowBars and ShowGantt each fill one and hide
 * the other, and until one of them is called neither is hidden. PrintToFile reads PrintFolder and
 * OpenFolder at the time of the call, so they must be set before it.
 */
#include "ide/tools/ChartViewPng.h"

#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "ide/tools/PictureFile.h"
#include "ide/tools/RoutineChart.h"

namespace vel::ide {

std::string ChartFooter(const std::string& projectFileName, const std::string& buildTime) {
  return "Project Name: " + projectFileName + std::string(94, ' ') + "   Time:" + buildTime + "\n" +
         std::string(151, '_');
}

TChartViewPng::TChartViewPng(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setWindowTitle("View Chart");
  setObjectName("ChartViewPng");
  resize(1018, 736);
  menuBar()->addAction("Print to file", this, [this] { PrintToFile(); });
  FScroll = new QScrollArea(this);
  // The holder follows the window's size but not below its charts' minimum, which is what makes a
  // tall Gantt chart scroll.
  FScroll->setWidgetResizable(true);
  auto* holder = new QWidget(FScroll);
  auto* layout = new QVBoxLayout(holder);
  FChart1 = new TRoutineChart(TChartKind::Bars, holder);
  FChart2 = new TRoutineChart(TChartKind::Gantt, holder);
  layout->addWidget(FChart1);
  layout->addWidget(FChart2);
  FScroll->setWidget(holder);
  setCentralWidget(FScroll);
}

void TChartViewPng::ShowBars(const std::string& title, const std::string& caption,
                             std::vector<TChartEntry> entries) {
  FChart1->SetEntries(title, std::move(entries));
  FChart1->setMinimumHeight(0);
  FChart1->show();
  FChart2->hide();
  setWindowTitle(ToQ(caption));
}

void TChartViewPng::ShowGantt(std::vector<TChartEntry> entries) {
  // Counted first, because the entries are moved away in the next statement.
  const int count = static_cast<int>(entries.size());
  FChart2->SetEntries("Functions sorted by address", std::move(entries), true);
  FChart2->setMinimumHeight(ChartHeights(count).Chart);
  FChart2->show();
  FChart1->hide();
}

void TChartViewPng::SetLabels(const std::string& projectFileName, const std::string& buildTime) {
  const std::string footer = ChartFooter(projectFileName, buildTime);
  FChart1->SetFooter(footer);
  FChart2->SetFooter(footer);
}

std::string TChartViewPng::PrintToFile() {
  // The picture is of the window as it stands, so the scroll position decides which part of a long
  // chart is in it.
  return SavePicture(grab(), PrintFolder, FromQ(windowTitle()), OpenFolder);
}

}  // namespace vel::ide
