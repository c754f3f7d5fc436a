/* Bubble sort of 32 bytes from x := x*13+7 starting at 1, then the sum of a[i]*(i+1) in 16 bits. */
#include <stdint.h>

uint8_t Items[32];
uint8_t Seed, Pass, Slot, Swap;
uint16_t Result;

void main(void) {
  Seed = 1;
  for (Pass = 0; Pass <= 31; Pass++) {
    Items[Pass] = Seed;
    Seed = (uint8_t)(Seed * 13 + 7);
  }
  for (Pass = 0; Pass <= 30; Pass++)
    for (Slot = 0; Slot <= (uint8_t)(30 - Pass); Slot++)
      if (Items[Slot] > Items[Slot + 1]) {
        Swap = Items[Slot];
        Items[Slot] = Items[Slot + 1];
        Items[Slot + 1] = Swap;
      }
  Result = 0;
  for (Pass = 0; Pass <= 31; Pass++)
    Result = Result + (uint16_t)Items[Pass] * (uint8_t)(Pass + 1);
  for (;;) {
  }
}
