// The routine charts: horizontal bars of the routines' sizes (entry 0 at the top), or a Gantt chart
// of their address ranges (entry 0 at the bottom), each row labelled with the routine's name.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ide/tools/BuildStatistics.h"

namespace vel::ide {

enum class TChartKind : uint8_t { Bars, Gantt };

class TRoutineChart final : public QWidget {
  Q_OBJECT

 public:
  TRoutineChart(TChartKind kind, QWidget* parent = nullptr);

  // Bars are marked "<size> (bytes)"; Gantt bars carry the routine's name when `namedMarks`.
  void SetEntries(std::string title, std::vector<TChartEntry> entries, bool namedMarks = false);
  void SetFooter(std::string footer);
  const std::string& Title() const { return FTitle; }
  const std::vector<TChartEntry>& Entries() const { return FEntries; }
  TChartKind Kind() const { return FKind; }
  // The text beside bar i.
  std::string MarkText(std::size_t index) const;

  std::function<void()> OnDoubleClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TChartKind FKind;
  bool FNamedMarks = false;
  std::string FTitle;
  std::string FFooter;
  std::vector<TChartEntry> FEntries;
};

}  // namespace vel::ide
