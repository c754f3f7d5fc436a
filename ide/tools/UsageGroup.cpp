/*
 * Lays out the figures of one memory block at fixed pixel positions, with a pie beside them. The
 * constructor creates the widgets once, Fill writes a block's texts and slices into them, and
 * SetHeapRowVisible shifts the lower rows between two sets of positions. The heap labels exist
 * only in a group built with a heap row, so both methods test for null.
 */
#include "ide/tools/UsageGroup.h"

#include <QFrame>
#include <QLabel>

#include "ide/common/QtText.h"
#include "ide/tools/UsagePie.h"

namespace vel::ide {

namespace {
constexpr int UsedRow = 35;
constexpr int HeapRow = 64;
constexpr int CaptionX = 16;
constexpr int ValueX = 130;
constexpr int PercentX = 270;
constexpr int RowHeight = 18;

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, int width = 130) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, width, RowHeight);
  return label;
}
}  // namespace

TUsageGroup::TUsageGroup(const QString& title, bool heapRow, QWidget* parent) : QGroupBox(title, parent) {
  // Leaves room for the pie, which reaches to x 700 and y 230.
  setMinimumSize(720, 240);
  AddLabel(this, "Used:", CaptionX, UsedRow, 110);
  Used = AddLabel(this, "", ValueX, UsedRow);
  UsedPercent = AddLabel(this, "", PercentX, UsedRow, 90);
  if (heapRow) {
    HeapCaption = AddLabel(this, "Heap reserved:", CaptionX, HeapRow, 110);
    Heap = AddLabel(this, "", ValueX, HeapRow);
    HeapPercent = AddLabel(this, "", PercentX, HeapRow, 90);
  }
  FreeBackground = AddLabel(this, "", CaptionX - 6, HeapOffRows.FreeBackground, 360);
  FreeBackground->setAutoFillBackground(true);
  // Lowered so that the filled strip lies behind the row's texts.
  FreeBackground->lower();
  FreeCaption = AddLabel(this, "Free:", CaptionX, HeapOffRows.Free, 110);
  Free = AddLabel(this, "", ValueX, HeapOffRows.Free);
  FreePercent = AddLabel(this, "", PercentX, HeapOffRows.Free, 90);
  Rule = new QFrame(this);
  Rule->setFrameShape(QFrame::HLine);
  Rule->setGeometry(CaptionX, HeapOffRows.Rule, 340, 16);
  TotalCaption = AddLabel(this, "Total:", CaptionX, HeapOffRows.Total, 110);
  Total = AddLabel(this, "", ValueX, HeapOffRows.Total);
  Pie = new TUsagePie(this);
  Pie->setGeometry(400, 20, 300, 210);
  // A heap row starts hidden; the rows below were already placed for that case.
  SetHeapRowVisible(false);
}

void TUsageGroup::Fill(const TMemoryBlock& block, std::string_view family) {
  const TUsageLabels labels = FillUsageLabels(block, family);
  Used->setText(ToQ(labels.Used));
  Free->setText(ToQ(labels.Free));
  Total->setText(ToQ(labels.Total));
  UsedPercent->setText(ToQ(labels.UsedPercent));
  FreePercent->setText(ToQ(labels.FreePercent));
  // Filled even while the row is hidden, so it is current when shown.
  if (Heap != nullptr) {
    Heap->setText(ToQ(labels.Heap));
    HeapPercent->setText(ToQ(labels.HeapPercent));
  }
  Pie->SetSlices(FillUsagePie(block));
}

void TUsageGroup::SetHeapRowVisible(bool visible) {
  if (Heap == nullptr) return;
  for (QLabel* label : {HeapCaption, Heap, HeapPercent}) label->setVisible(visible);
  // The free row moves from 64 to 93 when the heap row, itself at 64, appears; horizontal
  // positions stay.
  const TUsageRows& rows = visible ? HeapOnRows : HeapOffRows;
  FreeBackground->move(FreeBackground->x(), rows.FreeBackground);
  for (QLabel* label : {FreeCaption, Free, FreePercent}) label->move(label->x(), rows.Free);
  Rule->move(Rule->x(), rows.Rule);
  for (QLabel* label : {TotalCaption, Total}) label->move(label->x(), rows.Total);
}

}  // namespace vel::ide
