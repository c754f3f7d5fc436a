// Figures of the build statistics that need no window: memory blocks, their texts and pie
// slices, the line order of the charts and the sizes of charts and SFR tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

// One memory block: RAM (with a heap when Heap > 0) or ROM.
struct TMemoryBlock {
  int32_t Used = 0;
  int32_t Total = 0;
  int32_t Heap = 0;  // bytes reserved for the heap; 0 without one
  bool Rom = false;

  // 0 when the total is 0 (a definition that did not load).
  double UsedPercent() const;
  double HeapPercent() const;
  bool HasHeap() const { return Heap > 0; }
};

// The texts of one block; Heap and HeapPercent stay empty without a heap.
struct TUsageLabels {
  std::string Used, Free, UsedPercent, FreePercent, Total, Heap, HeapPercent;
};

// `family` is "PIC16" or "PIC18": PIC16 ROM counts program words, everything else bytes.
TUsageLabels FillUsageLabels(const TMemoryBlock& block, std::string_view family);

// "12.5 %": one decimal with "." and thousands separated by ",".
std::string PercentText(double percent);

struct TPieSlice {
  std::string Caption;  // "Used", "Free", "Heap"
  double Value = 0;
  uint32_t Colour = 0;  // 0xBBGGRR
};
inline constexpr uint32_t UsedColour = 0x000080;
inline constexpr uint32_t FreeColour = 0x008000;
inline constexpr uint32_t HeapColour = 0x00FFFF;

// Empty when the block's total is 0. Without a heap the values are rounded to one decimal.
std::vector<TPieSlice> FillUsagePie(const TMemoryBlock& block);

// Orders two chart lines by the number before their last "=" (decimal, "$" or "0x" hex) when
// either converts, else by the whole lines; <0, 0 or >0.
int CompareNumberedLines(std::string_view a, std::string_view b);

// A bar or Gantt chart with `entries` bars: the chart's and the page area's height in pixels,
// and whether the page needs its scroll bar.
struct TChartHeights {
  int Chart = 0;
  int Page = 0;
  bool ScrollBar = false;
};
TChartHeights ChartHeights(int entries);

// Which of the three SFR tables (0, 1, 2) the symbol numbered `index` of `count` goes to.
int SfrTableOf(int index, int count);

}  // namespace vel::ide
