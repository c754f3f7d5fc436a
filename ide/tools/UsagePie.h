// A pie of one memory block's slices.
#pragma once

#include <QWidget>
#include <vector>

#include "ide/tools/StatsUtils.h"

namespace vel::ide {

class TUsagePie final : public QWidget {
 public:
  explicit TUsagePie(QWidget* parent = nullptr);
  void SetSlices(std::vector<TPieSlice> slices);
  const std::vector<TPieSlice>& Slices() const { return FSlices; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TPieSlice> FSlices;
};

}  // namespace vel::ide
