// TDiff: the difference list of two sequences, a shortest edit script found by the O(NP)
// algorithm, with each run of deletions followed by additions paired into modify records.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vel::designer {

enum class TChangeKind : uint8_t { ckNone = 0, ckAdd = 1, ckDelete = 2, ckModify = 3 };

struct TCompareRec {
  TChangeKind Kind = TChangeKind::ckNone;
  int32_t Index1 = 0;  // in the first sequence: none, delete, modify
  int32_t Index2 = 0;  // in the second sequence: none, add, modify
  char Chr1 = 0;       // the characters of a character comparison
  char Chr2 = 0;

  bool operator==(const TCompareRec&) const = default;
};

class TDiff {
 public:
  // The records walk both sequences from their start to their end.
  void Compare(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second);
  void Compare(std::string_view first, std::string_view second);
  void Clear();

  int Count() const { return static_cast<int>(FRecords.size()); }
  const TCompareRec& Record(int index) const { return FRecords.at(static_cast<std::size_t>(index)); }
  void SetRecord(int index, const TCompareRec& record) { FRecords.at(static_cast<std::size_t>(index)) = record; }

  int Matches() const { return FMatches; }
  int Adds() const { return FAdds; }
  int Deletes() const { return FDeletes; }
  int Modifies() const { return FModifies; }

 private:
  void Append(TChangeKind kind, int32_t index1, int32_t index2);
  // The deletions first[x1, x2) and additions second[y1, y2) between two matches.
  void AppendGap(int32_t x1, int32_t x2, int32_t y1, int32_t y2);

  std::vector<TCompareRec> FRecords;
  int FMatches = 0, FAdds = 0, FDeletes = 0, FModifies = 0;
};

}  // namespace vel::designer
