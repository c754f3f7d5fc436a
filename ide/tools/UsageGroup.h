// The group of one memory block on the usage pages: used, heap reserved, free and total with their
// percentages, and the block's pie.
#pragma once

#include <QGroupBox>

#include "ide/tools/StatsUtils.h"

class QFrame;
class QLabel;

namespace vel::ide {

class TUsagePie;

// Vertical positions of the rows below the heap row.
struct TUsageRows {
  int FreeBackground, Free, Rule, Total;
};
inline constexpr TUsageRows HeapOnRows{88, 93, 100, 121};
inline constexpr TUsageRows HeapOffRows{60, 64, 73, 88};

class TUsageGroup final : public QGroupBox {
  Q_OBJECT

 public:
  // `heapRow`: the group has the "Heap reserved:" row (the DATA groups).
  TUsageGroup(const QString& title, bool heapRow, QWidget* parent = nullptr);

  void Fill(const TMemoryBlock& block, std::string_view family);
  // Shows or hides the heap row and moves the rows below it.
  void SetHeapRowVisible(bool visible);

  QLabel* Used = nullptr;  // children
  QLabel* Free = nullptr;
  QLabel* Total = nullptr;
  QLabel* UsedPercent = nullptr;
  QLabel* FreePercent = nullptr;
  QLabel* Heap = nullptr;  // null without the heap row
  QLabel* HeapPercent = nullptr;
  QLabel* HeapCaption = nullptr;
  QLabel* FreeCaption = nullptr;
  QLabel* FreeBackground = nullptr;
  QLabel* TotalCaption = nullptr;
  QFrame* Rule = nullptr;
  TUsagePie* Pie = nullptr;
};

}  // namespace vel::ide
