/*
 * Turns raw build counts into what the statistics pages show. A memory block's counts pass through
 * one percentage helper into either label texts or pie slices, and both treat the free part as
 * what used and heap leave over. The remaining functions stand alone and keep no state: they order
 * chart lines, size charts and spread symbols over tables.
 */
#include "ide/tools/StatsUtils.h"

#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

double Percent(int32_t part, int32_t total) {
  return total > 0 ? static_cast<double>(part) / total * 100.0 : 0.0;
}

double RoundToTenth(double value) {
  // Scaling by ten first keeps one decimal: 33.333 becomes 333.33, rounds to 333 and returns 33.3.
  return static_cast<double>(Round(static_cast<long double>(value) * 10)) / 10.0;
}

// The integer before the line's last "=" (the whole line without one).
bool LineNumber(std::string_view line, int64_t& value) {
  const std::size_t equals = line.rfind('=');
  return TryStrToInt64(equals == std::string_view::npos ? line : line.substr(0, equals), value);
}

}  // namespace

double TMemoryBlock::UsedPercent() const {
  return Percent(Used, Total);
}

double TMemoryBlock::HeapPercent() const {
  return Percent(Heap, Total);
}

std::string PercentText(double percent) {
  return Format("%.1n", {percent}) + " %";
}

TUsageLabels FillUsageLabels(const TMemoryBlock& block, std::string_view family) {
  const std::string unit = block.Rom && family == "PIC16" ? " program words" : " bytes";
  const double used = block.UsedPercent();
  TUsageLabels labels;
  labels.Used = IntToStr(block.Used) + unit;
  labels.Total = IntToStr(block.Total) + unit;
  labels.UsedPercent = PercentText(used);
  if (block.HasHeap()) {
    const double heap = block.HeapPercent();
    // Widening to 64 bits before subtracting keeps the difference from overflowing int32_t.
    labels.Free = IntToStr(int64_t{block.Total} - block.Heap - block.Used) + unit;
    labels.Heap = IntToStr(block.Heap) + unit;
    labels.HeapPercent = PercentText(heap);
    labels.FreePercent = PercentText(block.Total > 0 ? 100.0 - used - heap : 0.0);
  } else {
    labels.Free = IntToStr(int64_t{block.Total} - block.Used) + unit;
    labels.FreePercent = PercentText(block.Total > 0 ? 100.0 - used : 0.0);
  }
  return labels;
}

std::vector<TPieSlice> FillUsagePie(const TMemoryBlock& block) {
  if (block.Total <= 0) return {};
  const double used = block.UsedPercent();
  if (!block.HasHeap())
    return {{"Used", RoundToTenth(used), UsedColour}, {"Free", RoundToTenth(100.0 - used), FreeColour}};
  const double heap = block.HeapPercent();
  return {{"Used", used, UsedColour}, {"Free", 100.0 - used - heap, FreeColour}, {"Heap", heap, HeapColour}};
}

int CompareNumberedLines(std::string_view a, std::string_view b) {
  int64_t x = 0;
  int64_t y = 0;
  const bool xNumber = LineNumber(a, x);
  const bool yNumber = LineNumber(b, y);
  if (!xNumber && !yNumber) return CompareStr(a, b);
  // A line without a number counts as 0 against one that has it, so "abc=1" sorts before "5=2".
  if (!xNumber) x = 0;
  if (!yNumber) y = 0;
  return x < y ? -1 : (x > y ? 1 : 0);
}

TChartHeights ChartHeights(int entries) {
  // 29 entries still get the fixed 637 and 700 pixels; 30 switch to 600 and 660 with the scroll
  // bar.
  if (entries < 30) return {637, 700, false};
  return {20 * entries, 22 * entries, true};
}

int SfrTableOf(int index, int count) {
  // Dividing by 3.0 keeps the fraction, so early tables take the extra symbols: of 10, indexes 0
  // to 3 go to table 0, 4 to 6 to table 1 and 7 to 9 to table 2.
  if (index < count / 3.0) return 0;
  if (index < 2.0 * count / 3.0) return 1;
  return 2;
}

}  // namespace vel::ide
