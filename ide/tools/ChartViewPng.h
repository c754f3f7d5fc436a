// "View Chart": an always-on-top window with one routine chart enlarged.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "ide/tools/BuildStatistics.h"

class QScrollArea;

namespace vel::ide {

class TRoutineChart;

class TChartViewPng final : public QMainWindow {
 public:
  explicit TChartViewPng(QWidget* parent = nullptr);

  // The bar chart alone, under the window caption.
  void ShowBars(const std::string& title, const std::string& caption, std::vector<TChartEntry> entries);
  // The Gantt chart alone, each bar marked with its routine's name; the caption stays.
  void ShowGantt(std::vector<TChartEntry> entries);
  // The two-line footer of both charts.
  void SetLabels(const std::string& projectFileName, const std::string& buildTime);
  // "Print to file": the window's picture into the print folder (made when missing).
  std::string PrintToFile();

  TRoutineChart& Chart1() { return *FChart1; }
  TRoutineChart& Chart2() { return *FChart2; }
  std::string PrintFolder;
  std::function<void(const std::string& folder)> OpenFolder;

 private:
  TRoutineChart* FChart1;  // children
  TRoutineChart* FChart2;
  QScrollArea* FScroll;
};

// The chart window's footer: project name, blanks and time, then a line of underscores.
std::string ChartFooter(const std::string& projectFileName, const std::string& buildTime);

}  // namespace vel::ide
