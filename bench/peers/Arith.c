/* 200 rounds of 8-bit xor and add, 16-bit multiply by 3, add and subtract, and 32-bit adds. */
#include <stdint.h>

uint8_t Low8;
uint16_t Mid16;
uint32_t Sum32;
uint8_t Turn;
uint32_t Result;

void main(void) {
  Low8 = 1;
  Mid16 = 1;
  Sum32 = 0;
  for (Turn = 1; Turn <= 200; Turn++) {
    Low8 = (uint8_t)((Low8 ^ Turn) + 7);
    Mid16 = Mid16 * 3 + Low8 - Turn;
    Sum32 = Sum32 + Mid16;
    Sum32 = Sum32 + ((uint32_t)Low8 << 16);
  }
  Result = Sum32;
  for (;;) {
  }
}
