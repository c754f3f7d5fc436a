/*
 * Keeps the breakpoint rows in two parallel vectors, the breakpoints and their captions, which
 * must always change together and stay in the same order. New rows pass through Append, and
 * Delete, Clear and SortByColumn treat both vectors alike. An empty file name marks an advanced
 * row. User actions reach the outside through the two callbacks, each of which may be unset.
 */
#include "ide/debugger/BreakPoints.h"

#include <algorithm>
#include <numeric>

#include "platform/Text.h"

namespace vel::ide {

namespace {
constexpr uint32_t kIdleColour = 0x82EEAF;
constexpr uint32_t kRunningColour = 0xD2D8DF;
}  // namespace

int TBreakPoints::Find(const std::string& fileName, int64_t line) const {
  // The comparison is exact, so names that differ only in case are separate rows here, although
  // ToggleBreakpoint treats them as the same file.
  for (int i = 0; i < Count(); ++i)
    if (Row(i).Line == line && Row(i).FileName == fileName) return i;
  return -1;
}

void TBreakPoints::Append(const TBreakPoint& point, std::string caption) {
  FList.push_back(point);
  FCaptions.push_back(std::move(caption));
}

void TBreakPoints::ToggleBreakpoint(const std::string& fileName, int64_t line, int64_t code) {
  for (int i = 0; i < Count(); ++i) {
    if (Row(i).Line == line && SameText(Row(i).FileName, fileName)) {
      Delete(i);
      // Leaving at once matters: the rows have moved up, and only the first match is to go.
      return;
    }
  }
  TBreakPoint point;
  point.Line = line;
  point.FileName = fileName;
  point.Address = -code;
  // A missing file name outweighs the code. With a file, code -32 gives a listing row at address
  // 32 and code 5 a source row with address -5.
  point.Type = fileName.empty() ? 2 : code < 0 ? 1 : 0;
  Append(point, std::to_string(line));
}

void TBreakPoints::SetAdvancedBreakpoints(const std::vector<std::string>* texts) {
  // Runs from the end so that a deletion does not shift rows still to be visited.
  for (int i = Count() - 1; i >= 0; --i)
    if (Row(i).FileName.empty()) Delete(i);
  if (texts == nullptr) return;
  for (const std::string& text : *texts) {
    TBreakPoint point;
    point.Line = -1;
    point.Type = 2;
    // Append skips the duplicate test of Add, which would let in only one row, as these all share
    // an empty name and line -1.
    Append(point, text);
  }
}

bool TBreakPoints::Add(const TBreakPoint& point) {
  if (Find(point.FileName, point.Line) >= 0) return false;
  Append(point, std::to_string(point.Line));
  return true;
}

void TBreakPoints::SetLine(int row, int64_t line) {
  FList[static_cast<std::size_t>(row)].Line = line;
  FCaptions[static_cast<std::size_t>(row)] = std::to_string(line);
}

void TBreakPoints::Delete(int row) {
  FList.erase(FList.begin() + row);
  FCaptions.erase(FCaptions.begin() + row);
}

void TBreakPoints::Clear() {
  FList.clear();
  FCaptions.clear();
}

bool TBreakPoints::Tick(int row, bool checked) {
  TBreakPoint& point = FList[static_cast<std::size_t>(row)];
  if (point.Type == 2) {
    point.Enabled = true;
    if (OnAdvancedBreakpoints) OnAdvancedBreakpoints();
    return true;
  }
  // Nothing changed, so OnCheck is not called.
  if (point.Enabled == checked) return checked;
  point.Enabled = checked;
  if (OnCheck) OnCheck(row, true);
  return checked;
}

void TBreakPoints::SortByColumn(int column) {
  // The flag starts as false with the caption column chosen, so a first press on that column sorts
  // ascending, and a first press on the file column descending. Captions compare as text, which
  // puts "10" before "9".
  if (column == FSortColumn)
    FAscending = !FAscending;
  else
    FSortColumn = column;
  auto key = [this, column](std::size_t i) -> const std::string& {
    return column == kFileColumn ? FList[i].FileName : FCaptions[i];
  };
  // Row numbers are sorted instead of rows, so that one order can be applied to both vectors.
  std::vector<std::size_t> order(FList.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = CompareText(key(a), key(b));
    return FAscending ? c < 0 : c > 0;
  });
  TBreakPointList list;
  std::vector<std::string> captions;
  for (std::size_t i : order) {
    list.push_back(FList[i]);
    captions.push_back(FCaptions[i]);
  }
  // Swapping the contents keeps FList the same object, which holders of the reference from List()
  // depend on.
  FList.swap(list);
  FCaptions.swap(captions);
}

uint32_t TBreakPoints::RowColour(int row, bool targetRunning) const {
  const bool advanced = Row(row).FileName.empty();
  // The colours swap when exactly one condition holds: a file row while running, or an advanced
  // row while idle, gets kRunningColour.
  return targetRunning != advanced ? kRunningColour : kIdleColour;
}

}  // namespace vel::ide
