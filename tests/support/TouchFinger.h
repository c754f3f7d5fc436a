// Test model of a finger on a touch panel, paced by the program that reads it: each touch stays
// down at its point until the program has taken its position Reads times and then asks whether
// the panel is pressed (answered no: the finger lifts); the next question is answered no as well,
// and the next touch goes down at the one after it. The panel models ask it where the finger is
// and tell it what the program did.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vel::testing {

// A point on the display, in the orientation the program draws in.
struct TScreenPoint {
  int X = 0, Y = 0;
};

class TFinger {
 public:
  struct TTouch {
    TScreenPoint At;
    int Reads = 1;
  };

  explicit TFinger(std::vector<TTouch> touches) : FTouches(std::move(touches)) {}

  bool Down() const { return FDown; }
  TScreenPoint At() const { return FDown ? FTouches[FNext - 1].At : TScreenPoint{}; }
  // Touches the program has seen and released.
  std::size_t Released() const { return FReleased; }

  void PositionRead() {
    if (FDown) ++FReads;
  }
  // The program asks whether the panel is pressed.
  bool PressPoll() {
    if (FDown) {
      if (FReads < FTouches[FNext - 1].Reads) return true;
      FDown = false;
      FLifted = true;
      ++FReleased;
      return false;
    }
    if (FLifted || FNext == FTouches.size()) {
      FLifted = false;
      return false;
    }
    ++FNext;
    FDown = true;
    FReads = 0;
    return true;
  }

 private:
  std::vector<TTouch> FTouches;
  std::size_t FNext = 0;  // the touches begun so far
  std::size_t FReleased = 0;
  bool FDown = false;
  bool FLifted = false;  // the last question lifted the finger
  int FReads = 0;
};

// A panel's reading along one axis: From at the axis's first pixel, To at its last, either the
// larger.
struct TPanelAxis {
  int From = 0, To = 0;
  int Reading(int pixel, int pixels) const { return From + (To - From) * pixel / (pixels - 1); }
};

}  // namespace vel::testing
