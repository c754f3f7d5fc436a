#include "designer/merge/Diff.h"

#include <algorithm>
#include <utility>

namespace vel::designer {

namespace {

// One snake of the search: the single edit step that leads to (X0, Y0), then the diagonal of
// equal elements up to (X1, Y1); Prev is the snake before it, -1 for the first.
struct TSnake {
  int32_t X0, Y0, X1, Y1, Prev;
};

// The equal pairs (index in a, index in b) of a shortest edit script from a to b, in order,
// after Wu, Manber, Myers and Miller; a is the shorter sequence.
std::vector<std::pair<int32_t, int32_t>> ShortestMatches(const std::vector<uint32_t>& a,
                                                         const std::vector<uint32_t>& b) {
  const auto m = static_cast<int32_t>(a.size());
  const auto n = static_cast<int32_t>(b.size());
  const int32_t offset = m + 1;
  const int32_t delta = n - m;
  std::vector<int32_t> fp(static_cast<std::size_t>(m + n + 3), -1);
  std::vector<int32_t> last(fp.size(), -1);  // the snake that reached fp on each diagonal
  std::vector<TSnake> snakes;
  const auto snake = [&](int32_t k) {
    const auto at = static_cast<std::size_t>(k + offset);
    const int32_t down = fp[at - 1] + 1;  // one element of b added
    const int32_t right = fp[at + 1];     // one element of a deleted
    const bool fromBelow = down > right;
    int32_t y = fromBelow ? down : right;
    int32_t x = y - k;
    const TSnake start{x, y, x, y, fromBelow ? last[at - 1] : last[at + 1]};
    while (x < m && y < n && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
      ++x;
      ++y;
    }
    fp[at] = y;
    snakes.push_back({start.X0, start.Y0, x, y, start.Prev});
    last[at] = static_cast<int32_t>(snakes.size()) - 1;
  };
  for (int32_t p = 0; fp[static_cast<std::size_t>(delta + offset)] != n; ++p) {
    for (int32_t k = -p; k < delta; ++k) snake(k);
    for (int32_t k = delta + p; k > delta; --k) snake(k);
    snake(delta);
  }
  std::vector<int32_t> chain;
  for (int32_t s = last[static_cast<std::size_t>(delta + offset)]; s >= 0; s = snakes[static_cast<std::size_t>(s)].Prev)
    chain.push_back(s);
  std::vector<std::pair<int32_t, int32_t>> matches;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const TSnake& s = snakes[static_cast<std::size_t>(*it)];
    for (int32_t i = 0; i < s.X1 - s.X0; ++i) matches.emplace_back(s.X0 + i, s.Y0 + i);
  }
  return matches;
}

std::vector<uint32_t> Elements(std::string_view text) {
  std::vector<uint32_t> elements;
  elements.reserve(text.size());
  for (char c : text) elements.push_back(static_cast<unsigned char>(c));
  return elements;
}

}  // namespace

void TDiff::Clear() {
  FRecords.clear();
  FMatches = FAdds = FDeletes = FModifies = 0;
}

void TDiff::Append(TChangeKind kind, int32_t index1, int32_t index2) {
  FRecords.push_back({kind, index1, index2, 0, 0});
  switch (kind) {
    case TChangeKind::ckNone:
      ++FMatches;
      break;
    case TChangeKind::ckAdd:
      ++FAdds;
      break;
    case TChangeKind::ckDelete:
      ++FDeletes;
      break;
    case TChangeKind::ckModify:
      ++FModifies;
      break;
  }
}

void TDiff::AppendGap(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  const int32_t paired = std::min(x2 - x1, y2 - y1);
  for (int32_t i = 0; i < paired; ++i) Append(TChangeKind::ckModify, x1 + i, y1 + i);
  for (int32_t x = x1 + paired; x < x2; ++x) Append(TChangeKind::ckDelete, x, y1 + paired);
  for (int32_t y = y1 + paired; y < y2; ++y) Append(TChangeKind::ckAdd, x2, y);
}

void TDiff::Compare(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second) {
  Clear();
  const bool swapped = first.size() > second.size();
  std::vector<std::pair<int32_t, int32_t>> matches =
      swapped ? ShortestMatches(second, first) : ShortestMatches(first, second);
  if (swapped)
    for (auto& [x, y] : matches) std::swap(x, y);
  int32_t x = 0, y = 0;
  for (const auto& [mx, my] : matches) {
    AppendGap(x, mx, y, my);
    Append(TChangeKind::ckNone, mx, my);
    x = mx + 1;
    y = my + 1;
  }
  AppendGap(x, static_cast<int32_t>(first.size()), y, static_cast<int32_t>(second.size()));
}

void TDiff::Compare(std::string_view first, std::string_view second) {
  Compare(Elements(first), Elements(second));
  for (TCompareRec& r : FRecords) {
    if (r.Kind != TChangeKind::ckAdd) r.Chr1 = first[static_cast<std::size_t>(r.Index1)];
    if (r.Kind != TChangeKind::ckDelete) r.Chr2 = second[static_cast<std::size_t>(r.Index2)];
  }
}

}  // namespace vel::designer
